// The Bible search dialog over the default library (KJV and WEB) and a small Hebrew Bible without
// red letters or footnotes: the request each page builds, the Bible chosen on show, the options
// enabled by the Bible, the proximity controls, the search range (buttons, book menu, pre-defined
// ranges, typed ranges), the regular-expression check, the word list, drops and the histories.
#include "tools/widgets/FormSearchBible2Dlg.h"

#include "fixtures/BibleFixture.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "modules/references/VerseLinkRegex.h"
#include "platform/Regex.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/MRUComboBox.h"
#include "platform/widgets/ThemeIcons.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

using P = TBibleSearchPage;
using M = TBibleSearchMethod;

// Turns Qt text into a std::string, which gtest prints as readable characters when an EXPECT_EQ
// fails and which compares directly with the char literals of the expected values.
std::string S(const QString& text)
{
    return text.toStdString();
}

/// Ranges as "first-last" joined by ",", readable in failures.
std::string S(const TVerseRangeList& ranges)
{
    // Example: the two ranges {1, 5} and {9, 9} give "1-5,9-9". An empty list gives an empty
    // string, so it also differs visibly from any real range in a failure message.
    QStringList parts;
    for (const TVerseRange& r : ranges)
        parts << QStringLiteral("%1-%2").arg(r.First).arg(r.Last);
    return parts.join(QLatin1Char(',')).toStdString();
}

/// The word list and ranges editor as the tests want them: PickWord answers `Word`, EditRanges
/// replaces the lines by `Edited` (and accepts unless `Cancel`); both record their calls.
struct TFakeDialogServices : TSearchBibleDialogServices
{
    // An empty Word stands for a word list closed without a choice; WordListAddsToTheSearchText
    // relies on that for its last check.
    QString Word;
    QStringList Edited;
    bool Cancel = false;
    QStringList Calls;
    QStringList LinesGiven;

    QString PickWord(TQVBibleModule* Bible, QWidget*) override
    {
        // The Bible's short title is part of the recorded line so that a case can check which
        // Bible was passed on. A null Bible is recorded as "-" instead of being dereferenced.
        Calls << QStringLiteral("PickWord ") + (Bible ? Bible->ShortTitle() : QStringLiteral("-"));
        return Word;
    }
    bool EditRanges(QStringList& Lines, QWidget*) override
    {
        Calls << QStringLiteral("EditRanges");
        // Recorded before Cancel is looked at, so a cancelled call still leaves its trace. Lines
        // itself is written just on the accepting path, as with an editor whose changes are thrown
        // away.
        LinesGiven = Lines;
        if (Cancel)
            return false;
        Lines = Edited;
        return true;
    }
};

/// Answers the next modal dialog (an input box or a message) with `answer`, which returns true once
/// it has dealt with it; gives up after a few seconds.
void AnswerModal(const std::function<bool(QWidget* modal)>& answer)
{
    // The timer has to live on after this function returns, so it is on the heap without a parent
    // and deletes itself once it stops. Call this before the code that opens the dialog: a modal
    // dialog blocks its caller, and the timer then fires inside the dialog's own event loop.
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto started = std::make_shared<int>(0);
    // The callable and the counter are captured by value, but whatever the callable itself refers
    // to must stay alive until the dialog is closed. Each tick without an answer counts one, so
    // with 20 ms ticks the timer stops at the 251st, after about five seconds. An answer returning
    // false, for instance because another kind of window is on top, is asked again at the next
    // tick.
    QObject::connect(timer, &QTimer::timeout, [timer, answer, started] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && answer(modal)) || ++*started > 250) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Adds the Hebrew Bible, a private settings store and fake services to the default library. The
// Bible and its directory are made once for the whole suite, while the store, the dialog and the
// services are new for each test, so histories and selections do not leak from one test into
// another.
class FormSearchBible2Dlg : public DefaultLibraryTest
{
protected:
    // This static hides the base's function of the same name and gtest calls just this one, so the
    // base has to be called by hand, and first, because FKJV is tested right after. With no KJV
    // loaded the Hebrew Bible is not written and FHebrew stays null.
    static void SetUpTestSuite()
    {
        DefaultLibraryTest::SetUpTestSuite();
        if (!FKJV)
            return;
        ApplyProgramIconTheme();
        // The default library has no Hebrew Bible and no Bible without red letters: a small one.
        FDir = std::make_unique<QTemporaryDir>();
        TBibleModuleSource source = BibleFixture::SmallBibleSource();
        source.Title = QStringLiteral("Hebrew Test Bible");
        // The short title is what the version box and the fake's PickWord record show, so it must
        // differ from those of the library's own Bibles.
        source.ShortTitle = QStringLiteral("HEB");
        source.Directives = QStringLiteral("[HebrewOldTestament]");
        source.RedLetter = false;
        source.HasFootnotes = false;
        FHebrew = std::make_unique<TQVBibleModule>(BibleFixture::WriteBible(FDir->path(), source));
    }
    static void TearDownTestSuite()
    {
        // The reverse of the setup: the module goes before the directory that holds its file, and
        // both go before the library is taken down.
        FHebrew.reset();
        FDir.reset();
        DefaultLibraryTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        // A skip in the base's SetUp does not end this function, so it has to be checked here;
        // otherwise the lines below would work with Bibles that were not loaded.
        if (IsSkipped())
            return;
        // The store must be in FPrefs before the dialog is made, because a new dialog reads its
        // histories from there. The file is in a directory of this test's own, so the histories
        // start empty.
        FStore = std::make_unique<TSettingsStore>(FStoreDir.filePath(QStringLiteral("Orrindel.ini")));
        FMain->FPrefs = FStore.get();
        // Appended last, which makes it item 2 of the version box after the two Bibles of the
        // library. It has to be in the list before the dialog is made and shown, or Select could
        // not find it.
        FMain->FBibles.push_back(FHebrew.get());
        // Properties is shared by all the tests, and some of them change these three values, so
        // each test starts from known ones. With 0 the dialog opens on the last searched version,
        // here the KJV; with 1 it opens on the main panel's Bible.
        Properties.SearchBibleDefault = 0;
        Properties.LastSearchedVersion = QStringLiteral("KJV");
        Properties.PredefinedBibleSearchRanges = DefaultProperties({}).PredefinedBibleSearchRanges;
        FDialog = std::make_unique<TFormSearchBible2Dlg>();
        FServices = std::make_shared<TFakeDialogServices>();
        FDialog->SetServices(FServices);
    }
    void TearDown() override
    {
        // The dialog goes first, while FMain and the settings store it works with still exist. The
        // store itself is a member and is destroyed later, with the fixture.
        FDialog.reset();
        DefaultLibraryTest::TearDown();
    }

    // Chooses a Bible through the version box, as a user would, so that the dialog's own reaction
    // to the change runs. The items carry the module's address as a void pointer, and that is what
    // is searched for; an unknown Bible gives index -1 and fails the assertion. The assertion
    // leaves this helper alone, and the calling test goes on.
    void Select(TQVBibleModule* bible)
    {
        QComboBox* box = FDialog->ComboBoxBible();
        box->setCurrentIndex(box->findData(QVariant::fromValue(static_cast<void*>(bible))));
        ASSERT_EQ(FDialog->Bible(), bible);
    }
    // The enum's values serve as tab indexes, so the order of TBibleSearchPage and the order of
    // the tabs have to stay the same.
    void ShowPage(P page)
    {
        FDialog->PageControl()->setCurrentIndex(int(page));
        ASSERT_EQ(FDialog->ActivePage(), page);
    }
    /// Shows the dialog and hides it again, as one modal showing would.
    void ShowAndHide()
    {
        FDialog->show();
        FDialog->hide();
    }

    inline static std::unique_ptr<QTemporaryDir> FDir;
    inline static std::unique_ptr<TQVBibleModule> FHebrew;
    // Declared before FStore so that it is destroyed after it: members go in reverse order, and
    // the store's file must not lose its directory while the store is still in use.
    QTemporaryDir FStoreDir;
    std::unique_ptr<TSettingsStore> FStore;
    std::unique_ptr<TFormSearchBible2Dlg> FDialog;
    std::shared_ptr<TFakeDialogServices> FServices;
};

// Checks the ground the other cases stand on. If the library's Bibles change, this fails first and
// shows the cause, where the request cases would just report wrong options. The verse count is
// also the last number in every whole-Bible range here, such as "1-31102".
TEST_F(FormSearchBible2Dlg, TheLibrarysBiblesAreWhatTheCasesNeed)
{
    // The request cases below rely on these markups.
    EXPECT_TRUE(FKJV->HasRedletters());
    EXPECT_FALSE(FKJV->HasHebrew());
    EXPECT_FALSE(FHebrew->HasRedletters());
    EXPECT_TRUE(FHebrew->HasHebrew());
    EXPECT_FALSE(FHebrew->HasFootnotes());
    EXPECT_EQ(FKJV->NumberOfVerses(), 31102);
}

// Runs every case through the same dialog, so texts, check marks and method of one case are still
// there when the next begins. Each case therefore sets all of them again, and a control added to
// the request has to be set in the loop as well.
TEST_F(FormSearchBible2Dlg, EachPageBuildsItsRequest)
{
    // Every option of the normal page at once. The boxes are checked by code, which works on
    // disabled boxes too, so the cases using this show which options the request drops for a Bible
    // that lacks the markup.
    const TQVBibleSearchOptions allNormal = {
        bsoCaseSensitive, bsoIncludeFootnotes,   bsoSubString,        bsoStemming,
        bsoFuzzy,         bsoHebConsonantSearch, bsoWordsOfChristOnly};
    struct Case
    {
        const char* Name;
        P Page;
        TQVBibleModule* Bible;
        QString Text;
        QString Secondary;
        TQVBibleSearchOptions Checked;
        M Method;
        // Expected:
        TQVBibleSearchOptions Options;
        // Whether the text is to be taken as an expression. On the normal page it is false for
        // PHRASE with plain words and true for the other methods or as soon as the text holds an
        // operator character, as the cases below show.
        bool Evaluate;
        QString ExpectedText;
        QString ExpectedSecondary;
    };
    // clang-format off
    const Case cases[] = {
        // A vertical bar makes an expression whatever the method, "PHRASE" too.
        {"bar with PHRASE", P::bspNormal, FKJV.get(), u"love|hate"_qs, {}, {}, M::bsmPhrase, {}, true,
         u"love|hate"_qs, {}},
        {"space with PHRASE", P::bspNormal, FKJV.get(), u"love one another"_qs, {}, {}, M::bsmPhrase, {}, false,
         u"love one another"_qs, {}},
        {"ANY adds default OR", P::bspNormal, FKJV.get(), u"faith hope"_qs, {}, {}, M::bsmAny, {bsoDefaultOR},
         true, u"faith hope"_qs, {}},
        {"ALL", P::bspNormal, FKJV.get(), u"faith hope"_qs, {}, {}, M::bsmAll, {}, true, u"faith hope"_qs, {}},
        {"BOOLEAN", P::bspNormal, FKJV.get(), u"faith"_qs, {}, {}, M::bsmBoolean, {}, true, u"faith"_qs, {}},
        // An operator in the text wins over ANY: no default OR.
        {"ampersand with ANY", P::bspNormal, FKJV.get(), u"faith & hope"_qs, {}, {}, M::bsmAny, {}, true,
         u"faith & hope"_qs, {}},
        {"quote anywhere", P::bspNormal, FKJV.get(), u"the \"word\" of"_qs, {}, {}, M::bsmPhrase, {}, true,
         u"the \"word\" of"_qs, {}},
        {"caret", P::bspNormal, FKJV.get(), u"a^b"_qs, {}, {}, M::bsmPhrase, {}, true, u"a^b"_qs, {}},
        {"exclamation", P::bspNormal, FKJV.get(), u"!sin"_qs, {}, {}, M::bsmPhrase, {}, true, u"!sin"_qs, {}},
        {"normal text trimmed", P::bspNormal, FKJV.get(), u"  grace  "_qs, {}, {}, M::bsmPhrase, {}, false,
         u"grace"_qs, {}},
        // Consonants need Hebrew text; words of Christ need red letters.
        {"all options, KJV", P::bspNormal, FKJV.get(), u"x"_qs, {}, allNormal, M::bsmAll,
         {bsoCaseSensitive, bsoIncludeFootnotes, bsoSubString, bsoStemming, bsoFuzzy, bsoWordsOfChristOnly}, true,
         u"x"_qs, {}},
        // Footnotes stay although the box is disabled for this Bible.
        {"all options, Hebrew without red letters", P::bspNormal, FHebrew.get(), u"x"_qs, {}, allNormal,
         M::bsmAll,
         {bsoCaseSensitive, bsoIncludeFootnotes, bsoSubString, bsoStemming, bsoFuzzy, bsoHebConsonantSearch},
         true, u"x"_qs, {}},
        // Words of Christ are taken on the proximity page without asking the Bible.
        {"proximity", P::bspProximity, FHebrew.get(), u"  faith "_qs, u" works  "_qs,
         {bsoCaseSensitive, bsoStemming, bsoFuzzy, bsoWordsOfChristOnly}, M::bsmPhrase,
         {bsoProximity, bsoCaseSensitive, bsoStemming, bsoFuzzy, bsoWordsOfChristOnly}, true, u"faith"_qs,
         u"works"_qs},
        {"proximity, no options", P::bspProximity, FKJV.get(), u"faith"_qs, {}, {}, M::bsmPhrase,
         {bsoProximity}, true, u"faith"_qs, {}},
        {"character string keeps blanks", P::bspCharacterString, FKJV.get(), u" in the beginning "_qs, {},
         {bsoCaseSensitive, bsoKeepBrackets, bsoWordsOfChristOnly}, M::bsmAll,
         {bsoCharacterString, bsoCaseSensitive, bsoKeepBrackets, bsoWordsOfChristOnly}, false,
         u" in the beginning "_qs, {}},
        {"character string, no red letters", P::bspCharacterString, FHebrew.get(), u"God"_qs, {},
         {bsoWordsOfChristOnly}, M::bsmAll, {bsoCharacterString}, false, u"God"_qs, {}},
        {"regular expression keeps blanks", P::bspRegEx, FKJV.get(), u" ^Oh\\b "_qs, {},
         {bsoCaseSensitive, bsoKeepBrackets, bsoRegExRemovePScripts, bsoWordsOfChristOnly}, M::bsmAll,
         {bsoRegEx, bsoCaseSensitive, bsoKeepBrackets, bsoRegExRemovePScripts, bsoWordsOfChristOnly}, false,
         u" ^Oh\\b "_qs, {}},
        {"regular expression, no red letters", P::bspRegEx, FHebrew.get(), u"^Oh?\\b"_qs, {},
         {bsoWordsOfChristOnly}, M::bsmAll, {bsoRegEx}, false, u"^Oh?\\b"_qs, {}},
    };
    // clang-format on
    FDialog->show();
    // Set directly, without a button, to a range that is not the starting one, so that the check
    // on r.Ranges shows the request takes the dialog's current list and not the whole Bible.
    FDialog->VerseRangeList = {{23146, 31102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowPage(c.Page);
        Select(c.Bible);
        FDialog->SearchBox(c.Page)->setEditText(c.Text);
        FDialog->RzMRUComboBoxProximitySecondary()->setEditText(c.Secondary);
        // Walks the options by number, so bsoCaseSensitive and bsoProximity must stay the ends of
        // the run. Every box of the page is set or cleared, which removes the marks of the
        // previous case. An option without a box on this page gives null, and then the case must
        // not ask for it, or the table itself is wrong.
        for (int o = bsoCaseSensitive; o <= bsoProximity; ++o) {
            const auto option = TQVBibleSearchOption(o);
            if (QCheckBox* box = FDialog->OptionBox(c.Page, option))
                box->setChecked(c.Checked.Contains(option));
            else
                ASSERT_FALSE(c.Checked.Contains(option)) << "no box for option " << o;
        }
        // Set for every page although it counts just on the normal one: the proximity cases use
        // PHRASE and still expect Evaluate true, and the character string cases use ALL and still
        // expect it false.
        FDialog->RadioGroupMethod()->button(int(c.Method))->setChecked(true);

        const TQVBibleSearchDataStruct r = FDialog->GetSearchDataStruct();
        // Comparing the whole set of bits makes an option too many fail as well as one missing.
        // Options such as bsoProximity or bsoDefaultOR appear here without a check mark, because
        // they come from the page or from the method.
        EXPECT_EQ(r.Options.Bits(), c.Options.Bits());
        EXPECT_EQ(r.Evaluate, c.Evaluate);
        EXPECT_EQ(S(r.Text), S(c.ExpectedText));
        EXPECT_EQ(S(r.TextSecondary), S(c.ExpectedSecondary));
        EXPECT_EQ(r.Bible, c.Bible);
        EXPECT_EQ(S(r.Ranges), "23146-31102");
        EXPECT_TRUE(r.ProximityMatchList.empty());
        // 5 is the distance the spin box starts with, and no case changes it. The other pages
        // report 0 rather than the value of a control that is not theirs.
        EXPECT_EQ(r.VerseProximity, c.Page == P::bspProximity ? 5 : 0);
    }
}

TEST_F(FormSearchBible2Dlg, ProximityDistanceAndChapterBoundaries)
{
    struct Case
    {
        TQVBibleSearchProximityType Type;
        bool Enabled;
        const char* Label;
    };
    const Case cases[] = {
        {bsptSameChapter, false, "verses [disabled due to Chapter Boundaries setting below]"},
        {bsptIgnoreChapters, true, "verses"},
        {bsptNVersesInChapter, true, "verses (in same chapter)"},
    };
    FDialog->show();
    ShowPage(P::bspProximity);
    // The radio buttons' ids are the values of TQVBibleSearchProximityType, which is also why the
    // loop can fetch a button by c.Type.
    EXPECT_EQ(FDialog->RadioGroupChapterBoundaries()->checkedId(), bsptNVersesInChapter)
        << "selected at start";
    EXPECT_EQ(FDialog->SpinEditProximity()->value(), 5);
    EXPECT_EQ(FDialog->SpinEditProximity()->minimum(), 1);
    EXPECT_EQ(FDialog->SpinEditProximity()->maximum(), 256);
    FDialog->RzMRUComboBoxProximityPrimary()->setEditText(QStringLiteral("a"));
    FDialog->RzMRUComboBoxProximitySecondary()->setEditText(QStringLiteral("b"));
    // Any value other than the starting 5 will do: it shows that the request reads the spin box.
    // It is set once, before the loop, so the cases also show that switching the boundaries leaves
    // the distance alone.
    FDialog->SpinEditProximity()->setValue(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // A click sends the signals a user's click sends, and the label and the enabled states
        // below depend on the dialog hearing of it.
        FDialog->RadioGroupChapterBoundaries()->button(c.Type)->click();
        EXPECT_EQ(FDialog->LabelVerses()->text(), QString::fromLatin1(c.Label));
        EXPECT_EQ(FDialog->SpinEditProximity()->isEnabled(), c.Enabled);
        EXPECT_EQ(FDialog->LabelWithin()->isEnabled(), c.Enabled);
        EXPECT_EQ(FDialog->LabelVerses()->isEnabled(), c.Enabled);
        const TQVBibleSearchDataStruct r = FDialog->GetSearchDataStruct();
        EXPECT_EQ(r.VerseProximityType, c.Type);
        // Holds for the same-chapter case too: the spin box is disabled there, yet its 12 still
        // goes into the request. Whoever reads the request has to look at the proximity type
        // before using the distance.
        EXPECT_EQ(r.VerseProximity, 12);
    }
}

TEST_F(FormSearchBible2Dlg, OptionsAreEnabledByTheBible)
{
    FDialog->show();
    // The Bibles are switched within one showing, so the boxes have to follow each selection and
    // not just the state at the time the dialog opened. The Hebrew Bible comes last on purpose:
    // the check after the loop needs it selected.
    for (TQVBibleModule* bible : {FKJV.get(), FWEB.get(), FHebrew.get()}) {
        SCOPED_TRACE(S(bible->ShortTitle()));
        Select(bible);
        EXPECT_EQ(FDialog->OptionBox(P::bspNormal, bsoIncludeFootnotes)->isEnabled(), bible->HasFootnotes());
        EXPECT_EQ(FDialog->OptionBox(P::bspNormal, bsoHebConsonantSearch)->isEnabled(), bible->HasHebrew());
        for (P page : {P::bspNormal, P::bspProximity, P::bspCharacterString, P::bspRegEx})
            EXPECT_EQ(FDialog->OptionBox(page, bsoWordsOfChristOnly)->isEnabled(), bible->HasRedletters());
        // The range label speaks the selected Bible's long book names.
        EXPECT_EQ(S(FDialog->LabelRange()->text()),
                  S(bible->ReadableVerseRefs(FDialog->VerseRangeList, true, true)));
    }
    // A disabled box keeps its check mark.
    QCheckBox* consonant = FDialog->OptionBox(P::bspNormal, bsoHebConsonantSearch);
    // Checked while the Hebrew Bible is still selected and the box is enabled. Keeping the mark
    // means the choice is back when the user returns to a Hebrew Bible; the request for the KJV
    // leaves the option out all the same, as EachPageBuildsItsRequest shows.
    consonant->setChecked(true);
    Select(FKJV.get());
    EXPECT_FALSE(consonant->isEnabled());
    EXPECT_TRUE(consonant->isChecked());
}

TEST_F(FormSearchBible2Dlg, TheBibleChosenOnShow)
{
    // Version box items: one per Bible, "short title (title)".
    FDialog->show();
    // KJV, WEB and the Hebrew Bible added in SetUp. This is an assertion because the next line
    // reads item 2.
    ASSERT_EQ(FDialog->ComboBoxBible()->count(), 3);
    EXPECT_EQ(S(FDialog->ComboBoxBible()->itemText(2)), "HEB (Hebrew Test Bible)");
    EXPECT_EQ(FDialog->ComboBoxBible()->maxVisibleItems(), 25);
    FDialog->hide();

    // One showing of the dialog: the state set up before it, the Bible expected on opening, and
    // what the user does before it closes. A case is a row of steps on one dialog, since a later
    // showing can choose differently from the first.
    struct Step
    {
        const char* Name;
        // With 0 the last searched version counts on the first showing, and later ones keep the
        // Bible selected in the box: in the first case WEB opens, the user takes HEB, and HEB is
        // there again although the setting still says WEB. With 1 the main panel's Bible wins on
        // every showing, over the user's own choice too.
        int SearchBibleDefault;
        const char* LastSearchedVersion;
        TQVBibleModule* CurrentBible;
        TQVBibleModule* ForceModule;
        TQVBibleModule* UserSelects; ///< chosen in the version box during the showing (null: none)
        TQVBibleModule* Expected;
    };
    struct Case
    {
        const char* Name;
        std::vector<Step> Steps;
    };
    TQVBibleModule* kjv = FKJV.get();
    TQVBibleModule* web = FWEB.get();
    TQVBibleModule* heb = FHebrew.get();
    const Case cases[] = {
        {"last searched version on first show",
         {{"first", 0, "WEB", kjv, nullptr, heb, web},
          {"then the one selected", 0, "WEB", kjv, nullptr, nullptr, heb}}},
        {"unknown last version gives the KJV", {{"first", 0, "NONE", web, nullptr, nullptr, kjv}}},
        {"the main panel's Bible every time",
         {{"first", 1, "KJV", web, nullptr, kjv, web}, {"again", 1, "KJV", heb, nullptr, nullptr, heb}}},
        {"a forced module once",
         {{"forced", 1, "KJV", kjv, heb, nullptr, heb},
          {"then the panel's", 1, "KJV", kjv, nullptr, nullptr, kjv}}},
        {"forced on the first showing", {{"forced", 0, "WEB", kjv, heb, nullptr, heb}}},
        {"no current Bible gives the KJV", {{"first", 1, "WEB", nullptr, nullptr, nullptr, kjv}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first showing is a special case that each dialog passes through once, so every case
        // needs a dialog that was not shown yet. The fake services are not given to it; nothing
        // here opens the word list or the ranges editor.
        FDialog = std::make_unique<TFormSearchBible2Dlg>();
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(step.Name);
            Properties.SearchBibleDefault = step.SearchBibleDefault;
            Properties.LastSearchedVersion = QString::fromLatin1(step.LastSearchedVersion);
            FMain->FCurrentBible = step.CurrentBible;
            FDialog->ForceModule = step.ForceModule;
            FDialog->show();
            EXPECT_EQ(FDialog->Bible(), step.Expected);
            // Showing the dialog uses up the forced module. This line is what proves it, because
            // the next step assigns ForceModule again, mostly to null, before it shows the dialog.
            EXPECT_EQ(FDialog->ForceModule, nullptr);
            if (step.UserSelects)
                Select(step.UserSelects);
            FDialog->hide();
        }
    }
}

TEST_F(FormSearchBible2Dlg, ShowingClearsTheStatusAndFocusesTheText)
{
    // The page and the text are set before the first showing, so the focus must go to the box of
    // whichever page is active and not to a fixed one.
    ShowPage(P::bspCharacterString);
    FDialog->RzMRUComboBoxCharacterString()->setEditText(QStringLiteral("abc"));
    FDialog->show();
    // Makes the dialog active at once instead of waiting for the window system, so the focus and
    // the selected text can be checked on the next lines.
    QApplication::setActiveWindow(FDialog.get());
    EXPECT_EQ(FDialog->RadioGroupMethod()->checkedId(), int(M::bsmAll)) << "ALL when none was selected";
    // The complete list of calls is compared, so a second or unexpected call while showing fails
    // as well. Hiding then adds exactly one more, ending in 0 where this one ends in 1.
    EXPECT_EQ(FMain->Calls, QStringList{u"SetStatusText  1"_qs}) << "auto-hints off while shown";
    EXPECT_EQ(FDialog->focusWidget(), FDialog->RzMRUComboBoxCharacterString());
    EXPECT_EQ(S(FDialog->RzMRUComboBoxCharacterString()->lineEdit()->selectedText()), "abc");
    ASSERT_NE(FDialog->Parser, nullptr) << "made on the first showing";
    FDialog->hide();
    EXPECT_EQ(FMain->Calls, (QStringList{u"SetStatusText  1"_qs, u"SetStatusText  0"_qs}));
}

TEST_F(FormSearchBible2Dlg, RangeButtonsAndTheBookMenu)
{
    EXPECT_EQ(S(FDialog->VerseRangeList), "1-31102") << "the whole Bible at first";
    FDialog->show();
    // The labels and the menu's book names come from the selected Bible, and the expected texts
    // below are the KJV's.
    Select(FKJV.get());
    struct Case
    {
        QPushButton* Button;
        const char* Ranges;
    };
    const Case cases[] = {
        {FDialog->ButtonOldTestament(), "1-23145"},
        {FDialog->ButtonNewTestament(), "23146-31102"},
        {FDialog->ButtonAll(), "1-31102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.Button->text()));
        FDialog->ButtonBook()->setFocus(); // the label must follow whatever had the focus
        c.Button->click();
        EXPECT_EQ(S(FDialog->VerseRangeList), c.Ranges);
        EXPECT_EQ(S(FDialog->LabelRange()->text()),
                  S(FKJV->ReadableVerseRefs(FDialog->VerseRangeList, true, true)));
    }
    // The last button clicked was the one for the whole Bible, so this fixes the wording of the
    // label for 1-31102. The loop compares the label with ReadableVerseRefs alone and would not
    // notice a change of wording there.
    EXPECT_EQ(S(FDialog->LabelRange()->text()), "Genesis - Revelation");

    // The book menu: 66 books in four columns, a bar before the third.
    FDialog->ButtonBook()->click();
    TGridPopupMenu* menu = FDialog->PopupMenuBooks();
    ASSERT_TRUE(menu->isVisible());
    const QList<QAction*> items = menu->Items();
    ASSERT_EQ(items.size(), 66);
    EXPECT_EQ(S(items[0]->text()), S(FKJV->LongBookList()[0]));
    // The list counts from 0, so index 42 is the 43rd book, John. The action's data carries the
    // book number that the dialog needs to build the range.
    EXPECT_EQ(items[42]->data().toInt(), kJohn);
    const QList<int> columns = menu->ItemColumns();
    for (int book = 1; book <= 66; ++book) {
        // Books 1-20 are in the first column, 21-39 in the second, 40-59 in the third and 60-66 in
        // the last. The third column thus begins with Matthew, and the bar before it separates the
        // two Testaments.
        const int expected = book < 21 ? 0 : book < 40 ? 1 : book < 60 ? 2 : 3;
        EXPECT_EQ(columns[book - 1], expected) << "book " << book;
    }
    EXPECT_FALSE(menu->ColumnHasBar(1));
    EXPECT_TRUE(menu->ColumnHasBar(2));
    EXPECT_FALSE(menu->ColumnHasBar(3));
    EXPECT_TRUE(SaveScreenshot(*menu, QStringLiteral("search-bible-book-menu")));
    // Triggering an action from code runs its handler but does not close the menu, as a real click
    // would, so the menu is hidden by hand.
    items[42]->trigger();
    menu->hide();
    EXPECT_EQ(S(FDialog->VerseRangeList), S(TVerseRangeList{{V(kJohn, 1, 1), V(kJohn, 21, 25)}}));
    EXPECT_EQ(S(FDialog->LabelRange()->text()), "John");
}

TEST_F(FormSearchBible2Dlg, TheCustomMenu)
{
    FDialog->show();
    QMenu* menu = FDialog->PopupMenuCustom();
    // Flattens the menu into one list: separators become "--" and disabled items get "(off) " in
    // front, so a single comparison covers order, texts and enabled states. It reads the actions
    // anew on each call, as the menu's content is replaced between the two uses.
    auto captions = [menu] {
        QStringList list;
        for (QAction* a : menu->actions())
            list << (a->isSeparator() ? u"--"_qs : a->isEnabled() ? a->text() : u"(off) "_qs + a->text());
        return list;
    };
    // The default lines, all recognized by the KJV's recognizer.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(captions(), (QStringList{
                              u"Manually enter search range..."_qs,
                              u"--"_qs,
                              u"Law (Pentateuch) (Ge-De)"_qs,
                              u"History (Jos-Es)"_qs,
                              u"Poetry (Job-Song)"_qs,
                              u"Major Prophets (Isa-Da)"_qs,
                              u"Minor Prophets (Ho-Mal)"_qs,
                              u"Gospels (Mt-Joh)"_qs,
                              u"Church History (Ac)"_qs,
                              u"Pauline Epistles (Ro-Phm)"_qs,
                              u"General Epistles (Heb-Jude)"_qs,
                              u"Revelation (Re)"_qs,
                              u"--"_qs,
                              u"Moses (Ge-De)"_qs,
                              u"Former Prophets (Jos-Jg; 1Sa-2Ki)"_qs,
                              u"Latter Prophets (Isa-Jer; Eze; Ho-Mal)"_qs,
                              u"Writings (Ru; 1Ch-Song; La; Da)"_qs,
                              u"--"_qs,
                              u"Edit pre-defined ranges..."_qs,
                          }));
    EXPECT_EQ(FDialog->ActionManualRange()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_M));
    EXPECT_TRUE(FDialog->actions().contains(FDialog->ActionManualRange())) << "Alt+M works outside the menu";

    // Lines of the user's own; the menu is rebuilt each time it opens.
    const QString longText = u"Ge 1:1; Ge 2:1; Ge 3:1; Ge 4:1; Ge 5:1; Ge 6:1"_qs;
    // The stored lines are changed while the dialog is open, and nothing tells the dialog. It is
    // the aboutToShow signal, sent below without opening the menu, that makes it read them again.
    Properties.PredefinedBibleSearchRanges.Clear();
    for (const QString& line :
         {u"[Gospels and Acts] Mt-Ac"_qs, u"Ro-Phm"_qs, longText, u"[Bad] no such book"_qs})
        Properties.PredefinedBibleSearchRanges.Add(line);
    Q_EMIT menu->aboutToShow();
    // One line of each kind. "[name] range" becomes "name (range)", a line without a name is shown
    // as it is, and a range that is not recognized is disabled rather than left out. The long line
    // has 46 characters and is cut after 40, so the blank behind "Ge 5:1;" stays in front of the
    // dots.
    EXPECT_EQ(captions(),
              (QStringList{u"Manually enter search range..."_qs, u"--"_qs, u"Gospels and Acts (Mt-Ac)"_qs,
                           u"Ro-Phm"_qs, longText.left(40) + u"..."_qs, u"(off) Bad (no such book)"_qs,
                           u"--"_qs, u"Edit pre-defined ranges..."_qs}));
    // Index 0 is the manual entry and index 1 the bar, so 2 is the first line of the user's own.
    // Mt-Ac runs from the first verse of Matthew to Acts 28:31.
    menu->actions()[2]->trigger();
    EXPECT_EQ(S(FDialog->VerseRangeList), S(TVerseRangeList{{V(40, 1, 1), V(44, 28, 31)}}));
    EXPECT_EQ(S(FDialog->LabelRange()->text()), "Matthew - Acts");
}

TEST_F(FormSearchBible2Dlg, EditingThePredefinedRanges)
{
    FDialog->show();
    // What the user leaves in the editor: a named range written in full with two blanks, an empty
    // line, a bar, and a named line that is no range.
    FServices->Edited = {u"[Sermon on the Mount]  Matthew 5:1 - 7:29"_qs, u""_qs, u"-"_qs,
                         u"[Later] not yet"_qs};
    // Copied before the action runs, because an accepted edit replaces the stored lines.
    const QStringList defaults = Properties.PredefinedBibleSearchRanges.ToQStringList();
    // 14 ranges and one line for the bar between the two groups, as TheCustomMenu shows them.
    ASSERT_EQ(defaults.size(), 15);
    FDialog->ActionEditRanges()->trigger();
    EXPECT_EQ(FServices->LinesGiven, defaults) << "the editor gets the stored lines";
    // Accepted lines are tidied before they are stored: the recognized range is rewritten in the
    // KJV's short form with one blank after the name, and the empty line is dropped. The line that
    // is not recognized is kept word for word, so the user can still correct it later.
    EXPECT_EQ(
        Properties.PredefinedBibleSearchRanges.ToQStringList(),
        (QStringList{u"[Sermon on the Mount] "_qs +
                         FKJV->ReadableVerseRefs(TVerseRangeList{{V(40, 5, 1), V(40, 7, 29)}}, false, true),
                     u"-"_qs, u"[Later] not yet"_qs}));
    // Cancelled: nothing changes.
    FServices->Cancel = true;
    const QStringList before = Properties.PredefinedBibleSearchRanges.ToQStringList();
    FDialog->ActionEditRanges()->trigger();
    EXPECT_EQ(Properties.PredefinedBibleSearchRanges.ToQStringList(), before);
}

TEST_F(FormSearchBible2Dlg, TypingASearchRange)
{
    FDialog->show();
    // A Bible other than the KJV, so that the check of the preset shows that it does not follow
    // the selection.
    Select(FWEB.get());
    FDialog->ButtonNewTestament()->click();
    struct Case
    {
        const char* Typed;
        bool Recognized;
    };
    // The order counts: the second case begins with the range the first one set, so its preset and
    // the range that has to stay are those of Genesis to Exodus with Psalm 119.
    const Case cases[] = {{"Ge-Ex; Psalm 119", true}, {"no reference here", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const TVerseRangeList before = FDialog->VerseRangeList;
        QString preset, title, prompt, message;
        // Has to be armed before the action is triggered, since trigger() returns just when the
        // dialogs are closed. For the same reason the callables may refer to the locals of this
        // loop.
        AnswerModal([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (!input)
                return false;
            title = input->windowTitle();
            prompt = input->labelText();
            preset = input->textValue();
            input->setTextValue(QString::fromLatin1(c.Typed));
            input->accept();
            // A rejected text brings up a message box after the input box closes, and a second
            // timer is needed for it, as this one ends when true is returned. If the input box is
            // still the active modal window at the first tick, the cast gives null and the timer
            // tries again.
            if (!c.Recognized)
                AnswerModal([&](QWidget* box) {
                    auto* mb = qobject_cast<QMessageBox*>(box);
                    if (!mb)
                        return false;
                    message = mb->text();
                    mb->accept();
                    return true;
                });
            return true;
        });
        FDialog->ActionManualRange()->trigger();
        EXPECT_EQ(S(title), "Enter Bible search range");
        EXPECT_EQ(S(prompt), "Enter a custom range or list of ranges.");
        // The preset is the KJV's short form of the range, whatever Bible is selected.
        EXPECT_EQ(S(preset), S(FKJV->ReadableVerseRefs(before, false, true)));
        // "Ge-Ex" runs from Genesis 1:1 to Exodus 40:38, and a single psalm stands for all its
        // verses, here 1 to 176. The two parts stay separate ranges.
        if (c.Recognized) {
            EXPECT_EQ(
                S(FDialog->VerseRangeList),
                S(TVerseRangeList{{V(1, 1, 1), V(2, 40, 38)}, {V(kPsalms, 119, 1), V(kPsalms, 119, 176)}}));
            EXPECT_TRUE(message.isEmpty());
        } else {
            EXPECT_EQ(S(FDialog->VerseRangeList), S(before)) << "the range stays";
            EXPECT_EQ(S(message), "Verse range(s) not recognized. Enter verse range(s) in this format:\n"
                                  "Ge-Ex; Mt-Joh; 1Jo-3Jo; Psalm 119");
        }
    }
    // Spells out the preset of the first case. In the loop the preset is compared with the result
    // of the same function, which alone would not fix the short form.
    EXPECT_EQ(S(FKJV->ReadableVerseRefs(TVerseRangeList{{23146, 31102}}, false, true)), "Mt-Rev");
}

TEST_F(FormSearchBible2Dlg, RegularExpressionMark)
{
    FDialog->show();
    // The page has to be the active one, because isVisible() is false for a label on a hidden tab
    // whatever the dialog does with its mark.
    ShowPage(P::bspRegEx);
    QLabel* mark = FDialog->LabelRegExError();
    EXPECT_EQ(S(mark->text()), "•");
    struct Case
    {
        const char* Expression;
        bool Marked;
    };
    // Wrong and valid expressions alternate, so the mark has to go away again as well as appear.
    // An empty expression counts as valid: a box not yet filled in shows no error.
    const Case cases[] = {{"(unclosed", true}, {"^Oh?\\b", false}, {"[z-a]", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expression);
        FDialog->RzMRUComboBoxRegEx()->setEditText(QString::fromLatin1(c.Expression));
        EXPECT_EQ(mark->isVisible(), c.Marked);
        // The reason is taken from TRegex and not written out, so the case does not depend on the
        // wording of the regular expression library. The check that it is not empty, further down,
        // keeps the comparison from passing with a bare heading.
        const QString expected =
            c.Marked ? u"Invalid RegEx.\n\n"_qs + TRegex(QString::fromLatin1(c.Expression)).ErrorMessage()
                     : QString();
        EXPECT_EQ(S(mark->toolTip()), S(expected));
        if (c.Marked) {
            EXPECT_FALSE(TRegex(QString::fromLatin1(c.Expression)).ErrorMessage().isEmpty());
            // Still only marked: the request is built all the same.
            EXPECT_EQ(S(FDialog->GetSearchDataStruct().Text), c.Expression);
        }
    }
    EXPECT_EQ(FDialog->RzMRUComboBoxRegEx()->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

TEST_F(FormSearchBible2Dlg, WordListAddsToTheSearchText)
{
    FDialog->show();
    Select(FWEB.get());
    FServices->Word = QStringLiteral("grace");
    struct Case
    {
        const char* Before;
        const char* After;
    };
    // The word is appended with one blank between, but not at the start of an empty box, and no
    // second blank is added where the text already ends in one.
    const Case cases[] = {{"", "grace"}, {"faith", "faith grace"}, {"faith ", "faith grace"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        FDialog->RzMRUComboBoxSearchString()->setEditText(QString::fromLatin1(c.Before));
        FDialog->ButtonWordList()->click();
        EXPECT_EQ(S(FDialog->RzMRUComboBoxSearchString()->currentText()), c.After);
    }
    // value(0) gives an empty string when nothing was recorded, so a word list that was not opened
    // fails the comparison instead of breaking off the test. The title shows that the selected
    // Bible was passed on.
    EXPECT_EQ(FServices->Calls.value(0), u"PickWord WEB"_qs);
    // No word chosen: the text stays.
    FServices->Word.clear();
    FDialog->ButtonWordList()->click();
    EXPECT_EQ(S(FDialog->RzMRUComboBoxSearchString()->currentText()), "faith grace");
}

TEST_F(FormSearchBible2Dlg, DroppedTextFillsAHistoryBox)
{
    FDialog->show();
    // 250 characters with a change of letter after 100: a box that holds just x afterwards has cut
    // the text exactly there. One y too many or an x missing would show in the comparison.
    const QString dropped = QString(100, u'x') + QString(150, u'y');
    for (P page : {P::bspNormal, P::bspProximity, P::bspCharacterString, P::bspRegEx}) {
        ShowPage(page);
        for (TMRUComboBox* box : {FDialog->SearchBox(page), FDialog->RzMRUComboBoxProximitySecondary()}) {
            // The secondary box is on the proximity page, so on the other three pages it is
            // skipped and just the page's own box is tried.
            if (!box->isVisible())
                continue;
            SCOPED_TRACE(S(box->objectName()));
            box->setEditText(QStringLiteral("before"));
            // The two events keep a pointer to this object and do not own it, so it has to outlive
            // both of them.
            QMimeData data;
            data.setText(dropped);
            // A real drop is preceded by an enter event, so one is sent first. Both go to the line
            // edit inside the combo box, which is the widget under the mouse when text is dropped
            // there.
            QDragEnterEvent enter(QPoint(4, 4), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(box->lineEdit(), &enter);
            QDropEvent drop(QPointF(4, 4), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            // Offers a move, after which the source of a drag would delete its text. The box has
            // to answer with a copy, and the check on dropAction() below reads that answer back
            // from the event.
            drop.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(box->lineEdit(), &drop);
            EXPECT_EQ(box->currentText(), QString(100, u'x'));
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source keeps its text";
        }
    }
}

TEST_F(FormSearchBible2Dlg, HidingAddsTheActivePagesTextsToTheirHistories)
{
    const QString section = QStringLiteral("MRUs");
    FDialog->show();
    // The normal page is active at the start. The character string text typed here belongs to
    // another page and must not be added when the dialog hides.
    FDialog->RzMRUComboBoxSearchString()->setEditText(QStringLiteral("faith"));
    FDialog->RzMRUComboBoxCharacterString()->setEditText(QStringLiteral("not on the active page"));
    FDialog->hide();
    EXPECT_EQ(FDialog->RzMRUComboBoxSearchString()->History(), QStringList{u"faith"_qs});
    EXPECT_TRUE(FDialog->RzMRUComboBoxCharacterString()->History().isEmpty());

    ShowPage(P::bspProximity);
    FDialog->show();
    FDialog->RzMRUComboBoxProximityPrimary()->setEditText(QStringLiteral("love"));
    FDialog->RzMRUComboBoxProximitySecondary()->setEditText(QStringLiteral("neighbour"));
    FDialog->hide();
    ShowPage(P::bspRegEx);
    FDialog->show();
    FDialog->RzMRUComboBoxRegEx()->setEditText(QStringLiteral("^Oh\\b"));
    FDialog->hide();
    // The text typed into this box at the beginning is still there. Showing and hiding with its
    // page active is enough to add it now, without typing anything.
    ShowPage(P::bspCharacterString);
    FDialog->show();
    FDialog->hide();

    // The store holds each history under its id; a new dialog reads them back.
    TSettingsStore reread(FStore->FileName());
    // Read through a second store on the same file, so the histories must have reached the file
    // and not just the first store's memory. The ids come in the order in which the pages were
    // hidden above.
    EXPECT_EQ(reread.ReadSection(section),
              (QStringList{u"SearchBible"_qs, u"SearchBibleProximityPrimary"_qs,
                           u"SearchBibleProximitySecondary"_qs, u"SearchBibleRegex"_qs,
                           u"SearchBibleCharacterString"_qs}));
    // Switched before the second dialog is made, because the constructor is where it reads the
    // histories.
    FMain->FPrefs = &reread;
    TFormSearchBible2Dlg again;
    EXPECT_EQ(again.RzMRUComboBoxSearchString()->History(), QStringList{u"faith"_qs});
    EXPECT_EQ(again.RzMRUComboBoxProximityPrimary()->History(), QStringList{u"love"_qs});
    EXPECT_EQ(again.RzMRUComboBoxProximitySecondary()->History(), QStringList{u"neighbour"_qs});
    EXPECT_EQ(again.RzMRUComboBoxRegEx()->History(), QStringList{u"^Oh\\b"_qs});
    EXPECT_EQ(again.RzMRUComboBoxCharacterString()->History(), QStringList{u"not on the active page"_qs});
    // The second store is a local and ends with this test, while FMain is still used by TearDown,
    // so the pointer must go back to the fixture's store.
    FMain->FPrefs = FStore.get();
}

TEST_F(FormSearchBible2Dlg, PagesCaptionsAndPictures)
{
    int helpContext = 0;
    // The handler refers to a local of this test and stays set until TearDown destroys the dialog,
    // so the help button may be clicked within this test but not after it.
    FDialog->OnHelp = [&](int context) { helpContext = context; };
    FDialog->show();
    Select(FKJV.get());
    // The pictures show a typed text, a range and the regular expression's error mark.
    FDialog->RzMRUComboBoxSearchString()->setEditText(QStringLiteral("faith hope"));
    // The bracket left open at the end is what makes the expression invalid and the mark appear.
    FDialog->RzMRUComboBoxRegEx()->setEditText(QStringLiteral("^Oh?\\b("));
    FDialog->ButtonNewTestament()->click();
    QTabWidget* tabs = FDialog->PageControl();
    // This array and the two after it run in parallel, indexed by tab. The ampersands mark the
    // access keys and are part of the text that tabText() returns.
    const char* captions[] = {"Norma&l Search", "&Proximity Search", "Character &String Search",
                              "&RegEx Search"};
    const char* hintStarts[] = {"<b>Normal Search:</b><hr><br>For most searches.<br><br>Includes word",
                                "<b>Proximity Search</b><hr><br>Proximity search allows",
                                "<b>Character String Search</b><hr><br>Character string search allows",
                                "<b>RegEx Search</b><hr><br>Regular Expression search.<br><br>An advanced"};
    const char* screens[] = {"search-bible-normal", "search-bible-proximity", "search-bible-character-string",
                             "search-bible-regex"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(captions[i]);
        // The tab has to be current before its page is measured and pictured: the size of a page
        // that was not yet shown does not say how much room it gets.
        tabs->setCurrentIndex(i);
        EXPECT_EQ(S(tabs->tabText(i)), captions[i]);
        EXPECT_TRUE(tabs->tabToolTip(i).startsWith(QString::fromLatin1(hintStarts[i])))
            << S(tabs->tabToolTip(i));
        // Nothing clipped: the page has at least the room its layout asks for.
        QWidget* page = tabs->widget(i);
        EXPECT_GE(page->width(), page->minimumSizeHint().width());
        EXPECT_GE(page->height(), page->minimumSizeHint().height());
        EXPECT_TRUE(SaveScreenshot(*FDialog, QString::fromLatin1(screens[i])));
    }
    EXPECT_EQ(S(FDialog->windowTitle()), "Search Bible Text");
    EXPECT_EQ(S(FDialog->SearchBox(P::bspNormal)->TextHint()), "Type search words here.");
    EXPECT_EQ(S(FDialog->SearchBox(P::bspRegEx)->TextHint()), "Type regular expression here.");
    EXPECT_TRUE(FDialog->ButtonOK()->isDefault());
    FDialog->ButtonHelp()->click();
    EXPECT_EQ(helpContext, 1250);
}

TEST_F(FormSearchBible2Dlg, EnterInATextBoxRunsDoSearch)
{
    FDialog->show();
    FDialog->RzMRUComboBoxSearchString()->setEditText(QStringLiteral("love"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the line edit, which has the focus while the user types, and not to the combo box,
    // so the key takes the same way through the widgets as a real one.
    QApplication::sendEvent(FDialog->RzMRUComboBoxSearchString()->lineEdit(), &press);
    EXPECT_FALSE(FDialog->isVisible());
    EXPECT_EQ(FDialog->result(), QDialog::Accepted);
    // Enter adds no item of its own: the history gets the text once, when the dialog hides.
    EXPECT_EQ(FDialog->RzMRUComboBoxSearchString()->History(), QStringList{u"love"_qs});
    // The request can still be built after the dialog has closed, which a caller needs when it
    // reads the request once the dialog was accepted.
    EXPECT_EQ(S(FDialog->GetSearchDataStruct().Text), "love");
}

} // namespace
