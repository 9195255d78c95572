#pragma once

// The commands of the main window that open the preferences dialog, the About box and the update-check
// page.

#include <QPointer>

class QAction;
class QMenu;
class TAboutDlg;
class TDlgPrefs;
class TMain;

/// "Preferences..." and the panel menus' commands that open the preferences on one page ("Select Which
/// Tabs to Show...", "Select items for Bible margin links...", "Configure Verse Widgets..."). The dialog is
/// made on first use and kept for the window's life. User-interface thread only.
class TMainPrefs
{
public:
    /// `Owner` outlives this object.
    explicit TMainPrefs(TMain& Owner);
    ~TMainPrefs();
    TMainPrefs(const TMainPrefs&) = delete;
    TMainPrefs& operator=(const TMainPrefs&) = delete;

    /// Adds "Preferences..." to `FileMenu`, "Check for Updates" and "About Orrindel" to `HelpMenu`, and
    /// binds the panel menus' actions of the owner.
    void CreateActions(QMenu& FileMenu, QMenu& HelpMenu);
    /// The update-check address (see CheckUpdateURL): empty while the settings name no address.
    QString GetCheckUpdateURL() const;
    /// Opens the update-check page in the web browser; nothing without an address.
    void OpenUpdateCheckPage();
    /// Shows the About box modally.
    void ActionAboutExecute();
    /// Shows the dialog modally on `Page` (-1: the page last shown).
    void ActionPrefsExecute(int Page = -1);
    /// The dialog, made on the first call.
    TDlgPrefs& DlgPrefs();

    QAction* ActionPrefs = nullptr;
    /// Disabled while there is no update-check address.
    QAction* ActionCheckUpdates = nullptr;
    QAction* ActionAbout = nullptr;
    /// The About box, made on first use.
    TAboutDlg* AboutBox() const;

private:
    TMain& FOwner;
    QPointer<TDlgPrefs> FDlgPrefs;
    QPointer<TAboutDlg> FAboutBox;
};
