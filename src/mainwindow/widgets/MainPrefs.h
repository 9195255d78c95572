#pragma once

// The commands of the main window that open the preferences dialog.

#include <QPointer>

class QAction;
class QMenu;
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

    /// Adds "Preferences..." to `FileMenu` and binds the panel menus' actions of the owner.
    void CreateActions(QMenu& FileMenu);
    /// Shows the dialog modally on `Page` (-1: the page last shown).
    void ActionPrefsExecute(int Page = -1);
    /// The dialog, made on the first call.
    TDlgPrefs& DlgPrefs();

    QAction* ActionPrefs = nullptr;

private:
    TMain& FOwner;
    QPointer<TDlgPrefs> FDlgPrefs;
};
