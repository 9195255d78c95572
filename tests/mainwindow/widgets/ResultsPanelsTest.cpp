// The results panels and clone panels of the main window, over a program folder made from the default
// library (target orrindel_default_library; the cases skip without it). Results trees are fakes made
// by the window's tree factory.

#include "MainWindowFixture.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/layouts/ClonePanels.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/ResultsTreeFrame.h"
#include "tools/widgets/SearchResultsTreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A results tree as the search tools would make one: it tells whether it shows a verse guide,
/// counts font updates and offers a selection.
class TStatedResultsTree : public TFakeResultsTreeBase
{
public:
    // Set by the fixture's factory before the window gets the tree. It decides whether the window
    // files the tree as a verse guide or as search results.
    bool Guide = false;
    // Counts calls rather than noting that one came, so a test can also tell a second, needless
    // update.
    int FontUpdates = 0;
    // What the tree offers for copying. While it is empty, CanCopy says no, so a test only sets
    // this one field to switch copying on.
    QString Selection;

    bool ShowingGuideTree() const override { return Guide; }
    void UpdateFonts() override { ++FontUpdates; }
    QString SelectedText() const override { return Selection; }
    bool CanCopy() const override { return !Selection.isEmpty(); }
};

// Starts a main window whose results trees are TStatedResultsTree objects, so the tests can set a
// tree's state and watch what the window does with it. Tests make trees through NewTree, act on
// the window or its docking, call Settle, and then look at panels and pointers. The window deletes
// frames and panels itself; the tests watch them through QPointer, which turns null when the
// object goes.
class ResultsPanels : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip in the base class only leaves the base's own SetUp, so this one must look for it
        // before it goes on to the library and the window.
        if (IsSkipped())
            return;
        LinkLibrary();
        TMainStartupEnvironment environment;
        // The window calls this later, each time it needs a results tree, so the lambda reads
        // FNextTreeIsGuide as it stands at that moment and not as it was at startup.
        environment.ResultsTreeFactory = [this]() -> TResultsTreeFrame* {
            auto* tree = new TStatedResultsTree();
            // Set before the tree is handed back, so the window already gets the right answer when
            // it first asks ShowingGuideTree.
            tree->Guide = FNextTreeIsGuide;
            FTrees << tree;
            return tree;
        };
        StartMain(environment);
        // Without a window there is nothing to size or show, and the lines below would go through
        // a null pointer.
        if (!FMain)
            return;
        // Shown at a fixed size because the tests ask which panels are showing and take
        // screenshots; the panels need a visible window with room for them.
        FMain->resize(1400, 900);
        FMain->show();
        Settle();
    }

    // Fetched from FMain on each call rather than kept, since a test may replace the window and a
    // stored reference would then dangle.
    TDockingManager& Docking() const { return FMain->Docking(); }
    // The one results panel that is part of the window itself. It is emptied and hidden when
    // closed, while the panels added beside it are freed.
    TDockPanel* Fixed() const { return FMain->aqDockingControlResults; }

    // Makes a results tree the way a search tool would, through the window, and returns it as the
    // test's own type. The window keeps ownership. With reuseFixedPanel left true, the tree goes
    // into the fixed panel if that is free, otherwise into a further tab.
    TStatedResultsTree* NewTree(const QString& caption, bool guide, bool reuseFixedPanel = true)
    {
        // Must come before the call below, because the factory runs inside it and copies this flag
        // into the new tree.
        FNextTreeIsGuide = guide;
        // The cast holds only while the window uses this fixture's factory; a window started
        // without it makes trees of another class.
        return static_cast<TStatedResultsTree*>(
            FMain->CreateResultsTreePanel(caption, guide, false, reuseFixedPanel));
    }
    /// The captions of the panels in `panel`'s tab group, in tab order.
    QStringList TabCaptions(TDockPanel* panel) const
    {
        // Captions come back as stored, so a doubled "&" is still doubled here.
        QStringList captions;
        for (const TDockPanel* p : Docking().TabGroup(panel))
            captions << p->Caption();
        return captions;
    }

    // Carries the guide flag from NewTree to the factory, which takes no arguments. It keeps its
    // last value until the next NewTree.
    bool FNextTreeIsGuide = false;
    // Trees the factory made, in order. The entries don't own the trees and turn null when the
    // window deletes them.
    QList<QPointer<TStatedResultsTree>> FTrees;
};

} // namespace

// --- making results panels

TEST_F(ResultsPanels, FirstVerseListFillsTheFixedPanelTheSecondOpensAFurtherTab)
{
    TFrameVerseListView* first = FMain->CreateVerseListPanel(QStringLiteral("Search: love"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FMain->FindVerseList(Fixed()), first);
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Search: love"));
    EXPECT_TRUE(Docking().IsShowing(Fixed()));
    // The fixed panel is a permanent member of this list, at index 0; it stays there even when it
    // holds nothing.
    EXPECT_EQ(FMain->ResultsPanels, QList<TDockPanel*>{Fixed()});
    EXPECT_EQ(FMain->FrameVerseList(), first);
    EXPECT_EQ(FMain->ActiveSearchPanel(), Fixed());
    EXPECT_FALSE(FMain->FixedResultsPanelIsEmpty());

    // "&" is doubled so that the tab shows it rather than taking it for a mnemonic.
    TFrameVerseListView* second = FMain->CreateVerseListPanel(QStringLiteral("Faith & Works"));
    ASSERT_EQ(FMain->ResultsPanels.size(), 2);
    // Further panels are appended, so index 1 is the one the second list opened.
    TDockPanel* added = FMain->ResultsPanels[1];
    EXPECT_EQ(FMain->FindVerseList(added), second);
    EXPECT_EQ(FMain->FindVerseList(Fixed()), first);
    EXPECT_EQ(added->Caption(), QStringLiteral("Faith && Works"));
    // The new tab goes behind the existing one in tab order, though it is the one brought to the
    // front.
    EXPECT_EQ(TabCaptions(Fixed()), (QStringList{"Search: love", "Faith && Works"}));
    EXPECT_TRUE(Docking().IsShowing(added));
    EXPECT_EQ(FMain->FrameVerseList(), second);
    EXPECT_EQ(FMain->ActiveSearchPanel(), added);
    EXPECT_EQ(added->PreferredSize(), QSize(400, 400));
}

// A verse guide gives up the fixed panel to a new verse list: the guide moves, alive, to an added
// panel and takes its caption with it.
TEST_F(ResultsPanels, NewVerseListTakesTheFixedPanelFromAVerseGuide)
{
    TStatedResultsTree* guide = NewTree(QStringLiteral("Verse Guide: John 3:16"), true);
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(FMain->FindVerseGuideTree(Fixed()), guide);
    // A guide is not counted as the active search results tree, although it is a results tree
    // sitting in a results panel.
    EXPECT_EQ(FMain->FrameResultsTree(), nullptr);

    TFrameVerseListView* list = FMain->CreateVerseListPanel(QStringLiteral("Search: light"));
    EXPECT_EQ(FMain->FindVerseList(Fixed()), list);
    EXPECT_EQ(FMain->FindResultsTree(Fixed()), nullptr);
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Search: light"));
    ASSERT_EQ(FMain->ResultsPanels.size(), 2);
    TDockPanel* added = FMain->ResultsPanels[1];
    // The same object as before, so the guide was moved and not made anew.
    EXPECT_EQ(FMain->FindVerseGuideTree(added), guide);
    EXPECT_EQ(added->Caption(), QStringLiteral("Verse Guide: John 3:16"));
    EXPECT_EQ(Docking().TabGroup(Fixed()).size(), 2);
    EXPECT_EQ(FMain->ActiveSearchPanel(), Fixed());
}

TEST_F(ResultsPanels, WithoutAFactoryTheProgramMakesItsOwnResultsTrees)
{
    // SetUp has already started a window with the fake factory. It must be gone, and the startup
    // flag set back, before a second start in the same process.
    FMain.reset();
    StartupComplete = false;
    StartMain();
    TResultsTreeFrame* tree = FMain->CreateResultsTreePanel(QStringLiteral("Library search"), false, false, true);
    EXPECT_NE(qobject_cast<TFrameSearchResultsTree*>(tree), nullptr);
    EXPECT_EQ(FMain->ResultsPanels.size(), 1);
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Library search"));
}

TEST_F(ResultsPanels, ReuseVerseListsDecidesWhereBibleSearchResultsGo)
{
    // One row per setting: the number of results panels expected after two searches, and whether
    // both searches end up in the same frame.
    struct Case
    {
        const char* name;
        bool reuse;
        int panels;
        bool sameFrame;
    };
    const Case cases[] = {
        {"reused", true, 1, true},
        {"new panel", false, 2, false},
    };
    TQVBibleModule* kjv = FMain->KJVBible();
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    ASSERT_NE(web, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty fixed panel. Settle lets the closed frames be deleted
        // before the next search makes new ones.
        FMain->CloseAllResultsPanels();
        Settle();
        Properties.ReuseVerseLists = c.reuse;
        TQVBibleSearchDataStruct search;
        search.Bible = kjv;
        search.Text = QStringLiteral("love");
        // Book 43, chapter 3, verse 16 is John 3:16. A verse list stores 16-bit verse numbers,
        // hence the cast.
        const TVerseList verses = {std::uint16_t(kjv->GetVerseNum(43, 3, 16))};
        TFrameVerseListView* first =
            FMain->LoadBibleSearchVerseList(verses, QStringLiteral("Search KJV: love"), search);
        // The second search differs in its Bible and its caption, so a reused frame that kept
        // anything from the first search would show it in the checks below.
        search.Bible = web;
        TFrameVerseListView* second =
            FMain->LoadBibleSearchVerseList(verses, QStringLiteral("Search WEB: love"), search);
        // Reused: the second call returns the first frame and one panel remains. Not reused: the
        // first search fills the fixed panel, the second opens another, which makes two.
        EXPECT_EQ(first == second, c.sameFrame);
        EXPECT_EQ(FMain->ResultsPanels.size(), c.panels);
        EXPECT_EQ(second->Bible(), web);
        EXPECT_EQ(second->Description(), QStringLiteral("Search WEB: love"));
        // The panel is looked up from the frame, so the check works for the fixed panel and for an
        // added one.
        EXPECT_EQ(TDockingManager::PanelOf(second)->Caption(), QStringLiteral("Search WEB: love"));
        EXPECT_EQ(FMain->FrameVerseList(), second);
    }
}

// --- closing results panels

TEST_F(ResultsPanels, ClosingTheFixedPanelTakesInItsTabbedNeighbour)
{
    // Held through QPointer because closing deletes one of the frames and one of the panels; plain
    // pointers could not be tested afterwards.
    QPointer<TFrameVerseListView> first = FMain->CreateVerseListPanel(QStringLiteral("First"));
    QPointer<TFrameVerseListView> second = FMain->CreateVerseListPanel(QStringLiteral("Second"));
    QPointer<TDockPanel> neighbour = FMain->ResultsPanels[1];

    Fixed()->CloseAction()->trigger();
    Settle();
    EXPECT_TRUE(first.isNull());
    // The neighbour's frame moves into the fixed panel and the emptied neighbour is freed, so the
    // fixed panel stays in use as long as a tabbed neighbour has results.
    EXPECT_TRUE(neighbour.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(FMain->FindVerseList(Fixed()), second);
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Second"));
    EXPECT_TRUE(Docking().IsShowing(Fixed()));
    EXPECT_EQ(FMain->ResultsPanels, QList<TDockPanel*>{Fixed()});
    EXPECT_EQ(FMain->FrameVerseList(), second);
    EXPECT_EQ(FMain->ActiveSearchPanel(), Fixed());
}

TEST_F(ResultsPanels, ClosingTheFixedPanelTakesInATabbedResultsTree)
{
    QPointer<TFrameVerseListView> list = FMain->CreateVerseListPanel(QStringLiteral("List"));
    // The list already fills the fixed panel, so the tree opens a tab of its own at index 1 even
    // though reuse is allowed.
    QPointer<TStatedResultsTree> tree = NewTree(QStringLiteral("Library search"), false);
    QPointer<TDockPanel> neighbour = FMain->ResultsPanels[1];

    Fixed()->CloseAction()->trigger();
    Settle();
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(neighbour.isNull());
    // The tree must survive the move: it changes panels but is not made again.
    ASSERT_FALSE(tree.isNull());
    EXPECT_EQ(FMain->FindResultsTree(Fixed()), tree);
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Library search"));
    EXPECT_TRUE(Docking().IsShowing(Fixed()));
    EXPECT_EQ(FMain->FrameResultsTree(), tree);
    EXPECT_EQ(FMain->ActiveSearchPanel(), Fixed());
}

TEST_F(ResultsPanels, ClosingTheFixedPanelAloneHidesAndEmptiesIt)
{
    QPointer<TFrameVerseListView> list = FMain->CreateVerseListPanel(QStringLiteral("Only"));
    Fixed()->CloseAction()->trigger();
    // Pointers are cleared at once; the frame itself goes once the event that closed it is done.
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);
    // Asked before Settle on purpose: the panel must count as empty while the closed frame may
    // still be waiting for deletion.
    EXPECT_TRUE(FMain->FixedResultsPanelIsEmpty());
    Settle();
    EXPECT_TRUE(list.isNull());
    EXPECT_FALSE(Docking().IsInArrangement(Fixed()));
    // The caption goes back to the general one, so the next user of the panel does not inherit
    // "Only".
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Search Results"));
    EXPECT_EQ(FMain->ResultsPanels, QList<TDockPanel*>{Fixed()});
}

TEST_F(ResultsPanels, CloseAllFreesTheAddedPanelsAndEmptiesTheFixedOne)
{
    QList<QPointer<TDockPanel>> added;
    QList<QPointer<TFrameVerseListView>> lists;
    for (int i = 1; i <= 5; ++i)
        lists << FMain->CreateVerseListPanel(QStringLiteral("List %1").arg(i));
    // Five lists make five panels: the fixed one and four added.
    ASSERT_EQ(FMain->ResultsPanels.size(), 5);
    // Leaves out index 0, the fixed panel, which has to outlive the closing.
    for (TDockPanel* p : FMain->ResultsPanels.mid(1))
        added << p;
    // Switched off by hand so that the idle run has to switch it on; otherwise the check would
    // pass on a value left from before.
    FMain->ActionCloseAllResults->setEnabled(false);
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_TRUE(FMain->ActionCloseAllResults->isEnabled());

    FMain->ActionCloseAllResults->trigger();
    Settle();
    for (const QPointer<TDockPanel>& p : added)
        EXPECT_TRUE(p.isNull());
    for (const QPointer<TFrameVerseListView>& l : lists)
        EXPECT_TRUE(l.isNull());
    EXPECT_EQ(FMain->ResultsPanels, QList<TDockPanel*>{Fixed()});
    EXPECT_TRUE(FMain->FixedResultsPanelIsEmpty());
    EXPECT_FALSE(Docking().IsInArrangement(Fixed()));
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Search Results"));
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);
    EXPECT_EQ(FMain->ActiveSearchPanel(), Fixed());
    // Idle work sets the action's state again: with just the empty fixed panel left there is
    // nothing to close.
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_FALSE(FMain->ActionCloseAllResults->isEnabled());
}

TEST_F(ResultsPanels, ATabGoingToTheBackKeepsItsPanelHidingFreesIt)
{
    FMain->CreateVerseListPanel(QStringLiteral("First"));
    QPointer<TFrameVerseListView> second = FMain->CreateVerseListPanel(QStringLiteral("Second"));
    QPointer<TDockPanel> added = FMain->ResultsPanels[1];

    // Brings the fixed tab forward, which sends the added one to the back. That panel stops
    // showing, just as it does when hidden, yet it must not be freed.
    Docking().SetActiveControl(Fixed());
    Settle();
    EXPECT_FALSE(Docking().IsShowing(added));
    EXPECT_FALSE(added.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(FMain->ResultsPanels.size(), 2);

    // A preset hides every panel on the way (without freeing results panels) and docks them again.
    FMain->ApplyLayoutType(1);
    Settle();
    // Fatal if it fails, because the docking calls below use the pointer.
    ASSERT_FALSE(added.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(FMain->ResultsPanels.size(), 2);
    EXPECT_TRUE(Docking().IsInArrangement(added));

    // Hiding a panel outside a layout change counts as closing it: the panel and its list are
    // freed.
    Docking().HidePanel(added);
    Settle();
    EXPECT_TRUE(added.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(FMain->ResultsPanels, QList<TDockPanel*>{Fixed()});
}

// --- active results

TEST_F(ResultsPanels, ActivePointersFollowTheActiveControl)
{
    TFrameVerseListView* first = FMain->CreateVerseListPanel(QStringLiteral("First"));
    TFrameVerseListView* second = FMain->CreateVerseListPanel(QStringLiteral("Second"));
    TStatedResultsTree* tree = NewTree(QStringLiteral("Library search"), false);
    ASSERT_EQ(FMain->ResultsPanels.size(), 3);
    TDockPanel* secondPanel = FMain->ResultsPanels[1];
    TDockPanel* treePanel = FMain->ResultsPanels[2];
    EXPECT_EQ(FMain->FrameResultsTree(), tree);
    EXPECT_EQ(FMain->ActiveSearchPanel(), treePanel);

    // Each row names the panel to activate and what the window should then report as the active
    // list and the active search panel.
    struct Step
    {
        const char* name;
        TDockPanel* activate;
        TFrameVerseListView* list;
        TDockPanel* searchPanel;
    };
    // The rows run in order and lean on each other: "Bible panel" expects the second list only
    // because the row before made it active.
    const Step steps[] = {
        {"fixed panel", Fixed(), first, Fixed()},
        {"added list", secondPanel, second, secondPanel},
        // A panel without results leaves the pointers as they are.
        {"Bible panel", FMain->aqDockingControlBibles, second, secondPanel},
        {"tree panel", treePanel, second, treePanel},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Docking().SetActiveControl(s.activate);
        Settle();
        EXPECT_EQ(FMain->FrameVerseList(), s.list);
        EXPECT_EQ(FMain->ActiveSearchPanel(), s.searchPanel);
        // The tree pointer stays set throughout, since lists and trees are remembered apart;
        // activating a list replaces only the list.
        EXPECT_EQ(FMain->FrameResultsTree(), tree);
    }

    // Closing the panel of the active tree clears the pointers to it; the results shown last before it
    // stand in for the active results.
    treePanel->CloseAction()->trigger();
    // No Settle before this check: the pointer has to be cleared by the close itself, before the
    // tree is deleted.
    EXPECT_EQ(FMain->FrameResultsTree(), nullptr);
    EXPECT_EQ(FMain->ActiveSearchPanel(), secondPanel);
}

TEST_F(ResultsPanels, MenuEntriesBringTheirPanelForward)
{
    FMain->CreateVerseListPanel(QStringLiteral("First"));
    FMain->CreateVerseListPanel(QStringLiteral("Second"));
    FMain->SpawnClonePanel(FMain->FrameBible(), true);
    TDockPanel* clone = FMain->ClonePanels[0];
    // Makes sure the menu call has something to do; with the fixed panel already in front the next
    // checks would prove nothing.
    ASSERT_FALSE(Docking().IsShowing(Fixed()));

    // The number is an index into ResultsPanels, where 0 is the fixed panel; the clone menu's
    // number is an index into ClonePanels.
    FMain->ResultsPanelMenuClick(0);
    EXPECT_TRUE(Docking().IsShowing(Fixed()));
    EXPECT_EQ(Docking().ActiveControl(), Fixed());
    FMain->ClonePanelMenuClick(0);
    EXPECT_TRUE(Docking().IsShowing(clone));
    EXPECT_EQ(Docking().ActiveControl(), clone);
    // Entries that no longer stand for a panel change nothing.
    for (int tag : {-1, 2, 7}) {
        // With two results panels, 2 is the first index past the end; with one clone panel it is
        // already one further. The value -1 tests the lower bound.
        FMain->ResultsPanelMenuClick(tag);
        FMain->ClonePanelMenuClick(tag);
        EXPECT_EQ(Docking().ActiveControl(), clone);
    }
}

TEST_F(ResultsPanels, FocusedPanelCopiesFromItsFrame)
{
    TStatedResultsTree* tree = NewTree(QStringLiteral("Library search"), false);
    Docking().SetActiveControl(Fixed());
    EXPECT_EQ(FMain->ActivePanelFrame(), tree);
    // The spaces and the line break around the text are there to show that the window trims a
    // selection before returning it.
    tree->Selection = QStringLiteral("  In the beginning \n");
    EXPECT_TRUE(FMain->FocusedPanelCanCopy(false));
    // The same selection does not count as copyable when the argument is true.
    EXPECT_FALSE(FMain->FocusedPanelCanCopy(true));
    EXPECT_EQ(FMain->GetFocusedPanelSelectedText(), QStringLiteral("In the beginning"));

    Docking().SetActiveControl(FMain->aqDockingControlBibles);
    EXPECT_EQ(FMain->ActivePanelFrame(), FMain->FrameBible());
}

TEST_F(ResultsPanels, CaptionsAndDisplayUpdatesReachTheRightPanels)
{
    TFrameVerseListView* list = FMain->CreateVerseListPanel(QStringLiteral("List"));
    TStatedResultsTree* tree = NewTree(QStringLiteral("Tree"), false);
    FMain->SetDockingCaption(list, QStringLiteral("Renamed"));
    EXPECT_EQ(Fixed()->Caption(), QStringLiteral("Renamed"));
    // The Bible frame sits in a panel that is not for results, so the request is ignored and the
    // caption stays "Bibles".
    FMain->SetDockingCaption(FMain->FrameBible(), QStringLiteral("Never"));
    EXPECT_EQ(FMain->aqDockingControlBibles->Caption(), QStringLiteral("Bibles"));

    FMain->UpdateBibleTextDisplays(true);
    // Exactly one: the update reaches the tree, although it sits in an added panel, and does so
    // once.
    EXPECT_EQ(tree->FontUpdates, 1);
}

// --- clone panels

TEST_F(ResultsPanels, ClonesAreCaptionedByWhatTheyShow)
{
    TQVBibleModule* kjv = FMain->KJVBible();
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    ASSERT_NE(web, nullptr);
    Properties.DockClonePanels = true;

    TFrameBibleView* bible = FMain->FrameBible();
    bible->SetCurrentBible(kjv);
    bible->SetCurrentCompareBible(web);
    bible->SetVerse(kjv->GetVerseNum(43, 1, 1));
    // The view reaches the verse some time after SetVerse returns. The clone's caption names the
    // chapter shown, so the test waits before it clones.
    ASSERT_TRUE(WaitUntil([&] { return bible->TopVerse() == kjv->GetVerseNum(43, 1, 1); }));

    const int john316 = kjv->GetVerseNum(43, 3, 16);
    TFrameCommentView* commentary = FMain->FrameComment();
    // The call is given the verse number less one, while the caption expected below is built from
    // john316 itself.
    commentary->LoadModuleAndEntryByVerse(0, john316 - 1, true, -1, -1);
    ASSERT_NE(commentary->CurrentCommentary(), nullptr);

    TFrameDictView* book = FMain->FrameDict();
    TQVDictionaryModule* firstBook = FMain->Dictionaries().front();
    // Entry 3 here is EntryTitles()[3] in the expected caption; both count from zero.
    book->SetDictAndEntry(firstBook, 3, 0, 0);

    // A null frameType marks a source that cannot be cloned: a panel is still made, with the
    // general caption, but no frame is returned.
    struct Case
    {
        const char* name;
        QWidget* source;
        QString caption;
        const QMetaObject* frameType;
    };
    const Case cases[] = {
        {"Bible with a compare version", bible, QStringLiteral("KJV/WEB %1 1").arg(kjv->ShortBookList()[42]),
         &TFrameBibleView::staticMetaObject},
        {"commentary", commentary,
         QStringLiteral("%1: %2").arg(commentary->CurrentCommentary()->ShortTitle(),
                                      kjv->ReadableVerseRef(std::uint16_t(john316), false)),
         &TFrameCommentView::staticMetaObject},
        {"book", book, QStringLiteral("%1: %2").arg(firstBook->ShortTitle(), firstBook->EntryTitles()[3]),
         &TFrameDictView::staticMetaObject},
        {"other frame", FMain->RzPanelEmptySearchPanel, QStringLiteral("Cloned Panel"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject* frame = FMain->SpawnClonePanel(c.source, true);
        ASSERT_FALSE(FMain->ClonePanels.isEmpty());
        // New clone panels are appended, so the last one belongs to this row.
        TDockPanel* panel = FMain->ClonePanels.last();
        EXPECT_EQ(panel->Caption(), c.caption);
        if (c.frameType) {
            ASSERT_NE(frame, nullptr);
            // Comparing meta-objects asks for exactly this class; a cast would also accept a class
            // derived from it.
            EXPECT_EQ(frame->metaObject(), c.frameType);
            EXPECT_EQ(TDockingManager::PanelOf(qobject_cast<QWidget*>(frame)), panel);
        } else {
            EXPECT_EQ(frame, nullptr);
        }
        // Docked clones are tabs of the results area.
        EXPECT_TRUE(Docking().IsDocked(panel));
        EXPECT_TRUE(Docking().TabGroup(Fixed()).contains(panel));
    }
    // The expected caption was built from this same list, so this pins down that it really reads
    // "KJV/WEB John 1".
    EXPECT_EQ(kjv->ShortBookList()[42], QStringLiteral("John"));
    auto* bibleClone = qobject_cast<TFrameBibleView*>(FMain->ClonePanels[0]->findChild<TFrameBibleView*>());
    ASSERT_NE(bibleClone, nullptr);
    EXPECT_TRUE(bibleClone->IsClonedFrame());
    EXPECT_EQ(bibleClone->CurrentBible(), kjv);
    EXPECT_EQ(bibleClone->CurrentCompareBible(), web);
    // The last clone is in front after the loop; the Bible clone has to come forward to be painted
    // for the screenshot.
    Docking().SetActiveControl(FMain->ClonePanels[0]);
    WaitUntil([bibleClone] { return bibleClone->FrameResourceView1->DocumentReady(); });
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("ResultsPanelsDockedClones"));
}

TEST_F(ResultsPanels, FloatingClonesSitBesideTheirSourceAtMost600By500)
{
    struct Case
    {
        QSize source;
        QSize clone;
    };
    // Width and height are limited separately: 900 by 700 becomes 600 by 500, 300 by 200 stays,
    // and 600 by 800 keeps its width and loses height only.
    const Case cases[] = {{{900, 700}, {600, 500}}, {{300, 200}, {300, 200}}, {{600, 800}, {600, 500}}};
    for (const Case& c : cases) {
        QWidget source;
        source.move(100, 50);
        source.resize(c.source);
        const QRect rect = CloneFloatingRect(source);
        EXPECT_EQ(rect.size(), c.clone);
        EXPECT_EQ(rect.topLeft(), source.mapToGlobal(source.pos()) + QPoint(20, 20));
    }

    // With docking switched off, the next clone opens as a floating window.
    Properties.DockClonePanels = false;
    TFrameBibleView* bible = FMain->FrameBible();
    bible->resize(900, 700);
    // The source's size as the layout leaves it, at most 600 by 500.
    const QSize expected = bible->size().boundedTo(QSize(600, 500));
    auto* clone = qobject_cast<TFrameBibleView*>(FMain->SpawnClonePanel(bible, true));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(FMain->ClonePanels.size(), 1);
    TDockPanel* panel = FMain->ClonePanels[0];
    Settle();
    EXPECT_TRUE(Docking().IsFloating(panel));
    EXPECT_EQ(panel->size(), expected);
    WaitUntil([clone] { return clone->FrameResourceView1->DocumentReady(); });
    WaitForEnginePaint(*panel);
    SaveScreenshot(*panel, QStringLiteral("ResultsPanelsFloatingClone"));
}

TEST_F(ResultsPanels, ClonePanelsCloseWithTheirModuleOrAllTogether)
{
    Properties.DockClonePanels = true;
    TQVCommentaryModule* commentary = FMain->FrameComment()->CurrentCommentary();
    ASSERT_NE(commentary, nullptr);
    FMain->SpawnClonePanel(FMain->FrameComment(), true);
    FMain->SpawnClonePanel(FMain->FrameComment(), true);
    FMain->SpawnClonePanel(FMain->FrameBible(), true);
    ASSERT_EQ(FMain->ClonePanels.size(), 3);
    // Panels stand in the order they were spawned, so index 2 is the Bible clone and 0 and 1 are
    // the commentary clones.
    QPointer<TDockPanel> bibleClone = FMain->ClonePanels[2];
    QList<QPointer<TDockPanel>> commentaryClones = {FMain->ClonePanels[0], FMain->ClonePanels[1]};

    // Both neighbours go: removing the first while walking the list must not pass over the second.
    FMain->CloseClonePanelsWithModule(commentary);
    Settle();
    // The clone of another kind of module stays, so the close goes by the module shown and not by
    // the kind of panel.
    EXPECT_EQ(FMain->ClonePanels, QList<TDockPanel*>{bibleClone.data()});
    for (const QPointer<TDockPanel>& p : commentaryClones)
        EXPECT_TRUE(p.isNull());

    FMain->ActionCloseClonePanels->trigger();
    Settle();
    EXPECT_TRUE(FMain->ClonePanels.isEmpty());
    EXPECT_TRUE(bibleClone.isNull());
}

TEST_F(ResultsPanels, ClosingAClonePanelFreesIt)
{
    FMain->SpawnClonePanel(FMain->FrameBible(), true);
    QPointer<TDockPanel> panel = FMain->ClonePanels[0];
    panel->CloseAction()->trigger();
    Settle();
    // Unlike the fixed results panel, a clone panel is freed on close and leaves the list, even
    // when it is the only one.
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(FMain->ClonePanels.isEmpty());
}

// Ctrl+Alt+F9 switches virtual terminals under X and never reaches the program: Ctrl+Shift+F9, typed
// where the focus is, closes the clones, docked and floating alike.
TEST_F(ResultsPanels, CtrlShiftF9ClosesEveryClonePanel)
{
    EXPECT_EQ(QKeySequence::listToString(FMain->ActionCloseClonePanels->shortcuts()).toStdString(),
              "Ctrl+Shift+F9; Ctrl+Alt+F9");
    Properties.DockClonePanels = true;
    auto* docked = qobject_cast<TFrameBibleView*>(FMain->SpawnClonePanel(FMain->FrameBible(), true));
    ASSERT_NE(docked, nullptr);
    // The setting is read when a clone is made, so changing it between the two calls gives one
    // docked clone and one floating one, and leaves the first where it is.
    Properties.DockClonePanels = false;
    FMain->SpawnClonePanel(FMain->FrameComment(), true);
    ASSERT_EQ(FMain->ClonePanels.size(), 2);
    const QList<QPointer<TDockPanel>> clones = {FMain->ClonePanels[0], FMain->ClonePanels[1]};
    Settle();
    ASSERT_TRUE(Docking().IsFloating(clones[1]));
    ASSERT_FALSE(Docking().IsFloating(clones[0]));

    // The focus in the docked clone's text, its window the active one.
    FMain->activateWindow();
    // activateWindow only asks the window system, which may answer late or not at all. Qt needs an
    // active window before it reports a focus widget or runs a window's shortcuts.
    QApplication::setActiveWindow(FMain.get());
    WaitUntil([docked] { return docked->FrameResourceView1->DocumentReady(); });
    docked->FrameResourceView1->setFocus();
    Settle();
    // Idle work enables the action now that clones exist; the shortcut of a disabled action would
    // do nothing.
    TIdleDispatcher::Instance().RunIdle();
    ASSERT_TRUE(FMain->ActionCloseClonePanels->isEnabled());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The view may pass the focus to a widget inside it, so the test asks for any descendant of
    // the docked clone.
    ASSERT_TRUE(docked->isAncestorOf(focus)) << focus->metaObject()->className();

    // Sent to the focused widget and not to the action, so the key has to get past the text view
    // to reach the window's shortcut.
    QTest::keyClick(focus, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_TRUE(FMain->ClonePanels.isEmpty());
    for (const QPointer<TDockPanel>& clone : clones)
        EXPECT_TRUE(clone.isNull());
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("ResultsPanelsClonesClosedByCtrlShiftF9"));
}

TEST_F(ResultsPanels, ActionsCarryTheirCaptionsAndShortcuts)
{
    struct Case
    {
        QAction* action;
        const char* caption;
        const char* shortcut;
    };
    const Case cases[] = {
        {FMain->ActionCloseAllResults, "Close All Search Result Panels", "Ctrl+F9"},
        {FMain->ActionCloseClonePanels, "Close All Clone Panels", "Ctrl+Shift+F9"},
        {FMain->ActionCloneBiblePanel, "C&lone Bible Panel Content", ""},
        {FMain->ActionCloneBookPanel, "C&lone Book Panel Content", ""},
        {FMain->ActionCloneCommentaryPanel, "C&lone Commentary Panel Content", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.action, nullptr);
        EXPECT_EQ(c.action->text(), QLatin1String(c.caption));
        // An action with several shortcuts returns its first here, so the clone action gives
        // Ctrl+Shift+F9 although it carries two.
        EXPECT_EQ(c.action->shortcut().toString(), QLatin1String(c.shortcut));
        // "Close All Clone Panels" opens the View menu's list of clone panels.
        const QMenu* menu =
            c.action == FMain->ActionCloseClonePanels ? FMain->Panels().ClonePanels1 : FMain->ViewMenu;
        EXPECT_TRUE(menu->actions().contains(c.action));
    }
    EXPECT_EQ(FMain->ActionCloneBookPanel->statusTip(),
              QStringLiteral("Create a new panel containing the content of the Book panel"));
}

TEST_F(ResultsPanels, ScreenshotOfTheResultsAreaWithTwoListsAndADockedClone)
{
    Properties.DockClonePanels = true;
    TQVBibleModule* kjv = FMain->KJVBible();
    TQVBibleSearchDataStruct search;
    search.Bible = kjv;
    search.Text = QStringLiteral("love");
    // Two verses, John 3:16 and 1 John 4:8, so the lists in the picture have more than one row.
    const TVerseList verses = {std::uint16_t(kjv->GetVerseNum(43, 3, 16)),
                               std::uint16_t(kjv->GetVerseNum(62, 4, 8))};
    Properties.ReuseVerseLists = false;
    TFrameVerseListView* first =
        FMain->LoadBibleSearchVerseList(verses, QStringLiteral("Search: love"), search);
    TFrameVerseListView* second = FMain->CreateVerseListPanel(QStringLiteral("Verse list"));
    second->LoadVerseList(verses, QStringLiteral("Verse list"));
    FMain->SpawnClonePanel(FMain->FrameComment(), true);
    // Two lists and the docked clone share one tab group, which makes three tabs.
    EXPECT_EQ(TabCaptions(Fixed()).size(), 3);
    // The clone was opened last and covers the lists; the first list must be in front before its
    // document is waited for and painted.
    Docking().SetActiveControl(FMain->ResultsPanels[0]);
    WaitUntil([first] { return first->View()->DocumentReady(); });
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("ResultsPanelsTwoListsAndAClone"));
}
