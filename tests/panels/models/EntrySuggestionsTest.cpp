// The entry picker's searches: suggestions for typed text, prefix and exact matches, the drop-down's
// rows and bold pieces, and the keyboard moves of its highlighted row; over small lists and over the
// default library's topical book and lexicons (those cases skip without the library).
#include "panels/models/EntrySuggestions.h"

#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <memory>

namespace {

const TStringList kNames = {QStringLiteral("Abraham"), QStringLiteral("Samuel"), QStringLiteral("Samson")};

TEST(EntrySuggestions, PrefixMatchesFirstThenOtherMatchesEachOnce)
{
    struct Case
    {
        const char* Text;
        TSuggestList Want;
    };
    const TStringList entries = {QStringLiteral("Abraham"), QStringLiteral("Samuel"),
                                 QStringLiteral("Samson"), QStringLiteral("Hamsam"),
                                 QStringLiteral("Sam-Sam")};
    const Case cases[] = {
        {"sam", {1, 2, 4, 3}}, // prefixes in list order, then the entry that only contains it
        {"SAM", {1, 2, 4, 3}}, // case ignored
        {"ham", {3, 0}},       {"sam-sam", {4}}, // starts and contains: listed once
        {"abraham", {0}},      {"z", {}},
    };
    for (const Case& c : cases) {
        TSuggestList got = {99};
        const bool found = BuildBuiltInSuggestions(entries, QString::fromLatin1(c.Text), got);
        EXPECT_EQ(got, c.Want) << c.Text;
        EXPECT_EQ(found, !c.Want.empty()) << c.Text;
    }
    TSuggestList got = {1};
    EXPECT_FALSE(BuildBuiltInSuggestions(entries, QString(), got));
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(BuildBuiltInSuggestions(TStringList(), QStringLiteral("a"), got));
}

TEST(EntrySuggestions, PrefixAndExactMatches)
{
    struct Case
    {
        const TStringList* List;
        const char* Text;
        int Prefix, Same;
    };
    const TStringList empty;
    const Case cases[] = {
        {&kNames, "sa", 1, -1},       {&kNames, "SAMSON", 2, 2}, // another letter case names the entry
        {&kNames, "samson ", -1, -1}, {&kNames, "b", -1, -1},    // inside an entry, not at its start
        {&kNames, "", -1, -1},        {&empty, "a", -1, -1},     {nullptr, "a", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFirstPrefixMatch(c.List, QString::fromLatin1(c.Text)), c.Prefix) << c.Text;
        EXPECT_EQ(FindFirstSameText(c.List, QString::fromLatin1(c.Text)), c.Same) << c.Text;
    }
}

TEST(EntrySuggestions, DropDownRowsAreCappedAndChecked)
{
    TStringList big;
    for (int i = 0; i < 70000; ++i)
        big.Add(QString::number(i));
    const TSuggestList suggestions = {2, 0, 7}; // 7: made for a longer list than kNames
    using K = TQVvceDropDownListKind;
    EXPECT_EQ(DropDownItemCount(K::ddlkComplete, &big, {}), kMaxDropDownItems);
    EXPECT_EQ(DropDownItemCount(K::ddlkComplete, &kNames, suggestions), 3);
    EXPECT_EQ(DropDownItemCount(K::ddlkSuggestions, &kNames, suggestions), 3);
    EXPECT_EQ(DropDownItemCount(K::ddlkSuggestions, nullptr, suggestions), 0);
    TSuggestList many(100000, 1);
    EXPECT_EQ(DropDownItemCount(K::ddlkSuggestions, &kNames, many), kMaxDropDownItems);

    struct Case
    {
        K Kind;
        int Row, Want;
    };
    const Case cases[] = {
        {K::ddlkComplete, 0, 0},     {K::ddlkComplete, 2, 2},    {K::ddlkComplete, 3, -1},
        {K::ddlkComplete, -1, -1},   {K::ddlkSuggestions, 0, 2}, {K::ddlkSuggestions, 1, 0},
        {K::ddlkSuggestions, 2, -1}, // names entry 7, which the list does not hold
        {K::ddlkSuggestions, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropDownEntryIndex(c.Kind, &kNames, suggestions, c.Row), c.Want) << c.Row;
}

TEST(EntrySuggestions, BoldPiecesOfARow)
{
    struct Case
    {
        const char* Entry;
        const char* Bold;
        std::vector<TTextRun> Want;
    };
    const Case cases[] = {
        {"Abraham", "am", {{0, 5, false}, {5, 2, true}}},
        {"Abraham",
         "a",
         {{0, 1, true}, {1, 2, false}, {3, 1, true}, {4, 1, false}, {5, 1, true}, {6, 1, false}}},
        {"aaa", "aa", {{0, 2, true}, {2, 1, false}}}, // occurrences do not overlap
        {"Abraham", "", {{0, 7, false}}},
        {"Abraham", "xyz", {{0, 7, false}}},
        {"SAM", "sam", {{0, 3, true}}},
        {"", "a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoldTextRuns(QString::fromLatin1(c.Entry), QString::fromLatin1(c.Bold)), c.Want)
            << c.Entry << " / " << c.Bold;
}

TEST(EntrySuggestions, KeyboardMovesOfTheHighlightedRow)
{
    struct Case
    {
        TDropDownMove Move;
        int Row, Top, Page, Count, Want;
    };
    using M = TDropDownMove;
    const Case cases[] = {
        {M::dmDown, -1, 5, 10, 100, 5}, // from no row: the first row shown
        {M::dmUp, -1, 5, 10, 100, 5},         {M::dmPageDown, -1, 5, 10, 100, 5},
        {M::dmPageUp, -1, 5, 10, 100, 5},     {M::dmDown, 7, 5, 10, 100, 8},
        {M::dmDown, 99, 90, 10, 100, 99}, // past the end: stays
        {M::dmUp, 7, 5, 10, 100, 6},          {M::dmUp, 0, 0, 10, 100, 0},
        {M::dmPageDown, 7, 5, 10, 100, 16}, // a page less the row itself
        {M::dmPageDown, 95, 90, 10, 100, 99}, {M::dmPageUp, 17, 10, 10, 100, 8},
        {M::dmPageUp, 3, 0, 10, 100, 0},      {M::dmDown, -1, 0, 10, 0, -1}, // an empty list
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovedDropDownRow(c.Move, c.Row, c.Top, c.Page, c.Count), c.Want)
            << int(c.Move) << " from " << c.Row;
}

/// Opens a book of the default library; null when the library was not built.
std::unique_ptr<TQVDictionaryModule> OpenDefaultBook(const char* file)
{
    const QString path = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/") + QString::fromLatin1(file);
    if (!QFileInfo::exists(path))
        return nullptr;
    return std::make_unique<TQVDictionaryModule>(path);
}

TEST(EntrySuggestions, DefaultLibraryTitles)
{
    const auto naves = OpenDefaultBook("Naves.qv5book");
    const auto hebrew = OpenDefaultBook("StrHeb.qv5book");
    const auto greek = OpenDefaultBook("StrGrk.qv5book");
    if (!naves || !hebrew || !greek)
        GTEST_SKIP() << "no default library (build the target orrindel_default_library)";

    struct Case
    {
        const TQVDictionaryModule* Book;
        const char* Text;
        std::vector<const char*> First; ///< the first suggestions, in order
    };
    const Case cases[] = {
        {naves.get(), "abr", {"ABRAHAM"}},
        {naves.get(), "aar", {"AARON"}},
        {hebrew.get(), "1", {"1000", "1001"}},
        {hebrew.get(), "867", {"8670", "8671", "8672", "8673", "8674", "0867", "1867"}},
        {greek.get(), "3056", {"3056"}},
    };
    for (const Case& c : cases) {
        const TStringList& titles = c.Book->EntryTitles();
        const QString text = QString::fromLatin1(c.Text);
        TSuggestList got;
        ASSERT_TRUE(BuildBuiltInSuggestions(titles, text, got)) << c.Text;
        ASSERT_GE(got.size(), c.First.size()) << c.Text;
        for (std::size_t i = 0; i < c.First.size(); ++i)
            EXPECT_EQ(titles[got[i]], QString::fromLatin1(c.First[i])) << c.Text << " #" << i;
        // Every prefix match comes before every other match, and every match holds the text.
        bool prefixes = true;
        for (const int index : got) {
            const bool prefix = titles[index].startsWith(text, Qt::CaseInsensitive);
            EXPECT_FALSE(prefix && !prefixes) << c.Text << ": " << titles[index].toStdString();
            prefixes = prefixes && prefix;
            EXPECT_TRUE(titles[index].contains(text, Qt::CaseInsensitive));
        }
    }

    // A lexicon's entry n - 1 is titled n with four digits; the prefix of a number finds it first.
    EXPECT_EQ(FindFirstPrefixMatch(&hebrew->EntryTitles(), QStringLiteral("0430")), 429);
    EXPECT_EQ(FindFirstSameText(&naves->EntryTitles(), QStringLiteral("abraham")),
              naves->EntryTitles().IndexOf(QStringLiteral("ABRAHAM")));
}

} // namespace
