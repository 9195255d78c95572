#pragma once

// The Help menu's commands that leave the program: the help file, the web pages, the forum and the
// support mail, and the address-bound commands' enabling.

#include "render/widgets/ViewLinkHandler.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class TMain;

/// The help file's name; it lies in the program folder.
inline constexpr const char* kHelpFileName = "Orrindel6.chm";

// Where the outside addresses come from: section "Update Check" (beside "UpdateCheckAddress"), each
// empty by default, and the command that opens it is disabled while it is empty.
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

/// "Open Help" (F1), "Quick Start Guide" (Ctrl+F1) and the web, forum and mail commands of the Help
/// menu, and the main window's ShowHelpContext. Every outside address and the help file go through
/// one shell (ShellOpen's policy and its failure message), which a test may replace. Owned by the
/// main window; user-interface thread only.
class TMainHelp
{
public:
    /// `Owner` outlives this object.
    explicit TMainHelp(TMain& Owner);
    TMainHelp(const TMainHelp&) = delete;
    TMainHelp& operator=(const TMainHelp&) = delete;

    /// Adds the help items, then the web, forum and mail items to `HelpMenu`, each group followed by
    /// a separator.
    void CreateActions(QMenu& HelpMenu);

    /// The help file: the program folder + kHelpFileName.
    QString HelpFile() const;
    /// Opens the help file with the desktop's default program. A viewer cannot be told a topic on
    /// this system, so `HelpContext` only says where the user asked from: the file opens at its
    /// start. Without the file, a message names it.
    void ShowHelpContext(int HelpContext);

    /// Opens `Address` (a web or mail address) through the shell (ShellOpen); false when nothing
    /// opened it (the user has been told why where a program was missing).
    bool OpenAddress(const QString& Address);
    /// Makes `Action` open the address `Address` gives: disabled while it is empty, which is read
    /// again once the settings are loaded and whenever `Menu` opens.
    void BindAddressAction(QAction* Action, QMenu& Menu, std::function<QString()> Address);
    /// The address of `Key` in section "Update Check"; empty when unset.
    QString AddressSetting(const QString& Key) const;

    /// How addresses and the help file are opened and failures are told (DefaultShellOpenShell).
    TViewLinkShell& Shell() { return FShell; }

    QAction* ActionOpenHelp = nullptr;
    QAction* ActionQuickStart = nullptr;
    QAction* ActionQVWeb = nullptr;
    QAction* ActionMakerWeb = nullptr;
    QAction* ActionForum = nullptr;
    QAction* Emailtechnicalsupport1 = nullptr;

private:
    TMain& FOwner;
    TViewLinkShell FShell;
};
