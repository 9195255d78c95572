// The small search dialogs, the related-verses dialog and the reference pattern search in the real
// main window over the default library (target orrindel_default_library; the cases skip without it),
// driven from the Search menu and the Bible search dialog as a user would: their texts, histories and
// limits, and the verse lists and results trees they open.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/DlgRelatedVerseSearch.h"
#include "tools/widgets/DlgSearchResource.h"
#include "tools/widgets/DlgSearchWordsOfChrist.h"
#include "tools/widgets/FormBigSearch.h"
#include "tools/widgets/FormCustomRangesList.h"
#include "tools/widgets/FormReferencePattern.h"
#include "tools/widgets/FormSearchBible2Dlg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Converts for Google Test, which prints a std::string as readable text when a comparison fails or
// a message is streamed.
std::string S(const QString& text)
{
    return text.toStdString();
}

// The tests share one pattern. They queue steps on a TModalDriver, then trigger a command. Each
// step receives the window that is up at that moment, in the order queued, and the checks after
// the trigger rely on the dialogs having closed by then. Checks on the dialogs sit inside the
// steps, so a step that never runs checks nothing; flags, FWrongWindows and AllStepsTaken() catch
// that.
class SearchDialogs : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip in the base SetUp() returns only from that function, so it has to be tested again
        // here before the window is started.
        if (IsSkipped())
            return;
        StartShownOverLibrary();
        // Idle work runs once before the test body, so that the first checks, such as isEnabled()
        // on an action, come after it.
        TIdleDispatcher::Instance().RunIdle();
    }
    TMainSearch& Searches() const { return FMain->Search(); }
    TQVBibleModule* KJV() const { return FMain->KJVBible(); }
    int Verse(int book, int chapter, int verse) const { return KJV()->GetVerseNum(book, chapter, verse); }
    TFrameVerseListView* VerseList() const { return FMain->FrameVerseList(); }
    /// A step that answers a dialog of class `T` with `Act`, or notes that another window came.
    template <class T> TModalDriver::TStep On(std::function<void(T&)> Act)
    {
        // Act is captured by copy because the step runs long after On() has returned. A window of
        // another class is noted and closed rather than left open, so that the modal loop can end
        // and the test fails on FWrongWindows instead of hanging.
        return [this, Act](QWidget* w) {
            auto* dialog = qobject_cast<T*>(w);
            if (!dialog) {
                FWrongWindows << QString::fromLatin1(w->metaObject()->className());
                w->close();
                return;
            }
            Act(*dialog);
        };
    }
    /// Runs `Act` once the driver's step has returned: a window it opens is then the driver's next step.
    static void Later(std::function<void()> Act) { QTimer::singleShot(0, qApp, std::move(Act)); }
    /// Presses Enter in `Widget`.
    static void PressEnter(QWidget* Widget)
    {
        // sendEvent() delivers at once and straight to the widget, so neither focus nor an active
        // window is needed. It does not take ownership, which lets the event live on the stack.
        // Whatever Enter opens runs inside this call; callers expecting a message therefore wrap
        // it in Later().
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Widget, &press);
    }
    // Class names of the windows that came when On() expected another class, in order of arrival.
    // Tests whose steps use On() expect it to be empty once the command has returned.
    QStringList FWrongWindows;
};

// --- the words of Christ

TEST_F(SearchDialogs, WordsOfChristRefusesBlankTextThenOpensAVerseListAndKeepsTheText)
{
    QAction* action = Searches().ActionSearchWOC;
    ASSERT_TRUE(action->isEnabled()) << S(action->toolTip());
    // Held by pointer so that it can be destroyed before the second driver of this test is made;
    // the two never exist together.
    auto driver = std::make_unique<TModalDriver>();
    driver->Then(On<TDlgSearchWordsOfChrist>([](TDlgSearchWordsOfChrist& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Search Words of Christ (KJV)"));
        d.RzMruComboBox1->setEditText(QStringLiteral("   "));
        // Blank text brings up a message box. Clicked directly, the button would open it while
        // this step is still running; deferred, the step returns first and ThenMessage() takes the
        // box. The dialog stays open after the refusal, so the reference is still good when the
        // timer fires, and the third step gets the same dialog again.
        Later([&d] { d.ButtonSearch->click(); });
    }));
    driver->ThenMessage();
    driver->Then(On<TDlgSearchWordsOfChrist>([](TDlgSearchWordsOfChrist& d) {
        d.RzMruComboBox1->setEditText(QStringLiteral("love"));
        SaveScreenshot(d, QStringLiteral("SearchWordsOfChrist"));
        d.ButtonSearch->click();
    }));
    action->trigger();
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
    EXPECT_TRUE(driver->Unexpected.isEmpty()) << S(driver->Unexpected.join(u','));
    EXPECT_EQ(driver->Messages, QStringList{QStringLiteral("Please specify text to search for.")});

    TFrameVerseListView* list = VerseList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(S(list->Description()), "KJV Words of Christ Search: love");
    ASSERT_FALSE(list->LoadedVerses().empty());
    // Verse numbers run in Bible order, so one lower bound is enough to show that no hit lies in
    // the Old Testament.
    for (std::uint16_t v : list->LoadedVerses())
        EXPECT_GE(v, kFirstNewTestamentVerse);
    // The engine paints a view only once its page is complete: the picture waits for every panel's.
    for (const TFrameResourceView* view : {FMain->FrameBible()->FrameResourceView1, FMain->FrameDict()->FrameResourceView1,
                                           FMain->FrameComment()->FrameResourceView1, list->View()})
        ASSERT_TRUE(WaitUntil([view] { return view->DocumentReady(); }));
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("SearchWordsOfChristResults"));

    // The text is in the history, kept in the settings; the next showing starts empty.
    TDlgSearchWordsOfChrist* dialog = FMain->findChild<TDlgSearchWordsOfChrist*>();
    // The dialog is still a child of the main window after it has closed, which is why its history
    // can be read here.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->RzMruComboBox1->History().value(0), QStringLiteral("love"));
    EXPECT_TRUE(FMain->RzRegIniFilePrefs()->ReadString(kSectionMRUs, QStringLiteral("SearchWOC"), QString())
                    .contains(QStringLiteral("love")));
    driver.reset();
    TModalDriver again;
    again.Then(On<TDlgSearchWordsOfChrist>([](TDlgSearchWordsOfChrist& d) {
        EXPECT_TRUE(d.RzMruComboBox1->currentText().isEmpty());
        // "Remove item from history list" takes the shown text out of the history.
        d.RzMruComboBox1->setEditText(QStringLiteral("love"));
        d.RzMruComboBox1->findChild<QAction*>(QStringLiteral("RemoveFromHistory"))->trigger();
        EXPECT_FALSE(d.RzMruComboBox1->History().contains(QStringLiteral("love")));
        d.ButtonCancel->click();
    }));
    action->trigger();
    // Without this check the test would pass even if the dialog never came, since the expectations
    // of the second showing are all inside the step.
    EXPECT_TRUE(again.AllStepsTaken());
}

// --- quick search in a book

TEST_F(SearchDialogs, QuickSearchInABookShowsItsHitsAndItsLinkOpensTheLibrarySearch)
{
    // The expected title and description are built from this module's short title, so the test
    // does not depend on which dictionary happens to be current.
    TQVDictionaryModule* book = FMain->CurrentDictionary();
    ASSERT_NE(book, nullptr);
    QAction* action = Searches().ActionSearchDictionary;
    ASSERT_TRUE(action->isEnabled()) << S(action->toolTip());

    auto driver = std::make_unique<TModalDriver>();
    driver->Then(On<TDlgSearchResource>([&](TDlgSearchResource& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Quick search in ") + book->ShortTitle());
        d.RzMRUComboBox1->setEditText(QStringLiteral(" "));
        Later([&d] { d.ButtonSearch->click(); });
    }));
    driver->ThenMessage();
    driver->Then(On<TDlgSearchResource>([](TDlgSearchResource& d) {
        d.RzMRUComboBox1->setEditText(QStringLiteral("God"));
        SaveScreenshot(d, QStringLiteral("SearchResource"));
        d.ButtonSearch->click();
    }));
    action->trigger();
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
    EXPECT_EQ(driver->Messages, QStringList{QStringLiteral("Please specify text to search for.")});
    ASSERT_NE(FMain->FrameResultsTree(), nullptr);
    EXPECT_EQ(FMain->FrameResultsTree()->Description(), book->ShortTitle() + QStringLiteral(" Search: God"));

    // "Full Library Search." leaves the text in the history and opens the library search.
    bool sawLibrarySearch = false;
    // The first driver must go before the next one is made. The flag then proves that the second
    // step ran, as the link could otherwise lead nowhere unnoticed.
    driver.reset();
    TModalDriver link;
    link.Then(On<TDlgSearchResource>([](TDlgSearchResource& d) {
        d.RzMRUComboBox1->setEditText(QStringLiteral("grace"));
        // Emits the label's own signal, which is what a click on its link does, without having to
        // find where the link text lies in the label.
        Q_EMIT d.LabelFullLibrarySearch->linkActivated(QStringLiteral("#"));
    }));
    link.Then(On<TFormBigSearch>([&](TFormBigSearch& f) {
        sawLibrarySearch = true;
        f.ButtonDone->click();
    }));
    action->trigger();
    EXPECT_TRUE(sawLibrarySearch);
    TDlgSearchResource* dialog = FMain->findChild<TDlgSearchResource*>();
    ASSERT_NE(dialog, nullptr);
    // The newest text comes first. The single space that was refused earlier is not among these
    // two, so refused text does not push out real entries here.
    EXPECT_EQ(dialog->RzMRUComboBox1->History().mid(0, 2), (QStringList{QStringLiteral("grace"), QStringLiteral("God")}));
}

// --- the pre-defined ranges of the Bible search dialog

TEST_F(SearchDialogs, RangesEditorGivesTheDefaultLinesAndHoldsItsTextTo2000Characters)
{
    // One line of the user's own replaces whatever was stored, so that the editor can be seen to
    // show the stored lines and not the defaults.
    Properties.PredefinedBibleSearchRanges.Clear();
    Properties.PredefinedBibleSearchRanges.Add(QStringLiteral("[Mine] Ro"));
    QStringList shownLines;
    int lengthAfterPaste = -1;
    int lengthAfterTyping = -1;
    TModalDriver driver;
    driver.Then(On<TFormSearchBible2Dlg>([](TFormSearchBible2Dlg& d) {
        Later([&d] { d.ActionEditRanges()->trigger(); });
    }));
    driver.Then(On<TFormCustomRangesList>([&](TFormCustomRangesList& f) {
        shownLines = f.Lines();
        // 102,400 characters go through the clipboard, because a paste reaches the memo by another
        // route than typed text. The selection is replaced as a whole, so the length afterwards is
        // that of the pasted text alone, cut to kMaxLength.
        const QString big(100 * 1024, u'x');
        QApplication::clipboard()->setText(big);
        f.Memo1->selectAll();
        f.Memo1->paste();
        lengthAfterPaste = int(f.Memo1->toPlainText().size());
        // The memo is full at this point. Inserting four characters at the very start checks that
        // the limit holds wherever the caret is, and not just for text added at the end.
        f.Memo1->moveCursor(QTextCursor::Start);
        f.Memo1->insertPlainText(QStringLiteral("more"));
        lengthAfterTyping = int(f.Memo1->toPlainText().size());
        // Replaces the filler text before OK, so that what is stored at the end is the default
        // lines. Both lengths have to be taken before this click.
        f.ButtonDefault->click();
        SaveScreenshot(f, QStringLiteral("CustomBibleSearchRanges"));
        f.ButtonOK->click();
    }));
    // When the ranges editor closes, the search dialog below it is the front window again and
    // needs a step of its own to be dismissed; otherwise the command would not return.
    driver.Then(On<TFormSearchBible2Dlg>([](TFormSearchBible2Dlg& d) { d.reject(); }));
    Searches().ActionSearchBible->trigger();
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_EQ(shownLines, QStringList{QStringLiteral("[Mine] Ro")});
    EXPECT_EQ(lengthAfterPaste, TFormCustomRangesList::kMaxLength);
    EXPECT_EQ(lengthAfterTyping, TFormCustomRangesList::kMaxLength);

    const QStringList defaults = TFormCustomRangesList::DefaultLines();
    ASSERT_EQ(defaults.size(), 15);
    EXPECT_TRUE(defaults.contains(QStringLiteral("-")));
    EXPECT_TRUE(defaults.contains(QStringLiteral("[Former Prophets] Jos-Jg; 1Sa-2Ki")));
    // OK stored the default lines, each rewritten in the KJV's short form.
    ASSERT_EQ(Properties.PredefinedBibleSearchRanges.Count(), 15);
    // The eleventh line is the separator. It holds no reference, so rewriting the lines in short
    // form leaves it as it was and in its place.
    EXPECT_EQ(Properties.PredefinedBibleSearchRanges[10], QStringLiteral("-"));
}

// --- related verses

TEST_F(SearchDialogs, RelatedVersesOfJohn316FindOtherVersesWithTheTickedWords)
{
    const int john316 = Verse(43, 3, 16);
    FMain->SetFrameBibleAndVerse(KJV(), john316);
    // Filled inside the dialog just before Search is clicked, then compared with the verse list,
    // so the list must hold exactly what the dialog had found.
    TVerseList announced;
    TModalDriver driver;
    driver.Then(On<TDlgRelatedVerseSearch>([&](TDlgRelatedVerseSearch& d) {
        EXPECT_EQ(d.ListedWords().size(), 24);
        EXPECT_TRUE(d.LabelStatus->text().startsWith(QStringLiteral("John 3:16 (KJV) has 24 unique words.")))
            << S(d.LabelStatus->text());
        EXPECT_FALSE(d.ButtonSearch->isEnabled());
        // With "all" chosen, a verse must hold every ticked word; the filter then takes the
        // passage itself out of the results. Three words that occur together in John 3:16 alone
        // therefore leave nothing to show, and Search stays disabled although words are ticked.
        d.RadioButtonAll->setChecked(true);
        d.CheckBoxFilter->setChecked(true);
        // The three rarest words together are found in the passage alone.
        for (const char* word : {"begotten", "whosoever", "everlasting"})
            EXPECT_TRUE(d.SetWordTicked(QString::fromLatin1(word), true));
        EXPECT_TRUE(d.LabelStatus->text().endsWith(
            QStringLiteral("Your current search only matches the verse or passage you have specified.")))
            << S(d.LabelStatus->text());
        EXPECT_FALSE(d.ButtonSearch->isEnabled());
        // Changing the sort order clears the ticks.
        d.CheckBoxSortFreq->setChecked(!d.CheckBoxSortFreq->isChecked());
        EXPECT_TRUE(d.LabelStatus->text().endsWith(QStringLiteral("Select words in the list on the left.")));
        // With "any" chosen, "begotten" alone also matches verses outside the passage, so Search
        // becomes available. This is also the last choice made, and the one that SearchMethod 0
        // stands for after the dialog has closed.
        d.RadioButtonAny->setChecked(true);
        d.SetWordTicked(QStringLiteral("begotten"), true);
        EXPECT_TRUE(d.ButtonSearch->isEnabled()) << S(d.LabelStatus->text());
        announced = d.SearchResults();
        SaveScreenshot(d, QStringLiteral("FindRelatedVerses"));
        d.ButtonSearch->click();
    }));
    Searches().ActionRelatedVerseSearch->trigger();
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
    TFrameVerseListView* list = VerseList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(S(list->Description()), "Related Verses for John 3:16");
    EXPECT_EQ(list->LoadedVerses(), announced);
    EXPECT_FALSE(announced.empty());
    // The filter was ticked, so the passage that supplied the words must be missing from its own
    // related verses.
    EXPECT_EQ(std::count(announced.begin(), announced.end(), john316), 0);
    // The options are kept for the next time.
    EXPECT_EQ(Properties.SearchMethod, 0);
    EXPECT_TRUE(Properties.FilterPassage);
}

TEST_F(SearchDialogs, RelatedVersesPassageEditReadsTypedAndDroppedReferencesWithinLimits)
{
    const int john316 = Verse(43, 3, 16);
    QStringList rejected;
    TModalDriver driver;
    driver.Then(On<TDlgRelatedVerseSearch>([&](TDlgRelatedVerseSearch& d) {
        // A typed passage, read on Enter.
        d.EditPassage->setText(QStringLiteral("Ro 8:28"));
        PressEnter(d.EditPassage);
        EXPECT_EQ(S(d.EditPassage->text()), "Rom 8:28");
        // A single verse is a range whose start and end are equal. The edit's text has meanwhile
        // been rewritten from "Ro" to the short form "Rom".
        EXPECT_EQ(d.Passage(), (TVerseRangeList{{Verse(45, 8, 28), Verse(45, 8, 28)}}));
        // 100 KB typed or pasted: the edit keeps its limit.
        d.EditPassage->setText(QString(100 * 1024, u'x'));
        EXPECT_EQ(d.EditPassage->text().size(), TDlgRelatedVerseSearch::kMaxPassageText);
        // Something that is no reference: the message, with the text as typed.
        d.EditPassage->setText(QStringLiteral("<b>nonsense</b>"));
        // Deferred because the unrecognized text raises a message box, which has to be the
        // driver's next step.
        Later([&d] { PressEnter(d.EditPassage); });
    }));
    // Handled by hand instead of with ThenMessage(), because the text format of the box matters
    // here: as plain text, the typed "<b>" shows as typed instead of turning the word bold. If
    // another window comes, it is closed and the count of rejected texts fails below.
    driver.Then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) {
            rejected << box->text();
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->accept();
        } else {
            w->close();
        }
    });
    driver.Then(On<TDlgRelatedVerseSearch>([&](TDlgRelatedVerseSearch& d) {
        // A drop of 25 references takes the first 20.
        QStringList refs;
        // Each pass adds two references: v = 1 gives "Ps 23:2 and Ge 1:1", v = 6 gives "Ps 23:1
        // and Ge 6:1". The remainder keeps the psalm's verse within 1 to 6, so every reference
        // exists and the text holds well over the limit of ranges.
        for (int v = 1; v <= 25; ++v)
            refs << QStringLiteral("Ps 23:%1").arg(v % 6 + 1) + QStringLiteral(" and Ge %1:1").arg(v);
        QMimeData mime;
        // The trailing 102,400 spaces make the dropped text very long, while the references stay
        // at its start where a limit on the length read does not remove them.
        mime.setText(refs.join(QStringLiteral(", ")) + QString(100 * 1024, u' '));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.EditPassage, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The drop arrives as a move, after which a drag source would delete its text. The edit
        // must turn it into a copy, which the check on dropAction() reads back.
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(d.EditPassage, &drop);
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source keeps its text";
        EXPECT_EQ(int(d.Passage().size()), TDlgRelatedVerseSearch::kMaxDroppedRanges);
        // With more than one range the status speaks of "Verses" in place of naming a single
        // passage, as it does for John 3:16.
        EXPECT_TRUE(d.LabelStatus->text().startsWith(QStringLiteral("Verses have "))) << S(d.LabelStatus->text());
        d.ButtonCancel->click();
    }));
    FMain->ExecuteRelatedVerseSearch(KJV(), john316, john316);
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].startsWith(QStringLiteral("Sorry, \"<b>nonsense</b>\" is not a recognized verse")));
}

TEST_F(SearchDialogs, RelatedVersesOfALongResultListListTheirWords)
{
    // 20,000 verses of results, as a verse list would hand them over.
    TVerseRangeList results;
    // Odd numbers from 1 to 39999 give 20,000 ranges of one verse each. The gaps keep neighbours
    // from touching, so they cannot be joined into fewer, longer ranges.
    for (int v = 1; v <= 40000; v += 2)
        results.push_back({v, v});
    bool shown = false;
    TModalDriver driver;
    driver.Then(On<TDlgRelatedVerseSearch>([&](TDlgRelatedVerseSearch& d) {
        shown = true;
        EXPECT_FALSE(d.EditPassage->isVisible());
        EXPECT_EQ(d.LabelVP->text(), QStringLiteral("[Words From Verse List]"));
        EXPECT_GT(d.ListedWords().size(), 5000);
        EXPECT_TRUE(d.LabelStatus->text().startsWith(QStringLiteral("Verses have "))) << S(d.LabelStatus->text());
        d.ButtonCancel->click();
    }));
    FMain->ExecuteRelatedVerseSearchFromResults(KJV(), results);
    EXPECT_TRUE(shown);
    // Closing brings the passage edit back.
    TDlgRelatedVerseSearch* dialog = FMain->findChild<TDlgRelatedVerseSearch*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->LabelVP->text(), QStringLiteral("Verse or Passage:"));
    // The dialog is closed, so isVisible() would be false for all of its children. isHidden()
    // tells whether the edit itself was hidden, which is the state that has to be undone.
    EXPECT_FALSE(dialog->EditPassage->isHidden());
}

// --- reference patterns

TEST_F(SearchDialogs, ReferencePatternsOpenVerseListsWithinTheChosenScope)
{
    QAction* action = Searches().ActionRefPatternSearch;
    ASSERT_NE(action, nullptr);
    auto driver = std::make_unique<TModalDriver>();
    driver->Then(On<TFormReferencePattern>([](TFormReferencePattern& f) {
        EXPECT_EQ(f.ButtonScope->text(), QStringLiteral("Entire Bible"));
        // The book submenu: the KJV's books in four columns, the New Testament's behind a bar.
        EXPECT_EQ(f.BookGrid->Items().size(), 66);
        EXPECT_EQ(f.BookGrid->ColumnCount(), 4);
        // Columns and items count from 0. The 39 Old Testament books are items 0 to 38 in columns
        // 0 and 1, so item 39, Matthew, opens column 2, where the bar stands.
        EXPECT_TRUE(f.BookGrid->ColumnHasBar(2));
        EXPECT_EQ(f.BookGrid->ItemColumns().value(39), 2);
        SaveScreenshot(f, QStringLiteral("ReferencePatternSearch"));
        f.Row(TReferencePattern::LastVerseOfBook).Go->click();
    }));
    action->trigger();
    ASSERT_NE(VerseList(), nullptr);
    // One verse for each of the 66 books, since the scope is still the entire Bible.
    EXPECT_EQ(VerseList()->LoadedVerses().size(), 66u);
    EXPECT_TRUE(VerseList()->Description().startsWith(QStringLiteral("Last verse of each book in ")))
        << S(VerseList()->Description());

    // A typed scope (only its first passage), a pattern that finds nothing, one that finds a verse.
    driver.reset();
    TModalDriver scoped;
    scoped.Then(On<TFormReferencePattern>([](TFormReferencePattern& f) {
        Later([&f] { f.ActionCustomScope->trigger(); });
    }));
    scoped.Then(On<QInputDialog>([](QInputDialog& input) {
        // A blank scope is answered with a message, after which the input dialog comes again;
        // hence two QInputDialog steps with a message between them.
        input.setTextValue(QStringLiteral("   "));
        input.accept();
    }));
    scoped.ThenMessage();
    scoped.Then(On<QInputDialog>([](QInputDialog& input) {
        // Of the two passages only Romans 1:1-10 becomes the scope. Those ten verses decide the
        // outcome of the three searches that follow.
        input.setTextValue(QStringLiteral("Ro 1:1-10; Ge 3"));
        input.accept();
    }));
    scoped.Then(On<TFormReferencePattern>([](TFormReferencePattern& f) {
        EXPECT_EQ(S(f.ButtonScope->text()), "Romans 1:1-10");
        const TFormReferencePattern::TPatternRow& random = f.Row(TReferencePattern::RandomVerses);
        // Eleven random verses cannot be drawn from ten, so this search is refused with a message
        // that names the scope and the number.
        random.Number->setValue(11);
        Later([&random] { random.Go->click(); });
    }));
    scoped.ThenMessage();
    scoped.Then(On<TFormReferencePattern>([](TFormReferencePattern& f) {
        const TFormReferencePattern::TPatternRow& nth = f.Row(TReferencePattern::NthVerse);
        // The scope has no eleventh verse, so the pattern is valid but finds nothing. That gives a
        // different message from the refusal above, and the form stays open for another try.
        nth.Number->setValue(11);
        Later([&nth] { nth.Go->click(); });
    }));
    scoped.ThenMessage();
    scoped.Then(On<TFormReferencePattern>([](TFormReferencePattern& f) {
        const TFormReferencePattern::TPatternRow& nth = f.Row(TReferencePattern::NthVerse);
        // The fifth verse exists, so no message follows and the form closes with a verse list.
        // Enter in the number box stands in for the row's Go button, and needs no Later() as no
        // further window is expected.
        nth.Number->setValue(5);
        PressEnter(nth.Number);
    }));
    action->trigger();
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
    EXPECT_TRUE(scoped.AllStepsTaken());
    // The order matters: the blank scope, then too many random verses, then the pattern without a
    // match.
    EXPECT_EQ(scoped.Messages,
              (QStringList{QStringLiteral("Please enter a book name or passage reference."),
                           QStringLiteral("The scope \"Romans 1:1-10\" does not contain 11 verses. Please change the "
                                          "scope or reduce the number of random verses to find."),
                           QStringLiteral("No verses match reference pattern.")}));
    ASSERT_NE(VerseList(), nullptr);
    EXPECT_EQ(VerseList()->LoadedVerses(), TVerseList{std::uint16_t(Verse(45, 1, 5))});
    EXPECT_EQ(S(VerseList()->Description()), "5th verse of Romans 1:1-10.");
}

} // namespace

// --- windows inside the screen

// A long item in a history once sized the Bible search dialog to it: a 299-character regular
// expression made it wider than the screen, its buttons beyond the screen's edge.
TEST_F(SearchDialogs, BibleSearchDialogStaysInsideTheScreenWithALongHistoryItem)
{
    QString regex;
    while (regex.size() < 299)
        regex += QStringLiteral("(love|charity|kindness)\\s+");
    // The piece is 26 characters long, so twelve of them make 312, cut here to 299. The cut falls
    // inside a group and leaves it unclosed, which does no harm because the expression is only
    // shown and never searched for.
    regex.truncate(299);
    // Written before the command runs, so that the dialog finds the long item when it loads its
    // history, as it would from an earlier session.
    FMain->RzRegIniFilePrefs()->WriteString(kSectionMRUs, QStringLiteral("SearchBibleRegex"), regex);
    QAction* action = Searches().ActionSearchBible;
    ASSERT_TRUE(action->isEnabled()) << S(action->toolTip());
    TModalDriver driver;
    driver.Then(On<TFormSearchBible2Dlg>([&](TFormSearchBible2Dlg& d) {
        d.PageControl()->setCurrentWidget(d.TabSheetRegEx());
        TMRUComboBox* box = d.RzMRUComboBoxRegEx();
        EXPECT_EQ(box->History().value(0), regex);
        // Inside the screen's area; a screen narrower than the dialog's controls need gets its left part.
        const QRect area = d.screen()->availableGeometry();
        // The frame must lie within the available area on every side. The right side alone may
        // overrun, and only when the frame starts at the left edge and the dialog is already at
        // its minimum width, so it can neither move nor shrink further.
        const auto inside = [&] {
            const QRect frame = d.frameGeometry();
            const bool narrowScreen = frame.left() == area.left() && d.width() == d.minimumWidth();
            return frame.left() >= area.left() && frame.top() >= area.top() &&
                   frame.bottom() <= area.bottom() && (frame.right() <= area.right() || narrowScreen);
        };
        // Polled for up to five seconds, as the window system may place and size a window some
        // time after it is shown. On failure the geometry is printed.
        EXPECT_TRUE(WaitFor(inside, 5000))
            << d.frameGeometry().width() << " x " << d.frameGeometry().height() << " at " << d.x() << ","
            << d.y() << " on " << area.width() << " x " << area.height();
        // The buttons are checked only when the whole frame fits; on a narrower screen the
        // rightmost ones may lie outside it.
        if (d.frameGeometry().width() <= area.width()) {
            for (QPushButton* button : {d.ButtonOK(), d.ButtonCancel(), d.ButtonHelp()}) {
                EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                    << S(button->text());
            }
        }
        // The box does not grow with its items; the list elides the long one.
        EXPECT_LT(box->sizeHint().width(), box->fontMetrics().horizontalAdvance(regex) / 2);
        EXPECT_NE(box->view()->textElideMode(), Qt::ElideNone);
        // Selects the long item so that the picture shows the box with its text in it.
        box->setCurrentIndex(0);
        SaveScreenshot(d, QStringLiteral("SearchBibleLongHistory"));
        d.ButtonCancel()->click();
    }));
    action->trigger();
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(FWrongWindows.isEmpty()) << S(FWrongWindows.join(u','));
}
