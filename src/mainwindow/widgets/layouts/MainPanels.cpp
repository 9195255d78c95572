/*
 * Turns the View menu's commands and the panel keys into docking calls. A show command goes
 * through `ShowPanel`, which activates a panel that still has a place and lets `Redock` find one
 * for a closed panel from the preset table; the docking manager's hide and show signals then come
 * back here to keep the owner's record of the active results current. Check marks and enabled
 * states are not set by the commands: `UpdateActions` polls the real state on idle. The panels,
 * module lists and maximised arrangement belong to `TMain` and its helpers, so methods here look
 * them up afresh on each call. `CreateActions`, `CreatePanelLists` and `CreateReferenceLinksPanel`
 * have to run before the methods that use what they make.
 */
#include "mainwindow/widgets/layouts/MainPanels.h"

#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ResourceLink2Dialog.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/TrySetFocus.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {

/// The floating reference-links panel's top lies this far above the pointer.
constexpr int kBookRefAbovePointer = 20;

using P = TLayoutPanel;
using R = TDockRegion;
using T = TRedockTarget;

// `LayoutType` and `Shown` together form the key, and no pair occurs twice in the table. The order
// of `Rules` is their priority.
struct TRedockRow
{
    int LayoutType;
    TLayoutPanel Shown;
    std::vector<TRedockRule> Rules;
};

// Where a closed panel comes back, per preset: beside the first of the other panels that is docked.
const TRedockRow kRedockRows[] = {
    {ltClassic,
     P::Bibles,
     {{P::Commentaries, R::Top, T::Panel},
      {P::Books, R::Right, T::Group},
      {P::Results, R::Right, T::TabGroup}}},
    {ltClassic,
     P::Results,
     {{P::Books, R::Top, T::Panel}, {P::Bibles, R::Left, T::Group}, {P::Commentaries, R::Left, T::Group}}},
    {ltClassic,
     P::Commentaries,
     {{P::Bibles, R::Bottom, T::Panel}, {P::Books, R::Right, T::Group}, {P::Results, R::Right, T::TabGroup}}},
    {ltClassic,
     P::Books,
     {{P::Results, R::Bottom, T::TabGroup},
      {P::Bibles, R::Left, T::Group},
      {P::Commentaries, R::Left, T::Group}}},
    {ltBibleLeft,
     P::Bibles,
     {{P::Results, R::Top, T::TabGroup},
      {P::Books, R::Left, T::Group},
      {P::Commentaries, R::Left, T::Group}}},
    {ltBibleLeft,
     P::Results,
     {{P::Bibles, R::Bottom, T::Panel}, {P::Books, R::Left, T::Group}, {P::Commentaries, R::Left, T::Group}}},
    {ltBibleLeft,
     P::Commentaries,
     {{P::Books, R::Bottom, T::Panel}, {P::Bibles, R::Right, T::Group}, {P::Results, R::Right, T::Group}}},
    {ltBibleLeft,
     P::Books,
     {{P::Commentaries, R::Top, T::Panel},
      {P::Bibles, R::Right, T::Group},
      {P::Results, R::Right, T::Group}}},
    {ltBibleLeftRightTabbed, P::Bibles, {{P::Results, R::Left, T::Group}}},
    {ltBibleLeftRightTabbed,
     P::Results,
     {{P::Books, R::Top, T::TabGroup},
      {P::Commentaries, R::Top, T::TabGroup},
      {P::Bibles, R::Right, T::Panel}}},
};

/// A menu action with its object name, caption and shortcut, child of `Window`.
QAction* MakeActionInMainPanels(QWidget& Window, const char* Name, const char* Caption,
                                const QKeySequence& Shortcut)
{
    // The window is the parent and deletes the action. Name and caption are read as Latin-1, so
    // other characters cannot be put in the table.
    auto* action = new QAction(QString::fromLatin1(Caption), &Window);
    action->setObjectName(QLatin1String(Name));
    action->setShortcut(Shortcut);
    return action;
}

/// Every tab of `Panel` is visible.
bool AllTabsVisible(const TFrameTextPanel& Panel)
{
    // An empty strip counts as all visible, since the loop then finds no hidden tab.
    const TModuleTabStrip& tabs = *Panel.RzTabStrip;
    for (int i = 0; i < tabs.Count(); ++i)
        if (!tabs.TabVisible(i))
            return false;
    return true;
}

/// The visibility of tab i of `Panel` is the `ShowTab` flag of module i of `Modules`, for every tab.
template <class TModule>
bool TabsMatchShowTab(const TFrameTextPanel& Panel, const std::vector<TModule*>& Modules)
{
    const TModuleTabStrip& tabs = *Panel.RzTabStrip;
    // Tabs and modules are matched by index, so differing counts mean the strip does not mirror
    // the list. The answer is then false, which also keeps the loop from indexing past `Modules`.
    if (tabs.Count() != int(Modules.size()))
        return false;
    for (int i = 0; i < tabs.Count(); ++i)
        if (tabs.TabVisible(i) != Modules[std::size_t(i)]->ShowTab())
            return false;
    return true;
}

} // namespace

// Saving the old value lets these objects nest: an inner one saves true and puts true back, and
// the flag turns false again when the outer one ends.
TSuppressPanelShow::TSuppressPanelShow() : FSaved(SuppressPanelShow)
{
    SuppressPanelShow = true;
}

TSuppressPanelShow::~TSuppressPanelShow()
{
    SuppressPanelShow = FSaved;
}

std::vector<TRedockRule> RedockRules(int LayoutType, TLayoutPanel Shown)
{
    for (const TRedockRow& row : kRedockRows)
        if (row.LayoutType == LayoutType && row.Shown == Shown)
            return row.Rules;
    // No rules is a normal answer: the right-tabbed preset has no row for Commentaries, for
    // example. `Redock` then docks nothing.
    return {};
}

QRect BookRefFloatRect(const QPoint& Cursor, const QSize& Preferred, const QRect& Available)
{
    // With the pointer at (500, 300) and a preferred size of 400 x 300, the panel starts at left
    // 300 and top 280.
    QRect rect(QPoint(Cursor.x() - Preferred.width() / 2, Cursor.y() - kBookRefAbovePointer), Preferred);
    // Right and down first, then left and up: on a work area smaller than the panel its top-left
    // corner stays on the screen.
    rect.moveLeft(std::max(rect.left(), Available.left()));
    rect.moveTop(std::max(rect.top(), Available.top()));
    // `right()` and `bottom()` name the last pixel inside a rectangle, so both sides compare
    // alike. On a 1920 x 1080 area at the origin, a 400 wide panel starting at 1700 ends at 2099;
    // moving its right edge to 1919 puts its left edge at 1520.
    rect.moveRight(std::min(rect.right(), Available.right()));
    rect.moveBottom(std::min(rect.bottom(), Available.bottom()));
    // A 500 wide panel at left 100 on a 400 wide area was just pushed to left -100 by the
    // right-hand limit; this brings it back to 0.
    rect.moveLeft(std::max(rect.left(), Available.left()));
    rect.moveTop(std::max(rect.top(), Available.top()));
    return rect;
}

TMainPanels::TMainPanels(TMain& Owner) : FOwner(Owner) {}

// Nothing is deleted here: the actions are children of the window, the submenus belong to the View
// menu and the reference-links panel to its dock.
TMainPanels::~TMainPanels() = default;

TDockingManager& TMainPanels::Docking() const
{
    return FOwner.Docking();
}

// Results stands for whichever search panel is active at the moment, so the answer can change
// between calls and should not be kept. The other three are fixed docks.
TDockPanel* TMainPanels::PanelOf(TLayoutPanel Which) const
{
    switch (Which) {
    case TLayoutPanel::Bibles:
        return FOwner.aqDockingControlBibles;
    case TLayoutPanel::Books:
        return FOwner.aqDockingControlBooks;
    case TLayoutPanel::Commentaries:
        return FOwner.aqDockingControlCommentaries;
    case TLayoutPanel::Results:
        return FOwner.ActiveSearchPanel();
    }
    return nullptr;
}

// --- actions

void TMainPanels::CreateActions(QMenu& ViewMenu)
{
    QWidget& window = FOwner;
    struct TRow
    {
        // The member that receives the action; null marks a separator row, whose name and caption
        // are not read.
        QAction** Field;
        const char* Name;
        const char* Caption;
        QKeySequence Shortcut;
        bool InMenu;
        bool Checkable;
    };
    const QKeySequence none;
    // The order of the rows is the order of the menu.
    const TRow rows[] = {
        {&ActionViewVerseList, "ActionViewVerseList", "Results Panel", QKeySequence(Qt::Key_F9), true, true},
        {&ActionViewBible, "ActionViewBible", "Bible Panel", QKeySequence(Qt::Key_F10), true, true},
        {&ActionViewDict, "ActionViewDict", "Books and Dictionaries Panel", QKeySequence(Qt::Key_F11), true,
         true},
        {&ActionViewComment, "ActionViewComment", "Commentaries Panel", QKeySequence(Qt::Key_F12), true,
         true},
        {nullptr, nullptr, nullptr, none, true, false},
        {&ActionMaxSearch, "ActionMaxSearch", "Maximize Search Results", QKeySequence(Qt::SHIFT | Qt::Key_F9),
         true, true},
        {&ActionMaxBible, "ActionMaxBible", "Maximize Bible Panel", QKeySequence(Qt::SHIFT | Qt::Key_F10),
         true, true},
        {&ActionMaxBooks, "ActionMaxBooks", "Maximize Book Panel", QKeySequence(Qt::SHIFT | Qt::Key_F11),
         true, true},
        {&ActionMaxCommentary, "ActionMaxCommentary", "Maximize Commentary Panel",
         QKeySequence(Qt::SHIFT | Qt::Key_F12), true, true},
        {nullptr, nullptr, nullptr, none, true, false},
        {&ActionNextBibleTab, "ActionNextBibleTab", "Next Bible Tab",
         QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F10), true, false},
        {&ActionNextBookTab, "ActionNextBookTab", "Next Hilighted Book Tab",
         QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F11), true, false},
        {&ActionNextCommentTab, "ActionNextCommentTab", "Next Highlighted Commentary Tab",
         QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F12), true, false},
        {&ActionTabsShowAll, "ActionTabsShowAll", "Show All Tabs", QKeySequence(Qt::ALT | Qt::Key_F11), true,
         false},
        {&ActionTabsShowFavs, "ActionTabsShowFavs", "Show Only Selected Tabs",
         QKeySequence(Qt::ALT | Qt::Key_F12), true, false},
        // Keys only: they have no caption of their own.
        {&ActionFocusVL, "ActionFocusVL", "", QKeySequence(Qt::ALT | Qt::Key_1), false, false},
        {&ActionFocusBible, "ActionFocusBible", "", QKeySequence(Qt::ALT | Qt::Key_2), false, false},
        {&ActionFocusBook, "ActionFocusBook", "", QKeySequence(Qt::ALT | Qt::Key_3), false, false},
        {&ActionFocusComment, "ActionFocusComment", "", QKeySequence(Qt::ALT | Qt::Key_4), false, false},
        {&ActionFocusQuickJump, "ActionFocusQuickJump", "", QKeySequence(Qt::ALT | Qt::Key_G), false, false},
        {&ActionFocusQuickBibleSearch, "ActionFocusQuickBibleSearch", "",
         QKeySequence(Qt::SHIFT | Qt::Key_F2), false, false},
        {&ActionNextBible, "ActionNextBible", "", none, false, false},
        {&ActionPrevBible, "ActionPrevBible", "", none, false, false},
    };
    for (const TRow& row : rows) {
        if (!row.Field) {
            ViewMenu.addSeparator();
            continue;
        }
        QAction* action = MakeActionInMainPanels(window, row.Name, row.Caption, row.Shortcut);
        // Qt flips the mark of a checkable action before `triggered` is emitted. The handlers
        // below therefore ask the docking manager what is showing instead of reading the mark, and
        // `UpdateActions` sets the mark right afterwards.
        action->setCheckable(row.Checkable);
        // In the window as well, so that the keys work while the menu item is hidden or disabled.
        window.addAction(action);
        if (row.InMenu)
            ViewMenu.addAction(action);
        *row.Field = action;
    }

    const auto on = [this](QAction* action, auto handler) {
        // The owner is the context object, so the connections end when it is destroyed.
        QObject::connect(action, &QAction::triggered, &FOwner, handler);
    };
    on(ActionViewVerseList, [this] {
        if (Docking().IsShowing(FOwner.ActiveSearchPanel()))
            HideResults();
        else
            ShowResults();
    });
    on(ActionViewBible, [this] {
        if (Docking().IsShowing(FOwner.aqDockingControlBibles))
            HideBibleView();
        else
            ShowBibleView();
    });
    on(ActionViewDict, [this] {
        if (Docking().IsShowing(FOwner.aqDockingControlBooks))
            HideDictionary();
        else
            ShowDictionary();
    });
    on(ActionViewComment, [this] {
        if (Docking().IsShowing(FOwner.aqDockingControlCommentaries))
            HideCommentary();
        else
            ShowCommentary();
    });
    // The active search panel is looked up when the action fires, because another one may be
    // active by then.
    on(ActionMaxSearch, [this] { ToggleMaximizePanel(FOwner.ActiveSearchPanel()); });
    on(ActionMaxBible, [this] { ToggleMaximizePanel(FOwner.aqDockingControlBibles); });
    on(ActionMaxBooks, [this] { ToggleMaximizePanel(FOwner.aqDockingControlBooks); });
    on(ActionMaxCommentary, [this] { ToggleMaximizePanel(FOwner.aqDockingControlCommentaries); });
    on(ActionFocusVL, [this] {
        ShowResults();
        // Read after `ShowResults`, since showing can change the active panel. It may hold a verse
        // list or a results tree; with neither, the focus stays where it is.
        TDockPanel* panel = FOwner.ActiveSearchPanel();
        if (TFrameVerseListView* list = FOwner.FindVerseList(panel))
            list->FocusViewer();
        else if (TResultsTreeFrame* tree = FOwner.FindResultsTree(panel))
            tree->FocusViewer();
    });
    on(ActionFocusBible, [this] {
        ShowBibleView();
        FOwner.FFrameBible_->FocusViewer();
    });
    on(ActionFocusBook, [this] {
        // Leaving early matters here: without books `ShowDictionary` opens nothing, and the viewer
        // of a closed panel should not be given the focus.
        if (FOwner.Dictionaries().empty())
            return;
        ShowDictionary();
        FOwner.FFrameDict_->FocusViewer();
    });
    on(ActionFocusComment, [this] {
        if (FOwner.Commentaries().empty())
            return;
        ShowCommentary();
        FOwner.FFrameComment_->FocusViewer();
    });
    // `setShortcuts` replaces the key given in the table, so Alt+G is repeated. It stands first
    // and so stays the primary shortcut.
    ActionFocusQuickJump->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_G), QKeySequence(Qt::Key_F6)});
    // The text is selected only once the edit has taken the focus, so that typing replaces the old
    // text.
    const auto focusEdit = [](QLineEdit* Edit) {
        if (Edit && TrySetFocus(Edit))
            Edit->selectAll();
    };
    on(ActionFocusQuickJump, [this, focusEdit] { focusEdit(FOwner.EditQuickJump); });
    on(ActionFocusQuickBibleSearch, [this, focusEdit] { focusEdit(FOwner.EditQuickBibleSearch); });
    on(ActionNextBible, [this] { NextBible(1); });
    on(ActionPrevBible, [this] { NextBible(-1); });
    on(ActionNextBibleTab, [this] { FOwner.FFrameBible_->NextTab(); });
    on(ActionNextBookTab, [this] { FOwner.FFrameDict_->NextTab(); });
    on(ActionNextCommentTab, [this] { FOwner.FFrameComment_->NextTab(); });
    // Books and commentaries are skipped while their lists are empty, the same conditions under
    // which `UpdateTabActions` leaves those frames out.
    on(ActionTabsShowAll, [this] {
        if (!FOwner.Dictionaries().empty())
            FOwner.FFrameDict_->ShowAllTabs();
        if (!FOwner.Commentaries().empty())
            FOwner.FFrameComment_->ShowAllTabs();
        FOwner.FFrameBible_->ShowAllTabs();
    });
    on(ActionTabsShowFavs, [this] {
        if (!FOwner.Dictionaries().empty())
            FOwner.FFrameDict_->ShowFavoriteTabs();
        if (!FOwner.Commentaries().empty())
            FOwner.FFrameComment_->ShowFavoriteTabs();
        FOwner.FFrameBible_->ShowFavoriteTabs();
    });
    // Registered last, when all the action members are set. Because the state is polled, code that
    // shows or hides a panel by any route need not touch the actions.
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool&) { UpdateActions(); });
}

void TMainPanels::CreatePanelLists(QMenu& ViewMenu)
{
    ResultsPanelList1 = ViewMenu.addMenu(QStringLiteral("Results Panel List"));
    ResultsPanelList1->setObjectName(QStringLiteral("ResultsPanelList1"));
    ClonePanels1 = ViewMenu.addMenu(QStringLiteral("Cloned Panels"));
    ClonePanels1->setObjectName(QStringLiteral("ClonePanels1"));
    // "Close All Clone Panels" opens the list of clone panels instead of standing on its own.
    ViewMenu.removeAction(FOwner.ActionCloseClonePanels);
    // Leaving the View menu would leave the action without a visible place while the submenu is
    // hidden; in the window, any shortcut it has still works.
    FOwner.addAction(FOwner.ActionCloseClonePanels);
    ClonePanels1->addAction(FOwner.ActionCloseClonePanels);
    // `ViewMenuClick` counts on exactly these two leading entries and clears from index 2 on.
    // Another fixed entry here needs that index changed as well.
    ClonePanels1->addSeparator();
    ClonePanels1->menuAction()->setVisible(false);
    // `aboutToShow` is emitted before the menu appears, so the lists and the visibility of the
    // clone submenu are settled in time.
    QObject::connect(&ViewMenu, &QMenu::aboutToShow, &FOwner, [this] { ViewMenuClick(); });
}

void TMainPanels::UpdateActions()
{
    // Idle calls can come before the docking manager or the Bible view exists. Testing one action
    // is enough, as `CreateActions` makes them together.
    if (!ActionViewVerseList || !FOwner.FDocking || !FOwner.FFrameBible_)
        return;
    TDockingManager& docking = Docking();
    TDockPanel* results = FOwner.ActiveSearchPanel();
    // A failure while building the caption ends here, so it does not escape into the idle
    // dispatcher and the check marks below are still updated.
    try {
        ActionViewVerseList->setText(
            (docking.IsShowing(results) ? QStringLiteral("Close ") : QStringLiteral("Show ")) +
            results->Caption());
    } catch (...) {
        ActionViewVerseList->setText(QStringLiteral("[Error]"));
    }
    ActionViewVerseList->setChecked(docking.IsShowing(results));
    ActionViewBible->setChecked(docking.IsShowing(FOwner.aqDockingControlBibles));
    ActionViewDict->setChecked(docking.IsShowing(FOwner.aqDockingControlBooks));
    ActionViewComment->setChecked(docking.IsShowing(FOwner.aqDockingControlCommentaries));

    TDockPanel* maximized = docking.MaximizedPanel();
    // Both the standing results dock and the active search panel count, as they can be different
    // panels.
    ActionMaxSearch->setChecked(maximized && (maximized == FOwner.aqDockingControlResults ||
                                              maximized == FOwner.ActiveSearchPanel()));
    ActionMaxBible->setChecked(maximized && maximized == FOwner.aqDockingControlBibles);
    ActionMaxBooks->setChecked(maximized && maximized == FOwner.aqDockingControlBooks);
    ActionMaxCommentary->setChecked(maximized && maximized == FOwner.aqDockingControlCommentaries);
    UpdateTabActions();
}

void TMainPanels::UpdateTabActions()
{
    const bool books = !FOwner.Dictionaries().empty();
    const bool commentaries = !FOwner.Commentaries().empty();
    // The short-circuit tests keep the commentary and book frames untouched while they have no
    // modules; a missing kind counts as satisfied.
    const bool allVisible = AllTabsVisible(*FOwner.FFrameBible_) &&
                            (!commentaries || AllTabsVisible(*FOwner.FFrameComment_)) &&
                            (!books || AllTabsVisible(*FOwner.FFrameDict_));
    ActionTabsShowAll->setEnabled(!allVisible);
    // With three Bibles flagged true, false, true and tabs shown the same way, the Bible part
    // matches. If the other kinds match too, "Show Only Selected Tabs" is disabled, while "Show
    // All Tabs" stays enabled because the second tab is hidden.
    const bool favourites =
        TabsMatchShowTab(*FOwner.FFrameBible_, FOwner.Bibles()) &&
        (!commentaries || TabsMatchShowTab(*FOwner.FFrameComment_, FOwner.Commentaries())) &&
        (!books || TabsMatchShowTab(*FOwner.FFrameDict_, FOwner.Dictionaries()));
    ActionTabsShowFavs->setEnabled(!favourites);
}

// --- showing and hiding

void TMainPanels::ShowBibleView()
{
    ShowPanel(TLayoutPanel::Bibles);
}

void TMainPanels::ShowDictionary()
{
    if (!FOwner.Dictionaries().empty())
        ShowPanel(TLayoutPanel::Books);
}

void TMainPanels::ShowCommentary()
{
    if (!FOwner.Commentaries().empty())
        ShowPanel(TLayoutPanel::Commentaries);
}

void TMainPanels::ShowResults()
{
    // Tested here as well as in `ShowPanel`, because the branch below would otherwise move the
    // focus during startup or while showing is suppressed.
    if (StartupInProgress || SuppressPanelShow)
        return;
    TDockPanel* panel = FOwner.ActiveSearchPanel();
    if (Docking().IsShowing(panel)) {
        // `ShowPanel` does nothing for a panel already showing, so the focus for visible results
        // is given here.
        TrySetFocus(panel);
        return;
    }
    ShowPanel(TLayoutPanel::Results);
}

void TMainPanels::ShowPanel(TLayoutPanel Which)
{
    if (StartupInProgress || SuppressPanelShow)
        return;
    TDockPanel* panel = PanelOf(Which);
    TDockingManager& docking = Docking();
    // A panel already showing is not activated again; callers that want the keyboard there focus
    // the viewer themselves.
    if (!panel || docking.IsShowing(panel))
        return;
    // An auto-hidden panel, or one docked but not showing, such as behind another tab, still has
    // its place and needs only the activation below.
    if (!docking.IsAutoHidden(panel) && !docking.IsDocked(panel)) {
        RestoreMaximizedPanel();
        // Undoing the maximisation can bring this very panel back, so it is asked again before
        // being docked anew. The restore also comes first because the rules depend on which other
        // panels are docked.
        if (!docking.IsShowing(panel))
            Redock(panel, Which);
    }
    docking.SetActiveControl(panel);
}

void TMainPanels::Redock(TDockPanel* Panel, TLayoutPanel Which)
{
    TDockingManager& docking = Docking();
    // Lives until the method returns, so it spans the docking call.
    TLayoutUnlock unlock(docking);
    // Showing Books under the classic preset with Results closed skips the first rule; if Bibles
    // is docked, the second puts Books to the left of the group of Bibles. When no rule applies
    // the panel is left undocked and `ShowPanel` still activates it.
    for (const TRedockRule& rule : RedockRules(Properties.LastSetLayout6, Which)) {
        TDockPanel* other = PanelOf(rule.Other);
        if (!other || other == Panel || !docking.IsDocked(other))
            continue;
        // `Panel` and `TabGroup` share the other branch, since the docking layer already splits
        // beside the whole tab group of a tabbed panel.
        if (rule.Target == TRedockTarget::Group)
            docking.DockPanelBesideGroup(Panel, other, rule.Region);
        else
            docking.DockPanel(Panel, other, rule.Region);
        return;
    }
}

void TMainPanels::HidePanel(TDockPanel* Panel)
{
    // Restoring first makes the hide act on the normal arrangement. Done the other way round, the
    // restore would go back to an arrangement that still has the panel in it.
    RestoreMaximizedPanel();
    Docking().HidePanel(Panel);
}

void TMainPanels::HideBibleView()
{
    HidePanel(FOwner.aqDockingControlBibles);
}

void TMainPanels::HideDictionary()
{
    HidePanel(FOwner.aqDockingControlBooks);
}

void TMainPanels::HideCommentary()
{
    HidePanel(FOwner.aqDockingControlCommentaries);
}

void TMainPanels::HideResults()
{
    RestoreMaximizedPanel();
    // Uses the results panel's own close action instead of `HidePanel`, so the command and that
    // action close it in the same way. The panel is looked up after the restore, which may have
    // changed it.
    FOwner.ActiveSearchPanel()->CloseAction()->trigger();
}

// --- the reference-links panel

void TMainPanels::CreateReferenceLinksPanel()
{
    TDockPanel* dock = FOwner.aqDockingControlBookRefLinks;
    // A second call keeps the panel already made.
    if (FReferenceLinks || !dock)
        return;
    FReferenceLinks = new TDlgResourceLink2();
    // The panel is created without a parent; from here on the dock owns it.
    dock->setWidget(FReferenceLinks);
    dock->SetCaption(FReferenceLinks->windowTitle());
    dock->SetPreferredSize(TDlgResourceLink2::PreferredSize());
}

void TMainPanels::ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                                    TQVBibleModule* Bible)
{
    // Without a Bible from the caller the one from `KJVBible()` is used; if that is null too, the
    // call does nothing.
    if (!Bible)
        Bible = FOwner.KJVBible();
    if (!FReferenceLinks || !Book || !Bible)
        return;
    FReferenceLinks->ShowLinks(Book, Ref, Entries, *Bible);
}

void TMainPanels::ShowBookRefControl()
{
    TDockPanel* dock = FOwner.aqDockingControlBookRefLinks;
    if (!dock || !FReferenceLinks)
        return;
    RestoreMaximizedPanel();
    // The title is copied again on each call, since it may have changed after the dock was set up.
    dock->SetCaption(FReferenceLinks->windowTitle());
    TDockingManager& docking = Docking();
    // A panel already showing keeps its place; it is placed at the pointer only when it has to be
    // opened.
    if (!docking.IsShowing(dock)) {
        const QPoint cursor = QCursor::pos();
        QScreen* screen = QGuiApplication::screenAt(cursor);
        // `screenAt` gives null when the point lies on no screen; the window's own screen then
        // serves.
        if (!screen)
            screen = FOwner.screen();
        // With no screen at all, the area is the preferred size at the origin, and clamping to it
        // puts the panel exactly at (0, 0).
        const QRect available =
            screen ? screen->availableGeometry() : QRect(QPoint(0, 0), dock->PreferredSize());
        docking.FloatPanel(dock, BookRefFloatRect(cursor, dock->PreferredSize(), available));
        FReferenceLinks->BeenShown = true;
    }
    docking.SetActiveControl(dock);
}

// --- menus

void TMainPanels::BibleMenuItemClick(int Index)
{
    ShowBibleView();
    const std::vector<TQVBibleModule*>& bibles = FOwner.Bibles();
    TFrameBibleView* frame = FOwner.FFrameBible_;
    // An index out of range keeps the current Bible but still focuses the viewer. Picking the
    // Bible already shown does not load it again.
    if (Index >= 0 && Index < int(bibles.size()) && frame->CurrentBible() != bibles[std::size_t(Index)])
        frame->SetCurrentBible(bibles[std::size_t(Index)]);
    frame->FocusViewer();
}

void TMainPanels::CommentaryMenuItemClick(int Index)
{
    ShowCommentary();
    const std::vector<TQVCommentaryModule*>& commentaries = FOwner.Commentaries();
    // Also covers the empty list, for which `ShowCommentary` opened nothing. Unlike the Bible
    // command, a bad index leaves the focus alone.
    if (Index < 0 || Index >= int(commentaries.size()))
        return;
    TFrameCommentView* frame = FOwner.FFrameComment_;
    // A negative entry means the view has none yet, so loading starts from 0.
    if (frame->CurrentCommentary() != commentaries[std::size_t(Index)])
        frame->LoadModuleAndEntryByVerse(Index, std::max(0, frame->Entry()), false, 0, 0);
    frame->FocusViewer();
}

void TMainPanels::DictionaryMenuItemClick(int Index)
{
    ShowDictionary();
    const std::vector<TQVDictionaryModule*>& books = FOwner.Dictionaries();
    if (Index < 0 || Index >= int(books.size()))
        return;
    TFrameDictView* frame = FOwner.FFrameDict_;
    TQVDictionaryModule* book = books[std::size_t(Index)];
    if (frame->CurrentDictionary() != book) {
        // The title is carried over to the new book: found at 41, entry 41 opens; a negative
        // result, or no current entry to look up, becomes 0.
        const int entry = frame->Entry() < 0 ? -1 : book->EntryTitles().IndexOf(frame->EntryTitle());
        frame->SetDictAndEntry(book, std::max(0, entry), 0, 0);
    }
    frame->FocusViewer();
}

void TMainPanels::ShowCommentaryLinks1Click()
{
    // Triggers the Bible view's own action, so the menu command and that action share one handler
    // and one state.
    FOwner.FFrameBible_->ActionToggleCommentaryLinks->trigger();
}

void TMainPanels::ViewMenuClick()
{
    TDockingManager& docking = Docking();
    // Deletes the old items too, as the menu owns them.
    ResultsPanelList1->clear();
    // Results stand in for the active panel while none is set (see `ActiveSearchPanel`).
    TDockPanel* active = FOwner.ActiveSearchPanel();
    const bool haveActive =
        FOwner.FActiveSearchPanel || FOwner.FindVerseList(active) || FOwner.FindResultsTree(active);
    ResultsPanelList1->setEnabled(!FOwner.ResultsPanels.isEmpty() && haveActive);
    if (ResultsPanelList1->isEnabled()) {
        for (int i = 0; i < FOwner.ResultsPanels.size(); ++i) {
            TDockPanel* panel = FOwner.ResultsPanels[i];
            QAction* item = ResultsPanelList1->addAction(panel->Caption());
            item->setData(i);
            item->setCheckable(true);
            item->setChecked(panel == active && docking.IsShowing(panel));
            // The index is captured by value and stays matched to `ResultsPanels` because the list
            // is rebuilt at each opening of the menu.
            QObject::connect(item, &QAction::triggered, &FOwner,
                             [this, i] { FOwner.ResultsPanelMenuClick(i); });
        }
    }

    // `actions()` returns a separate list, so removing items in the loop does not shift the
    // indices. `clear()` would not do here, as it would take out the two fixed entries as well.
    const QList<QAction*> items = ClonePanels1->actions();
    // The entries after "Close All Clone Panels" and its separator.
    for (qsizetype i = 2; i < items.size(); ++i) {
        ClonePanels1->removeAction(items[i]);
        // Deletion waits for the event loop, in case an item is still in use by a signal being
        // delivered.
        items[i]->deleteLater();
    }
    ClonePanels1->menuAction()->setVisible(!FOwner.ClonePanels.isEmpty());
    for (int i = 0; i < FOwner.ClonePanels.size(); ++i) {
        TDockPanel* panel = FOwner.ClonePanels[i];
        QAction* item = ClonePanels1->addAction(panel->Caption());
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(panel == docking.ActiveControl());
        QObject::connect(item, &QAction::triggered, &FOwner, [this, i] { FOwner.ClonePanelMenuClick(i); });
    }
}

// --- maximise

void TMainPanels::ToggleMaximizePanel(TDockPanel* Control)
{
    FOwner.FLayouts->ToggleMaximizePanel(Control);
}

void TMainPanels::RestoreMaximizedPanel()
{
    // Passing null asks for the restore. With nothing maximised this does nothing, so callers need
    // not check first.
    if (Docking().MaximizedPanel())
        ToggleMaximizePanel(nullptr);
}

void TMainPanels::MaximizeButtonExecute(TDockPanel* Panel)
{
    ToggleMaximizePanel(Panel);
}

// --- docking events

void TMainPanels::ConnectDocking()
{
    // Must run once: a second call would connect the handlers again and run them twice for each
    // event.
    QObject::connect(&Docking(), &TDockingManager::PanelHiding, &FOwner,
                     [this](TDockPanel* Panel) { aqDockingManager1HideEx(Panel); });
    QObject::connect(&Docking(), &TDockingManager::PanelShown, &FOwner,
                     [this](TDockPanel* Panel) { aqDockingManager1Show(Panel); });
}

void TMainPanels::aqDockingManager1HideEx(TDockPanel* Control)
{
    TDockPanel* maximized = Docking().MaximizedPanel();
    // Hiding the maximised panel means going back to the arrangement before it. The early return
    // keeps the active results as they are.
    if (maximized && Control == maximized) {
        RestoreMaximizedPanel();
        return;
    }
    // Panels hidden while the arrangement is rebuilt (a preset, a layout being loaded, a maximisation)
    // come back with their results: they stay the active results.
    if (Control == FOwner.FActiveSearchPanel && !FOwner.FIgnorePanelHideDestroy)
        FOwner.FActiveSearchPanel = nullptr;
}

void TMainPanels::aqDockingManager1Show(TDockPanel* Control)
{
    // Noted for whatever panel is shown, not just for results.
    FOwner.FLastShowDockingControl = Control;
    FOwner.NoteResultsPanelShown(Control);
}

// --- Bibles

void TMainPanels::NextBible(int Step)
{
    const std::vector<TQVBibleModule*>& bibles = FOwner.Bibles();
    const int count = int(bibles.size());
    // With fewer than two Bibles there is nothing to step to, and the modulo below never sees a
    // count of 0.
    if (count < 2)
        return;
    TFrameBibleView* frame = FOwner.FFrameBible_;
    const auto current = std::find(bibles.begin(), bibles.end(), frame->CurrentBible());
    // If the current Bible is not in the list, stepping starts from the first: a step of 1 goes to
    // the second.
    const int index = current == bibles.end() ? 0 : int(current - bibles.begin());
    // Adding `count` keeps the dividend from going negative for a step of -1. With three Bibles,
    // stepping back from index 0 gives (0 - 1 + 3) % 3 = 2, and forward from 2 gives (2 + 1 + 3) %
    // 3 = 0.
    frame->SetCurrentBible(bibles[std::size_t((index + Step + count) % count)]);
}
