// What a results panel computes when it loads a list: the rows, the hit counts (counted in slices
// on several threads) and the status text, over the default library's KJV.
#include "panels/models/VerseListContent.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/bible/BibleModuleFormat.h"
#include "modules/common/QVZlib.h"
#include "modules/search/SearchBibleModule.h"
#include "panels/models/VerseListMatchCounts.h"
#include "render/html/VersePage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using VerseListContent = DefaultLibraryTest;

constexpr int kMatthew = 40;
constexpr std::uint16_t kSep = kVerseListSeparator;

/// A search of the KJV as the search dialog runs it, with its result.
struct TSearchResult
{
    TQVBibleSearchDataStruct Data;
    TVerseList Verses;
};

TSearchResult Search(const TQVBibleModule& bible, const QString& text, TQVBibleSearchOptions options = {})
{
    TSearchResult r;
    r.Data.Bible = &bible;
    r.Data.Text = text;
    r.Data.Options = options;
    SearchBibleModule(r.Data, r.Verses);
    return r;
}

const TVerseMatchCounts& Counts(const TVerseListContent& c)
{
    return c.SearchData().SearchResultKeysData.SearchProperties.VerseMatchCounts;
}

// The counting runs on several threads for a long list; its outcome must be that of one scan in
// list order: the same total, per-verse counts and matched words with their counts. The list is a
// real result with a verse listed twice and separators, as verse lists may hold them.
TEST_F(VerseListContent, CountingInSlicesGivesTheResultOfOneScanInListOrder)
{
    TSearchResult the = Search(*FKJV, QStringLiteral("the"));
    ASSERT_EQ(the.Verses.size(), 24127u);
    TVerseList list = the.Verses;
    list.insert(list.begin() + 5000, {kSep, the.Verses[17000], kSep});

    TVerseListContent content;
    content.Load(list, QStringLiteral("KJV Search: the"), the.Data);

    // One scan, verse by verse, as the panel builds its page.
    TStringList expectedWords;
    expectedWords.SetDuplicates(TDuplicates::dupIgnore);
    expectedWords.SetSorted(true);
    TVerseMatchCounts expectedCounts(kStandardVerseCount, 0);
    int expectedTotal = 0;
    for (const std::uint16_t v : list) {
        if (v == kSep)
            continue;
        QString text = FKJV->GetVerseText(v, false, false, false, false, false, false);
        const int n = MarkSearchMatchesInText(text, WordSeparators, the.Data.SearchResultKeysData, true,
                                              &expectedWords, false, false, true, QString(), QString());
        expectedCounts[v - 1] = n;
        expectedTotal += n;
    }

    EXPECT_EQ(content.MatchTotal(), expectedTotal);
    EXPECT_EQ(content.SearchData().SearchResultKeysData.SearchProperties.MatchCount, expectedTotal);
    EXPECT_EQ(Counts(content), expectedCounts);
    ASSERT_EQ(content.MatchedStringsDetails().Count(), expectedWords.Count());
    for (int i = 0; i < expectedWords.Count(); ++i) {
        EXPECT_EQ(content.MatchedStringsDetails()[i], expectedWords[i]);
        EXPECT_EQ(content.MatchedStringsDetails().Objects(i), expectedWords.Objects(i)) << i;
    }
    EXPECT_EQ(content.VerseCount(), 24128);
    EXPECT_EQ(content.CountStatusText(),
              QStringLiteral("%1 match(es) in 24128 verse(s).").arg(expectedTotal));
    EXPECT_EQ(content.VerseList(), list);
    EXPECT_EQ(content.AllVerses(), list);
    EXPECT_TRUE(content.ProxRangeList().empty());
    EXPECT_TRUE(content.SearchInfoAvailable());
}

// A search run on the worker counts its list there (CountVerseListMatchesAhead); the panel that loads
// the list then shows exactly what it would have counted itself, and keeps no second copy of the words.
// A pattern search counted its matches while searching and is left as it was.
TEST_F(VerseListContent, CountsMadeAheadAreThoseThePanelWouldMake)
{
    struct Case
    {
        const char* Name;
        QString Text;
        TQVBibleSearchOptions Options;
        bool CountedAhead;
    };
    const Case cases[] = {
        {"word", QStringLiteral("love"), {}, true},
        {"case-sensitive phrase", QStringLiteral("Holy Ghost"), {bsoCaseSensitive}, true},
        {"pattern", QStringLiteral("\\bsanctif\\w*"), {bsoRegEx}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSearchResult here = Search(*FKJV, c.Text, c.Options);
        ASSERT_FALSE(here.Verses.empty());
        TSearchResult ahead = here;
        CountVerseListMatchesAhead(ahead.Verses, ahead.Data);
        EXPECT_EQ(ahead.Data.CountedMatchedStrings.has_value(), c.CountedAhead);

        TVerseListContent counted;
        counted.Load(here.Verses, QStringLiteral("here"), here.Data);
        TVerseListContent given;
        given.Load(ahead.Verses, QStringLiteral("ahead"), ahead.Data);
        EXPECT_EQ(given.MatchTotal(), counted.MatchTotal());
        EXPECT_EQ(given.CountStatusText(), counted.CountStatusText());
        EXPECT_EQ(Counts(given), Counts(counted));
        EXPECT_EQ(given.MatchedStringsDetails().Text(), counted.MatchedStringsDetails().Text());
        EXPECT_EQ(given.MatchedStringsDetails().CaseSensitive(),
                  counted.MatchedStringsDetails().CaseSensitive());
        for (int i = 0; i < counted.MatchedStringsDetails().Count(); ++i)
            EXPECT_EQ(given.MatchedStringsDetails().Objects(i), counted.MatchedStringsDetails().Objects(i))
                << i;
        EXPECT_FALSE(given.SearchData().CountedMatchedStrings);
    }
}

TEST_F(VerseListContent, StatusTextAndRowsOfEachKindOfList)
{
    TVerseList twelve;
    for (int v = 1; v <= 12; ++v)
        twelve.push_back(std::uint16_t(V(kJohn, 3, v)));
    const TSearchResult methuselah = Search(*FKJV, QStringLiteral("Methuselah"));
    ASSERT_EQ(methuselah.Verses.size(), 6u);

    // A proximity result: five paired ranges, two of them one verse long.
    TQVBibleSearchDataStruct proximity = methuselah.Data;
    proximity.VerseProximity = 2;
    proximity.ProximityMatchList = {{100, 102}, {200, 200}, {300, 301}, {400, 400}, {500, 503}};

    // A search that counted its matches itself is not counted again.
    TQVBibleSearchDataStruct counted = methuselah.Data;
    counted.SearchResultKeysData.SearchProperties.MatchCount = 40;

    struct Case
    {
        const char* Name;
        TVerseList List;
        TQVBibleSearchDataStruct Data;
        QString Status;
        TVerseList Rows;
        TVerseList Ranges;
        int MatchedWords;
    };
    const Case cases[] = {
        {"plain list", twelve, {}, QStringLiteral("12 verse(s)."), twelve, {}, 0},
        {"separators are not verses",
         {twelve[0], kSep, twelve[1], kSep},
         {},
         QStringLiteral("2 verse(s)."),
         {twelve[0], kSep, twelve[1], kSep},
         {},
         0},
        {"one match in every verse",
         methuselah.Verses,
         methuselah.Data,
         QStringLiteral("6 match(es) in 6 verse(s)."),
         methuselah.Verses,
         {},
         1},
        {"proximity ranges",
         methuselah.Verses,
         proximity,
         QStringLiteral("5 verse range(s) matched."),
         {100, 200, 300, 400, 500},
         {102, 0, 301, 0, 503},
         1},
        {"counted by the search",
         methuselah.Verses,
         counted,
         QStringLiteral("40 match(es) in 6 verse(s)."),
         methuselah.Verses,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TVerseListContent content;
        content.Load(c.List, QStringLiteral("description"), c.Data);
        EXPECT_EQ(content.CountStatusText(), c.Status);
        EXPECT_EQ(content.VerseList(), c.Rows);
        EXPECT_EQ(content.ProxRangeList(), c.Ranges);
        EXPECT_EQ(content.AllVerses(), c.List);
        EXPECT_EQ(content.MatchedStringsDetails().Count(), c.MatchedWords);
        EXPECT_EQ(content.Description(), QStringLiteral("description"));
    }
}

// The matched words: lower-cased for a search that ignores case, as found for one that does not.
// A list from a link may name verses the Bible does not have: they add nothing and raise nothing.
TEST_F(VerseListContent, MatchedWordsFollowTheSearchCaseAndForeignVersesAreSkipped)
{
    const TSearchResult caseless = Search(*FKJV, QStringLiteral("LORD"));
    const TSearchResult exact = Search(*FKJV, QStringLiteral("LORD"), {bsoCaseSensitive});
    const std::uint16_t gen2v4 = std::uint16_t(V(kGenesis, 2, 4)); // "the LORD God", "the earth"
    const TVerseList list = {0, gen2v4, 40000, kSep};

    TVerseListContent a;
    a.Load(list, QString(), caseless.Data);
    ASSERT_EQ(a.MatchedStringsDetails().Count(), 1);
    EXPECT_EQ(a.MatchedStringsDetails()[0], QStringLiteral("lord"));
    EXPECT_EQ(a.MatchedStringsDetails().Objects(0).toInt(), 1);
    EXPECT_EQ(a.MatchTotal(), 1);
    EXPECT_EQ(Counts(a)[gen2v4 - 1], 1);

    TVerseListContent b;
    b.Load(list, QString(), exact.Data);
    ASSERT_EQ(b.MatchedStringsDetails().Count(), 1);
    EXPECT_EQ(b.MatchedStringsDetails()[0], QStringLiteral("LORD"));
    EXPECT_TRUE(b.MatchedStringsDetails().CaseSensitive());
    // Three entries are verses (0 and 40000 included): no match reaches the match format.
    EXPECT_EQ(b.CountStatusText(), QStringLiteral("3 verse(s)."));
}

// Matthew 26:25: "... answered and said, Master, is it I? He said unto him, Thou hast said." Only
// the last "said" is a word of Christ.
TEST_F(VerseListContent, WordsOfChristSearchesCountOnlyTheRedLetterText)
{
    const std::uint16_t verse = std::uint16_t(V(kMatthew, 26, 25));
    const TSearchResult red = Search(*FKJV, QStringLiteral("said"), {bsoWordsOfChristOnly});
    ASSERT_NE(std::find(red.Verses.begin(), red.Verses.end(), verse), red.Verses.end());
    TQVBibleSearchDataStruct all = red.Data;
    all.Options.Exclude(bsoWordsOfChristOnly);

    TVerseListContent inRed, inAll;
    inRed.Load({verse}, QString(), red.Data);
    inAll.Load({verse}, QString(), all);
    EXPECT_EQ(inRed.MatchTotal(), 1);
    EXPECT_EQ(inAll.MatchTotal(), 3);
}

// A verse text that does not decompress, read on a worker thread of the counting, reaches the
// caller as the module's error, and the content keeps the list it showed.
TEST_F(VerseListContent, ADamagedVerseRaisesTheModuleErrorAndKeepsTheShownList)
{
    QFile original(FKJV->FileName());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    TQVBInfo info{};
    std::memcpy(&info, bytes.constData(), sizeof(info));
    const int verse = V(kMatthew, 5, 3); // in a late slice of a whole-Bible list
    std::uint32_t text = 0;
    std::memcpy(&text, bytes.constData() + info.OffsetVerseDataArray + qsizetype(verse - 1) * 11, 4);
    ASSERT_LT(qsizetype(text), bytes.size());
    bytes[qsizetype(text)] = char(0xFF); // no zlib header
    QTemporaryDir dir;
    QFile copy(dir.filePath(QStringLiteral("KJV.qv5bible")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    ASSERT_EQ(copy.write(bytes), bytes.size());
    copy.close();
    const TQVBibleModule damaged(copy.fileName());

    TSearchResult shown = Search(*FKJV, QStringLiteral("Methuselah"));
    TVerseListContent content;
    content.Load(shown.Verses, QStringLiteral("shown"), shown.Data);

    TSearchResult the = Search(*FKJV, QStringLiteral("the"));
    the.Data.Bible = &damaged;
    EXPECT_THROW(content.Load(the.Verses, QStringLiteral("damaged"), the.Data), EZDecompressionError);
    EXPECT_EQ(content.Description(), QStringLiteral("shown"));
    EXPECT_EQ(content.VerseList(), shown.Verses);
    EXPECT_EQ(content.CountStatusText(), QStringLiteral("6 match(es) in 6 verse(s)."));
}

} // namespace
