#pragma once

// The main window's menus that follow the open modules: the Book and Commentary menus, and the Bible
// menu's display toggles, "Compare Version" and the verses with user highlighting per Bible.

#include <QObject>

class QAction;
class QMenu;
class TMain;

/// Builds and updates the module menus of `TMain`. Every per-module item holds its module, never an
/// index (see ModuleMenuItems.h). User-interface thread only.
class TMainModuleMenus : public QObject
{
public:
    /// `Owner` outlives this object.
    explicit TMainModuleMenus(TMain& Owner);

    /// Puts the Book and Commentary menus in front of `Before` (a top-level menu's action) and the
    /// Bible panel's items, "Compare Version", the user-highlighting switch `Toggle` and the
    /// highlighted-verses submenu at the end of the Bible menu. Call once, after the panels, searches
    /// and user-module commands made their actions.
    void CreateMenus(QAction* Before, QAction* Toggle);
    /// The book and commentary commands and menus are enabled exactly while such modules are open;
    /// without any, their panel is hidden.
    void UpdateMenus();
    /// The Bible menu opens: "Compare Version" and the highlighted-verses submenu are built anew.
    void BibleMenuClick();
    /// Fills "All Books and Dictionaries" ("All Commentaries") with one item per open book
    /// (commentary), the one the panel shows checked.
    void FillBookList();
    void FillCommentaryList();

    QMenu* DictionaryMenu = nullptr;
    QMenu* CommentaryMenu = nullptr;
    QMenu* AllBooksMenu = nullptr;
    QMenu* AllCommentariesMenu = nullptr;
    QMenu* CompareVersionMenu = nullptr;
    QMenu* ShowVerseswithHighlighting1 = nullptr;
    /// The user-highlighting switch, checked while highlights are shown.
    QAction* ToggleHighlighting = nullptr;

private:
    /// Enables or disables every item of `Menu` and the menu itself.
    static void EnableMenu(QMenu& Menu, bool Enabled);

    TMain& FOwner;
};
