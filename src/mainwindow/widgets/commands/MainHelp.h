#pragma once

// The Help menu's commands: the help pages (in the program's own help window, at the topic of a help
// context, and from F1 at the topic of the window that has the focus), the web pages, the forum and the
// support mail, and the address-bound commands, which show only while their address is set.

#include "render/widgets/ViewLinkHandler.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;
class THelpEvents;
class THelpWindow;
class TMain;

// Where the outside addresses come from: section "Update Check" (beside "UpdateCheckAddress"), each
// empty by default, and the command that opens it is hidden while it is empty.
/// The program's web site.
inline const QString kKeyWebPageAddress = QStringLiteral("WebPageAddress");
/// The maker's web site.
inline const QString kKeyMakerWebPageAddress = QStringLiteral("MakerWebPageAddress");
/// The user forum.
inline const QString kKeyForumAddress = QStringLiteral("ForumAddress");
/// The support mailbox, a bare mail address ("mailto:" in front is allowed).
inline const QString kKeySupportMailAddress = QStringLiteral("SupportMailAddress");

/// The mail link to the support mailbox `Address` with the subject "Orrindel " + `Version`:
/// "mailto:" + address + "?subject=Orrindel%20" + version; empty for a blank address.
QString SupportMailLink(const QString& Address, const QString& Version);

/// Where F1 leads from a widget: a window's own Help button (F1 does what it does), or a help context.
struct THelpTarget
{
    QAbstractButton* HelpButton = nullptr;
    int Context = 0;
};

/// The help topic of the window or main-window area that `Focus` lies in: the area's or window's
/// context from the table of windows without a Help button, else the window's Help button, else the
/// main window's topic (inside it) or the contents (0). Null gives the contents.
THelpTarget HelpTargetFor(const QWidget* Focus, const QWidget* MainWindow);

/// "Open Help" (the contents), "Quick Start Guide" (Ctrl+F1), F1 anywhere in the program, and the web,
/// forum and mail commands of the Help menu, and the main window's ShowHelpContext. The help pages show
/// in one help window, made on first use and kept; shown from a modal dialog, the window belongs to
/// that dialog until it closes, so that it can be used beside the dialog (Qt blocks every other window
/// while a modal dialog is open). Every outside address and the message about missing help go through
/// one shell (ShellOpen's policy and its failure message), which a test may replace. Owned by the main
/// window; user-interface thread only.
class TMainHelp
{
public:
    /// `Owner` outlives this object. Installs the F1 key handling for the whole application.
    explicit TMainHelp(TMain& Owner);
    ~TMainHelp();
    TMainHelp(const TMainHelp&) = delete;
    TMainHelp& operator=(const TMainHelp&) = delete;

    /// Adds the help items, then the web, forum and mail items to `HelpMenu`, each group followed by
    /// a separator.
    void CreateActions(QMenu& HelpMenu);

    /// The help folder: the program folder + "help/".
    QString HelpFolder() const;
    /// The help's contents page: HelpFolder() + "index.html".
    QString HelpFile() const;
    /// Shows the page of `HelpContext` (HelpTopicPage) in the help window.
    void ShowHelpContext(int HelpContext);
    /// Shows `Page` of the help folder ("file.html" or "file.html#anchor") in the help window. Without
    /// the help (or without that page) a message names the missing file.
    void ShowHelpPage(const QString& Page);
    /// F1: the topic of the window or area `Focus` lies in (HelpTargetFor).
    void ShowHelpFor(QWidget* Focus);
    /// The help window; null until a page was shown.
    THelpWindow* HelpWindow() const;

    /// Opens `Address` (a web or mail address) through the shell (ShellOpen); false when nothing
    /// opened it (the user has been told why where a program was missing).
    bool OpenAddress(const QString& Address);
    /// Makes `Action` open the address `Address` gives: hidden while it is empty, which is read again
    /// once the settings are loaded and whenever `Menu` opens.
    void BindAddressAction(QAction* Action, QMenu& Menu, std::function<QString()> Address);
    /// The address of `Key` in section "Update Check"; empty when unset.
    QString AddressSetting(const QString& Key) const;

    /// How addresses are opened and failures are told (DefaultShellOpenShell).
    TViewLinkShell& Shell() { return FShell; }

    QAction* ActionOpenHelp = nullptr;
    QAction* ActionQuickStart = nullptr;
    QAction* ActionQVWeb = nullptr;
    QAction* ActionMakerWeb = nullptr;
    QAction* ActionForum = nullptr;
    QAction* Emailtechnicalsupport1 = nullptr;

private:
    friend class THelpEvents;
    /// Gives the help window to the topmost modal dialog while one is open (input to every other
    /// window is blocked), else to the main window; keeps its place and whether it shows.
    void KeepHelpWindowUsable();
    void ReparentHelpWindow(QWidget* Parent);

    TMain& FOwner;
    TViewLinkShell FShell;
    QPointer<THelpWindow> FWindow;
    std::unique_ptr<THelpEvents> FEvents;
};
