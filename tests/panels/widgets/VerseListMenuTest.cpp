// The results panel's right-click menu, bookmarks and list audio on the browser engine over the
// default library (skips without it): the menu prepared for a proximity range and for one Bible, each
// command through the fake main window, editor and study tools, and list audio driven by the
// simulated player of the fake study tools (every verse lasts four seconds). Each test case starts the
// engine once, so related checks share a case.
#include "panels/widgets/VerseListContextMenu.h"

#include "fixtures/FakeEditor.h"
#include "fixtures/FakeStudyTools.h"
#include "fixtures/NavesFixture.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/BibleNavigation.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/VerseListAudioBar.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/VerseFormat.h"
#include "render/html/VersePage.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/QStringPrinter.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>
#include <ostream>

namespace {

constexpr std::int64_t kListMsPerVerse = 4000;
constexpr std::uint16_t kSep = kVerseListSeparator;

class VerseListMenu : public DefaultLibraryWithNavesTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryWithNavesTest::SetUp();
        if (IsSkipped())
            return;
        ApplyProgramIconTheme();
        Properties = DefaultProperties(CurrentPropertiesEnvironment());
        FMain->FEditCommentaries.clear();
        FTools = std::make_unique<TFakeStudyTools>();
        FWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(FWindow.get());
        layout->setContentsMargins(0, 0, 0, 0);
        FPanel = new TFrameVerseListView(FWindow.get());
        layout->addWidget(FPanel);
        FPanel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries);
        FPanel->SetLexicons(FHebLex.get(), FGrkLex.get());
        FPanel->SetStrongsData(FStrongs.get());
        FPanel->SetActiveProperties(Properties.VerseListViewProperties);
        FPanel->SetBible(FKJV.get());
        FWindow->resize(640, 520);
        FWindow->show();
        FWindow->activateWindow();
        QApplication::setActiveWindow(FWindow.get());
    }
    void TearDown() override
    {
        FWindow.reset();
        FTools.reset();
        DefaultLibraryWithNavesTest::TearDown();
    }

    TFrameResourceView& View() { return *FPanel->View(); }
    TVerseListContextMenu& Menu() { return *FPanel->ContextMenu(); }

    /// Waits until the page shown is complete and the idle work ran.
    void Ready()
    {
        ASSERT_TRUE(WaitUntil([this] { return View().DocumentReady(); }));
        ASSERT_TRUE(WaitUntil([] { return TIdleDispatcher::Instance().RunIdle(); }, 5000));
    }
    /// One idle turn: the panel polls the player.
    static void Poll() { TIdleDispatcher::Instance().RunIdle(); }

    /// A result of the search "light" whose second row is the proximity range Genesis 1:5-7.
    void LoadProximityResult()
    {
        TQVBibleSearchDataStruct search;
        search.Bible = FKJV.get();
        search.Text = QStringLiteral("light");
        TVerseList verses;
        SearchBibleModule(search, verses);
        search.VerseProximity = 2;
        search.ProximityMatchList = {{V(kGenesis, 1, 3), V(kGenesis, 1, 3)},
                                     {V(kGenesis, 1, 5), V(kGenesis, 1, 7)},
                                     {V(kJohn, 1, 4), V(kJohn, 1, 5)}};
        FPanel->LoadVerseList(verses, QStringLiteral("KJV Search: light"), search);
        Ready();
    }
    /// The right click on list entry `index` over absolute verse `verse`.
    void RightClick(int index, int verse, const QString& url = QString(), const QString& word = QString())
    {
        TBibleRightClick click;
        click.URL = url;
        click.ClickedWord = word;
        click.ClickedVerse = verse;
        Menu().Prepare(click, index);
    }
    /// The items of a menu: object names for the menu's fixed items, captions for the panel's actions, "-"
    /// for separators.
    static QStringList Items(const QMenu* menu)
    {
        QStringList items;
        for (const QAction* a : menu->actions())
            items << (a->isSeparator()             ? QStringLiteral("-")
                      : a->menu()                  ? a->menu()->objectName()
                      : !a->objectName().isEmpty() ? a->objectName()
                                                   : a->text());
        return items;
    }
    static QStringList CheckedItems(const QMenu* menu)
    {
        QStringList checked;
        for (const QAction* a : menu->actions())
            if (a->isChecked())
                checked << a->text();
        return checked;
    }

    /// Switches the study tools to the simulated player, with verse timing.
    void SimulateAudio()
    {
        FTools->SimulateChapters(
            [](int verse) {
                int book = 0, chapter = 0, v = 0;
                FKJV->GetReference(verse, book, chapter, v);
                const TVerseRange range = ChapterRangeOfVerse(*FKJV, verse);
                return TFakeStudyTools::TChapter{book, chapter, range.First, range.Last - range.First + 1};
            },
            true, kListMsPerVerse);
    }
    /// The play request the panel makes for an entry of its list.
    static QString Play(int start, int end, int index, bool fromList)
    {
        return QStringLiteral("PlayVerseAudio %1 0 FrameVerseListView 0 %2 %3 %4")
            .arg(start)
            .arg(end)
            .arg(index)
            .arg(fromList);
    }
    QString LastCall() const { return FTools->Calls.isEmpty() ? QString() : FTools->Calls.back(); }

    std::unique_ptr<TFakeStudyTools> FTools;
    std::unique_ptr<QWidget> FWindow;
    TFrameVerseListView* FPanel = nullptr;
};

TEST_F(VerseListMenu, TheMenuIsPreparedForTheClickedEntryAndVerse)
{
    FMain->FTopicGuideEnabled = true;
    LoadProximityResult();
    RightClick(1, V(kGenesis, 1, 6));

    // clang-format off
    const QStringList expected = {
        "ActionCopySelection", "ActionAppendSelection", "PUCopyVerse", "ActionCopyAll", "ActionCopyRefs",
        "PUSendLinkToEditor", "-",
        "PURelatedVerseSearch", "FindRelatedVersesforEntireVerseList1", "ActionSearchSelected", "PUTopicText",
        "PUSearchStrongsG", "PUSearchStrongsH", "PUEngStrIndexer", "-",
        "PUVersion", "PUCompareVersion", "-",
        "PUSetBookmark", "-",
        "PUTopicVerse", "PUGoComment", "PUCommentaries", "PUDictionaries", "-",
        "PUPlayVerseAudio", "-",
        "Printthiswindow1", "ActionFindInText", "-",
        "ActionSearchInfo", "ActionShowAuthorDetail"};
    // clang-format on
    EXPECT_EQ(Items(Menu().PopupRightClick), expected);

    // The copy item takes the whole proximity range; the other items the verse clicked.
    EXPECT_EQ(Menu().PUCopyVerse->text(), QStringLiteral("Copy Gen 1:5-7"));
    EXPECT_EQ(Menu().PUSetBookmark->title(), QStringLiteral("Set &Bookmark to Gen 1:6"));
    EXPECT_EQ(Menu().PUTopicVerse->text(), QStringLiteral("Verse Guide for Gen 1:6"));
    EXPECT_TRUE(Menu().PUTopicVerse->isVisible());
    EXPECT_EQ(Menu().PUCommentaries->title(), QStringLiteral("Commentaries on Gen 1:6"));
    EXPECT_FALSE(Menu().PUPlayVerseAudio->isVisible()) << "no chapter audio";
    EXPECT_FALSE(Menu().PUSearchStrongsG->isVisible());

    // Two Bibles: the version submenu checks the one shown, the compare submenu offers "None" first.
    EXPECT_EQ(CheckedItems(Menu().PUVersion), QStringList{ModuleMenuText(QStringLiteral("KJV"), FKJV->Title())});
    EXPECT_TRUE(Menu().PUCompareVersion->isEnabled());
    EXPECT_EQ(Menu().PUCompareVersion->actions().size(), 3);
    EXPECT_EQ(CheckedItems(Menu().PUCompareVersion), QStringList{QStringLiteral("None")});

    // The bookmark slots: 1 to 9, then slot 0 read "10"; a slot holding a book entry names the book.
    Properties.Bookmarks[4] = TBookmark{2, QStringLiteral("Naves"), -1, QStringLiteral("Faith"), 0};
    RightClick(1, V(kGenesis, 1, 6));
    const QList<QAction*> slots = Menu().PUSetBookmark->actions();
    ASSERT_EQ(slots.size(), 10);
    EXPECT_EQ(slots.last()->text(), QStringLiteral("1&0, not currently used"));
    EXPECT_EQ(slots[3]->text(), QStringLiteral("&4: currently \"Naves: Faith\""));
    slots.last()->trigger();
    EXPECT_EQ(Properties.Bookmarks[0].ModuleType, 0);
    EXPECT_EQ(Properties.Bookmarks[0].Entry, V(kGenesis, 1, 6)) << "the verse clicked, not the range";
    EXPECT_EQ(Properties.Bookmarks[0].EntryTitle, FKJV->BookName(kGenesis, true) + QStringLiteral(" 1:6"));
    EXPECT_EQ(slots.last()->text(),
              QStringLiteral("1&0: currently \"%1 1:6\"").arg(FKJV->BookName(kGenesis, true)));

    Menu().PopupRightClick->popup(FWindow->mapToGlobal(QPoint(80, 60)));
    ASSERT_TRUE(WaitUntil([this] { return Menu().PopupRightClick->isVisible(); }));
    EXPECT_TRUE(SaveScreenshot(*Menu().PopupRightClick, QStringLiteral("verse-list-context-menu")));
    Menu().PopupRightClick->close();

    // One Bible: nothing to compare with, and the version submenu still lists it, checked.
    FMain->FBibles = {FKJV.get()};
    RightClick(1, V(kGenesis, 1, 6));
    EXPECT_FALSE(Menu().PUCompareVersion->isEnabled());
    EXPECT_TRUE(Menu().PUCompareVersion->actions().isEmpty());
    EXPECT_EQ(Menu().PUVersion->actions().size(), 1);
    EXPECT_EQ(CheckedItems(Menu().PUVersion), QStringList{ModuleMenuText(QStringLiteral("KJV"), FKJV->Title())});
}

TEST_F(VerseListMenu, EachCommandActsOnTheLastRightClickedEntry)
{
    FMain->FTopicGuideEnabled = true;
    LoadProximityResult();
    TFakeEditor editor;
    editor.FEditing = true;
    FMain->FDictionaries = {FHebLex.get(), FGrkLex.get(), FNaves.get()};
    QClipboard* clipboard = QGuiApplication::clipboard();
    const int v6 = V(kGenesis, 1, 6);
    RightClick(1, v6, QStringLiteral("strongs/G1234"), QStringLiteral("Light"));

    Menu().PUCopyVerse->trigger();
    const TVerseCopyTexts span = BuildVerseCopyTexts({{V(kGenesis, 1, 5), V(kGenesis, 1, 7)}}, *FKJV,
                                                     Properties.ExportFormatProperties);
    EXPECT_EQ(clipboard->text(), span.Plain);

    const struct
    {
        QAction* Item;
        const QStringList& Calls;
        QString Expected;
    } commands[] = {
        {Menu().PUSendLinkToEditor, editor.Calls, QStringLiteral("InsertResourceLink #Gen 1:6# ")},
        {Menu().PURelatedVerseSearch, FMain->Calls,
         QStringLiteral("ExecuteRelatedVerseSearch Bible %1 %1").arg(v6)},
        {Menu().PUSearchStrongsG, FMain->Calls, QStringLiteral("ExecuteBibleSearch G1234||1|0")},
        {Menu().PUEngStrIndexer, FTools->Calls, QStringLiteral("EnglishStrongsIndex light")},
        {Menu().PUTopicVerse, FMain->Calls,
         QStringLiteral("LoadVerseGuide %1 %1 Verse Guide: Gen 1:6 0").arg(v6)},
        {Menu().PUGoComment, FMain->Calls, QStringLiteral("LoadCommentaryEntryByVerse %1").arg(v6 - 1)},
        {Menu().PUCommentaries->actions().value(0), FMain->Calls,
         QStringLiteral("ShowCommentaryEntry 0 %1").arg(v6 - 1)},
    };
    for (const auto& c : commands) {
        ASSERT_NE(c.Item, nullptr) << qPrintable(c.Expected);
        EXPECT_TRUE(c.Item->isEnabled()) << qPrintable(c.Expected);
        c.Item->trigger();
        ASSERT_FALSE(c.Calls.isEmpty()) << qPrintable(c.Expected);
        EXPECT_EQ(c.Calls.last(), c.Expected);
    }

    // Related verses of the whole list: its verses as ranges, across chapters.
    Menu().FindRelatedVersesforEntireVerseList1->trigger();
    ASSERT_TRUE(FMain->Calls.last().startsWith(QStringLiteral("ExecuteRelatedVerseSearchFromResults KJV ")))
        << qPrintable(FMain->Calls.last());

    // Books citing the verse: one entry opens in the book panel, several in the reference-links panel.
    const auto bookItem = [this](int verse) -> QAction* {
        RightClick(0, verse);
        for (QAction* item : Menu().PUDictionaries->actions())
            if (item->text().startsWith(FNaves->ShortTitle()))
                return item;
        return nullptr;
    };
    const int exodus = V(kExodus, 20, 6);
    const TEntryIndexArray several = FNaves->GetEntriesForVerse(exodus - 1);
    ASSERT_GE(several.size(), 2u);
    QAction* item = bookItem(exodus);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Menu().PUDictionaries->title(), QStringLiteral("Books referencing Exo 20:6"));
    item->trigger();
    EXPECT_TRUE(FMain->Calls.last().startsWith(
        QStringLiteral("ShowResourceLinks %1 %2 ").arg(FNaves->ShortTitle()).arg(exodus)))
        << qPrintable(FMain->Calls.last());
    int single = 0;
    for (int v = V(kGenesis, 1, 1); v < V(kExodus, 1, 1) && single == 0; ++v)
        if (FNaves->GetEntriesForVerse(v - 1).size() == 1)
            single = v;
    ASSERT_GT(single, 0);
    item = bookItem(single);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("ShowDictionaryEntry %1 %2 %3 %3")
                                       .arg(FNaves->ShortTitle())
                                       .arg(FNaves->GetEntriesForVerse(single - 1).front())
                                       .arg(single));

    // A click outside any entry: the copy item copies nothing.
    clipboard->setText(QStringLiteral("before"));
    RightClick(-1, -1);
    Menu().PUCopyVerse->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    // The version and compare items switch the panel's Bibles.
    RightClick(0, V(kGenesis, 1, 3));
    Menu().PUCompareVersion->actions().value(2)->trigger();
    EXPECT_EQ(FPanel->CompareBible(), FWEB.get());
    RightClick(0, V(kGenesis, 1, 3));
    Menu().PUCompareVersion->actions().value(0)->trigger();
    EXPECT_EQ(FPanel->CompareBible(), nullptr);
    Menu().PUVersion->actions().value(1)->trigger();
    EXPECT_EQ(FPanel->Bible(), FWEB.get());
    Ready();
}

TEST_F(VerseListMenu, ListAudioPlaysEntryAfterEntryOverSeparatorsAndStopsAtTheEnd)
{
    SimulateAudio();
    Properties.HilightAudioVerse = true;
    const int g11 = V(kGenesis, 1, 1), g13 = V(kGenesis, 1, 3), j316 = V(kJohn, 3, 16);
    FPanel->LoadVerseList({std::uint16_t(g11), kSep, std::uint16_t(g13), std::uint16_t(j316)},
                          QStringLiteral("References"));
    Ready();
    Poll();
    EXPECT_TRUE(FPanel->ToolBarAudio->isVisible()) << "verse timing shows the audio toolbar";

    // Play/pause plays the list from the page's first entry.
    FPanel->ToolBarAudio->ActionAudioPlayPause->trigger();
    EXPECT_EQ(LastCall(), Play(g11, -1, 0, true));
    Ready();
    EXPECT_EQ(FPanel->LastHighlightedVerseAudio(), 0);
    EXPECT_TRUE(FPanel->ToolBarAudio->TimerAudio->isActive());
    EXPECT_TRUE(FPanel->ToolBarAudio->ActionAudioStepFwd->isEnabled());
    EXPECT_FALSE(FPanel->ToolBarAudio->ActionAudioStepBack->isEnabled());

    // The entry ends: the next poll plays the next entry, over the separator.
    FTools->Advance(kListMsPerVerse);
    Poll();
    EXPECT_EQ(LastCall(), Play(g13, -1, 2, true));
    Ready();
    EXPECT_EQ(FPanel->LastHighlightedVerseAudio(), 2);

    // Stepping back and forward goes over the separator too.
    FPanel->ToolBarAudio->ActionAudioStepBack->trigger();
    EXPECT_EQ(LastCall(), Play(g11, -1, 0, true));
    FPanel->ToolBarAudio->ActionAudioStepFwd->trigger();
    EXPECT_EQ(LastCall(), Play(g13, -1, 2, true));

    // Pause and resume.
    FPanel->PlayVerseListAudio();
    EXPECT_EQ(LastCall(), QStringLiteral("PauseAudio"));
    FPanel->PlayVerseListAudio();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayOrResumeAudio"));

    // The last entry ends: playback stops and the mark goes.
    FTools->Advance(kListMsPerVerse);
    Poll();
    EXPECT_EQ(LastCall(), Play(j316, -1, 3, true));
    FTools->Advance(kListMsPerVerse);
    Poll();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudioAndClear"));
    Poll();
    EXPECT_EQ(FPanel->LastHighlightedVerseAudio(), -1);
    EXPECT_FALSE(FPanel->ToolBarAudio->TimerAudio->isActive());
    EXPECT_FALSE(FPanel->ToolBarAudio->ActionAudioStop->isEnabled());
}

TEST_F(VerseListMenu, PlayWidgetsStopShiftClickAndTheUsersStop)
{
    SimulateAudio();
    const int g11 = V(kGenesis, 1, 1), g13 = V(kGenesis, 1, 3);
    FPanel->LoadVerseList({std::uint16_t(g11), std::uint16_t(g13), std::uint16_t(V(kJohn, 3, 16))},
                          QStringLiteral("References"));
    Ready();
    Poll();
    Ready();
    EXPECT_TRUE(View().HasAudioLinks()) << "verse timing and the setting bring play widgets";

    // A click on an entry's widget plays from it on; a click on the entry playing stops it.
    FPanel->PlayEntryAudio(1, false);
    EXPECT_EQ(LastCall(), Play(g13, -1, 1, true));
    FPanel->PlayEntryAudio(1, false);
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudioAndClear"));
    EXPECT_FALSE(FTools->IsAudioPlaying());

    // A shift-click plays that entry alone: when it ends, nothing follows.
    FPanel->PlayEntryAudio(0, true);
    EXPECT_EQ(LastCall(), Play(g11, -1, 0, false));
    FTools->Advance(kListMsPerVerse);
    Poll();
    EXPECT_EQ(LastCall(), Play(g11, -1, 0, false));

    // The user's stop does not advance.
    FPanel->PlayEntryAudio(0, false);
    Poll();
    ASSERT_TRUE(FPanel->ToolBarAudio->ActionAudioStop->isEnabled());
    FPanel->ToolBarAudio->ActionAudioStop->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudio"));
    Poll();
    Poll();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudio"));

    // The menu's audio item plays the entry alone; a click outside any entry stops what plays.
    RightClick(1, g13);
    ASSERT_TRUE(Menu().PUPlayVerseAudio->isVisible());
    EXPECT_EQ(Menu().PUPlayVerseAudio->text(), QStringLiteral("Play Audio for Gen 1:3"));
    Menu().PUPlayVerseAudio->trigger();
    EXPECT_EQ(LastCall(), Play(g13, -1, 1, false));
    FPanel->PlayEntryAudio(-1, false);
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudioAndClear"));

    // Turning the play-button setting off removes the widgets at the next idle turn.
    Properties.IncludePlayButtonOnVerseBibleView = false;
    Poll();
    EXPECT_FALSE(View().HasAudioLinks());
    Ready();

    // A panel that is hidden stops its own playback.
    FPanel->PlayEntryAudio(0, false);
    FWindow->hide();
    Poll();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudioAndClear"));
}

} // namespace
