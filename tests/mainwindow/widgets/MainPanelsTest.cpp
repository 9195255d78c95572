// Panels shown, hidden, focused and maximised in the main window over a program folder made from the
// default library (target orrindel_default_library; the cases skip without it), driven by the keys and
// menu items a user has; results trees are fakes made by the window's tree factory.

#include "mainwindow/widgets/layouts/MainPanels.h"

#include "DockGeometry.h"
#include "MainWindowFixture.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/ResourceLink2Dialog.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

/// A results tree as the search tools would make one; it counts the focus requests.
class TFocusCountingResultsTree : public TFakeResultsTreeBase
{
public:
    int Focused = 0;

    void FocusViewer() override { ++Focused; }
};

class MainPanels : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        TMainStartupEnvironment environment;
        environment.ResultsTreeFactory = []() -> TResultsTreeFrame* {
            return new TFocusCountingResultsTree();
        };
        StartMain(environment);
        if (!FMain)
            return;
        FMain->resize(1400, 900);
        FMain->show();
        FMain->activateWindow();
        QApplication::setActiveWindow(FMain.get());
        Settle();
        Idle();
    }

    TDockingManager& Docking() const { return FMain->Docking(); }
    TMainPanels& Panels() const { return FMain->Panels(); }
    TDockPanel* Bibles() const { return FMain->aqDockingControlBibles; }
    TDockPanel* Books() const { return FMain->aqDockingControlBooks; }
    TDockPanel* Commentaries() const { return FMain->aqDockingControlCommentaries; }
    TDockPanel* Results() const { return FMain->aqDockingControlResults; }
    TDockPanel* Panel(TLayoutPanel which) const
    {
        switch (which) {
        case TLayoutPanel::Bibles:
            return Bibles();
        case TLayoutPanel::Books:
            return Books();
        case TLayoutPanel::Commentaries:
            return Commentaries();
        case TLayoutPanel::Results:
            return FMain->ActiveSearchPanel();
        }
        return nullptr;
    }

    /// One idle turn: the update handlers run and the site is painted again.
    static void Idle() { TIdleDispatcher::Instance().RunIdle(); }
    /// A key pressed in the main window, then an idle turn.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(FMain.get(), Qt::Key(key), modifiers);
        Settle();
        Idle();
    }
    void ApplyLayout(int type)
    {
        FMain->ApplyLayoutType(type);
        Settle();
        Idle();
    }
    /// The four panels' rectangles, in the order Bibles, Books, Commentaries, Results.
    QList<QRect> Arrangement() const
    {
        return {Docking().PanelRect(Bibles()), Docking().PanelRect(Books()),
                Docking().PanelRect(Commentaries()), Docking().PanelRect(Results())};
    }
    /// Two verse lists as tabs of the results area; the second is active.
    TDockPanel* TwoResultsTabs()
    {
        Properties.ReuseVerseLists = false;
        FMain->CreateVerseListPanel(QStringLiteral("First list"));
        FMain->CreateVerseListPanel(QStringLiteral("Second list"));
        Settle();
        Idle();
        EXPECT_EQ(FMain->ResultsPanels.size(), 2);
        return FMain->ResultsPanels.value(1);
    }
};

} // namespace

// --- the actions

TEST_F(MainPanels, ActionsCarryTheirCaptionsAndShortcutsAndSitInTheViewMenu)
{
    struct Case
    {
        QAction* action;
        const char* caption;
        const char* shortcut;
        bool inMenu;
    };
    const TMainPanels& p = Panels();
    const Case cases[] = {
        {p.ActionViewBible, "Bible Panel", "F10", true},
        {p.ActionViewDict, "Books and Dictionaries Panel", "F11", true},
        {p.ActionViewComment, "Commentaries Panel", "F12", true},
        {p.ActionMaxSearch, "Maximize Search Results", "Shift+F9", true},
        {p.ActionMaxBible, "Maximize Bible Panel", "Shift+F10", true},
        {p.ActionMaxBooks, "Maximize Book Panel", "Shift+F11", true},
        {p.ActionMaxCommentary, "Maximize Commentary Panel", "Shift+F12", true},
        {p.ActionNextBibleTab, "Next Bible Tab", "Ctrl+Shift+F10", true},
        {p.ActionNextBookTab, "Next Hilighted Book Tab", "Ctrl+Shift+F11", true},
        {p.ActionNextCommentTab, "Next Highlighted Commentary Tab", "Ctrl+Shift+F12", true},
        {p.ActionTabsShowAll, "Show All Tabs", "Alt+F11", true},
        {p.ActionTabsShowFavs, "Show Only Selected Tabs", "Alt+F12", true},
        {p.ActionFocusVL, "", "Alt+1", false},
        {p.ActionFocusBible, "", "Alt+2", false},
        {p.ActionFocusBook, "", "Alt+3", false},
        {p.ActionFocusComment, "", "Alt+4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcut);
        ASSERT_NE(c.action, nullptr);
        EXPECT_EQ(c.action->text(), QLatin1String(c.caption));
        EXPECT_EQ(c.action->shortcut().toString(), QLatin1String(c.shortcut));
        EXPECT_EQ(FMain->ViewMenu->actions().contains(c.action), c.inMenu);
        EXPECT_TRUE(FMain->actions().contains(c.action));
    }
    // The results toggle names the results panel it acts on.
    EXPECT_EQ(p.ActionViewVerseList->shortcut().toString(), QStringLiteral("F9"));
    EXPECT_EQ(p.ActionViewVerseList->text(), QStringLiteral("Close Search Results"));
    Key(Qt::Key_F9);
    EXPECT_EQ(p.ActionViewVerseList->text(), QStringLiteral("Show Search Results"));
}

TEST_F(MainPanels, F9ToF12HideAShowingPanelAndShowItAgain)
{
    struct Case
    {
        const char* name;
        int key;
        TLayoutPanel panel;
        QAction* TMainPanels::*action;
    };
    const Case cases[] = {
        {"F9 results", Qt::Key_F9, TLayoutPanel::Results, &TMainPanels::ActionViewVerseList},
        {"F10 Bible", Qt::Key_F10, TLayoutPanel::Bibles, &TMainPanels::ActionViewBible},
        {"F11 books", Qt::Key_F11, TLayoutPanel::Books, &TMainPanels::ActionViewDict},
        {"F12 commentaries", Qt::Key_F12, TLayoutPanel::Commentaries, &TMainPanels::ActionViewComment},
    };
    for (const int layout : {int(ltBibleLeft), int(ltClassic), int(ltBibleLeftRightTabbed)}) {
        ApplyLayout(layout);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in layout " + std::to_string(layout));
            TDockPanel* panel = Panel(c.panel);
            QAction* action = Panels().*c.action;
            Docking().SetActiveControl(panel);
            Idle();
            ASSERT_TRUE(Docking().IsShowing(panel));
            EXPECT_TRUE(action->isChecked());

            Key(c.key);
            EXPECT_FALSE(Docking().IsShowing(panel));
            EXPECT_FALSE(action->isChecked());

            Key(c.key);
            EXPECT_TRUE(Docking().IsShowing(panel));
            EXPECT_TRUE(Docking().IsDocked(panel));
            EXPECT_EQ(Docking().ActiveControl(), panel);
            EXPECT_TRUE(action->isChecked());
            for (TDockPanel* other : {Bibles(), Books(), Commentaries()})
                EXPECT_TRUE(Docking().IsInArrangement(other));
        }
    }
}

// The View menu's checks follow the front tab of a tab group, and setting them on the idle turn lays
// the window out no more (that layout pass, run from the event loop's about-to-block hook, is where the
// program crashed at start-up).
TEST_F(MainPanels, ViewChecksFollowTheFrontTabWithoutALayoutPass)
{
    ApplyLayout(ltBibleLeftRightTabbed);
    ASSERT_TRUE(Docking().IsShowing(Books()));
    ASSERT_FALSE(Docking().IsShowing(Commentaries()));
    EXPECT_TRUE(Panels().ActionViewDict->isChecked());
    EXPECT_FALSE(Panels().ActionViewComment->isChecked());

    QTabBar* bar = nullptr;
    int commentaries = -1;
    for (QTabBar* candidate : FMain->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i < candidate->count() && !candidate->isHidden(); ++i)
            if (candidate->tabText(i) == Commentaries()->Caption()) {
                bar = candidate;
                commentaries = i;
            }
    ASSERT_TRUE(bar) << "no tab of the commentaries";
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(commentaries).center());
    // A change of the arrangement that waits for the next layout pass.
    FMain->resizeDocks({Bibles()}, {Bibles()->width() + 100}, Qt::Horizontal);
    const auto geometries = [this] {
        return QList<QRect>{Bibles()->geometry(), Books()->geometry(), Commentaries()->geometry()};
    };
    const QList<QRect> before = geometries();
    // The View menu's handler of the idle turn.
    Panels().UpdateActions();
    EXPECT_TRUE(Panels().ActionViewComment->isChecked());
    EXPECT_FALSE(Panels().ActionViewDict->isChecked());
    EXPECT_TRUE(Panels().ActionViewBible->isChecked());
    EXPECT_EQ(geometries(), before) << "setting the checks laid the window out";
    FMain->layout()->activate();
    EXPECT_NE(geometries(), before) << "no layout pass was pending: the case shows nothing";
}

TEST_F(MainPanels, ShiftF9ToF12MaximiseAPanelAndTheSameKeyRestores)
{
    struct Case
    {
        const char* name;
        int key;
        TDockPanel* panel;
        QAction* action;
    };
    const Case cases[] = {
        {"Shift+F9 results", Qt::Key_F9, Results(), Panels().ActionMaxSearch},
        {"Shift+F10 Bible", Qt::Key_F10, Bibles(), Panels().ActionMaxBible},
        {"Shift+F11 books", Qt::Key_F11, Books(), Panels().ActionMaxBooks},
        {"Shift+F12 commentaries", Qt::Key_F12, Commentaries(), Panels().ActionMaxCommentary},
    };
    const QList<QRect> before = Arrangement();
    const QRect site = Docking().SiteRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.key, Qt::ShiftModifier);
        EXPECT_EQ(Docking().MaximizedPanel(), c.panel);
        EXPECT_TRUE(c.action->isChecked());
        EXPECT_EQ(Docking().PanelRect(c.panel).size(), site.size());
        for (const Case& other : cases) {
            if (other.panel != c.panel) {
                EXPECT_FALSE(other.action->isChecked());
            }
        }

        Key(c.key, Qt::ShiftModifier);
        EXPECT_EQ(Docking().MaximizedPanel(), nullptr);
        EXPECT_FALSE(c.action->isChecked());
        EXPECT_EQ(Arrangement(), before);
    }
}

TEST_F(MainPanels, AMaximisedPanelGivesWayToTheNextAndTheCaptionButtonRestoresTheFirstArrangement)
{
    const QList<QRect> before = Arrangement();
    Key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(Docking().MaximizedPanel(), Bibles());
    Key(Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(Docking().MaximizedPanel(), Books());
    EXPECT_EQ(Docking().PanelRect(Books()).size(), Docking().SiteRect().size());
    EXPECT_FALSE(Docking().IsShowing(Bibles()));
    EXPECT_TRUE(Panels().ActionMaxBooks->isChecked());
    EXPECT_FALSE(Panels().ActionMaxBible->isChecked());

    // The maximise/restore button of the books panel's caption.
    Books()->CaptionBar()->MaximizeButton()->click();
    Settle();
    Idle();
    EXPECT_EQ(Docking().MaximizedPanel(), nullptr);
    EXPECT_EQ(Arrangement(), before);
}

TEST_F(MainPanels, ClosingTheMaximisedPanelRestoresTheArrangement)
{
    const QList<QRect> before = Arrangement();
    Key(Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_EQ(Docking().MaximizedPanel(), Books());
    Books()->CaptionBar()->CloseButton()->click();
    Settle();
    Idle();
    EXPECT_EQ(Docking().MaximizedPanel(), nullptr);
    EXPECT_FALSE(Docking().IsShowing(Books()));
    EXPECT_EQ(Docking().PanelRect(Bibles()), before[0]);
    EXPECT_EQ(Docking().PanelRect(Results()), before[3]);
    EXPECT_TRUE(Docking().IsShowing(Commentaries()));
}

TEST_F(MainPanels, AltOneToFourFocusThePanelsAndBringThemBack)
{
    TwoResultsTabs();
    auto* tree = static_cast<TFocusCountingResultsTree*>(
        FMain->CreateResultsTreePanel(QStringLiteral("Library search"), false, false, false));
    ASSERT_NE(tree, nullptr);
    struct Case
    {
        const char* name;
        int key;
        int hideKey;
        TLayoutPanel panel;
    };
    const Case cases[] = {
        {"Alt+2 Bible", Qt::Key_2, Qt::Key_F10, TLayoutPanel::Bibles},
        {"Alt+3 books", Qt::Key_3, Qt::Key_F11, TLayoutPanel::Books},
        {"Alt+4 commentaries", Qt::Key_4, Qt::Key_F12, TLayoutPanel::Commentaries},
        {"Alt+1 results", Qt::Key_1, Qt::Key_F9, TLayoutPanel::Results},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Docking().SetActiveControl(
            Panel(c.panel == TLayoutPanel::Bibles ? TLayoutPanel::Books : TLayoutPanel::Bibles));
        TDockPanel* panel = Panel(c.panel);
        if (c.panel != TLayoutPanel::Results) {
            Key(c.hideKey);
            ASSERT_FALSE(Docking().IsShowing(panel));
        }
        const int treeFocus = tree->Focused;
        Key(c.key, Qt::AltModifier);
        EXPECT_TRUE(Docking().IsShowing(panel));
        EXPECT_EQ(Docking().ActiveControl(), panel);
        if (c.panel == TLayoutPanel::Results)
            EXPECT_EQ(tree->Focused, treeFocus + 1); // the active results are the tree's
        else
            EXPECT_EQ(TDockingManager::PanelOf(QApplication::focusWidget()), panel);
    }
}

// --- re-docking a closed panel

TEST_F(MainPanels, AClosedPanelComesBackBesideTheOthersAsTheLayoutSays)
{
    struct Case
    {
        const char* name;
        int layout;
        std::vector<int> closeKeys;
        int showKey;
        TLayoutPanel shown;
        std::vector<TLayoutPanel> beside; // the place it goes beside: these panels together
        TDockRegion region;
    };
    const Case cases[] = {
        {"Bible on Left: F12 docks the commentaries below the books",
         ltBibleLeft,
         {Qt::Key_F12},
         Qt::Key_F12,
         TLayoutPanel::Commentaries,
         {TLayoutPanel::Books},
         TDockRegion::Bottom},
        {"Bible on Left: F9 twice docks the results below the Bible",
         ltBibleLeft,
         {Qt::Key_F9},
         Qt::Key_F9,
         TLayoutPanel::Results,
         {TLayoutPanel::Bibles},
         TDockRegion::Bottom},
        {"Bible on Left: F11 with the commentaries closed: right of the Bible's group",
         ltBibleLeft,
         {Qt::Key_F12, Qt::Key_F11},
         Qt::Key_F11,
         TLayoutPanel::Books,
         {TLayoutPanel::Bibles, TLayoutPanel::Results},
         TDockRegion::Right},
        {"Classic: F10 with the commentaries closed: right of the books' whole group",
         ltClassic,
         {Qt::Key_F12, Qt::Key_F10},
         Qt::Key_F10,
         TLayoutPanel::Bibles,
         {TLayoutPanel::Results, TLayoutPanel::Books},
         TDockRegion::Right},
        {"Classic: F12 docks the commentaries below the Bible",
         ltClassic,
         {Qt::Key_F12},
         Qt::Key_F12,
         TLayoutPanel::Commentaries,
         {TLayoutPanel::Bibles},
         TDockRegion::Bottom},
        {"Classic: F11 docks the books below the results",
         ltClassic,
         {Qt::Key_F11},
         Qt::Key_F11,
         TLayoutPanel::Books,
         {TLayoutPanel::Results},
         TDockRegion::Bottom},
        {"Classic: F9 docks the results on top of the books",
         ltClassic,
         {Qt::Key_F9},
         Qt::Key_F9,
         TLayoutPanel::Results,
         {TLayoutPanel::Books},
         TDockRegion::Top},
        {"Right Tabbed: F10 docks the Bible left of the results' group",
         ltBibleLeftRightTabbed,
         {Qt::Key_F10},
         Qt::Key_F10,
         TLayoutPanel::Bibles,
         {TLayoutPanel::Results, TLayoutPanel::Commentaries},
         TDockRegion::Left},
        {"Right Tabbed: F9 docks the results on top of the books' tab group",
         ltBibleLeftRightTabbed,
         {Qt::Key_F9},
         Qt::Key_F9,
         TLayoutPanel::Results,
         {TLayoutPanel::Books},
         TDockRegion::Top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyLayout(c.layout);
        for (const int key : c.closeKeys)
            Key(key);
        TDockPanel* shown = Panel(c.shown);
        ASSERT_FALSE(Docking().IsInArrangement(shown));
        Key(c.showKey);
        ASSERT_TRUE(Docking().IsShowing(shown));
        QRect place;
        for (const TLayoutPanel which : c.beside) {
            // A tab group's place is its front tab's with the tab bar below it.
            TDockPanel* front = nullptr;
            for (TDockPanel* tab : Docking().TabGroup(Panel(which)))
                if (Docking().IsShowing(tab))
                    front = tab;
            ASSERT_NE(front, nullptr);
            place = place.united(Docking().PanelRect(front));
        }
        QRect rect = Docking().PanelRect(shown);
        ExpectBeside(rect, place, c.region);
        EXPECT_EQ(Docking().ActiveControl(), shown);
    }
}

TEST_F(MainPanels, TheBibleComesBackAboveTheResultsTabGroupWhichStaysTogether)
{
    ApplyLayout(ltBibleLeft);
    TDockPanel* second = TwoResultsTabs();
    ASSERT_NE(second, nullptr);
    const QList<TDockPanel*> tabs{Results(), second};
    ASSERT_EQ(Docking().TabGroup(Results()), tabs);
    const QRect bibleBefore = Docking().PanelRect(Bibles());

    Key(Qt::Key_F10);
    EXPECT_FALSE(Docking().IsInArrangement(Bibles()));
    Key(Qt::Key_F10);
    ASSERT_TRUE(Docking().IsShowing(Bibles()));
    EXPECT_EQ(Docking().TabGroup(Results()), tabs);
    EXPECT_TRUE(Docking().IsShowing(second));
    const QRect results = Docking().PanelRect(second);
    ExpectBeside(Docking().PanelRect(Bibles()), results, TDockRegion::Top);
    // Still the left column: the books keep their place on the right.
    EXPECT_EQ(Docking().PanelRect(Bibles()).left(), bibleBefore.left());
    EXPECT_LT(Docking().PanelRect(Bibles()).right(), Docking().PanelRect(Books()).left());
    // The views paint again after the move.
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("MainPanelsBibleBackAboveResultsTabs"));
}

TEST_F(MainPanels, ShowingIsHeldBackWhilePanelsFollowQuietly)
{
    Key(Qt::Key_F10);
    ASSERT_FALSE(Docking().IsShowing(Bibles()));
    {
        TSuppressPanelShow suppress;
        FMain->ShowBibleView();
        {
            TSuppressPanelShow nested;
        }
        EXPECT_TRUE(SuppressPanelShow); // the inner guard gives back the outer value
        FMain->ShowBibleView();
    }
    EXPECT_FALSE(SuppressPanelShow);
    EXPECT_FALSE(Docking().IsShowing(Bibles()));
    FMain->ShowBibleView();
    EXPECT_TRUE(Docking().IsShowing(Bibles()));
}

// --- Bibles and tabs

TEST_F(MainPanels, NextAndPreviousBibleWrapAroundAndTheBibleMenuEntrySelects)
{
    const auto& bibles = FMain->Bibles();
    ASSERT_GE(bibles.size(), 2u);
    TFrameBibleView* frame = FMain->FrameBible();
    frame->SetCurrentBible(bibles.back());
    Panels().ActionNextBible->trigger();
    EXPECT_EQ(frame->CurrentBible(), bibles.front());
    Panels().ActionPrevBible->trigger();
    EXPECT_EQ(frame->CurrentBible(), bibles.back());

    Key(Qt::Key_F10);
    FMain->BibleMenuItemClick(0);
    Settle();
    EXPECT_TRUE(Docking().IsShowing(Bibles()));
    EXPECT_EQ(frame->CurrentBible(), bibles.front());
}

// The tab menus' "All Books and Dictionaries" and "All Commentaries" entries bring their panel back and
// show the chosen module: a book at the entry of the same title, else its first entry.
TEST_F(MainPanels, BookAndCommentaryMenuEntriesShowTheirModule)
{
    const auto& books = FMain->Dictionaries();
    ASSERT_GE(books.size(), 2u);
    TFrameDictView* dict = FMain->FrameDict();
    dict->SetDictAndEntry(books[0], 3, 0, 0);
    Settle();
    Key(Qt::Key_F11); // the book panel is closed
    ASSERT_FALSE(Docking().IsShowing(Books()));
    FMain->DictionaryMenuItemClick(1);
    Settle();
    EXPECT_TRUE(Docking().IsShowing(Books()));
    EXPECT_EQ(dict->CurrentDictionary(), books[1]);
    const int same = books[1]->EntryTitles().IndexOf(books[0]->EntryTitles()[3]);
    EXPECT_EQ(dict->Entry(), same < 0 ? 0 : same);
    // The book already shown keeps its entry.
    dict->SetDictAndEntry(books[1], 2, 0, 0);
    FMain->DictionaryMenuItemClick(1);
    EXPECT_EQ(dict->Entry(), 2);

    const auto& commentaries = FMain->Commentaries();
    ASSERT_FALSE(commentaries.empty());
    Key(Qt::Key_F12);
    ASSERT_FALSE(Docking().IsShowing(Commentaries()));
    FMain->CommentaryMenuItemClick(0);
    Settle();
    EXPECT_TRUE(Docking().IsShowing(Commentaries()));
    EXPECT_EQ(FMain->FrameComment()->CurrentCommentary(), commentaries[0]);
}

TEST_F(MainPanels, TabCommandsFollowTheTabsAndTheirShowTabFlags)
{
    TFrameBibleView* bible = FMain->FrameBible();
    bible->ShowAllTabs();
    Idle();
    // Every tab shows and every module's ShowTab flag is set in the default library.
    EXPECT_FALSE(Panels().ActionTabsShowAll->isEnabled());

    bible->RzTabStrip->SetTabVisible(1, false);
    Idle();
    EXPECT_TRUE(Panels().ActionTabsShowAll->isEnabled());
    EXPECT_TRUE(Panels().ActionTabsShowFavs->isEnabled());
    Key(Qt::Key_F11, Qt::AltModifier);
    EXPECT_TRUE(bible->RzTabStrip->TabVisible(1));
    EXPECT_FALSE(Panels().ActionTabsShowAll->isEnabled());

    // A module whose tab is not to show: "Show Only Selected Tabs" hides it.
    FMain->Bibles()[1]->SetShowTab(false);
    Idle();
    EXPECT_TRUE(Panels().ActionTabsShowFavs->isEnabled());
    Key(Qt::Key_F12, Qt::AltModifier);
    EXPECT_FALSE(bible->RzTabStrip->TabVisible(1));
    EXPECT_FALSE(Panels().ActionTabsShowFavs->isEnabled());
    FMain->Bibles()[1]->SetShowTab(true);

    const int tab = bible->RzTabStrip->TabIndex();
    bible->ShowAllTabs();
    Key(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_NE(bible->RzTabStrip->TabIndex(), tab);

    // The library's one commentary: its hidden tab shows again too (a lone tab counts).
    ASSERT_EQ(FMain->Commentaries().size(), 1u);
    TModuleTabStrip& commentary = *FMain->FrameComment()->RzTabStrip;
    commentary.SetTabVisible(0, false);
    Idle();
    EXPECT_TRUE(Panels().ActionTabsShowAll->isEnabled());
    Key(Qt::Key_F11, Qt::AltModifier);
    EXPECT_TRUE(commentary.TabVisible(0));
    EXPECT_FALSE(Panels().ActionTabsShowAll->isEnabled());
}

// --- the View menu's lists

TEST_F(MainPanels, TheViewMenuListsTheResultsAndClonePanels)
{
    Q_EMIT FMain->ViewMenu->aboutToShow();
    EXPECT_FALSE(Panels().ClonePanels1->menuAction()->isVisible());

    TDockPanel* second = TwoResultsTabs();
    FMain->SpawnClonePanel(FMain->FrameBible(), true);
    Settle();
    // The clone came in front of the lists: the second list is the active results, not showing.
    Q_EMIT FMain->ViewMenu->aboutToShow();
    EXPECT_FALSE(Panels().ResultsPanelList1->actions().value(1)->isChecked());
    Docking().SetActiveControl(second);
    Idle();
    Q_EMIT FMain->ViewMenu->aboutToShow();

    QMenu* results = Panels().ResultsPanelList1;
    ASSERT_TRUE(results->isEnabled());
    const QList<QAction*> entries = results->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("First list"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Second list"));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    entries[0]->trigger();
    Settle();
    EXPECT_TRUE(Docking().IsShowing(Results()));
    EXPECT_FALSE(Docking().IsShowing(second));

    QMenu* clones = Panels().ClonePanels1;
    EXPECT_TRUE(clones->menuAction()->isVisible());
    const QList<QAction*> items = clones->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], FMain->ActionCloseClonePanels);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), FMain->ClonePanels.front()->Caption());
    // Opening the menu again lists the clone once.
    Q_EMIT FMain->ViewMenu->aboutToShow();
    Settle();
    EXPECT_EQ(clones->actions().size(), 3);

    Idle();
    FMain->ActionCloseClonePanels->trigger();
    Settle();
    Q_EMIT FMain->ViewMenu->aboutToShow();
    EXPECT_FALSE(clones->menuAction()->isVisible());
}

// Panels that a preset hides and brings back keep the active results: after Alt+A, with the results
// in panels of their own and the empty fixed panel closed, F10 puts the Bible back above the results,
// F9 and the View menu name the results the user has, and the results panels are listed.
TEST_F(MainPanels, RestoreLayoutKeepsTheActiveResults)
{
    ApplyLayout(ltBibleLeft);
    TResultsTreeFrame* first =
        FMain->CreateResultsTreePanel(QStringLiteral("First search"), false, false, false);
    TResultsTreeFrame* second =
        FMain->CreateResultsTreePanel(QStringLiteral("Second search"), false, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Settle();
    Idle();
    TDockPanel* firstPanel = TDockingManager::PanelOf(first);
    TDockPanel* secondPanel = TDockingManager::PanelOf(second);
    ASSERT_EQ(FMain->ActiveSearchPanel(), secondPanel);
    // The empty "Search results will appear here" panel closed.
    Results()->CloseAction()->trigger();
    Settle();
    ASSERT_FALSE(Docking().IsInArrangement(Results()));

    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(Docking().IsInArrangement(Results())) << "the preset brings the fixed panel back";
    Results()->CloseAction()->trigger();
    Settle();
    Idle();
    EXPECT_EQ(FMain->ActiveSearchPanel(), secondPanel);
    Docking().SetActiveControl(secondPanel);
    Idle();
    EXPECT_EQ(Panels().ActionViewVerseList->text(), QStringLiteral("Close Second search"));
    Q_EMIT FMain->ViewMenu->aboutToShow();
    EXPECT_TRUE(Panels().ResultsPanelList1->isEnabled());
    EXPECT_EQ(Panels().ResultsPanelList1->actions().size(), FMain->ResultsPanels.size());

    // F10 twice: the Bible above the results' tab group, across its width.
    const QRect results = Docking().PanelRect(secondPanel);
    Key(Qt::Key_F10);
    ASSERT_FALSE(Docking().IsShowing(Bibles()));
    Key(Qt::Key_F10);
    ASSERT_TRUE(Docking().IsShowing(Bibles()));
    const QRect bible = Docking().PanelRect(Bibles());
    EXPECT_LT(bible.bottom(), Docking().PanelRect(secondPanel).top());
    EXPECT_EQ(bible.left(), results.left());
    EXPECT_EQ(bible.right(), results.right());
    EXPECT_TRUE(SaveScreenshot(*FMain, QStringLiteral("mainwindow-restore-layout-keeps-results")));

    // F9 closes the results shown; the other results stand in for them, not the empty fixed panel.
    Key(Qt::Key_F9);
    EXPECT_FALSE(FMain->ResultsPanels.contains(secondPanel));
    EXPECT_EQ(FMain->ActiveSearchPanel(), firstPanel);
    EXPECT_TRUE(Docking().IsShowing(firstPanel));
    EXPECT_FALSE(Docking().IsShowing(Results()));
    EXPECT_EQ(Panels().ActionViewVerseList->text(), QStringLiteral("Close First search"));
}

// --- the reference-links panel

TEST(BookRefFloatRect, CentresOnThePointerAndStaysInTheWorkArea)
{
    struct Case
    {
        const char* name;
        QPoint cursor;
        QPoint topLeft;
    };
    const QRect work(0, 0, 1000, 700);
    const QSize size(150, 200);
    const Case cases[] = {
        {"middle", {500, 300}, {425, 280}},
        {"near the right edge: ends at the edge", {990, 300}, {850, 280}},
        {"near the left edge", {20, 300}, {0, 280}},
        {"near the top", {500, 5}, {425, 0}},
        {"near the bottom", {500, 690}, {425, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BookRefFloatRect(c.cursor, size, work), QRect(c.topLeft, size));
    }
    // A second screen right of the first.
    EXPECT_EQ(BookRefFloatRect({1990, 300}, size, QRect(1000, 0, 1000, 700)).right(), 1999);
}

TEST_F(MainPanels, AMarginLinkWithSeveralEntriesShowsTheReferenceLinksPanelNearThePointer)
{
    TDlgResourceLink2* links = Panels().ReferenceLinks();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(FMain->aqDockingControlBookRefLinks->widget(), links);

    // A verse of John 3 that several entries of a book cite, shown with the margin's book links.
    TQVBibleModule* kjv = FMain->KJVBible();
    TFrameBibleView* frame = FMain->FrameBible();
    const auto& books = FMain->Dictionaries();
    QString href;
    int bookIndex = -1;
    int verse = 0;
    for (int v = 1; v <= 36 && href.isEmpty(); ++v)
        for (std::size_t i = 0; i < books.size() && href.isEmpty(); ++i)
            if (books[i]->GetEntriesForVerse(kjv->GetVerseNum(43, 3, v) - 1).size() > 1) {
                verse = kjv->GetVerseNum(43, 3, v);
                bookIndex = int(i);
                href = QStringLiteral("ld:%1,%2").arg(i).arg(verse);
            }
    ASSERT_FALSE(href.isEmpty());
    TQVDictionaryModule* book = books[std::size_t(bookIndex)];
    const TEntryIndexArray entries = book->GetEntriesForVerse(verse - 1);
    frame->SetCurrentBible(kjv);
    if (!frame->ActiveViewProperties().LinkDictionaries)
        frame->ActionToggleDictionaryLinks->trigger();
    frame->SetVerse(verse);
    TFrameResourceView& view = *frame->FrameResourceView1;
    ASSERT_TRUE(WaitUntil([&] {
        return view.DocumentReady() &&
               Eval(view, QStringLiteral("!!document.querySelector('a[href=\"%1\"]')").arg(href)).toBool();
    }));

    // The pointer near the right edge of the screen: the panel ends at that edge.
    const QRect work = FMain->screen()->availableGeometry();
    QCursor::setPos(work.right() - 10, work.top() + 300);
    ASSERT_TRUE(Eval(view, QStringLiteral("(function (a) { a.click(); return true; })"
                                          "(document.querySelector('a[href=\"%1\"]'))")
                               .arg(href))
                    .toBool());
    TDockPanel* dock = FMain->aqDockingControlBookRefLinks;
    ASSERT_TRUE(WaitUntil([&] { return Docking().IsShowing(dock); }));
    EXPECT_TRUE(Docking().IsFloating(dock));
    EXPECT_TRUE(links->BeenShown);
    EXPECT_EQ(Docking().ActiveControl(), dock);
    EXPECT_EQ(dock->Caption(), links->windowTitle());
    EXPECT_TRUE(dock->Caption().startsWith(book->ShortTitle() + QStringLiteral(": ")));
    EXPECT_EQ(links->LabelTitle()->text(), book->Title());
    ASSERT_EQ(links->ListBox()->count(), int(entries.size()));
    const QRect floating = dock->frameGeometry();
    // Where the platform moves no pointer the panel floats around wherever the pointer is.
    if (QCursor::pos() == QPoint(work.right() - 10, work.top() + 300)) {
        EXPECT_EQ(floating.right(), work.right());
    }

    // The main window with the panel floating over it, as the user sees them.
    Idle();
    QPixmap picture = FMain->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(FMain->mapFromGlobal(dock->mapToGlobal(QPoint(0, 0))), dock->grab());
    }
    EXPECT_TRUE(picture.save(QStringLiteral(ORRINDEL_SCREENS_DIR "/MainPanelsReferenceLinks.png")));

    // A click on the second title shows that entry in the book panel.
    QListWidgetItem* item = links->ListBox()->item(1);
    const QRect itemRect = links->ListBox()->visualItemRect(item);
    QTest::mouseClick(links->ListBox()->viewport(), Qt::LeftButton, {}, itemRect.center());
    Settle();
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary(), book);
    EXPECT_EQ(FMain->FrameDict()->Entry(), entries[1]);
    EXPECT_TRUE(Docking().IsShowing(Books()));
}

// --- the place in the Bible panel

namespace {

class BiblePanelPlace : public TMainWindowFixture
{
protected:
    TFrameResourceView& View() const { return *FMain->FrameBible()->FrameResourceView1; }
    /// The top of the container of `Verse` in the Bible panel's view, in CSS pixels below the view's
    /// top; nothing while the page has no such verse.
    std::optional<double> VerseTop(int Verse) const
    {
        const QVariant top =
            Eval(View(), QStringLiteral("(function () { var e = document.getElementById("
                                        "'Zqvbidvctnr%1'); return e ? e.getBoundingClientRect()"
                                        ".top : null; })()")
                             .arg(Verse));
        return top.isValid() && !top.isNull() ? std::optional<double>(top.toDouble()) : std::nullopt;
    }
    int ViewWidth() const { return Eval(View(), QStringLiteral("window.innerWidth")).toInt(); }
    int ViewHeight() const { return Eval(View(), QStringLiteral("window.innerHeight")).toInt(); }
};

} // namespace

// After a change of the panel's size (a panel maximised with Shift+F10, docked or slid out) the text
// reflowed under the engine's scroll offset, which left the verse read half above the top: the verse
// at the top stays in place.
TEST_F(BiblePanelPlace, AResizeKeepsTheTopVerseInPlace)
{
    LinkLibrary();
    StartMain();
    ASSERT_TRUE(FMain);
    FMain->resize(1200, 800);
    FMain->show();
    Settle();
    ASSERT_TRUE(WaitUntil([this] {
        TIdleDispatcher::Instance().RunIdle();
        return FMain->Splash() == nullptr && View().DocumentReady();
    }));
    const int john316 = FMain->KJVBible()->GetVerseNum(43, 3, 16);
    FMain->FrameBible()->SetVerse(john316);
    ASSERT_TRUE(WaitUntil([&] {
        TIdleDispatcher::Instance().RunIdle();
        return View().DocumentReady() && VerseTop(john316).has_value();
    }));
    View().SetTopVerse(john316);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(VerseTop(john316).value_or(-1e9)) < 1; }, 10000))
        << VerseTop(john316).value_or(-1e9);
    const double before = *VerseTop(john316);
    const int width = ViewWidth();
    QTest::keyClick(FMain.get(), Qt::Key_F10, Qt::ShiftModifier);
    Settle();
    ASSERT_EQ(FMain->Docking().MaximizedPanel(), FMain->aqDockingControlBibles);
    ASSERT_TRUE(WaitUntil([&] { return ViewWidth() != width; }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(VerseTop(john316).value_or(-1e9) - before) <= 2; }, 10000))
        << "before " << before << ", after " << VerseTop(john316).value_or(-1e9);
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("bible-place-after-maximise"));
}

// The scroll position is saved in pixels; a panel narrower (or with a larger font) when it was saved
// than at the start put another part of the chapter in view than the active verse. After a start the
// active verse is in view: the saved position is kept when the verse is then in view, else the verse
// is scrolled to the top.
TEST_F(BiblePanelPlace, AStartShowsTheActiveVerse)
{
    struct TCase
    {
        const char* Name;
        int Verse[3];      ///< book, chapter, verse
        int SavedPosition; ///< -1: the position that puts the verse 40 px below the top
    };
    const TCase cases[] = {
        {"saved-beyond-the-verse", {43, 3, 16}, 100000},
        {"saved-above-the-verse", {43, 3, 36}, 0},
        {"saved-with-the-verse-in-view", {43, 3, 16}, -1},
    };
    LinkLibrary();
    StartMain();
    ASSERT_TRUE(FMain);
    std::vector<int> verses;
    for (const TCase& c : cases)
        verses.push_back(FMain->KJVBible()->GetVerseNum(c.Verse[0], c.Verse[1], c.Verse[2]));
    int inView = -1; // the position with John 3:16 40 px below the top, measured in the first case
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        const int verse = verses[i];
        SCOPED_TRACE(c.Name);
        FMain.reset();
        Settle();
        const int saved = c.SavedPosition >= 0 ? c.SavedPosition : inView;
        ASSERT_GE(saved, 0);
        {
            TSettingsStore store(UserSettingsFileName());
            store.WriteInteger(kSectionBibleText, QStringLiteral("LastBibleVerse"), verse);
            store.WriteInteger(kSectionBibleText, QStringLiteral("DocPosBible"), saved);
            store.Flush();
        }
        Properties = FSavedProperties;
        StartShownMain(QSize(1200, 800));
        ASSERT_TRUE(FMain);
        ASSERT_TRUE(WaitUntil([&] {
            TIdleDispatcher::Instance().RunIdle();
            return FMain->Splash() == nullptr && View().DocumentReady() && VerseTop(verse).has_value() &&
                   FMain->FrameBible()->Verse() == verse;
        }));
        // The place is decided once the page is ready: wait for the verse in view (with the saved
        // position, when it keeps the verse in view).
        const auto inViewNow = [&] {
            TIdleDispatcher::Instance().RunIdle();
            const double top = VerseTop(verse).value_or(-1e9);
            return top >= -1 && top < ViewHeight() - 20 &&
                   (c.SavedPosition >= 0 || View().Position() == saved);
        };
        EXPECT_TRUE(WaitUntil(inViewNow, 10000))
            << "verse top " << VerseTop(verse).value_or(-1e9) << ", view height " << ViewHeight()
            << ", position " << View().Position() << ", saved " << saved;
        EXPECT_EQ(FMain->FrameBible()->Verse(), verse);
        if (inView < 0)
            inView = View().Position() + int(VerseTop(verse).value_or(0)) - 40;
        WaitForEnginePaint(*FMain);
        SaveScreenshot(*FMain, QStringLiteral("bible-place-start-%1").arg(QLatin1String(c.Name)));
    }
}
