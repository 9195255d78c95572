#pragma once

#include "panels/models/BibleContextMenu.h"

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QMenu;
class QWidget;
class TFrameResourceView;
class TQVBibleModule;

/// What the Bible panel's and the results panel's right-click menus share: the verse items each
/// prepares alike for the clicked verse (Strong's searches, the verse's look-ups, copy, bookmark,
/// commentary and book submenus), the commands behind them, the context a preparation reads of the
/// main window, and putting a prepared model onto the items. TBibleContextMenu and
/// TVerseListContextMenu make the items in their panel's order, with their panel's captions, and add
/// their own.
///
/// A child of its panel. The commands act on the panel's Bible, view and clicked word as they are
/// when an item is chosen; tags carry the verse or index the item was prepared for. User-interface
/// thread only.
class TVerseContextMenu : public QObject
{
    Q_OBJECT

public:
    // --- components: the menu and its items, named as in the form descriptions
    QMenu* PopupRightClick = nullptr;
    /// ActionSetBookmark0 ... ActionSetBookmark9 (index = slot = the action's data, its Tag).
    std::array<QAction*, 10> ActionSetBookmark{};
    QAction* PUCopyVerse = nullptr;
    QAction* PUSendLinkToEditor = nullptr;
    QAction* PURelatedVerseSearch = nullptr;
    QAction* PUTopicText = nullptr;
    QAction* PUSearchStrongsH = nullptr;
    QAction* PUSearchStrongsG = nullptr;
    QAction* PUEngStrIndexer = nullptr;
    QMenu* PUSetBookmark = nullptr;
    QAction* PUTopicVerse = nullptr;
    QAction* PUGoComment = nullptr;
    QMenu* PUCommentaries = nullptr;
    QMenu* PUDictionaries = nullptr;
    QAction* Printthiswindow1 = nullptr;

protected:
    explicit TVerseContextMenu(QWidget& panel);

    // --- what each panel answers
    /// The panel's Bible; null for none.
    virtual TQVBibleModule* MenuBible() const = 0;
    /// The panel's HTML view.
    virtual TFrameResourceView* MenuView() const = 0;
    /// The word under the mouse at the last right click.
    virtual const QString& MenuClickedWord() const = 0;
    /// The menu as last prepared.
    virtual const TVerseContextMenuModel& VerseModel() const = 0;

    /// Makes PopupRightClick, empty, a child of the panel.
    QMenu* CreatePopupRightClick();
    /// Appends to PopupRightClick an item named `name` with `caption` and the status-bar hint `hint`.
    QAction* AddItem(const char* name, const char* caption, const char* hint);
    /// Appends to PopupRightClick a submenu named `name` with `caption`, a child of the panel.
    QMenu* AddSubmenuItem(const char* name, const char* caption);
    /// The verse the prepared item `item` acts on (its Tag).
    static int TagOf(const QAction* item);
    /// Connects the shared verse items to their commands (after the panel made them).
    void ConnectVerseItems();
    /// What a preparation reads: the panel's Bible, `PanelVerse`, the main window's modules and
    /// states and the editor's.
    TBibleMenuContext VerseMenuContext(int PanelVerse) const;
    /// Puts the prepared shared items of `m` onto their actions and refills the commentary and book
    /// submenus.
    void ApplyVerseItems(const TVerseContextMenuModel& m);

private:
    QWidget& FPanel;
};
