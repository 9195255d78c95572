#pragma once

// The module chooser: the library's Bibles, books and commentaries as a column of buttons in three
// collapsible categories. A click opens the module in its panel, Shift-click shows or hides its tab,
// typing filters the list, and the context menu offers the module's information and, for the user's
// own modules, rename, delete, print and export through the User menu's commands.

#include "editor/html/ResourceChooserList.h"

#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTreeWidgetItem;
class TCategoryButtons;
class TQVBibleModule;
class TQVDictionaryModule;
class TResourceChooserHost;

/// The "Select Library Module" window. Made once by the main window and shown modally by its chooser
/// commands after they chose which categories are expanded; it reaches the window's modules, panels
/// and commands through `Host`. User-interface thread only.
class TFormResourceChooser : public QDialog
{
    Q_OBJECT

public:
    /// `Owner` (the main window) is the window's parent and the window it covers; it and `Host`
    /// outlive the window.
    TFormResourceChooser(QWidget& Owner, TResourceChooserHost& Host);

    /// Clears the filter and the remembered buttons, sets the caption and builds the buttons from the
    /// host's module lists.
    void Initialize();
    void ShowAllCategories();
    void ShowOnlyBibles();
    void ShowOnlyBooks();
    void ShowOnlyCommentaries();
    /// All categories, only the user-editable books and commentaries.
    void ShowOnlyUserModules();

    /// Rebuilds the buttons for the filter and shows it in the status bar.
    void UpdateFilter();
    void UpdateStatusBar();

    /// Opens module `Module` (an index into the list) in its panel and closes the window.
    void OpenModule(int Module);
    /// Shows or hides the module's tab in its panel; the KJV Bible only beeps.
    void ToggleModuleTab(int Module);

    const QString& FilterText() const { return FFilterText; }
    const TResourceChooserList& List() const { return FList; }
    TCategoryButtons* CategoryButtons1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenuItem = nullptr;
    QAction* PUOpenItem = nullptr;
    QAction* PUModInfo = nullptr;
    QAction* PUToggleTab = nullptr;
    QMenu* PUUserModItems = nullptr;
    QAction* PURenameModule = nullptr;
    QAction* PUDeleteModule = nullptr;
    QAction* PUPrintModule = nullptr;
    QAction* PUExportModule = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The module objects behind the list's entries, in the same order.
    struct TModuleRef
    {
        TQVBibleModule* Bible = nullptr;
        /// A book or commentary.
        TQVDictionaryModule* Resource = nullptr;
    };

    void ShowCategories(int Only);
    void RebuildButtons();
    void CategoryButtons1Click(QTreeWidgetItem* Button, Qt::KeyboardModifiers Modifiers);
    void CurrentButtonChanged(QTreeWidgetItem* Button);
    void PopupMenuItemPopup(const QPoint& Position);
    /// Runs the User menu's command of `Menu` ("Rename ...", "Delete ...", ...) on the popup's module.
    void UserModuleCommand(QMenu* (*Menu)(const TResourceChooserHost&, bool Commentary));
    /// The item of the User menu's submenu `Menu` for the popup's module; null when the module is no
    /// user module or the submenu has no item for it.
    QAction* PopupUserItem(QMenu* (*Menu)(const TResourceChooserHost&, bool Commentary)) const;
    void ModuleInformation();

    QWidget& FOwner;
    TResourceChooserHost& FHost;
    TResourceChooserList FList;
    std::vector<TModuleRef> FRefs;
    QString FFilterText;
    bool FOnlyUserModules = false;
    /// Module indexes of the button under the mouse or last selected, and of the button the context
    /// menu was opened for; -1 for none.
    int FHotButton = -1;
    int FPopupMenuButton = -1;
    /// The next click on a button is ignored (a category was collapsed under the selection).
    bool DontRespondToEnter = false;
    QLabel* FStatusText = nullptr;
};
