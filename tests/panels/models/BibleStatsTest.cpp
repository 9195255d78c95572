// The statistics of search results and verse words: the four book orderings of the report's bar
// tables, the bar itself, reference lists with their "others" note, the word set of verse ranges and
// the word ordering by verse count. References and words over the default library's KJV.
#include "panels/models/BibleStats.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TBookResultsData Book(int number, int verseCount, int totalMatches, int wordCount, int verseMatches)
{
    TBookResultsData b;
    b.BookNumber = number;
    b.BookVerseCount = verseCount;
    b.TotalMatchesInBook = totalMatches;
    b.BookWordCount = wordCount;
    b.FirstResultVerse = verseMatches > 0 ? 1 : 0;
    b.VerseMatchesInBook = verseMatches;
    return b;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

struct TOrderCase
{
    const char* Name;
    int (*Compare)(const TBookResultsData&, const TBookResultsData&);
    TBookResultsData A;
    TBookResultsData B;
    int Expected; ///< sign: -1 when A comes first
};

// Each ordering puts the larger value first and breaks ties by the book number; the two ratios are
// compared as fractions, not by their numerators.
TEST(BibleStats, BookOrderingsPutTheLargerValueFirstAndTiesInBookOrder)
{
    const TOrderCase cases[] = {
        {"verse count larger first", CompareBooksByVerseCount, Book(5, 10, 1, 100, 3), Book(2, 10, 9, 100, 2),
         -1},
        {"verse count tie by book", CompareBooksByVerseCount, Book(5, 10, 1, 100, 3), Book(2, 90, 9, 100, 3),
         1},
        // 3/10 beats 20/100 although 20 verses are more.
        {"verse ratio is a fraction", CompareBooksByVerseRatio, Book(7, 10, 0, 0, 3), Book(1, 100, 0, 0, 20),
         -1},
        {"verse ratio tie by book", CompareBooksByVerseRatio, Book(7, 10, 0, 0, 1), Book(1, 20, 0, 0, 2), 1},
        {"no verses is ratio 0", CompareBooksByVerseRatio, Book(1, 0, 0, 0, 4), Book(9, 100, 0, 0, 1), 1},
        {"match count larger first", CompareBooksByMatchCount, Book(9, 10, 12, 100, 1),
         Book(1, 10, 11, 100, 5), -1},
        {"match count equal books", CompareBooksByMatchCount, Book(4, 10, 3, 1, 1), Book(4, 20, 3, 9, 2), 0},
        // 5/1000 against 40/10000: the fraction decides.
        {"density is a fraction", CompareBooksByMatchDensity, Book(2, 1, 5, 1000, 1),
         Book(1, 1, 40, 10000, 1), -1},
        {"no words is density 0", CompareBooksByMatchDensity, Book(1, 1, 50, 0, 1), Book(3, 1, 1, 1000, 1),
         1},
        {"density tie by book", CompareBooksByMatchDensity, Book(3, 1, 2, 100, 1), Book(8, 1, 4, 200, 1), -1},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Sign(c.Compare(c.A, c.B)), c.Expected);
        EXPECT_EQ(Sign(c.Compare(c.B, c.A)), -c.Expected) << "the ordering is antisymmetric";
    }
}

TEST(BibleStats, BarGraphDivIsABlockWithAThickLeftBorder)
{
    EXPECT_EQ(BarGraphDiv(151, QStringLiteral("lightgreen"), QStringLiteral("&nbsp;")),
              QStringLiteral("<div style=\"overflow:hidden;border-style:solid;border-width:0px 0px 0px 151px;"
                             "border-color:lightgreen;\">&nbsp;</div>"));
}

TEST(BibleStats, WordsOrderByVerseCountThenOrdinally)
{
    TStringList words;
    const std::pair<const char*, int> counted[] = {
        {"the", 9}, {"Lamb", 2}, {"and", 9}, {"lamb", 2}, {"zeal", 1}};
    for (const auto& [word, count] : counted)
        words.AddObject(QLatin1String(word), count);
    words.CustomSort(CompareWordsByVerseCount);
    // Upper case sorts before lower case: the comparison is ordinal and case-sensitive.
    EXPECT_EQ(words.ToQStringList(), (QStringList{"zeal", "Lamb", "lamb", "and", "the"}));
}

using BibleStatsKJV = DefaultLibraryTest;

struct TRefsCase
{
    const char* Name;
    int Verses; ///< Genesis 1:1 onwards
    int MaxShown;
    bool AsLinks;
    bool BibleLinks;
    const char* Expected;
};

TEST_F(BibleStatsKJV, FormatVerseListRefsListsAtMostMaxShownAndNotesTwoOrMoreLeftOver)
{
    const TRefsCase cases[] = {
        {"plain", 2, 5, false, false, "Gen 1:1; Gen 1:2"},
        {"seven: two others", 7, 5, false, false,
         "Gen 1:1; Gen 1:2; Gen 1:3; Gen 1:4; Gen 1:5; and 2 others."},
        // One left over is shown as nothing at all.
        {"six: nothing added", 6, 5, false, false, "Gen 1:1; Gen 1:2; Gen 1:3; Gen 1:4; Gen 1:5"},
        {"bible links", 1, 5, true, true, "<a href=\"orrindel://bible+KJV/Gen1.1\">Gen 1:1</a>"},
        {"list links", 3, 1, true, false,
         "<a href=\"orrindel://activeverselist+KJV/Gen1.1\">Gen 1:1</a>; and 2 others."},
    };
    for (const TRefsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVerseList verses;
        for (int i = 0; i < c.Verses; ++i)
            verses.push_back(std::uint16_t(V(1, 1, 1 + i)));
        EXPECT_EQ(FormatVerseListRefs(verses, c.MaxShown, *FKJV, c.AsLinks, c.BibleLinks),
                  QLatin1String(c.Expected));
    }
}

TEST_F(BibleStatsKJV, WordSetHoldsTheLowerCasedWordsOfEveryRange)
{
    TStringList words;
    words.Add(QStringLiteral("stale"));
    // Genesis 1:1 and John 11:35; a reversed range and one outside the Bible add nothing.
    const int wept = V(43, 11, 35);
    BuildWordSetFromVerseRanges(
        &words, *FKJV, {{V(1, 1, 1), V(1, 1, 1)}, {wept, wept}, {V(1, 1, 3), V(1, 1, 2)}, {40000, 40010}});
    EXPECT_TRUE(words.Sorted());
    EXPECT_TRUE(words.CaseSensitive());
    EXPECT_EQ(words.ToQStringList(), (QStringList{"and", "beginning", "created", "earth", "god", "heaven",
                                                  "in", "jesus", "the", "wept"}));

    // A range reaching past the last verse is read up to it.
    const int last = FKJV->NumberOfVerses();
    BuildWordSetFromVerseRanges(&words, *FKJV, {{last, last + 5}});
    EXPECT_TRUE(words.IndexOf(QStringLiteral("amen")) >= 0) << qPrintable(words.CommaText());
}

TEST_F(BibleStatsKJV, WordSetWithoutAListRaises)
{
    try {
        BuildWordSetFromVerseRanges(nullptr, *FKJV, {{1, 1}});
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SL can not be nil."));
    }
}

} // namespace
