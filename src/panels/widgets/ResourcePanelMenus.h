#pragma once

#include "panels/models/LinkedRefs.h"
#include "panels/models/UserEntryCommands.h"
#include "render/html/MainServices.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class TFrameTextPanel;
class TGridPopupMenu;
class TQVDictionaryModule;
class TQVVirtualComboEdit;

/// The menus and commands that the commentary and book panels share: copying and appending text,
/// the Bible search and topic guide of the selection, the referenced verses, bookmarks, find, print,
/// clone, module information and quick search, the right-click menu that adapts itself to the link
/// under the mouse ("Copy Verse(s) from this Link", "Go to Bible Passage", the linked verse's audio,
/// "Send ... Link to Editor") and the tab menu. TCommentMenus and TDictMenus add each panel's own
/// commands and put the items in the panel's order.
///
/// Owned by its panel (a child QObject); actions and menus are children of the panel. The questions
/// of the commands that change user modules go through Prompts(), message boxes unless a test
/// installs its own. User-interface thread only.
/// The captions and hints in which the two panels' shared actions differ.
struct TResourcePanelTexts
{
    const char* CopyAllHint;
    const char* LoadVerseListHint;
    const char* AuthorDetailCaption;
    const char* QuickSearchCaption;
    const char* QuickSearchHint;
    int QuickSearchImage; ///< -1: none
    const char* SendLinkCaption;
};

class TResourcePanelMenus : public QObject
{
    Q_OBJECT

public:
    ~TResourcePanelMenus() override;

    // --- actions shared by both panels (named as in the form descriptions)
    QAction* ActionCopySelected = nullptr;
    QAction* ActionSearchSelected = nullptr;
    QAction* ActionCopyAll = nullptr;
    QAction* ActionLoadVerseList = nullptr;
    QAction* ActionAppendSelection = nullptr;
    QAction* ActionShowAuthorDetail = nullptr;
    QAction* ActionQuickSearch = nullptr;
    QAction* ActionFindInText = nullptr;
    QAction* ActionESC = nullptr;
    QAction* ActionClone = nullptr;
    /// ActionSetBookmark0 .. ActionSetBookmark9 (Tag = index).
    std::array<QAction*, 10> ActionSetBookmark{};

    // --- the right-click menu and its own items
    QMenu* PopupRightClick = nullptr;
    QAction* PUCopyLinkedVerse = nullptr;
    QAction* PUTopicText = nullptr;
    /// The item of the "Go to Bible Passage" submenu, whose content is GoBibleMenu (columns of 25).
    QAction* PUGoBible = nullptr;
    TGridPopupMenu* GoBibleMenu = nullptr;
    QMenu* PUSetBookmark = nullptr;
    QAction* PUPlayVerseLinkAudio = nullptr;
    QAction* Printthiswindow1 = nullptr;
    QAction* PUSendLinkToEditor = nullptr;
    QAction* CopyHTMLSource1 = nullptr;

    // --- the tab menu
    QMenu* PopupMenuTabs = nullptr;
    QAction* PopupMenuItemModuleInfo = nullptr; ///< its data is the tab index
    QMenu* PopupSubmenuAllTabs = nullptr;

    /// The verse ranges of the link under the last right click.
    const TLinkedRefs& LinkedRefs() const { return FLinkedRefs; }

    /// The view's right click (OnResourceRightClick): prepares the menu for the link `URL` and pops it
    /// up at the screen point (X, Y). A verse-link list that is not hexadecimal raises its error and
    /// shows no menu.
    void RightClicked(const QString& URL, int X, int Y);
    /// Prepares the right-click menu for the link `URL` without showing it.
    void PrepareRightClickMenu(const QString& URL);
    /// A mouse button released over tab `Index` of the tab strip: for the right button, prepares and
    /// pops up the tab menu at `GlobalPos`.
    void TabMouseReleased(int Index, Qt::MouseButton Button, const QPoint& GlobalPos);
    /// Prepares the tab menu for tab `Index` without showing it.
    void PrepareTabMenu(int Index);

    /// Runs the update handlers of the actions (enabled states and captions).
    void UpdateActions();

    /// The toolbar's items after the stepping buttons: the panel's guide item and quick search, then
    /// the panel's edit items (SetToolBarItems).
    void AddToolBarItems(QToolBar* ToolBar);

    /// The questions and messages of the entry commands.
    TUserEntryPrompts& Prompts() { return *FPrompts; }
    void SetPrompts(std::unique_ptr<TUserEntryPrompts> Prompts);

protected:
    /// Makes the shared actions and items with the panel's `Texts`; `Panel` owns them. `Picker` is the
    /// panel's entry picker (made before the menus, living as long as the panel).
    TResourcePanelMenus(TFrameTextPanel* Panel, TQVVirtualComboEdit* Picker,
                        const TResourcePanelTexts& Texts);

    TFrameTextPanel* Panel() const { return FPanel; }
    /// The panel's entry picker.
    TQVVirtualComboEdit* Picker() const { return FPicker; }

    // --- what each panel answers
    /// The book or commentary shown; null for none.
    virtual TQVDictionaryModule* CurrentModule() const = 0;
    /// The main window's list the tabs stand for (commentaries or books).
    virtual std::vector<TQVDictionaryModule*> TabModules() const = 0;
    /// The tab menu's "All ..." item `Index` was chosen.
    virtual void AllTabsItemClick(int Index) = 0;
    /// Stores bookmark `Tag` for the entry shown.
    virtual void SetBookmark(int Tag) = 0;
    /// The link to the entry shown that "Send ... Link to Editor" inserts; empty for none.
    virtual QString EditorLink() const = 0;
    /// "Clone Panel" may run (it shows only outside clones).
    virtual bool CloneEnabled() const { return true; }
    /// The update handlers of the panel's own actions.
    virtual void UpdateOwnActions() = 0;

    /// The shared items of the right-click menu in their fixed order, with the panel's own actions in
    /// their places: after the topic-guide item `TopicAction` (then `MoreGuides`, e.g. the table of
    /// contents), and `EditItems` in the block before "Send ... Link to Editor".
    void BuildRightClickMenu(QAction* TopicAction, const std::vector<QAction*>& MoreGuides,
                             const std::vector<QAction*>& EditItems, bool PrintBeforeFind);
    /// The tab menu, with `ChooseAction` (the main window's "Select ..." action) last.
    void BuildTabMenu(const QString& AllTabsCaption, TMainAction ChooseAction);
    /// The panel's own items that AddToolBarItems puts on the toolbar: `GuideAction` before quick
    /// search, `EditItems` after it.
    void SetToolBarItems(QAction* GuideAction, const std::vector<QAction*>& EditItems);

private:
    void CreateSharedActions(const TResourcePanelTexts& Texts);
    void CopySelected();
    void CopyAll();
    void AppendSelection();
    void CopyLinkedVerse();
    void PlayVerseLinkAudio();
    void TopicText();
    void SendLinkToEditor();
    void CopyHTMLSource();
    void GoBible(int Verse);
    void UpdateBookmarkActions();

    TFrameTextPanel* FPanel;
    TQVVirtualComboEdit* FPicker;
    QAction* FToolBarGuide = nullptr;
    std::vector<QAction*> FToolBarEditItems;
    TLinkedRefs FLinkedRefs;
    std::unique_ptr<TUserEntryPrompts> FPrompts;
};
