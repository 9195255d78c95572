// The main window's search execution over a program folder made from the default library (target
// orrindel_default_library; the cases skip without it): the Bible search dialog loop driven as a user
// would drive it, the direct Bible search of links and menus, the words-of-Christ search, the search
// of one book, the full-library search's request, and what reaches the results panels. Modal windows
// are answered by a timer as they open; the search windows above the main window are fakes.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/search/SearchResultStore.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/StringList.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormSearchBible2Dlg.h"
#include "tools/widgets/MainSearchWindows.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the main window's searches through its own actions and compares what it shows with what the
// search engine finds for the same request. The fixture hands scripted search windows and a
// factory of recording results trees to the main window as it starts. A test queues its answers
// first, in a modal driver or in the scripted windows, because a search returns only after its
// modal windows have closed. Afterwards it reads the verse list, the recorded tree, the messages
// and the panels' captions. Where both sides could fail alike, an extra check keeps two empty or
// equally wrong results from passing as agreement.
const QString kHelpLines = QStringLiteral(
    "\nIf you are having difficulty performing a search,\nplease click help for search instructions.");
// Shown bare by a search that opens no dialog; the dialog loop adds kHelpLines to it.
const QString kNoVerses = QStringLiteral("No verses found matching search parameters.");

/// What a dialog step types on which page.
enum class TPage
{
    Normal,
    Proximity,
    CharacterString,
    RegEx
};

// The case tables fill it by position: {TPage::Normal, "faith hope", {}, all, {}, "KJV"} leaves
// Secondary and Checks empty. Four of the fields are strings, so a field put in the middle or
// moved shifts values into the wrong place without a compiler error.
struct TDialogInput
{
    TPage Page = TPage::Normal;
    QString Text;
    // Typed on the proximity page; ignored on the others.
    QString Secondary;
    /// The caption of the search method to choose on the normal page; empty: leave it.
    QString Method;
    /// Captions of the option boxes to check on the page.
    QStringList Checks;
    /// The Bible to choose; empty: leave it.
    QString Bible;
};

/// Fills the Bible search dialog as a user would and presses "Do Search"; the request it then builds
/// goes to `Request`.
void FillAndSearch(QWidget* w, const TDialogInput& In, TQVBibleSearchDataStruct* Request)
{
    // The cast fails when another window opened in the dialog's place, and its class name is then
    // reported. ASSERT_TRUE returns from this helper alone, so the calling test goes on after the
    // failure.
    auto* dialog = qobject_cast<TFormSearchBible2Dlg*>(w);
    ASSERT_TRUE(dialog) << w->metaObject()->className();
    QWidget* page = nullptr;
    QString primary;
    // Chooses the page and the object name of its main text box together; the name is looked up in
    // the dialog further down and must be the one the dialog gives that box.
    switch (In.Page) {
    case TPage::Normal:
        page = dialog->TabSheetNormal();
        primary = QStringLiteral("RzMRUComboBoxSearchString");
        break;
    case TPage::Proximity:
        page = dialog->TabSheetProximity();
        primary = QStringLiteral("RzMRUComboBoxProximityPrimary");
        break;
    case TPage::CharacterString:
        page = dialog->TabSheetCharacterString();
        primary = QStringLiteral("RzMRUComboBoxCharacterString");
        break;
    case TPage::RegEx:
        page = dialog->TabSheetRegEx();
        primary = QStringLiteral("RzMRUComboBoxRegEx");
        break;
    }
    dialog->PageControl()->setCurrentWidget(page);
    if (!In.Bible.isEmpty()) {
        // The " (" after the short title keeps titles apart that begin alike: "KJV (" does not
        // match an entry that starts with "KJVSL (". When no entry matches, the choice stays as it
        // was.
        QComboBox* bibles = dialog->ComboBoxBible();
        for (int i = 0; i < bibles->count(); ++i)
            if (bibles->itemText(i).startsWith(In.Bible + QStringLiteral(" (")))
                bibles->setCurrentIndex(i);
    }
    dialog->findChild<QComboBox*>(primary)->setCurrentText(In.Text);
    if (In.Page == TPage::Proximity)
        dialog->findChild<QComboBox*>(QStringLiteral("RzMRUComboBoxProximitySecondary"))
            ->setCurrentText(In.Secondary);
    // Captions are compared letter for letter. With an empty Method no captioned button matches,
    // so the method chosen at an earlier showing stays.
    for (QRadioButton* radio : page->findChildren<QRadioButton*>())
        if (radio->text() == In.Method)
            radio->setChecked(true);
    // Unlike the methods, the boxes are all set, checked or cleared. The dialog is the same object
    // from one search to the next, so a box left alone would carry over: "words of Christ" checks
    // its option and the next case, with no Checks, must clear it.
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->setChecked(In.Checks.contains(box->text()));
    // Taken after the page is filled and before the dialog closes, so that the test can give the
    // engine the request these entries make.
    if (Request)
        *Request = dialog->GetSearchDataStruct();
    dialog->accept();
}

// The step holds a copy of the input, so a temporary may be passed. `Request` is kept as a bare
// pointer and must live until the step has run.
TModalDriver::TStep Search(const TDialogInput& In, TQVBibleSearchDataStruct* Request = nullptr)
{
    return [In, Request](QWidget* w) { FillAndSearch(w, In, Request); };
}

// Closes a dialog without searching, which ends the search loop. A window that is not a dialog is
// left as it is.
TModalDriver::TStep Cancel()
{
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
    };
}

/// A results tree that takes the stores it is given.
class TFakeResultsTree : public TFakeResultsTreeBase
{
public:
    // Null until the main window hands over a store; the tree then owns it, and the tests read the
    // results from here.
    std::unique_ptr<TSearchResultStore> Store;
    QString Description;

    bool ShowingGuideTree() const override { return false; }
    void UpdateFonts() override {}
    QString SelectedText() const override { return QString(); }
    bool CanCopy() const override { return false; }
    void LoadSearchResultStore(std::unique_ptr<TSearchResultStore> SearchResults) override
    {
        Store = std::move(SearchResults);
    }
    void SetDescription(const QString& Desc) override { Description = Desc; }
};

/// Search windows that answer from scripts and record what they were asked.
class TFakeSearchWindows : public TFakeSearchWindowsBase
{
public:
    // A scripted answer: how the window was closed and the text it gives back.
    struct TAnswer
    {
        int Result = kModalResultCancel;
        QString Text;
    };
    // Used up from the front, one answer for a showing. When none is left the window answers
    // Cancel, so a search that shows its window again after a fruitless try comes to an end.
    QList<TAnswer> WordsOfChrist;
    QList<TAnswer> Resource;
    QStringList ResourceCaptions;
    QStringList ResourceTexts;
    // The modal result and the choices made, for successive showings of the library search window.
    QList<std::pair<int, TFullLibrarySearchChoice>> Library;
    // Counts the showings that had no scripted answer too.
    int LibraryShowings = 0;
    QStringList PreparedTexts;
    /// What the progress form's worker finds; nothing when empty.
    std::function<void(TSearchResultStore&)> Worker;
    /// The short titles of the modules of each store the progress form ran.
    QList<QStringList> RunStores;
    /// The related-verses dialog's data and showings, with whether the hourglass was on meanwhile.
    struct TRelated
    {
        const TQVBibleModule* Bible = nullptr;
        TVerseRangeList Ranges;
        bool FromSearchResults = false;
        bool Hourglass = false;
    };
    // One record for each time the data is set, in the order of the calls.
    QList<TRelated> Related;
    QList<bool> RelatedShownWithHourglass;

    int ExecuteWordsOfChristDialog(QString& Text) override
    {
        if (WordsOfChrist.isEmpty())
            return kModalResultCancel;
        const TAnswer a = WordsOfChrist.takeFirst();
        // The text is handed back whatever the result is, so a test can check that a cancelled
        // window's text is not searched.
        Text = a.Text;
        return a.Result;
    }
    int ExecuteSearchResourceDialog(const QString& Caption, QString& Text) override
    {
        // The caption and the incoming text are recorded before an answer overwrites the text.
        // They show what the window opened with, and an empty list shows that it did not open.
        ResourceCaptions << Caption;
        ResourceTexts << Text;
        if (Resource.isEmpty())
            return kModalResultCancel;
        const TAnswer a = Resource.takeFirst();
        Text = a.Text;
        return a.Result;
    }
    void SetRelatedVersesData(TQVBibleModule* Bible, const TVerseRangeList& VRL,
                              bool FromSearchResults) override
    {
        // An override cursor is taken as the sign of the hourglass. It has to be looked at during
        // the call, as it may be gone once the command returns.
        Related << TRelated{Bible, VRL, FromSearchResults, QApplication::overrideCursor() != nullptr};
    }
    int ShowRelatedVersesModal() override
    {
        RelatedShownWithHourglass << (QApplication::overrideCursor() != nullptr);
        return kModalResultCancel;
    }
    void PrepareFullLibrarySearch(const QString& Text, TQVBibleModule*, TQVDictionaryModule*) override
    {
        PreparedTexts << Text;
    }
    int ShowFullLibrarySearchModal(TFullLibrarySearchChoice& Choice) override
    {
        ++LibraryShowings;
        if (Library.isEmpty())
            return kModalResultCancel;
        const auto a = Library.takeFirst();
        // The copied choice still points to the test's reference set, so that list must outlive
        // the search.
        Choice = a.second;
        return a.first;
    }
    void RunFullLibrarySearch(TSearchResultStore& Store) override
    {
        // The short titles are kept in the store's order, so a comparison checks the order of the
        // modules as well as the selection. A node without a Bible must have a resource.
        QStringList modules;
        for (int i = 0; i < Store.Count(); ++i) {
            const PBigSearchNode node = Store.GetNode(i);
            modules << (node->Bible ? node->Bible->ShortTitle() : node->Resource->ShortTitle());
        }
        RunStores << modules;
        // Runs after the titles are recorded. Without a worker the store gets no matches from this
        // form, which is how a test makes a library search find nothing.
        if (Worker)
            Worker(Store);
    }
};

// Starts a main window for each test with the fakes in place, so panels, the search dialog and
// recorded answers do not pass from one test to another. Within a test they do, which some case
// tables rely on.
class MainSearch : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip in the base class returns from the base's SetUp alone, so it has to be asked for
        // here before anything uses the library.
        if (IsSkipped())
            return;
        LinkLibrary();
        TMainStartupEnvironment environment;
        // The factory runs later, whenever a search needs a results tree, and notes each tree it
        // makes in FTrees, so the newest is the last.
        environment.ResultsTreeFactory = [this]() -> TResultsTreeFrame* {
            auto* tree = new TFakeResultsTree();
            FTrees << tree;
            return tree;
        };
        // The window and the fixture share the same object, so answers scripted after the start
        // still reach the window's searches.
        environment.SearchWindows = FWindows;
        StartMain(environment);
        // Leaves before the pointer is used when no main window was made.
        if (!FMain)
            return;
        FMain->resize(1400, 900);
        FMain->show();
        Settle();
    }

    TQVBibleModule* KJV() const { return FMain->KJVBible(); }
    TMainSearch& Searches() const { return FMain->Search(); }
    /// What the engine finds for `Request`.
    static TVerseList EngineVerses(TQVBibleSearchDataStruct Request)
    {
        TVerseList verses;
        // Works on a copy of the request, so the caller's stays as it was and can be searched
        // again with other options.
        SearchBibleModule(Request, verses);
        return verses;
    }
    // Looks among the dictionaries alone, not the commentaries, by exact short title; null when
    // there is no such book.
    TQVDictionaryModule* Book(const QString& shortTitle) const
    {
        for (TQVDictionaryModule* b : FMain->Dictionaries())
            if (b->ShortTitle() == shortTitle)
                return b;
        return nullptr;
    }
    /// Runs the search dialog loop with `Driver` answering the windows.
    void RunDialogLoop(TModalDriver& Driver)
    {
        // Does not return until the dialog loop has ended. The steps must therefore be queued
        // before, and the last one has to close the dialog without bringing it back: by a search
        // that succeeds or by cancelling.
        Searches().ActionSearchBible->trigger();
        // The two checks cover both ways to go wrong: a queued step for which no window came, and
        // a window for which no step was queued.
        EXPECT_TRUE(Driver.AllStepsTaken());
        EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(u'|').toStdString();
    }
    int VerseListPanels() const
    {
        int n = 0;
        for (TDockPanel* panel : FMain->ResultsPanels)
            if (FMain->FindVerseList(panel))
                ++n;
        return n;
    }

    std::shared_ptr<TFakeSearchWindows> FWindows = std::make_shared<TFakeSearchWindows>();
    // Watched, not owned: an entry turns null when its tree is destroyed.
    QList<QPointer<TFakeResultsTree>> FTrees;
};

} // namespace

// --- the search dialog loop

TEST_F(MainSearch, DialogRequestsShowWhatTheEngineFindsCaptionedByKind)
{
    // These must equal the captions of the dialog's buttons. A text that matches none would leave
    // the method of the case before, so the wrong kind of search would run.
    const QString phrase = QStringLiteral("Find verses with the exact PHRASE specified");
    const QString any = QStringLiteral("Find verses with ANY of the words specified");
    const QString all = QStringLiteral("Find verses with ALL of the words specified");
    struct Case
    {
        const char* name;
        TDialogInput input;
        const char* caption;
    } const cases[] = {
        {"all words",
         {TPage::Normal, QStringLiteral("faith hope"), {}, all, {}, QStringLiteral("KJV")},
         "KJV search: faith hope"},
        {"phrase",
         {TPage::Normal, QStringLiteral("the love of God"), {}, phrase, {}, {}},
         "KJV search: the love of God"},
        {"any word, stemming",
         {TPage::Normal,
          QStringLiteral("sanctify cleanse"),
          {},
          any,
          {QStringLiteral("Find all word forms (English stemming)")},
          {}},
         "KJV search: sanctify cleanse"},
        {"words of Christ",
         {TPage::Normal, QStringLiteral("love"), {}, all, {QStringLiteral("Words of Christ only")}, {}},
         "KJV search: love"},
        {"other Bible",
         {TPage::Normal, QStringLiteral("love"), {}, all, {}, QStringLiteral("WEB")},
         "WEB search: love"},
        {"proximity",
         {TPage::Proximity, QStringLiteral("faith"), QStringLiteral("works"), {}, {}, QStringLiteral("KJV")},
         "KJV proximity search: faith"},
        {"character string",
         {TPage::CharacterString, QStringLiteral("ing of the"), {}, {}, {}, {}},
         "KJV character string search: ing of the"},
        {"pattern",
         {TPage::RegEx, QStringLiteral("\\bsanctif\\w*"), {}, {}, {}, {}},
         "KJV RegEx search: \\bsanctif\\w*"},
    };
    // The cases share one dialog and depend on their order. An empty Bible keeps the last choice:
    // "phrase" is captioned KJV because "all words" chose it. "proximity" chooses the KJV again
    // after "other Bible" left the WEB, and the two cases after it rely on that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQVBibleSearchDataStruct request;
        TModalDriver driver;
        driver.Then(Search(c.input, &request));
        RunDialogLoop(driver);
        // The engine gets the very request the dialog built. What is tested is that the main
        // window shows the engine's result for it, not whether the engine searches well.
        const TVerseList expected = EngineVerses(request);
        // Two empty lists would be equal and prove nothing.
        ASSERT_FALSE(expected.empty());
        TFrameVerseListView* list = FMain->FrameVerseList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->LoadedVerses(), expected);
        EXPECT_EQ(list->Description(), QString::fromUtf8(c.caption));
        EXPECT_EQ(TDockingManager::PanelOf(list)->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(list->Bible(), request.Bible);
        // The expected verses come from a request with the same option, so an option without
        // effect would go unnoticed above. Searched again without it, the text must be found in
        // more verses.
        if (request.Options.Contains(bsoWordsOfChristOnly)) {
            TQVBibleSearchDataStruct plain = request;
            plain.Options.Exclude(bsoWordsOfChristOnly);
            EXPECT_LT(expected.size(), EngineVerses(plain).size());
        }
    }
}

// Each case passes through three windows: the dialog as filled in, the message, and the dialog
// again. The cases share one main window, in which no search succeeds, so there must be no verse
// list after any of them.
TEST_F(MainSearch, RefusedOrFruitlessRequestsAreExplainedAndTheDialogComesBack)
{
    struct Case
    {
        const char* name;
        TDialogInput input;
        QString message;
        /// The dialog comes back with the regular expression's error mark.
        bool marked = false;
    } const cases[] = {
        {"empty text",
         {TPage::Normal, QStringLiteral("   "), {}, {}, {}, {}},
         QStringLiteral("You did not enter any search words.") + kHelpLines},
        {"proximity without secondary",
         {TPage::Proximity, QStringLiteral("faith"), QString(), {}, {}, {}},
         QStringLiteral("A proximity search must have primary and secondary text specified.") + kHelpLines},
        {"no verse", {TPage::Normal, QStringLiteral("xyzzyplugh"), {}, {}, {}, {}}, kNoVerses + kHelpLines},
        // A pattern that does not compile finds nothing; the dialog marks it.
        {"invalid pattern",
         {TPage::RegEx, QStringLiteral("(unclosed["), {}, {}, {}, {}},
         kNoVerses + kHelpLines,
         true},
        // Matching gives up at once on the first verse: the user hears why, not "no verses".
        {"backtracking pattern",
         {TPage::RegEx, QStringLiteral("^(\\w+\\s?)*$"), {}, {}, {}, {}},
         QStringLiteral("The regular expression is too complex to search with. Simplify it and try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Noted before the search, to be compared afterwards: a refused or fruitless search must
        // neither add a panel nor change the results caption.
        const QList<TDockPanel*> panelsBefore = FMain->ResultsPanels;
        const QString captionBefore = FMain->aqDockingControlResults->Caption();
        QString textWhenBack;
        bool markedWhenBack = false;
        TModalDriver driver;
        driver.Then(Search(c.input)).ThenMessage().Then([&textWhenBack, &markedWhenBack, c](QWidget* w) {
            // The dialog comes back as the user left it.
            auto* dialog = qobject_cast<TFormSearchBible2Dlg*>(w);
            // isVisible() is true only while the dialog itself is on the screen, so the mark has
            // to be read in this step and not after the loop has ended.
            if (dialog)
                markedWhenBack = dialog->findChild<QWidget*>(QStringLiteral("LabelRegExError"))->isVisible();
            // Chooses between the three pages the cases use. A case on the character string page
            // would need a branch of its own, as it would fall through to the normal page's box.
            if (dialog)
                textWhenBack = dialog
                                   ->findChild<QComboBox*>(
                                       c.input.Page == TPage::RegEx ? QStringLiteral("RzMRUComboBoxRegEx")
                                       : c.input.Page == TPage::Proximity
                                           ? QStringLiteral("RzMRUComboBoxProximityPrimary")
                                           : QStringLiteral("RzMRUComboBoxSearchString"))
                                   ->currentText();
            // Without this the dialog would stay open and the loop would not return.
            Cancel()(w);
        });
        RunDialogLoop(driver);
        EXPECT_EQ(driver.Messages, QStringList{c.message});
        EXPECT_EQ(textWhenBack, c.input.Text);
        // "backtracking pattern" runs right after "invalid pattern" and expects no mark, so it
        // also checks that the mark of the earlier pattern goes away.
        EXPECT_EQ(markedWhenBack, c.marked);
        EXPECT_EQ(FMain->ResultsPanels, panelsBefore);
        EXPECT_EQ(FMain->aqDockingControlResults->Caption(), captionBefore);
        EXPECT_EQ(FMain->FrameVerseList(), nullptr);
        EXPECT_EQ(FMain->RzStatusPaneText->text(), QString());
        // An override cursor holds for the whole application until it is restored, so the ways out
        // that show a message must restore it too.
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}

TEST_F(MainSearch, TheDialogIsMadeOnceAndItsBibleIsRememberedOnClose)
{
    // The dialog is made on demand: before the first search there is none.
    EXPECT_EQ(Searches().SearchBibleDialog(), nullptr);
    {
        // The braces end this driver before the next one is made, so two drivers do not wait for
        // the same window.
        TModalDriver driver;
        driver.Then(Search({TPage::Normal, QStringLiteral("grace"), {}, {}, {}, QStringLiteral("WEB")}));
        RunDialogLoop(driver);
    }
    TFormSearchBible2Dlg* dialog = Searches().SearchBibleDialog();
    ASSERT_TRUE(dialog);
    TModalDriver again;
    again.Then(Cancel());
    RunDialogLoop(again);
    EXPECT_EQ(Searches().SearchBibleDialog(), dialog);
    FMain->close();
    // The second showing was cancelled without touching the Bible, so the WEB chosen in the first
    // search is still the choice that closing the window stores.
    EXPECT_EQ(Properties.LastSearchedVersion, QStringLiteral("WEB"));
}

TEST_F(MainSearch, ClosingWithoutASearchKeepsTheRememberedBible)
{
    // No dialog was made in this test, so closing has no choice to store and must not overwrite
    // the value with an empty one.
    Properties.LastSearchedVersion = QStringLiteral("WEB");
    FMain->close();
    EXPECT_EQ(Properties.LastSearchedVersion, QStringLiteral("WEB"));
}

// --- Bible searches by text (links, menus, quick edits)

TEST_F(MainSearch, SearchByTextWithoutPromptSearchesTheTextUnchangedInTheNamedOrCurrentBible)
{
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    ASSERT_TRUE(web);
    // The WEB is made current so that falling back to the current Bible gives another result than
    // the KJV, which the neighbouring cases name.
    FMain->FrameBible()->SetCurrentBible(web);
    const TVerseRangeList gospels = {TVerseRange{23146, KJV()->GetVerseNum(43, 21, 25)}};
    struct Case
    {
        const char* name;
        QString text;
        QString abbreviation;
        // Null searches without a limit.
        const TVerseRangeList* ranges;
        const TQVBibleModule* bible;
    } const cases[] = {
        {"named Bible, any case", QStringLiteral("faith, hope; charity"), QStringLiteral("kjv"), nullptr,
         KJV()},
        {"unknown abbreviation: the current Bible", QStringLiteral("light | darkness"), QStringLiteral("XYZ"),
         nullptr, web},
        {"ranges", QStringLiteral("kingdom"), QStringLiteral("KJV"), &gospels, KJV()},
        // A Strong's-number link searches the Bible that shows the numbers.
        {"Strong's number", QStringLiteral("H430"), FMain->KJVSLBible()->ShortTitle(), nullptr,
         FMain->KJVSLBible()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No dialog builds a request here, so the expected one is made by hand. With Evaluate set
        // the text is read as an expression, which "light | darkness" needs.
        TQVBibleSearchDataStruct request;
        request.Evaluate = true;
        request.Text = c.text;
        request.Bible = c.bible;
        if (c.ranges)
            request.Ranges = *c.ranges;
        const TVerseList expected = EngineVerses(request);
        ASSERT_FALSE(expected.empty());
        // Has no steps: a search without prompt that succeeds must open no window, and one that
        // does open is reported as unexpected. The driver has to exist before the search starts.
        TModalDriver driver;
        FMain->ExecuteBibleSearch(c.text, c.abbreviation, false, c.ranges);
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u'|').toStdString();
        TFrameVerseListView* list = FMain->FrameVerseList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->LoadedVerses(), expected);
        EXPECT_EQ(list->Bible(), c.bible);
        // The text stands in the description as it was given, commas and semicolons included. The
        // word is "Search" here, where the dialog's own searches write "search".
        EXPECT_EQ(list->Description(), c.bible->ShortTitle() + QStringLiteral(" Search: ") + c.text);
        if (c.ranges) {
            // Equal lists would also come out if both searches ignored the ranges, so the first
            // verse is held against the start of the range as well.
            EXPECT_GE(expected.front(), 23146);
        }
    }
}

// Soon after the window's first idle turn, a worker prepares what the common scans of the Bibles
// read, so that the user's first search reads kept tables; the searches of the window then find what
// the engine finds on a Bible that reads its text anew.
TEST_F(MainSearch, TheBiblesCommonScansArePreparedAfterTheFirstIdleTurnAndSearchesReadThem)
{
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    ASSERT_TRUE(web);
    // The KJV's file keeps its three tables and the Strong's twin's text; the WEB its own three. The
    // worker starts kScanPreparationDelayMs after that turn and yields to every busier thread: on a
    // loaded machine it takes a while.
    ASSERT_TRUE(WaitFor([&] {
        // Waits for the exact numbers: a table more than expected would let the wait run out and
        // fail the test, so these counts change together with the set of prepared scans.
        return KJV()->KeptVerseTexts().KeptCount() == 4 && web->KeptVerseTexts().KeptCount() == 3;
    }, 180000));
    // Kept, a table answers a scan of any length.
    const auto words = KJV()->VerseWordsForScan(PhraseTextKey(false, false, false), 1);
    // Held until the end of the test, to be compared with what the same call gives after the
    // searches.
    ASSERT_TRUE(words);

    // A second module object over the same file, with nothing kept yet. Had the expected verses
    // been searched on the window's own KJV, a wrong prepared table would give the same wrong
    // verses on both sides.
    const TQVBibleModule fresh(KJV()->FileName());
    // Two phrases, and a wildcard word joined to a phrase, so the prepared words are read both
    // alone and as part of an expression.
    for (const QString& text :
         {QStringLiteral("\"of the\""), QStringLiteral("\"the kingdom of heaven\""), QStringLiteral("lov* & \"the lord\"")}) {
        SCOPED_TRACE(text.toStdString());
        TQVBibleSearchDataStruct request;
        request.Evaluate = true;
        request.Text = text;
        request.Bible = &fresh;
        const TVerseList expected = EngineVerses(request);
        ASSERT_FALSE(expected.empty());
        TModalDriver driver;
        FMain->ExecuteBibleSearch(text, QStringLiteral("KJV"), false, nullptr);
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u'|').toStdString();
        TFrameVerseListView* list = FMain->FrameVerseList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->LoadedVerses(), expected);
    }
    EXPECT_EQ(KJV()->VerseWordsForScan(PhraseTextKey(false, false, false), 1), words)
        << "the phrases read the prepared words";
}

// The counterpart of the dialog's fruitless search: one message, without the help lines, and no
// dialog afterwards. The empty abbreviation names no Bible.
TEST_F(MainSearch, SearchByTextWithoutPromptThatFindsNothingSaysSoAndLeavesThePanels)
{
    const QList<TDockPanel*> panels = FMain->ResultsPanels;
    TModalDriver driver;
    driver.ThenMessage();
    FMain->ExecuteBibleSearch(QStringLiteral("xyzzyplugh"), QString(), false, nullptr);
    EXPECT_EQ(driver.Messages, QStringList{kNoVerses});
    EXPECT_EQ(FMain->ResultsPanels, panels);
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);
}

TEST_F(MainSearch, SearchByTextWithPromptOpensTheDialogWithTheCleanedTextOnTheNamedBible)
{
    // What the dialog held while it was open. The step copies it and the test compares it after
    // the dialog is gone.
    struct Seen
    {
        QString text;
        QWidget* page = nullptr;
        const TQVBibleModule* bible = nullptr;
    };
    struct Case
    {
        const char* name;
        QString text;
        QString abbreviation;
        // What the dialog's box must hold. In " faith,hope;; charity. " the comma becomes a space,
        // ";; " shrinks to a single one, and the blanks and the full stop at the ends go, which
        // leaves "faith hope charity".
        QString cleaned;
        const char* bible;
    } const cases[] = {
        {"commas and semicolons", QStringLiteral(" faith,hope;; charity. "), QStringLiteral("web"),
         QStringLiteral("faith hope charity"), "WEB"},
        {"brackets and quotes", QStringLiteral("\"(love)\" [God]"), QStringLiteral("KJV"),
         QStringLiteral("love God"), "KJV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        TModalDriver driver;
        driver.Then([&seen](QWidget* w) {
            auto* dialog = qobject_cast<TFormSearchBible2Dlg*>(w);
            ASSERT_TRUE(dialog);
            seen = {dialog->RzMRUComboBoxSearchString()->currentText(),
                    dialog->PageControl()->currentWidget(), dialog->Bible()};
            // Cancelled without a search, so there must still be no verse list after the case.
            dialog->reject();
        });
        // The dialog was last on another page.
        Searches().FormSearchBible2Dlg().PageControl()->setCurrentWidget(
            Searches().FormSearchBible2Dlg().TabSheetRegEx());
        FMain->ExecuteBibleSearch(c.text, c.abbreviation, true, nullptr);
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(seen.text, c.cleaned);
        EXPECT_EQ(seen.page, Searches().FormSearchBible2Dlg().TabSheetNormal());
        EXPECT_EQ(seen.bible, Bible(QString::fromLatin1(c.bible)));
        EXPECT_EQ(FMain->FrameVerseList(), nullptr);
    }
}

// A plain TEST, as the function needs neither a window nor the library. A run of delimiters gives
// one space and none is left at the ends: ",,a  ,; b!?" becomes "a b". The exclamation mark is a
// delimiter although it stands among operators: "c^!d*" becomes "c^ d*". The wide space U+3000 is
// kept, so not everything that looks blank is a delimiter.
TEST(CleanBibleSearchText, DelimitersBecomeSingleSpacesOthersStay)
{
    struct Case
    {
        QString in;
        QString out;
    } const cases[] = {
        {QStringLiteral("a,b;c"), QStringLiteral("a b c")},
        {QStringLiteral(",,a  ,; b!?"), QStringLiteral("a b")},
        {QStringLiteral("\t(a)\r\n{b}`c`<d>[e]:f\"g\""), QStringLiteral("a b c d e f g")},
        // Operators, wildcards, apostrophes and Strong's markers (2, 3) are search syntax, not delimiters.
        {QStringLiteral("a&b|c^!d* e' ") + QChar(2) + QStringLiteral("430"),
         QStringLiteral("a&b|c^ d* e' ") + QChar(2) + QStringLiteral("430")},
        {QString::fromUtf8("ἀγάπη\u3000λόγος"), QString::fromUtf8("ἀγάπη\u3000λόγος")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanBibleSearchText(c.in), c.out) << c.in.toStdString();
}

// --- words of Christ

TEST_F(MainSearch, WordsOfChristSearchFindsNoOldTestamentVerseAndSaysWhenNothingMatches)
{
    // The search needs a Bible that marks the words of Christ; without the marks the checks below
    // would mean nothing.
    ASSERT_TRUE(KJV()->HasRedletters());
    // An idle turn is run by hand before the action's state is read, so the test does not have to
    // wait for one.
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_TRUE(Searches().ActionSearchWOC->isEnabled());

    // The first answer finds nothing, which brings the message and then the window again; the
    // second finds verses and ends the loop. Its blanks are trimmed: "  light  " is captioned
    // "light".
    FWindows->WordsOfChrist = {{kModalResultOk, QStringLiteral("xyzzyplugh")},
                               {kModalResultOk, QStringLiteral("  light  ")}};
    TModalDriver driver;
    driver.ThenMessage();
    Searches().ActionSearchWOC->trigger();
    EXPECT_EQ(driver.Messages,
              QStringList{
                  QStringLiteral("Sorry, no matching verses found (KJV Words of Christ).\nYou can perform a "
                                 "normal Bible search with F2 (or the Search Bible function on the Search "
                                 "menu).")});
    TFrameVerseListView* list = FMain->FrameVerseList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Description(), QStringLiteral("KJV Words of Christ Search: light"));
    ASSERT_FALSE(list->LoadedVerses().empty());
    EXPECT_GE(list->LoadedVerses().front(), kFirstNewTestamentVerse);

    // Asks the engine for the same word in the whole Bible, without ranges. Equal results show
    // that whatever part the command searches, no verse is lost.
    TQVBibleSearchDataStruct whole;
    whole.Text = QStringLiteral("light");
    whole.Options = TQVBibleSearchOptions{bsoWordsOfChristOnly};
    whole.Bible = KJV();
    EXPECT_EQ(list->LoadedVerses(), EngineVerses(whole)) << "the Old Testament has no words of Christ";

    // Cancel ends at once.
    FWindows->WordsOfChrist = {{kModalResultCancel, QStringLiteral("love")}};
    // The cancelled answer carries a text, "love", which must not be searched: the list of the
    // search before stays.
    Searches().ActionSearchWOC->trigger();
    EXPECT_EQ(FMain->FrameVerseList()->Description(), QStringLiteral("KJV Words of Christ Search: light"));
}

// --- one book or commentary

TEST_F(MainSearch, QuickSearchInABookShowsItsEntriesInAResultsTree)
{
    TQVDictionaryModule* naves = Book(QStringLiteral("Naves"));
    ASSERT_TRUE(naves);
    struct Case
    {
        const char* name;
        bool prompt;
        QString text;
        bool expression;
    } const cases[] = {
        {"phrase through the dialog", true, QStringLiteral("sons of Aaron"), false},
        {"expression without prompt", false, QStringLiteral("Abraham & Isaac"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also scripted for the case without prompt, where it must stay unused; the empty caption
        // list below shows that no window asked for it.
        FWindows->Resource = {{kModalResultOk, c.text}};
        FWindows->ResourceCaptions.clear();
        TQVSearchKeysData keys;
        // The expected entries come straight from the book, by the kind of search the case names,
        // so the tree is checked against the module and not against the command's own work.
        const TEntryIndexArray expected = c.expression
                                              ? naves->GetEntriesMatchingExpression(c.text, {}, keys, -1, -1)
                                              : naves->GetEntriesWithPhrase(c.text, {}, keys, -1, -1);
        ASSERT_FALSE(expected.empty());
        // With a prompt the call passes "given" while the window answers "sons of Aaron", so the
        // results show whether the window's text was searched or the text it opened with.
        FMain->ExecuteSimpleResourceSearch(c.prompt ? QStringLiteral("given") : c.text, naves, c.prompt);
        EXPECT_EQ(FWindows->ResourceCaptions,
                  c.prompt ? QStringList{QStringLiteral("Quick search in Naves")} : QStringList());
        ASSERT_FALSE(FTrees.isEmpty());
        TFakeResultsTree* tree = FTrees.last();
        ASSERT_TRUE(tree && tree->Store);
        const TSearchResultStore& store = *tree->Store;
        EXPECT_EQ(tree->Description, QStringLiteral("Naves Search: ") + c.text);
        // An ampersand in a Qt caption can mark a shortcut letter, so the panel's caption is
        // expected quoted while the tree's description keeps the text as typed. "Abraham & Isaac"
        // is the case that tells them apart.
        EXPECT_EQ(TDockingManager::PanelOf(tree)->Caption(),
                  ResultsFrames::QuoteAmpersands(QStringLiteral("Naves Search: ") + c.text));
        EXPECT_EQ(store.SearchString(), c.text);
        EXPECT_EQ(store.EvaluateString, c.expression);
        ASSERT_EQ(store.Count(), 1);
        EXPECT_EQ(store.GetNode(0)->Resource, naves);
        // The count and the flags work together: the flags show that no expected entry is missing,
        // the count that none was added.
        EXPECT_EQ(store.ResultCount, int(expected.size()));
        for (const std::uint16_t e : expected)
            EXPECT_TRUE(store.GetNode(0)->Matches[e]) << e;
        EXPECT_FALSE(store.GetNode(0)->SearchKeysData.SearchNodes.empty()) << "the keys mark the hits";
    }
    // One case prompted, and the recorded texts are not cleared between the cases, so the first is
    // the text its window opened with.
    EXPECT_EQ(FWindows->ResourceTexts.first(), QStringLiteral("given"));
}

// A fruitless search in a book ends after its message, where the words-of-Christ search asks
// again. Two answers are queued to show it: with a prompt one is left over, without a prompt both
// are.
TEST_F(MainSearch, QuickSearchInABookThatFindsNothingNamesTheBookAndEnds)
{
    TQVDictionaryModule* naves = Book(QStringLiteral("Naves"));
    ASSERT_TRUE(naves);
    struct Case
    {
        const char* name;
        bool prompt;
        QString message;
    } const cases[] = {
        {"with prompt", true,
         QStringLiteral(
             "No matching entries found in Naves for your search phrase.\nTry the Full Library Search "
             "function to widen your search.")},
        {"without prompt", false, QStringLiteral("No entries found matching search parameters.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FWindows->Resource = {{kModalResultOk, QStringLiteral("xyzzyplugh")},
                              {kModalResultOk, QStringLiteral("God")}};
        TModalDriver driver;
        driver.ThenMessage();
        FMain->ExecuteSimpleResourceSearch(QStringLiteral("xyzzyplugh"), naves, c.prompt);
        EXPECT_EQ(driver.Messages, QStringList{c.message});
        EXPECT_TRUE(FTrees.isEmpty());
        EXPECT_EQ(FWindows->Resource.size(), c.prompt ? 1 : 2) << "the dialog is not shown again";
    }
}

// A null book returns before any window opens. With a book, the Retry result stands for the link
// in the search window that leads to the library search.
TEST_F(MainSearch, QuickSearchWithoutAModuleDoesNothingAndItsLinkOpensTheLibrarySearch)
{
    FMain->ExecuteSimpleResourceSearch(QStringLiteral("God"), nullptr, true);
    EXPECT_TRUE(FWindows->ResourceCaptions.isEmpty());

    FWindows->Resource = {{kModalResultRetry, QStringLiteral("God")}};
    FMain->ExecuteSimpleResourceSearch(QString(), Book(QStringLiteral("Naves")), true);
    EXPECT_EQ(FWindows->LibraryShowings, 1);
    // The library search starts with the text of the call, here empty, and not with the "God" that
    // the closed window gave back.
    EXPECT_EQ(FWindows->PreparedTexts, QStringList{QString()});
    EXPECT_TRUE(FTrees.isEmpty());
}

// --- the full-library search's request

TEST_F(MainSearch, FullLibrarySearchBuildsItsStoreFromTheWindowsChoices)
{
    // A reference set lists module titles, and entries such as "?BOOKS" that stand for a whole
    // kind: this one must select the KJV and every book, but no commentary.
    TStringList set;
    set.SetSorted(true);
    set.Add(QStringLiteral("?BOOKS"));
    set.Add(KJV()->Title());
    TStringList allBibles;
    allBibles.SetSorted(true);
    allBibles.Add(QStringLiteral("?BIBLES"));
    // Selects nothing, as its single entry is neither a title in the library nor a kind.
    TStringList nothing;
    nothing.Add(QStringLiteral("No such module"));

    // Every Bible, the KJV's Strong's twin included: it has no place in the sets' tree, but a set of
    // Bibles takes it in.
    QStringList bibles;
    for (TQVBibleModule* b : FMain->Bibles())
        bibles << b->ShortTitle();
    ASSERT_TRUE(bibles.contains(QStringLiteral("KJVSL"))) << "the library holds the KJV's twin";
    // Kept apart from each other because the cases join them in the order the store must have:
    // Bibles, then books, then commentaries.
    QStringList books, commentaries;
    for (TQVDictionaryModule* b : FMain->Dictionaries())
        books << b->ShortTitle();
    for (TQVCommentaryModule* c : FMain->Commentaries())
        commentaries << c->ShortTitle();

    // As the cases show, method 0 asks for all words, 1 for any and 2 for the phrase. Set 0 is
    // everything, 1 books and commentaries, 2 Bibles, 3 books, 4 commentaries; from 5 on the index
    // goes with a reference set. The choice keeps a pointer to that set, so the lists above must
    // outlive it.
    auto choice = [](const QString& text, int method, int setIndex, const TStringList* refSet) {
        TFullLibrarySearchChoice c;
        c.Text = text;
        c.Method = method;
        c.SearchSet = true;
        c.RefSetIndex = setIndex;
        c.RefSet = refSet;
        return c;
    };
    struct Case
    {
        const char* name;
        TFullLibrarySearchChoice choice;
        QStringList modules;
        // Whether the store's text is read as an expression. All or any words need it; a phrase
        // does not, unless the text holds an expression character: "faith hope" gives false and
        // "faith|hope" true under the same method.
        bool evaluate;
        // Set for the "any words" method alone: words without an operator between them are then
        // joined by OR.
        bool defaultOR;
    } const cases[] = {
        {"everything, ALL", choice(QStringLiteral(" faith "), 0, 0, nullptr), bibles + books + commentaries,
         true, false},
        {"books and commentaries, ANY", choice(QStringLiteral("faith"), 1, 1, nullptr), books + commentaries,
         true, true},
        {"Bibles, PHRASE", choice(QStringLiteral("faith hope"), 2, 2, nullptr), bibles, false, false},
        // An expression character makes an expression search whatever the method.
        {"books, PHRASE with a quote", choice(QStringLiteral("\"faith\" hope"), 2, 3, nullptr), books, true,
         false},
        {"commentaries, PHRASE with a bar", choice(QStringLiteral("faith|hope"), 2, 4, nullptr), commentaries,
         true, false},
        // A set naming the KJV holds the KJV alone; "?BIBLES" holds every Bible.
        {"reference set", choice(QStringLiteral("faith"), 3, 5, &set),
         QStringList{QStringLiteral("KJV")} + books, true, false},
        {"reference set of all Bibles", choice(QStringLiteral("faith"), 3, 6, &allBibles), bibles, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FWindows->Library = {{kModalResultOk, c.choice}};
        FWindows->RunStores.clear();
        // Puts one match into the first module. Without it the search would count as fruitless: a
        // message would come, the window would open again and no tree would be made.
        FWindows->Worker = [](TSearchResultStore& store) { store.AddEntryMatches(0, {0}); };
        Searches().ExecuteFullLibrarySearch(QString());
        ASSERT_EQ(FWindows->RunStores.size(), 1);
        EXPECT_EQ(FWindows->RunStores.first(), c.modules);
        TFakeResultsTree* tree = FTrees.last();
        ASSERT_TRUE(tree && tree->Store);
        EXPECT_EQ(tree->Description, QStringLiteral("Library Search: ") + c.choice.Text.trimmed());
        EXPECT_EQ(tree->Store->EvaluateString, c.evaluate);
        // The option exists twice, for Bibles and for other books, and both must follow the
        // method, or one search would join its words differently in the two kinds.
        EXPECT_EQ(tree->Store->BibleSearchOptions.Contains(bsoDefaultOR), c.defaultOR);
        EXPECT_EQ(tree->Store->ResourceSearchOptions.Contains(rsoDefaultOR), c.defaultOR);
        EXPECT_TRUE(tree->Store->BibleSearchOptions.Contains(bsoIncludeFootnotes));
    }

    // Empty text, a set that selects nothing, and a search that finds nothing each bring the window back.
    FWindows->Library = {{kModalResultOk, choice(QStringLiteral("  "), 0, 0, nullptr)},
                         {kModalResultOk, choice(QStringLiteral("faith"), 0, 5, &nothing)},
                         {kModalResultOk, choice(QStringLiteral("faith"), 0, 2, nullptr)},
                         {kModalResultCancel, {}}};
    // The worker of the cases above would still add a match, and the third answer could then not
    // find nothing.
    FWindows->Worker = nullptr;
    FWindows->LibraryShowings = 0;
    const int trees = FTrees.size();
    TModalDriver driver;
    // One message for each of the three answers that fail; the fourth cancels and needs none.
    driver.ThenMessage().ThenMessage().ThenMessage();
    Searches().ExecuteFullLibrarySearch(QStringLiteral("faith"));
    EXPECT_EQ(driver.Messages,
              (QStringList{QStringLiteral("Please enter text to search for."),
                           QStringLiteral("No modules to search.  Widen search reference set."),
                           QStringLiteral("No entries found matching search criteria.")}));
    // Three showings that came to nothing and the one that was cancelled. No tree may come from
    // any of them.
    EXPECT_EQ(FWindows->LibraryShowings, 4);
    EXPECT_EQ(FTrees.size(), trees);
}

// --- related verses

TEST_F(MainSearch, RelatedVersesArePreparedUnderTheHourglassThenShown)
{
    // Made current so that the first record can be told from the other two, which are given the
    // KJV.
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    FMain->FrameBible()->SetCurrentBible(web);
    FMain->FrameBible()->SetVerse(26137);
    // Read back from the panel, so the test compares with the verse the panel really holds and not
    // with the number it was given.
    const int current = FMain->FrameBible()->Verse();
    const TVerseRangeList results = {TVerseRange{1, 3}, TVerseRange{23146, 23146}};

    // The three ways in, in the order in which the records are read below: the menu action, a
    // range of verses, and the ranges of a search result.
    Searches().ActionRelatedVerseSearch->trigger();
    FMain->ExecuteRelatedVerseSearch(KJV(), 10, 12);
    FMain->ExecuteRelatedVerseSearchFromResults(KJV(), results);

    ASSERT_EQ(FWindows->Related.size(), 3);
    EXPECT_EQ(FWindows->Related[0].Bible, web) << "the Bible panel's Bible and verse";
    // A single verse becomes a range that starts and ends with it, as 10 to 12 becomes {10, 12} in
    // the next record.
    EXPECT_EQ(FWindows->Related[0].Ranges, (TVerseRangeList{TVerseRange{current, current}}));
    EXPECT_FALSE(FWindows->Related[0].FromSearchResults);
    EXPECT_EQ(FWindows->Related[1].Ranges, (TVerseRangeList{TVerseRange{10, 12}}));
    EXPECT_FALSE(FWindows->Related[1].FromSearchResults);
    EXPECT_EQ(FWindows->Related[2].Ranges, results);
    EXPECT_TRUE(FWindows->Related[2].FromSearchResults);
    for (const auto& r : FWindows->Related)
        EXPECT_TRUE(r.Hourglass);
    // The hourglass must be taken off between preparing and showing, or the user would work in the
    // dialog under a waiting cursor.
    EXPECT_EQ(FWindows->RelatedShownWithHourglass, (QList<bool>{false, false, false}));
}

// --- the Search menu

TEST_F(MainSearch, TheSearchMenuHoldsItsActionsWithTheirShortcuts)
{
    // The rows stand in the order of the menu and are compared by position, so a new action needs
    // its row at the same place.
    struct Case
    {
        const char* name;
        const char* caption;
        // The order counts too: Qt takes the first shortcut as the action's main one.
        QList<QKeySequence> shortcuts;
    } const cases[] = {
        {"ActionSearchBible", "Search &Bible...", {QKeySequence(Qt::Key_F2)}},
        {"ActionSearchDictionary", "Quick Search in Active Boo&k...", {QKeySequence(Qt::Key_F3)}},
        {"ActionSearchCommentary", "Quick Search in Active &Commentary...", {QKeySequence(Qt::Key_F4)}},
        {"ActionSearchWOC", "Search KJV Words of Christ...", {QKeySequence(Qt::ALT | Qt::Key_F2)}},
        {"ActionBigSearch",
         "Full Library Search...",
         {QKeySequence(Qt::ALT | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_R)}},
        {"ActionRelatedVerseSearch", "Find Related Verses...", {}},
        {"ActionRefPatternSearch", "Reference Pattern Search", {}},
    };
    const QList<QAction*> actions = FMain->SearchMenu->actions();
    // A fatal check, because the loop below uses the menu's size to index the table.
    ASSERT_EQ(actions.size(), int(std::size(cases)));
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->objectName(), QLatin1String(cases[i].name));
        EXPECT_EQ(actions[i]->text(), QLatin1String(cases[i].caption));
        EXPECT_EQ(actions[i]->shortcuts(), cases[i].shortcuts) << cases[i].name;
    }
}

// --- what a user sees

TEST_F(MainSearch, ResultsPanelAfterADialogSearch)
{
    TModalDriver driver;
    driver.Then(Search({TPage::Normal,
                        QStringLiteral("love"),
                        {},
                        QStringLiteral("Find verses with ALL of the words specified"),
                        {},
                        QStringLiteral("KJV")}));
    RunDialogLoop(driver);
    TFrameVerseListView* list = FMain->FrameVerseList();
    ASSERT_TRUE(list);
    // The request is made by hand and read as an expression, though the dialog searched with its
    // ALL method: for a single word the two are expected to find the same number of verses.
    EXPECT_EQ(int(list->LoadedVerses().size()), int(EngineVerses([&] {
                                                        TQVBibleSearchDataStruct r;
                                                        r.Evaluate = true;
                                                        r.Text = QStringLiteral("love");
                                                        r.Bible = KJV();
                                                        return r;
                                                    }())
                                                        .size()));
    // The results page loads after the search has returned, and a loaded page is not yet a painted
    // one. Both waits are needed, or the picture could show an empty list.
    ASSERT_TRUE(WaitFor([list] { return list->View()->DocumentReady(); }));
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("mainsearch-love-results"));
}
