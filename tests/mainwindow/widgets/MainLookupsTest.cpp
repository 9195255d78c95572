// The quick look-ups of a clicked word (Ctrl+hover click with each Peekwell action, its hint, the
// double click), the topic and verse guide window and the English-Strong's window, in the real main
// window over the default library (target orrindel_default_library; the cases skip without it).

#include "MainWindowFixture.h"
#include "HistoryMenu.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/widgets/commands/MainLookups.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/StudyTools.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormEnglishStrongs.h"
#include "tools/widgets/SearchResultsTreeFrame.h"
#include "tools/widgets/TopicGuideForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Drives the main window's word look-ups through its public calls and settings, then reads the
// outcome back from the book panel, the guide window, the results panels and the indexer window.
// SetUp builds a shown main window and finds the Naves book, which serves as the known target for
// expected entries. The tests choose an action by writing a number into the shared Properties,
// call the main window, and compare. Because Properties and the panels keep their state between
// steps, order within a test matters: a later expectation often rests on what an earlier step left
// open, closed or selected.
class MainLookups : public TMainWindowFixture
{
protected:
    // Starts the window and fixes the preconditions of the tests. The assertion on FNaves is
    // fatal, and a fatal failure in SetUp keeps the test body from running, so the bodies use
    // FNaves without checking it.
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // below would go on to start a window without its library.
        if (IsSkipped())
            return;
        LinkLibrary();
        StartMain();
        FMain->resize(1200, 800);
        FMain->show();
        FNaves = Book(QStringLiteral("Naves"));
        ASSERT_NE(FNaves, nullptr);
    }

    // Linear search by exact, case-sensitive short title; the first match wins and nullptr means
    // none. The pointer belongs to the main window's list, so callers must not delete it.
    TQVDictionaryModule* Book(const QString& ShortTitle) const
    {
        for (TQVDictionaryModule* book : FMain->Dictionaries())
            if (book->ShortTitle() == ShortTitle)
                return book;
        return nullptr;
    }
    // Looks the window up afresh at each call, so it gives nullptr until a look-up has created the
    // guide. A closed guide is still found, which is why the tests ask isVisible() and not just
    // for a pointer.
    TTopicGuideForm* Guide() const
    {
        return FMain->findChild<TTopicGuideForm*>(QStringLiteral("TopicGuideForm"), Qt::FindDirectChildrenOnly);
    }
    TFormEnglishStrongs* Esi() const
    {
        return FMain->findChild<TFormEnglishStrongs*>(QStringLiteral("FormEnglishStrongs"), Qt::FindDirectChildrenOnly);
    }
    // A panel module carries a Bible in its first slot or a commentary in its second, with the
    // other null; that is how the look-up code is told which kind of panel was clicked.
    TPanelModule FromBible() const { return TPanelModule{FMain->FrameBible()->CurrentBible(), nullptr}; }
    // front() needs at least one commentary in the library; on an empty list it is undefined.
    TPanelModule FromCommentary() const { return TPanelModule{nullptr, FMain->Commentaries().front()}; }
    /// The entry title the book panel shows; empty with none.
    QString BookShows() const
    {
        TFrameDictView* dict = FMain->FrameDict();
        TQVDictionaryModule* book = dict->CurrentDictionary();
        // A negative entry means that nothing is selected, so it must be ruled out before it is
        // used as an index below.
        if (!book || dict->Entry() < 0)
            return {};
        return book->ShortTitle() + QLatin1Char('/') + book->EntryTitles()[dict->Entry()];
    }
    // Builds the expected text in the same "Naves/title" form as BookShows(). It asks the book's
    // own matcher, so a test checks that the look-up landed where the matcher points, not that the
    // matcher's choice is a good one.
    QString BestInNaves(const QString& Word) const
    {
        return QStringLiteral("Naves/") + FNaves->EntryTitles()[FNaves->GetBestMatchingEntry(Word)];
    }

    TQVDictionaryModule* FNaves = nullptr;
};

// Runs one click per action code. Each round first resets the panels, then arms the modal driver,
// clicks, and checks either the class of the modal window or the effect on a panel.
TEST_F(MainLookups, EachPeekwellCodeFromTheBiblePanel)
{
    const QString word = QStringLiteral("grace");
    struct Case
    {
        int code;
        const char* modal; ///< the class of the window it opens modally; empty: none
    } cases[] = {{0, ""}, {1, ""}, {2, "TFormSearchBible2Dlg"}, {3, ""}, {4, "TFormSearchBible2Dlg"},
                 {5, ""}, {6, ""},  {7, ""},                     {8, ""}, {9, "TFormBigSearch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FMain->CloseAllResultsPanels();
        Settle();
        // The guide opened for code 0 outlives its round, so it is closed before the next code is
        // tried.
        if (Guide())
            Guide()->close();
        // Parks the book panel on another book, so code 6 has to switch to Naves to pass and code
        // 7 has a known place to stay at.
        FMain->FrameDict()->SetDictAndEntry(Book(QStringLiteral("StrHeb")), 0, 0, 0);
        const QString bookBefore = BookShows();
        Properties.BibleHoverClickAction = c.code;
        Properties.BibleHoverClickLookupBook = FNaves->ShortTitle();
        // Code 5 looks in whichever book is open, so Naves has to be the open one here. Code 6
        // takes its book from the setting instead and starts with StrHeb open.
        if (c.code == 5)
            FMain->FrameDict()->SetDictAndEntry(FNaves, 0, 0, 0);

        QStringList modals;
        TModalDriver driver;
        // The step is registered before the click because a modal window blocks inside
        // HandleHoverClick until it is closed. It notes the class name, then closes the window so
        // that the call can return.
        driver.Then([&modals](QWidget* w) {
            modals << QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        FMain->HandleHoverClick(FMain->FrameBible(), FromBible(), word, false);
        Settle();

        if (*c.modal) {
            // value(0) gives an empty string when no window opened, so that case shows up as a
            // failed comparison and not as an index out of range.
            EXPECT_EQ(modals.value(0), QString::fromLatin1(c.modal));
            continue;
        }
        switch (c.code) {
        case 0:
            ASSERT_NE(Guide(), nullptr);
            EXPECT_TRUE(Guide()->isVisible());
            EXPECT_EQ(Guide()->EditTopic->text(), word);
            break;
        case 1:
        case 3:
            ASSERT_NE(FMain->FrameVerseList(), nullptr);
            break;
        case 5:
        case 6:
            // Both codes must reach the same entry by different routes: 5 through the open book, 6
            // through the configured one.
            EXPECT_EQ(BookShows(), BestInNaves(word));
            break;
        case 7: // no 1828 dictionary in the library: nothing moves
            EXPECT_EQ(BookShows(), bookBefore);
            break;
        case 8:
            // The results tree of the library search may appear after the click has returned, so
            // it is polled for.
            EXPECT_TRUE(WaitFor([this] { return FMain->FrameResultsTree() != nullptr; }));
            break;
        }
    }
}

// Compares the start of each hint with a table, then checks a full one-verse hint, an unknown
// look-up book and a forced Bible. Only the start is compared because what follows depends on the
// texts of the library.
TEST_F(MainLookups, HintsSayWhatAClickDoesAndEscapeTheText)
{
    struct Case
    {
        // Selects the clicked panel. It matters for the target: code 1 searches the clicked
        // module, so it names KJV from the Bible and MHCC from the commentary, while code 3 names
        // KJV even from the commentary.
        bool fromBible;
        int code;
        const char* word;
        const char* starts;
    } cases[] = {
        {true, 0, "grace", "Open Topic Guide: grace"},
        {true, 1, "In the beginning was the Word",
         "Search (immediate) in KJV: \"In the beginning was the Word\" <b>1 verse.</b><hr><br><b>John 1:1</b> "},
        {true, 2, "Nicodemus", "Search (with options) in KJV: Nicodemus (5 verses)<hr><br><b>First use:</b> <b>John 3:1</b>"},
        {false, 1, "grace", "Search (immediate) in MHCC: \"grace\"<br><br>Click to see search results."},
        {false, 2, "grace", "Search (with options) in MHCC: grace<br><br>Click to open search dialog."},
        {false, 3, "zzzqqq", "Search (immediate) in KJV: \"zzzqqq\" <b>No matches.</b>"},
        {true, 5, "grace", "Find closest matching entry in StrHeb:<br><br>"},
        {true, 6, "grace", "Find closest matching entry in Naves:<br><br><b>"},
        {true, 7, "zion", "Webster 1828 dictionary not available for lookup."},
        {true, 8, "a b", "Full library search (immediate, all modules): \"a b\"<br><br>Click to see search results."},
        {true, 9, "grace", "Full library search (with options): grace<br><br>Click to open search dialog."},
        {true, 12, "grace", "undefined action error"},
        {true, 0, "  ", "undefined action error"},
        // The clicked text is escaped wherever it goes.
        {true, 0, "<b>&\"x\"", "Open Topic Guide: &lt;b&gt;&amp;&quot;x&quot;"},
        {true, 1, "<i>", "Search (immediate) in KJV: \"&lt;i&gt;\" "},
    };
    // Two different books are set up so the hints can be told apart: code 5 must name the open
    // StrHeb and code 6 the configured Naves.
    FMain->FrameDict()->SetDictAndEntry(Book(QStringLiteral("StrHeb")), 0, 0, 0);
    Properties.BibleHoverClickLookupBook = FNaves->ShortTitle();
    for (const Case& c : cases) {
        // Bible and commentary clicks read separate settings; both get the row's code, so the row
        // holds whichever panel it uses.
        Properties.BibleHoverClickAction = c.code;
        Properties.ResourceHoverClickAction = c.code;
        const QString hint = FMain->GetHoverClickHint(nullptr, c.fromBible ? FromBible() : FromCommentary(),
                                                      QString::fromUtf8(c.word), false);
        EXPECT_TRUE(hint.startsWith(QString::fromUtf8(c.starts))) << c.code << ": " << hint.toStdString();
    }
    // A word of one verse: the verse, its word in bold, and what a click does.
    Properties.BibleHoverClickAction = 1;
    // The phrase sits in the middle of its verse, so the checks below show that only the matched
    // words are bold and that the text around them is kept.
    const QString one = FMain->GetHoverClickHint(nullptr, FromBible(), QStringLiteral("was the Word"), false);
    EXPECT_TRUE(one.contains(QStringLiteral("<b>John 1:1</b> "))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("In the beginning <b>was the Word</b>, and"))) << one.toStdString();
    EXPECT_TRUE(one.endsWith(QStringLiteral("<br><br>Click to see search results."))) << one.toStdString();
    // A missing look-up book is named in the hint and the click does nothing.
    Properties.BibleHoverClickAction = 6;
    // No book has this short title, so the hint must give the message, and the click must leave
    // the book panel at the entry recorded in "before".
    Properties.BibleHoverClickLookupBook = QStringLiteral("Gone");
    EXPECT_TRUE(FMain->GetHoverClickHint(nullptr, FromBible(), QStringLiteral("grace"), false)
                    .startsWith(QStringLiteral("Book module not available for lookup.")));
    const QString before = BookShows();
    FMain->HandleHoverClick(nullptr, FromBible(), QStringLiteral("grace"), false);
    EXPECT_EQ(BookShows(), before);
    // A forced Bible serves every Peekwell search, from every panel.
    Properties.BibleHoverClickSearchForceModule = QStringLiteral("WEB");
    // The forced Bible is a setting of the Bible panel, yet it must also change this commentary
    // hint: code 3 gave KJV in the table above and now gives WEB. It is set last because the
    // earlier expectations name KJV.
    Properties.ResourceHoverClickAction = 3;
    EXPECT_TRUE(FMain->GetHoverClickHint(nullptr, FromCommentary(), QStringLiteral("grace"), false)
                    .startsWith(QStringLiteral("Search (immediate) in WEB: ")));
}

// Counts real searches through PreviewSearchesRun(). If the counter stands at n, the first preview
// makes it n + 1 and the 100 repeats must leave it there while returning the same text.
TEST_F(MainLookups, TheHintsSearchRunsOncePerWord)
{
    TQVBibleModule* kjv = Bible(QStringLiteral("KJV"));
    const QString text = QStringLiteral("\"love\"");
    const int searchesBefore = FMain->Lookups().PreviewSearchesRun();
    const QString first = FMain->GetHoverClickBibleSearchPreview(kjv, text, true);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(FMain->GetHoverClickBibleSearchPreview(kjv, text, true), first);
    EXPECT_EQ(FMain->Lookups().PreviewSearchesRun(), searchesBefore + 1);
    // The last argument picks the closing sentence: false announces the search dialog. It is tried
    // after the count, so a search of its own would not upset the expectation above.
    EXPECT_TRUE(FMain->GetHoverClickBibleSearchPreview(kjv, text, false).endsWith(QStringLiteral("Click to open search dialog.")));
    // Huge and pattern-like words end in a hint, never a fault.
    for (const QString& word : {QString(100000, QLatin1Char('w')), QStringLiteral("(*?[\\E"), QStringLiteral("a\"b c")}) {
        // Code 1 makes the hint run a search, so the very long word, the pattern characters and
        // the stray quote all reach the search code and not only the text formatting.
        Properties.BibleHoverClickAction = 1;
        EXPECT_FALSE(FMain->GetHoverClickHint(nullptr, FromBible(), word, false).isEmpty());
    }
}

// Walks the double-click setting through its values on one window, so each check also builds on
// the entry and the visibility left by the step before.
TEST_F(MainLookups, DoubleClickedWordsOpenTheConfiguredLookUp)
{
    Properties.DblClickBibleWordAction = 4;
    // The spaces around the word must be trimmed before it reaches the guide's edit box: "  mercy
    // " becomes "mercy".
    FMain->BibleWordDoubleClicked(QStringLiteral("  mercy "));
    ASSERT_NE(Guide(), nullptr);
    EXPECT_TRUE(Guide()->isVisible());
    EXPECT_EQ(Guide()->EditTopic->text(), QStringLiteral("mercy"));
    // Closed here so that the later isVisible() checks can show that other actions do not bring
    // the guide back.
    Guide()->close();

    Properties.DblClickBibleWordAction = 2;
    Properties.DblClickBibleWordSelectedBook = FNaves->ShortTitle();
    FMain->BibleWordDoubleClicked(QStringLiteral("mercy"));
    EXPECT_EQ(BookShows(), BestInNaves(QStringLiteral("mercy")));

    Properties.DblClickBibleWordAction = 0;
    // Action 0 uses the open book, so Naves is put back to its first entry; landing on the best
    // match for "faith" then proves the look-up moved it.
    FMain->FrameDict()->SetDictAndEntry(FNaves, 0, 0, 0);
    FMain->BibleWordDoubleClicked(QStringLiteral("faith"));
    EXPECT_EQ(BookShows(), BestInNaves(QStringLiteral("faith")));

    Properties.DblClickBibleWordAction = 3;
    FMain->BibleWordDoubleClicked(QStringLiteral("hope"));
    // Action 3 does nothing: after "hope" the panel must still show the entry found for "faith".
    EXPECT_EQ(BookShows(), BestInNaves(QStringLiteral("faith")));
    EXPECT_FALSE(Guide()->isVisible());

    Properties.DblClickResourceTopicGuide = false;
    FMain->ResourceWordDoubleClicked(QStringLiteral("hope"));
    EXPECT_FALSE(Guide()->isVisible());
    Properties.DblClickResourceTopicGuide = true;
    FMain->ResourceWordDoubleClicked(QStringLiteral("hope"));
    EXPECT_TRUE(Guide()->isVisible());
    EXPECT_EQ(Guide()->EditTopic->text(), QStringLiteral("hope"));
    // Names are matched with their case, so "Naves" finds the book and "naves" gives nullptr.
    EXPECT_EQ(FMain->DictModuleFromName(QStringLiteral("Naves")), FNaves);
    EXPECT_EQ(FMain->DictModuleFromName(QStringLiteral("naves")), nullptr);
}

// Takes the guide through refused input, a topic search at two match styles, sorting by book,
// opening an entry, and finally a verse reference typed into the same box.
TEST_F(MainLookups, TopicGuideWindowFromTheToolsMenu)
{
    // An idle turn is run by hand before the action's enabled state is read, so the check does not
    // depend on when the event loop would go idle.
    TIdleDispatcher::Instance().RunIdle();
    ASSERT_TRUE(FMain->ActionTopicGuide->isEnabled()) << FMain->ActionTopicGuide->toolTip().toStdString();
    FMain->ActionTopicGuide->trigger();
    TTopicGuideForm* guide = Guide();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->isVisible());

    // Empty and overlong topics are refused with a message.
    TModalDriver driver;
    // Two message boxes are expected, one for each refused look-up. They must be queued before the
    // clicks, because a message box blocks the click that opens it.
    driver.ThenMessage().ThenMessage();
    guide->EditTopic->clear();
    guide->ButtonLookup->click();
    guide->EditTopic->setText(QString(100000, QLatin1Char('x')));
    guide->ButtonLookup->click();
    EXPECT_EQ(driver.Messages,
              QStringList({QStringLiteral("Please enter text."), QStringLiteral("The topic is too long to look up.")}));

    guide->ComboBoxMatchStyle->setCurrentIndex(1);
    guide->EditTopic->setText(QStringLiteral("Grace"));
    guide->ButtonLookup->click();
    TFrameSearchResultsTree* tree = guide->FrameSearchResultsTree1;
    // rowCount() without a parent counts top-level rows only. This count is the baseline that the
    // looser style must exceed.
    const int normal = tree->Model()->rowCount();
    EXPECT_GT(normal, 0);
    EXPECT_TRUE(guide->StatusBar->currentMessage().endsWith(QStringLiteral(" matches. Click on an item to load in viewer.")))
        << guide->StatusBar->currentMessage().toStdString();
    // "Loose" is kept and searches again with more titles.
    guide->ComboBoxMatchStyle->setCurrentIndex(2);
    EXPECT_EQ(Properties.TopicMatchStyle, 2);
    EXPECT_GT(tree->Model()->rowCount(), normal);
    // Sorting by book title is kept and groups the entries under their book.
    guide->ComboBoxSortMethod->setCurrentIndex(1);
    EXPECT_TRUE(Properties.TVGSortByBook);
    // All matches come from one book, so grouping folds them into a single top-level row; the
    // entries become its children.
    ASSERT_EQ(tree->Model()->rowCount(), 1);
    EXPECT_TRUE(tree->NodeText(tree->Model()->index(0, 0)).startsWith(FNaves->Title() + QStringLiteral(" [")));
    guide->ComboBoxSortMethod->setCurrentIndex(0);
    guide->resize(520, 560);
    Settle();
    SaveScreenshot(*guide, QStringLiteral("TopicGuideWindow"));

    // Activating an entry of a book opens it in the book panel.
    const QModelIndex current = tree->Tree()->currentIndex();
    ASSERT_TRUE(current.isValid());
    // The current row may be a book heading or an entry. A heading has children, so its first
    // child is taken; a row without children is used as it is.
    const QModelIndex entry = tree->Model()->rowCount(current) > 0 ? tree->Model()->index(0, 0, current) : current;
    const TVirtualTreeNodeInfo* info = tree->Model()->Info(entry);
    ASSERT_TRUE(info && info->BookModule);
    tree->ActivateNode(entry);
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary(), info->BookModule);

    // A reference builds the verse guide and shows the reference in full.
    guide->EditTopic->setText(QStringLiteral("ps 23:1"));
    guide->ButtonLookup->click();
    EXPECT_EQ(guide->EditTopic->text(), QStringLiteral("Psalms 23:1"));
    // One verse is a range whose two ends are equal; "ps 23:1" must not widen to the chapter.
    EXPECT_EQ(tree->VGLow(), tree->VGHigh());
    EXPECT_GT(tree->Model()->rowCount(), 0);
    EXPECT_TRUE(guide->StatusBar->currentMessage().contains(QStringLiteral("matches")))
        << guide->StatusBar->currentMessage().toStdString();
}

// Loads the guide for one verse, John 3:16 (book 43), as a range with equal ends, then switches
// the sorting from the tree's own menu action.
TEST_F(MainLookups, VerseGuidePanelSortsFromItsMenu)
{
    // Starts from the other order, so the check after the trigger sees a real change of the
    // setting.
    Properties.VGPSortByBook = false;
    FMain->LoadVerseGuide(Bible(QStringLiteral("KJV"))->GetVerseNum(43, 3, 16),
                          Bible(QStringLiteral("KJV"))->GetVerseNum(43, 3, 16), QStringLiteral("Verse Guide: John 3:16"),
                          false);
    auto* tree = qobject_cast<TFrameSearchResultsTree*>(FMain->FindVerseGuideTree(FMain->ActiveSearchPanel()));
    // If the active panel yields no tree of this class, any one below the main window is taken;
    // the ShowingGuideTree() check then makes sure it really holds a guide.
    if (!tree)
        tree = FMain->findChild<TFrameSearchResultsTree*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->ShowingGuideTree());
    const int byTitle = tree->Model()->rowCount();
    EXPECT_GT(byTitle, 0);
    tree->SortEntriesbyBook1->trigger();
    EXPECT_TRUE(Properties.VGPSortByBook);
    // Grouping cannot add top-level rows: five entries from two books become two rows. If every
    // book has just one entry the count stays the same, so equality is allowed.
    EXPECT_LE(tree->Model()->rowCount(), byTitle);
    EXPECT_EQ(tree->Description(), QStringLiteral("Verse Guide: John 3:16"));
    Settle();
    tree->Tree()->expandAll();
    // The window paints again at its idle turn (panels rearranged switch its painting off), and what
    // that turn changed is laid out.
    TIdleDispatcher::Instance().RunIdle();
    Settle();
    WaitForEnginePaint(*tree->window());
    SaveScreenshot(*tree->window(), QStringLiteral("VerseGuidePanel"));
}

// Follows the indexer from refused words through a good one, its history and report, the verse
// list and the testament buttons, to being reopened by the study tools.
TEST_F(MainLookups, EnglishStrongsWindowFromTheToolsMenu)
{
    QAction* esi = FMain->findChild<QAction*>(QStringLiteral("ActionESI"));
    ASSERT_NE(esi, nullptr);
    TIdleDispatcher::Instance().RunIdle();
    ASSERT_TRUE(esi->isEnabled()) << esi->toolTip().toStdString();
    EXPECT_EQ(esi->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    esi->trigger();
    TFormEnglishStrongs* form = Esi();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());

    TModalDriver driver;
    driver.ThenMessage().ThenMessage();
    // Two words are refused before any indexing; the unknown word that follows is reported in
    // lower case, "xyzzy", although it was typed with a capital.
    form->RzMRUComboBoxWord->setCurrentText(QStringLiteral("in the"));
    form->ButtonGoESI->click();
    form->RzMRUComboBoxWord->setCurrentText(QStringLiteral("Xyzzy"));
    form->ButtonGoESI->click();
    EXPECT_EQ(driver.Messages, QStringList({QStringLiteral("Please enter a single word to index."),
                                            QStringLiteral("\"xyzzy\" not found in the KJV.")}));

    form->RzMRUComboBoxWord->setCurrentText(QStringLiteral("Beginning"));
    form->ButtonGoESI->click();
    // The indexed word is lower-cased while the history keeps it as typed, so the two checks
    // differ in case on purpose.
    EXPECT_EQ(form->LastIndexedWord(), QStringLiteral("beginning"));
    EXPECT_EQ(form->RzMRUComboBoxWord->History().value(0), QStringLiteral("Beginning"));
    // The word box's right-click menu takes the shown word out of the history and the settings.
    const QString remove = QStringLiteral("&Remove item from history list");
    EXPECT_TRUE(ClickHistoryMenuItem(*form->RzMRUComboBoxWord, remove).contains(remove));
    EXPECT_FALSE(form->RzMRUComboBoxWord->History().contains(QStringLiteral("Beginning")));
    // The stored list is read as well as the one in memory. The empty default lets the check pass
    // when removing the only word leaves no stored value.
    EXPECT_FALSE(FMain->RzRegIniFilePrefs()
                     ->ReadString(kSectionMRUs, QStringLiteral("ESI"), QString())
                     .contains(QStringLiteral("Beginning")));
    // Removal touches the history only; the word stays in the box.
    EXPECT_EQ(form->RzMRUComboBoxWord->currentText(), QStringLiteral("Beginning"));
    TFrameResourceView* view = form->FrameResourceView1;
    // The report loads asynchronously, so both conditions are polled together: loading has
    // finished and the Hebrew number for "beginning" is in the page.
    EXPECT_TRUE(WaitFor([view] { return view->Loaded() && view->DocumentSource().contains(QStringLiteral("H7225")); }));
    WaitForEnginePaint(*form);
    SaveScreenshot(*form, QStringLiteral("EnglishStrongsIndexer"));

    // The verses of the report go into a verse list.
    form->ActionLoadVerses->trigger();
    EXPECT_TRUE(WaitFor([this] { return FMain->FrameVerseList() != nullptr; }));

    // The testament buttons keep the setting and index again.
    form->RadioButtonNT->click();
    EXPECT_EQ(Properties.EngStrBooks, 2);
    // Hebrew numbers belong to the Old Testament, so H7225 must vanish once only the New Testament
    // is indexed. Loaded() is required too, or a half-loaded page without the number would pass.
    EXPECT_TRUE(WaitFor([view] { return view->Loaded() && !view->DocumentSource().contains(QStringLiteral("H7225")); }));
    // Goes back to both testaments, so the last look-up does not run with the narrowed setting.
    form->RadioButtonBoth->click();

    // The panels' context menus come through the study tools.
    form->close();
    // Closing only hid the window: the study tools must show the same form again, and the old
    // pointer is used below to prove it.
    StudyTools->EnglishStrongsIndex(QStringLiteral("love"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->LastIndexedWord(), QStringLiteral("love"));
}

} // namespace
