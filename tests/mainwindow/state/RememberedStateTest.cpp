/*
 * Checks how the window's state is written into the settings when the program closes, and so what
 * the next start will find. Tests take FullState(), change one detail and record it over
 * PreviousSettings(), which holds old values that must be replaced or, for the link list, merged.
 * Recorded() does this on a fresh copy; the link test instead keeps one settings object through
 * several closes. The last test fills the state from a real module library with RememberModules
 * before recording it.
 */
#include "mainwindow/state/RememberedState.h"

#include "mainwindow/state/ModuleLibrary.h"
#include "modules/bible/QVBibleModule.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A full library: the KJV first, a hidden Bible, two books, one commentary, a verse list on WEB.
TRememberedState FullState()
{
    TRememberedState state;
    // One more than CommentaryEntry below, so a mix-up of the two numbers shows in the results.
    state.BibleVerse = 26137;
    state.HideMargin = true;
    state.BibleScrollPosition = 340;
    state.CurrentBible = QStringLiteral("WEB");
    state.CurrentCommentary = QStringLiteral("MHCC");
    state.CommentaryEntry = 26136;
    state.CommentaryPosition = 55;
    state.CurrentBook = QStringLiteral("Naves");
    state.BookEntry = 7;
    state.BookPosition = 99;
    // The flags after the title are ShowTab and Link. WEB is therefore a hidden Bible that still
    // takes part in linking.
    state.Bibles = {{"KJV", true, true}, {"KJVSL", true, true}, {"WEB", false, true}};
    state.KJVIndex = 0;
    state.Books = {{"Naves", true, true}, {"StrGrk", false, true}};
    state.Commentaries = {{"MHCC", true, true}};
    state.HasActiveVerseList = true;
    state.VerseListBible = QStringLiteral("WEB");
    // Item 2 of Bibles, which is WEB.
    state.SearchBibleIndex = 2;
    return state;
}

/// Settings as a previous run left them.
TQVProperties PreviousSettings()
{
    TQVProperties props;
    // Must vanish: the hidden tabs are built anew at each recording.
    props.HiddenTabs.Add(QStringLiteral("Stale"));
    // Six items, none equal to what FullState() gives at the same place, so an item that was not
    // rewritten is noticed.
    props.ActiveResources.SetCommaText(QStringLiteral("ASV,TSK,1,Easton,2,ASV"));
    // Must survive, unlike "Stale": no module of FullState() has this title, so nothing in the
    // state speaks against it.
    props.ExcludeFromLinking.Add(QStringLiteral("Gone"));
    return props;
}

// Starts from new previous settings at each call, so no case sees the results of another. A test
// about repeated closes has to call RecordRememberedState itself.
TQVProperties Recorded(const TRememberedState& state)
{
    TQVProperties props = PreviousSettings();
    RecordRememberedState(state, props);
    return props;
}

// Base of the case tables below. Derived structs add the expected values, which is why their rows
// have inner braces for the name and the change.
struct Case
{
    const char* name;
    std::function<void(TRememberedState&)> change;
};

} // namespace

TEST(RememberedState, ActiveResourcesHoldBiblePanelsAndVerseListItems)
{
    struct ItemsCase : Case
    {
        QStringList items;
    };
    // The order is Bible, commentary, its entry, book, its entry, verse list Bible. Readers go by
    // position, so a missing panel leaves empty items: without books, items 3 and 4 are "" and the
    // verse list Bible is still item 5.
    const ItemsCase cases[] = {
        {{"everything installed", [](TRememberedState&) {}}, {"WEB", "MHCC", "26136", "Naves", "7", "WEB"}},
        {{"no books: two empty items", [](TRememberedState& s) { s.Books.clear(); }},
         {"WEB", "MHCC", "26136", "", "", "WEB"}},
        {{"no commentaries: two empty items", [](TRememberedState& s) { s.Commentaries.clear(); }},
         {"WEB", "", "", "Naves", "7", "WEB"}},
        {{"no verse list: the KJV", [](TRememberedState& s) { s.HasActiveVerseList = false; }},
         {"WEB", "MHCC", "26136", "Naves", "7", "KJV"}},
        // The start-up reads item 5 only when present; an empty title would name no Bible.
        {{"verse list without a Bible: item left out", [](TRememberedState& s) { s.VerseListBible.reset(); }},
         {"WEB", "MHCC", "26136", "Naves", "7"}},
    };
    for (const ItemsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRememberedState state = FullState();
        c.change(state);
        EXPECT_EQ(Recorded(state).ActiveResources.ToQStringList(), c.items);
    }
}

TEST(RememberedState, PositionsOfMissingPanelsAreZero)
{
    struct PositionCase : Case
    {
        int book, commentary;
    };
    const PositionCase cases[] = {
        {{"everything installed", [](TRememberedState&) {}}, 99, 55},
        {{"no books", [](TRememberedState& s) { s.Books.clear(); }}, 0, 55},
        {{"no commentaries", [](TRememberedState& s) { s.Commentaries.clear(); }}, 99, 0},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRememberedState state = FullState();
        // Clearing a list leaves BookPosition at 99 and CommentaryPosition at 55, so an expected 0
        // has to come from the empty list and not from the stored number.
        c.change(state);
        const TQVProperties props = Recorded(state);
        EXPECT_EQ(props.DocPosBook, c.book);
        EXPECT_EQ(props.DocPosCommentary, c.commentary);
        // The Bible's values do not depend on the other panels and hold in all rows.
        EXPECT_EQ(props.DocPosBible, 340);
        EXPECT_EQ(props.LastBibleVerse, 26137);
        // The setting has the opposite sense of the state: HideMargin is true, so ShowBibleMargin
        // must be false.
        EXPECT_FALSE(props.ShowBibleMargin);
    }
}

TEST(RememberedState, LastSearchedVersionIsTheChosenBibleOrTheKJV)
{
    struct SearchCase
    {
        int index;
        const char* expected;
    };
    // Three Bibles, the first not titled "KJV", so the fallback cannot pass for item 0. Index 3 lies
    // past the end: the dialog's list may be longer than the array.
    const SearchCase cases[] = {{0, "ASV"}, {2, "WEB"}, {3, "KJV"}, {-1, "KJV"}};
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.index);
        TRememberedState state = FullState();
        // KJVIndex still points at this renamed item. The "KJV" expected for 3 and -1 is thus the
        // fixed title, not the title found at KJVIndex, which would be "ASV".
        state.Bibles[0].ShortTitle = QStringLiteral("ASV");
        state.SearchBibleIndex = c.index;
        EXPECT_EQ(Recorded(state).LastSearchedVersion, QString::fromLatin1(c.expected));
    }
}

TEST(RememberedState, HiddenTabsListEveryHiddenModuleButTheKJV)
{
    struct TabsCase : Case
    {
        QStringList hidden;
    };
    // The expected titles are in alphabetical order, not in the order of the arrays: StrGrk, a
    // book, comes before WEB, a Bible.
    const TabsCase cases[] = {
        {{"a Bible and a book hidden", [](TRememberedState&) {}}, {"StrGrk", "WEB"}},
        {{"the KJV hidden: never listed", [](TRememberedState& s) { s.Bibles[0].ShowTab = false; }},
         {"StrGrk", "WEB"}},
        // The KJV is found by position: a KJV further down the array is still left out.
        {{"the KJV not first",
          [](TRememberedState& s) {
              s.Bibles = {{"ASV", false, true}, {"KJV", false, true}};
              s.KJVIndex = 1;
          }},
         {"ASV", "StrGrk"}},
        {{"no KJV installed: every hidden Bible",
          [](TRememberedState& s) {
              s.Bibles = {{"ASV", false, true}};
              // -1 stands for no KJV, so no position is left out.
              s.KJVIndex = -1;
          }},
         {"ASV", "StrGrk"}},
        {{"commentaries too",
          [](TRememberedState& s) {
              s.Commentaries[0].ShowTab = false;
              s.Books[1].ShowTab = true;
          }},
         {"MHCC", "WEB"}},
        {{"nothing hidden: the old list is gone",
          [](TRememberedState& s) {
              // WEB and StrGrk are the hidden modules of FullState(); with both shown the result
              // must be empty, without "Stale".
              s.Bibles[2].ShowTab = true;
              s.Books[1].ShowTab = true;
          }},
         {}},
    };
    for (const TabsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRememberedState state = FullState();
        c.change(state);
        EXPECT_EQ(Recorded(state).HiddenTabs.ToQStringList(), c.hidden);
    }
}

TEST(RememberedState, LinkFlagsUpdateExcludeFromLinkingAcrossCloses)
{
    // One settings object for the whole test, because each step builds on the list the step before
    // left.
    TQVProperties props = PreviousSettings();
    TRememberedState state = FullState();

    // A book and a commentary switched off: both join the list; titles of modules no longer
    // installed stay.
    state.Books[0].Link = false;
    // Switched off after the book, yet MHCC is expected before Naves: the list is sorted.
    state.Commentaries[0].Link = false;
    RecordRememberedState(state, props);
    EXPECT_EQ(props.ExcludeFromLinking.ToQStringList(), (QStringList{"Gone", "MHCC", "Naves"}));

    // Closing again with nothing changed keeps each title once.
    RecordRememberedState(state, props);
    EXPECT_EQ(props.ExcludeFromLinking.ToQStringList(), (QStringList{"Gone", "MHCC", "Naves"}));

    // The book switched on again leaves the list.
    state.Books[0].Link = true;
    RecordRememberedState(state, props);
    EXPECT_EQ(props.ExcludeFromLinking.ToQStringList(), (QStringList{"Gone", "MHCC"}));

    // Without commentaries nothing is said about them: the title stays.
    state.Commentaries.clear();
    // With no commentary in the state, MHCC has no link flag to go by, and a title without a flag
    // is kept.
    RecordRememberedState(state, props);
    EXPECT_EQ(props.ExcludeFromLinking.ToQStringList(), (QStringList{"Gone", "MHCC"}));
}

TEST(RememberedState, ModulesAreTakenFromTheLibraryWithTheirFlags)
{
    const QString modules = QFileInfo(QStringLiteral(ORRINDEL_DEFAULT_KJV)).absolutePath();
    // The library is a separate build target, so its absence skips the test and does not fail it.
    if (!QFileInfo::exists(QStringLiteral(ORRINDEL_DEFAULT_KJV)))
        GTEST_SKIP() << "no default library (build orrindel_default_library)";
    TModuleLibrary library;
    library.LoadBibles(modules);
    library.LoadDictionaries(modules);
    library.LoadCommentaries(modules);
    // All modules are loaded before the KJV is looked up and the lists are put in order; the
    // checks below rely on the KJV then being first.
    library.FindKJVBible();
    library.OrderBibles();
    library.OrderDictionaries();
    library.OrderCommentaries();
    // With two Bibles, back() below is a different module from the KJV at the front. The checks
    // for empty lists guard back() and front() in the same way.
    ASSERT_GE(library.Bibles().size(), 2u);
    ASSERT_FALSE(library.Dictionaries().empty());
    ASSERT_FALSE(library.Commentaries().empty());

    TQVBibleModule* other = library.Bibles().back();
    other->SetShowTab(false);
    // Hidden on purpose: its title must still be missing from the expected list below.
    library.KJVBible()->SetShowTab(false);
    TQVDictionaryModule* book = library.Dictionaries().back();
    book->SetLink(false);
    TQVCommentaryModule* commentary = library.Commentaries().front();
    commentary->SetShowTab(false);

    TRememberedState state;
    RememberModules(library, state);
    ASSERT_EQ(state.Bibles.size(), library.Bibles().size());
    ASSERT_EQ(state.Books.size(), library.Dictionaries().size());
    ASSERT_EQ(state.Commentaries.size(), library.Commentaries().size());
    EXPECT_EQ(state.KJVIndex, 0);
    EXPECT_EQ(state.Bibles[0].ShortTitle, QStringLiteral("KJV"));

    TQVProperties props;
    RecordRememberedState(state, props);
    QStringList hidden{other->ShortTitle(), commentary->ShortTitle()};
    // Which titles the library yields is not fixed here, so the expected list is sorted, ignoring
    // case, to match the recorded order.
    hidden.sort(Qt::CaseInsensitive);
    EXPECT_EQ(props.HiddenTabs.ToQStringList(), hidden);
    // These settings began with an empty list, so the one book switched off is all it may hold.
    EXPECT_EQ(props.ExcludeFromLinking.ToQStringList(), QStringList{book->ShortTitle()});
}
