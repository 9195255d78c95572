// The main window's link dispatch, verse lists, verse guide and Go To Verse actions, over a program
// folder made from the default library (target orrindel_default_library; the cases skip without it).
// Results trees and the tool windows are fakes that record what they are asked.

#include "MainWindowFixture.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/links/MainToolWindows.h"
#include "mainwindow/widgets/links/VerseActions.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/FormTOC.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// One verse guide a tree was asked to show.
struct TGuideCall
{
    // Both ends count: 10 and 12 cover three verses, and a single verse has the same number in
    // First and Last.
    int First = 0;
    int Last = 0;
    QString Desc;
    bool SortByBook = false;
    // Compares all four fields, so matching a list of calls also checks the description, the sort
    // flag and the order of the calls.
    friend bool operator==(const TGuideCall&, const TGuideCall&) = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it must stay in the namespace of
// TGuideCall. Without it a failed comparison would print the bytes of the object instead of its
// range and description.
std::ostream& operator<<(std::ostream& os, const TGuideCall& c)
{
    return os << c.First << ".." << c.Last << " \"" << c.Desc.toStdString() << "\" " << c.SortByBook;
}

/// A results tree that records the verse guides it is asked to show.
class TFakeGuideTree : public TFakeResultsTreeBase
{
public:
    // Grows with each call and is not emptied between the cases of a test, so the tests that loop
    // over cases compare its size before and after a step.
    QList<TGuideCall> Guides;

    // Turns true with the first recorded guide and stays true, since nothing in the fake removes
    // one.
    bool ShowingGuideTree() const override { return !Guides.isEmpty(); }
    void UpdateFonts() override {}
    QString SelectedText() const override { return QString(); }
    bool CanCopy() const override { return false; }
    void LoadVerseGuide(int First, int Last, const QString& Desc, bool SortByBook) override
    {
        Guides << TGuideCall{First, Last, Desc, SortByBook};
    }
};

/// Tool windows that record the topic look-ups and answer the reference prompt.
class TFakeToolWindows : public TFakeToolWindowsBase
{
public:
    // Look-ups pile up here in call order; a test with several cases clears the list before each
    // one.
    QStringList Topics;
    // The answer the next prompt gives. A test sets it before triggering the action; an empty list
    // plays the cancelled prompt.
    TVerseRangeList Prompted;
    // Tells a prompt that was shown and cancelled from one that never came up, as neither leaves a
    // verse list behind.
    int Prompts = 0;

    void ShowTopicGuideFor(const QString& Text) override { Topics << Text; }
    TVerseRangeList PromptDisplayVerses() override
    {
        ++Prompts;
        return Prompted;
    }
};

// Each test gets a main window built around the fakes. It drives the window through FMain, then
// reads the outcome from the panels themselves, from FTools for topics and prompts, and from
// Guides() for the verse guides.
class VerseActions : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so control comes back here and must
        // be stopped before the library is used.
        if (IsSkipped())
            return;
        LinkLibrary();
        TMainStartupEnvironment environment;
        // The window gets a tree without a parent and places it itself; the fixture keeps only a
        // guarded pointer for reading the calls back.
        environment.ResultsTreeFactory = [this]() -> TResultsTreeFrame* {
            auto* tree = new TFakeGuideTree();
            FTrees << tree;
            return tree;
        };
        // The window works with the same object the fixture holds, so a test can still change the
        // prompt's answer after the window has started.
        environment.ToolWindows = FTools;
        StartMain(environment);
        if (!FMain)
            return;
        // Messages from the start-up are dropped here, so that a test sees only those its own
        // steps cause.
        FMessages.clear();
        FMain->resize(1400, 900);
        FMain->show();
        Settle();
    }

    TQVBibleModule* KJV() const { return FMain->KJVBible(); }
    // Turns book, chapter and verse into the running verse number the window's methods take. Books
    // count from 1, so 43, 3, 16 is John 3:16. Numbers run from 1 to NumberOfVerses(); 0 and
    // anything above stand for no verse.
    int V(int book, int chapter, int verse) const { return KJV()->GetVerseNum(book, chapter, verse); }
    // The cast narrows to the 16-bit number the module takes; the roughly 31,000 verses of a Bible
    // fit in it.
    QString Ref(int verse) const { return KJV()->ReadableVerseRef(std::uint16_t(verse), false); }
    /// Every verse guide asked of any tree, in order.
    QList<TGuideCall> Guides() const
    {
        // Goes tree by tree in order of creation, and by call within a tree. A tree that has been
        // deleted has a null pointer and drops out with its calls, so a difference between two
        // counts holds only while the trees stay alive.
        QList<TGuideCall> all;
        for (const QPointer<TFakeGuideTree>& tree : FTrees)
            if (tree)
                all << tree->Guides;
        return all;
    }

    std::shared_ptr<TFakeToolWindows> FTools = std::make_shared<TFakeToolWindows>();
    // QPointer turns null when its tree is deleted, so closing a results panel leaves no dangling
    // pointer here.
    QList<QPointer<TFakeGuideTree>> FTrees;
};

} // namespace

// --- program links reach the panels and windows

TEST_F(VerseActions, LinksMoveThePanelsAndOpenTheWindowsTheyName)
{
    struct Case
    {
        const char* name;
        const char* link;
        bool ctrl;
        int ctrlAction;
        const char* topic;        ///< the topic guide's look-up; null: none
        const char* message;      ///< the message shown; null: none, "" any text
        const char* bible;        ///< the Bible panel's Bible afterwards; null: not checked
        int book, chapter, verse; ///< the Bible panel's verse afterwards (book 0: not checked)
        const char* listCaption;  ///< the caption of the active verse list's panel; null: none
        /// What the book or commentary panel shows afterwards, "Book:<short title>/<entry title>" or
        /// "Cmty:<short title>"; null: not checked.
        const char* panel = nullptr;
    };
    // The cases share one window and run in this order, so what a case leaves behind is the start
    // of the next. The Ctrl 3 case expects WEB only because the second case switched to it; moving
    // or removing rows can change what later ones should expect.
    const Case cases[] = {
        {"tvg looks the topic up", "orrindel://tvg/Faith", false, 0, "Faith", nullptr, nullptr, 0, 0, 0,
         nullptr},
        {"a Bible link switches Bible, then moves", "orrindel://bible+WEB/Gen1.3", false, 0, nullptr, nullptr,
         "WEB", 1, 1, 3, nullptr},
        {"a verse list is captioned References", "orrindel://verselist/John3.16-17", false, 0, nullptr,
         nullptr, nullptr, 0, 0, 0, "References"},
        {"an unknown image says so", "orrindel://image/Nowhere", false, 0, nullptr, "Error: Image not found.",
         nullptr, 0, 0, 0, nullptr},
        {"a link that does not parse shows its error", "orrindel://bible/Nowhere99", false, 0, nullptr, "",
         nullptr, 0, 0, 0, nullptr},
        {"Ctrl 2 looks the target up in the topic guide", "orrindel://bible/John3.16", true, 2, "John3.16",
         nullptr, nullptr, 0, 0, 0, nullptr},
        // Go To Verse moves the panel in the Bible it shows (the WEB of the case above).
        {"Ctrl 3 moves the Bible panel and goes to the verse", "orrindel://bible+KJV/Rom5.8", true, 3,
         nullptr, nullptr, "WEB", 45, 5, 8, nullptr},
        {"a Strong's number opens its lexicon entry", "orrindel://strongs/G26", false, 0, nullptr, nullptr,
         nullptr, 0, 0, 0, nullptr, "Book:StrGrk/0026"},
        {"a book link shows the entry", "qvbook:Naves|Faith", false, 0, nullptr, nullptr, nullptr, 0, 0, 0,
         nullptr, "Book:Naves/FAITH"},
        {"a commentary link shows the commentary", "orrindel://cmty+MHCC/Rom5.8", false, 0, nullptr, nullptr,
         nullptr, 0, 0, 0, nullptr, "Cmty:MHCC"},
        {"a search link lists the verses found", "orrindel://search+KJV[r=Ge-De]/love", false, 0, nullptr,
         nullptr, nullptr, 0, 0, 0, "KJV Search: love"},
        {"a search link naming no module says so", "orrindel://search/love", false, 0, nullptr,
         "No library resource specified for search in link: \norrindel://search/love", nullptr, 0, 0, 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both recorders start empty in each case, because the checks below compare their whole
        // content.
        FTools->Topics.clear();
        FMessages.clear();
        Properties.VerseLinkCtrlClickAction = c.ctrlAction;
        FMain->LoadResourceLink(QString::fromLatin1(c.link), c.ctrl, true, nullptr);
        Settle();
        // A case without a topic expects an empty list, so a link that looks up a topic it should
        // not is caught as well.
        EXPECT_EQ(FTools->Topics, c.topic ? QStringList{QString::fromLatin1(c.topic)} : QStringList());
        if (!c.message) {
            EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('|')).toStdString();
        } else if (*c.message) {
            EXPECT_EQ(FMessages, QStringList{QString::fromLatin1(c.message)});
        } else {
            // For a link that does not parse only the number of messages is checked, which leaves
            // the wording of the parser free to change.
            EXPECT_EQ(FMessages.size(), 1);
        }
        if (c.bible) {
            EXPECT_EQ(FMain->FrameBible()->CurrentBible(), Bible(QString::fromLatin1(c.bible)));
        }
        if (c.book) {
            EXPECT_EQ(FMain->FrameBible()->LastSetVerse(), V(c.book, c.chapter, c.verse));
        }
        if (c.listCaption) {
            // Must be an ASSERT, as the next line looks up the panel of this frame. It leaves the
            // whole test, so the cases after a failing one do not run.
            ASSERT_NE(FMain->FrameVerseList(), nullptr);
            EXPECT_EQ(TDockingManager::PanelOf(FMain->FrameVerseList())->Caption(),
                      QString::fromLatin1(c.listCaption));
        }
        if (c.panel) {
            // Stays empty unless the panel named by the prefix shows something, and then the
            // comparison fails. The prefix decides which panel is read, since the book panel can
            // still hold the book of an earlier case when a commentary is checked. For the
            // Strong's link G26 the result is "Book:StrGrk/0026".
            QString shows;
            if (TQVDictionaryModule* book = FMain->FrameDict()->CurrentDictionary();
                book && QByteArray(c.panel).startsWith("Book:"))
                shows =
                    QStringLiteral("Book:") + book->ShortTitle() + u'/' + FMain->FrameDict()->EntryTitle();
            if (TQVCommentaryModule* cmty = FMain->FrameComment()->CurrentCommentary();
                cmty && QByteArray(c.panel).startsWith("Cmty:") && FMain->FrameComment()->Entry() >= 0)
                shows = QStringLiteral("Cmty:") + cmty->ShortTitle();
            EXPECT_EQ(shows, QString::fromUtf8(c.panel));
        }
    }
}

TEST_F(VerseActions, SearchMarksOfALinkStayOnThePageItShows)
{
    TQVSearchKeysData marks;
    // One empty node is enough to make the marks non-empty, so the last check can tell whether
    // they were kept.
    marks.SearchNodes.emplace_back();
    FMain->LoadResourceLink(QStringLiteral("orrindel://bible+KJV/John3.16"), marks, false, true, nullptr);
    EXPECT_EQ(FMain->FrameBible()->LastSetVerse(), V(43, 3, 16));
    // Kept, the marks would show again on every chapter paged to afterwards.
    EXPECT_TRUE(FMain->FrameBible()->KeyHighlightData.SearchNodes.empty());
}

// The link holds two passages, John 3:16-18 and John 3:15. Comparing the complete list of guides
// shows that the second one brings no guide of its own.
TEST_F(VerseActions, CtrlClickWithTheVerseGuideActionGuidesTheFirstPassageOnly)
{
    Properties.VerseLinkCtrlClickAction = 1;
    // Set to true because a recorded call defaults to false: the flag in the expected guide can
    // then only come from this setting.
    Properties.VGPSortByBook = true;
    FMain->LoadResourceLink(QStringLiteral("orrindel://bible/John3.16-18;John3.15"), true, true, nullptr);
    const int first = V(43, 3, 16), last = V(43, 3, 18);
    const QString desc = QStringLiteral("Verse Guide: ") + KJV()->ReadableVerseRefs(first, last, false);
    EXPECT_EQ(Guides(), (QList<TGuideCall>{{first, last, desc, true}}));
}

// --- verse lists and the verse guide

TEST_F(VerseActions, VerseListsReplaceTheActiveListOnlyWhenReuseVerseListsIsOn)
{
    struct Case
    {
        const char* name;
        bool reuse;
        int panels;
    };
    const Case cases[] = {{"reused and renamed", true, 1}, {"a second panel", false, 2}};
    // John comes before Genesis on purpose: the comparison of the loaded verses below then also
    // shows that the list keeps the given order and does not sort.
    const TVerseList verses = {std::uint16_t(V(43, 3, 16)), std::uint16_t(V(1, 1, 1))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Panels left by the previous case would be counted, or reused, in this one.
        FMain->CloseAllResultsPanels();
        Settle();
        Properties.ReuseVerseLists = c.reuse;
        TFrameVerseListView* first =
            FMain->LoadVerseList(verses, QStringLiteral("One"), QStringLiteral("d1"), KJV());
        TFrameVerseListView* second =
            FMain->LoadVerseList(verses, QStringLiteral("Two & more"), QStringLiteral("d2"), Bible("WEB"));
        ASSERT_NE(second, nullptr);
        // The same frame comes back when lists are reused, and a new one otherwise.
        EXPECT_EQ(first == second, c.reuse);
        EXPECT_EQ(FMain->ResultsPanels.size(), c.panels);
        // Qt reads a single & in a caption as the mark of a shortcut letter, so a literal one has
        // to be doubled.
        EXPECT_EQ(TDockingManager::PanelOf(second)->Caption(), QStringLiteral("Two && more"));
        EXPECT_EQ(second->Description(), QStringLiteral("d2"));
        EXPECT_EQ(second->Bible(), Bible("WEB"));
        // The second call's title, description, Bible and verses must all be in place, also where
        // the frame already held the first list.
        EXPECT_EQ(second->LoadedVerses(), verses);
        // An empty list shows nothing and leaves the panels as they are.
        EXPECT_EQ(FMain->LoadVerseList({}, QStringLiteral("Three"), QStringLiteral("d3"), KJV()), nullptr);
        EXPECT_EQ(FMain->ResultsPanels.size(), c.panels);
        EXPECT_EQ(FMain->FrameVerseList(), second);
    }
}

TEST_F(VerseActions, TheVerseGuideIsMadeOnceAndReusedWhateverTheReuseSettings)
{
    // With reuse of result trees off, a second guide would get a tree of its own if this setting
    // applied to it.
    Properties.ReuseResultTrees = false;
    FMain->LoadVerseGuide(10, 12, QStringLiteral("Verse Guide: A"), false);
    FMain->LoadVerseGuide(20, 20, QStringLiteral("Verse Guide: B & C"), false);
    // Guards the index 0 used below, and shows that the factory was called once for two guides.
    ASSERT_EQ(FTrees.size(), 1);
    EXPECT_EQ(FTrees[0]->Guides,
              (QList<TGuideCall>{{10, 12, "Verse Guide: A", false}, {20, 20, "Verse Guide: B & C", false}}));
    TDockPanel* panel = TDockingManager::PanelOf(FTrees[0]);
    ASSERT_NE(panel, nullptr);
    // Only the panel's caption has the & doubled; the tree was given the description unchanged.
    EXPECT_EQ(panel->Caption(), QStringLiteral("Verse Guide: B && C"));
    EXPECT_TRUE(FMain->Docking().IsShowing(panel));
}

// --- Go To Verse

TEST_F(VerseActions, ATypedPassageIsLimitedToTheLengthOfItsFirstChapter)
{
    // Genesis 1:5 to 2:10 ends at Genesis 2:4: Genesis 1 has 31 verses.
    const int first = V(1, 1, 5), limited = V(1, 2, 4);
    // The limit is a number of verses, not the chapter's end: 1:5 to 1:31 are 27 verses, and 4
    // more from chapter 2 make the 31 of Genesis 1, so the passage stops at 2:4.
    FMain->GoToVerseRange({TVerseRange{first, V(1, 2, 10)}}, first);
    EXPECT_EQ(Properties.LastBibleVerse, first);
    EXPECT_EQ(FMain->FrameBible()->LastSetVerse(), first);
    const QString refs = KJV()->ReadableVerseRefs(TVerseRangeList{{first, limited}}, false, false);
    // The edit shows the shortened passage, not the one asked for, and the verse guide below
    // carries the same text.
    EXPECT_EQ(FMain->EditQuickJump->text(), refs);
    ASSERT_EQ(Guides().size(), 1);
    EXPECT_EQ(Guides()[0].First, first);
    EXPECT_EQ(Guides()[0].Last, limited);
    EXPECT_EQ(Guides()[0].Desc, QStringLiteral("Verse Guide: ") + refs);
}

TEST_F(VerseActions, TheCommentaryFollowsAVerseAsTheSyncSettingsSay)
{
    ASSERT_FALSE(FMain->Commentaries().empty());
    struct Case
    {
        const char* name;
        bool sync;
        int action;
        bool follows;
    };
    const Case cases[] = {
        {"off", false, 0, false},
        {"the commentary on show", true, 0, true},
        // No commentary has this title: the last one follows.
        {"the favourite, else the last", true, 1, true},
        {"an unknown action", true, 7, false},
    };
    Properties.GTVCmtyFavoriteModule = QStringLiteral("no such commentary");
    // Raised by one before each call, so the cases use John 3:17 to 3:20. A fresh verse each time
    // keeps a panel that did not move from passing as one that followed.
    int verse = V(43, 3, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Properties.SyncGTVCommentary = c.sync;
        Properties.GTVCmtyAction = c.action;
        const int before = FMain->FrameComment()->Entry();
        ++verse;
        FMain->SyncCommentaryAndVerseGuide({TVerseRange{verse, verse}}, verse, false);
        // Commentary entries count from 0 and verses from 1, hence the entry one below the verse
        // number. Where the panel should not follow, it must keep the entry it had.
        EXPECT_EQ(FMain->FrameComment()->Entry(), c.follows ? verse - 1 : before);
        if (c.follows) {
            EXPECT_EQ(FMain->FrameComment()->CurrentCommentary(), FMain->Commentaries().back());
        }
        // The flag has to be down again after each call, also in the cases where the commentary
        // stays put.
        EXPECT_FALSE(SuppressPanelShow);
    }
}

TEST_F(VerseActions, DoubleClickedVerseNumbersFollowTheSyncSettings)
{
    struct Case
    {
        const char* name;
        // The first two go into the settings; fromWidget is passed with the double click and
        // brings the verse guide even with the first setting off.
        bool gtv, topicGuide, fromWidget;
        bool verseGuide, topicLookUp;
    };
    const Case cases[] = {
        {"off: the edit only", false, false, false, false, false},
        {"on: the verse guide follows", true, false, false, true, false},
        {"a verse widget acts whatever the setting", false, false, true, true, false},
        {"the topic guide instead of the verse guide", true, true, false, false, true},
    };
    const int verse = V(43, 3, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Properties.DblClickBibleTagGTV = c.gtv;
        Properties.DblClickBibleTagTGuide = c.topicGuide;
        FTools->Topics.clear();
        const qsizetype guidesBefore = Guides().size();
        // Emptied so that the reference found afterwards comes from this double click and not from
        // the case before, which used the same verse.
        FMain->EditQuickJump->clear();
        FMain->BibleVerseTagDoubleClicked(verse, c.fromWidget);
        EXPECT_EQ(FMain->EditQuickJump->text(), Ref(verse));
        EXPECT_EQ(Guides().size() - guidesBefore, c.verseGuide ? 1 : 0);
        EXPECT_EQ(FTools->Topics, c.topicLookUp ? QStringList{Ref(verse)} : QStringList());
        EXPECT_FALSE(SuppressPanelShow);
    }
    // A verse number no Bible has (from a damaged page) does nothing.
    FMain->EditQuickJump->setText(QStringLiteral("kept"));
    // The first number past the end and 0 are the nearest invalid ones on either side. Both are
    // sent as from a verse widget, which acts whatever the setting, so the settings cannot be what
    // stops them.
    FMain->BibleVerseTagDoubleClicked(KJV()->NumberOfVerses() + 1, true);
    FMain->BibleVerseTagDoubleClicked(0, true);
    EXPECT_EQ(FMain->EditQuickJump->text(), QStringLiteral("kept"));
}

TEST_F(VerseActions, PreviousAndNextVerseStepFromTheEditAndWrapAround)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool next;
        int book, chapter, verse; ///< book 0: a beep, nothing moves
    };
    // Only the first verse of one range counts, and the direction picks the range. Next on "Gen
    // 1:1-3; Gen 2:5-9" takes the last range, starts at 2:5 and gives 2:6; previous on "Exo 2:4-9"
    // starts at 2:4 and gives 2:3.
    const Case cases[] = {
        {"next after the last verse is the first", "Rev 22:21", true, 1, 1, 1},
        {"previous before the first is the last", "Gen 1:1", false, 66, 22, 21},
        {"next steps from the first verse of the last range", "Gen 1:1-3; Gen 2:5-9", true, 1, 2, 6},
        {"previous steps from the first verse of the first range", "Exo 2:4-9", false, 2, 2, 3},
        {"too short", "Ge", true, 0, 0, 0},
        {"no reference", "nothing here", false, 0, 0, 0},
    };
    // With the topic guide chosen, a step could bring a look-up instead of the verse guide that is
    // counted below.
    Properties.DblClickBibleTagTGuide = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = FMain->FrameBible()->LastSetVerse();
        const qsizetype guidesBefore = Guides().size();
        FMain->EditQuickJump->setText(QString::fromLatin1(c.text));
        (c.next ? FMain->ActionGTVInc : FMain->ActionGTVDec)->trigger();
        // Text that gives no verse must leave everything alone: the panel's verse, the typed text
        // and the number of guides.
        if (c.book == 0) {
            EXPECT_EQ(FMain->FrameBible()->LastSetVerse(), before);
            EXPECT_EQ(FMain->EditQuickJump->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(Guides().size(), guidesBefore);
            continue;
        }
        const int verse = V(c.book, c.chapter, c.verse);
        EXPECT_EQ(FMain->FrameBible()->LastSetVerse(), verse);
        EXPECT_EQ(FMain->EditQuickJump->text(), Ref(verse));
        ASSERT_EQ(Guides().size(), guidesBefore + 1);
        // A step guides the single verse it lands on, even if the edit held a range before.
        EXPECT_EQ(Guides().back().First, verse);
        EXPECT_EQ(Guides().back().Last, verse);
    }
}

TEST_F(VerseActions, DisplayVersesListsEveryTypedVerseOrNothingWhenCancelled)
{
    FTools->Prompted = {};
    FMain->ActionPopVerseList->trigger();
    // Shows that the action did ask, so the missing list below comes from the empty answer.
    EXPECT_EQ(FTools->Prompts, 1);
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);

    // Ranges expand in order; a reversed range gives nothing, a repeated verse is listed twice.
    FTools->Prompted = {TVerseRange{5, 7}, TVerseRange{9, 8}, TVerseRange{5, 5}};
    FMain->ActionPopVerseList->trigger();
    TFrameVerseListView* list = FMain->FrameVerseList();
    ASSERT_NE(list, nullptr);
    // 5 to 7 gives 5, 6, 7; 9 to 8 gives nothing; 5 to 5 adds the second 5.
    EXPECT_EQ(list->LoadedVerses(), (TVerseList{5, 6, 7, 5}));
    EXPECT_EQ(list->Description(), QStringLiteral("Verses entered by user"));
    EXPECT_EQ(TDockingManager::PanelOf(list)->Caption(), QStringLiteral("User Verses"));
    EXPECT_EQ(list->Bible(), FMain->FrameBible()->CurrentBible());
}

TEST_F(VerseActions, ActionsCarryTheirCaptionsAndShortcuts)
{
    struct Case
    {
        QAction* action;
        const char* caption;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {FMain->ActionPopVerseList, "Display Verse(s)...", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {FMain->ActionGTVDec, "Previous Verse", QKeySequence(Qt::ALT | Qt::Key_Up)},
        {FMain->ActionGTVInc, "Next Verse", QKeySequence(Qt::ALT | Qt::Key_Down)},
        {FMain->ActionDefineSets, "Define/Modify Reference Sets", QKeySequence()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.action, nullptr);
        EXPECT_EQ(c.action->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
    }
}

TEST_F(VerseActions, TheBibleMenuHoldsTheVerseCommands)
{
    ASSERT_NE(FMain->BibleMenu, nullptr);
    const QList<QAction*> items = FMain->BibleMenu->actions();
    // Only membership is checked, so the commands may move within the menu.
    for (QAction* action : {FMain->ActionPopVerseList, FMain->ActionGTVDec, FMain->ActionGTVInc})
        EXPECT_TRUE(items.contains(action)) << action->text().toStdString();
}

// --- the idle turn's verse-list menu items and table of contents

TEST_F(VerseActions, VerseListMenuItemsActOnTheActiveVerseListOnly)
{
    struct Item
    {
        QAction* item;
        QMenu* menu;
        const char* caption;
        // A pointer to member, because no verse list exists yet when the table is built; it is
        // applied to the real list further down.
        QAction* TFrameVerseListView::*action;
    };
    const Item items[] = {
        {FMain->ExportVersefromVerseListtoFile1, FMain->FileMenu, "Export Verse from Verse List to File",
         &TFrameVerseListView::ActionExportVerseList},
        {FMain->PrintVersesfromVerseList1, FMain->FileMenu, "Print Verses from Verse List",
         &TFrameVerseListView::ActionPrintVerseList},
        {FMain->CopyAllVerses1, FMain->EditMenu, "Copy All Verses from Verse List",
         &TFrameVerseListView::ActionCopyAll},
        {FMain->CopyAllReferences1, FMain->EditMenu, "Copy All References from Verse List",
         &TFrameVerseListView::ActionCopyRefs},
    };
    // Runs the idle work at once instead of waiting for the event loop to fall idle; the menu
    // items take their state from it.
    TIdleDispatcher::Instance().RunIdle();
    for (const Item& i : items) {
        SCOPED_TRACE(i.caption);
        ASSERT_NE(i.item, nullptr);
        EXPECT_EQ(i.item->text(), QString::fromLatin1(i.caption));
        EXPECT_TRUE(i.menu->actions().contains(i.item));
        EXPECT_FALSE(i.item->isEnabled()) << "no verse list yet";
    }

    TFrameVerseListView* list = FMain->LoadVerseList({std::uint16_t(V(43, 3, 16)), std::uint16_t(V(1, 1, 1))},
                                                     QStringLiteral("List"), QStringLiteral("d"), KJV());
    ASSERT_NE(list, nullptr);
    Settle();
    TIdleDispatcher::Instance().RunIdle();
    // Copying references is triggered for real: the list's own action must receive the click.
    int refsCopied = 0;
    QObject::connect(list->ActionCopyRefs, &QAction::triggered, [&refsCopied] { ++refsCopied; });
    for (const Item& i : items) {
        SCOPED_TRACE(i.caption);
        // Equality alone would also hold with both actions disabled, so the next line asks for an
        // enabled item as well.
        EXPECT_EQ(i.item->isEnabled(), (list->*i.action)->isEnabled());
        EXPECT_TRUE(i.item->isEnabled());
    }
    FMain->CopyAllReferences1->trigger();
    EXPECT_EQ(refsCopied, 1);

    // From here on the list pointer must not be used, as its panel is closed; the loop below looks
    // only at the menu items, which belong to the window.
    FMain->CloseAllResultsPanels();
    Settle();
    TIdleDispatcher::Instance().RunIdle();
    for (const Item& i : items) {
        SCOPED_TRACE(i.caption);
        EXPECT_FALSE(i.item->isEnabled()) << "the list is gone";
    }
}

TEST_F(VerseActions, TheIdleTurnEnablesADisabledTableOfContents)
{
    TFormTOC* toc = FMain->Forms().FormTOC();
    ASSERT_NE(toc, nullptr);
    // Disabled by hand, so that only the idle turn that follows can account for the enabled state.
    toc->setEnabled(false);
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_TRUE(toc->isEnabled());
}
