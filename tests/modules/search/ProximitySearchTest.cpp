// The proximity search over a module of plain verses: windows by proximity type, nearest partners
// and ties, ranges, the match list and the keys.
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearchProximity.h"
#include "modules/search/SearchBibleModule.h"
#include "NumberSpan.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Verse numbers: book 1 chapter 1 verses 1-20, chapter 2 verses 21-30; book 2 chapter 1 verses 31-35.
// Every verse reads "verse" and its marker words.
const std::map<int, QString> kMarkers = {
    {2, u"eps"_qs},    {3, u"kappa"_qs},   {5, u"iota"_qs},   {7, u"beta"_qs},
    {8, u"kappa"_qs},  {10, u"alpha"_qs},  {13, u"beta"_qs},  {19, u"zeta"_qs},
    {20, u"gamma"_qs}, {21, u"delta"_qs},  {23, u"theta"_qs}, {25, u"eta theta"_qs},
    {28, u"theta"_qs}, {31, u"lambda"_qs}, {33, u"mu"_qs},    {35, u"lambda"_qs},
};

// The three add calls run on one counter, so their order fixes the verse numbers: 20 verses, then
// 10, then 5 give 1-20, 21-30 and 31-35, the numbers that kMarkers and the expected results rely
// on.
TBibleModuleSource ProximitySource()
{
    TBibleModuleSource s;
    s.Title = u"Proximity Test Bible"_qs;
    s.ShortTitle = u"PTB"_qs;
    s.LongBookNames = {u"First"_qs, u"Second"_qs};
    s.ShortBookNames = {u"Fir"_qs, u"Sec"_qs};
    std::map<QString, std::vector<std::uint16_t>> index;
    int number = 0;
    // The counter goes up before the marker lookup, so the first verse made is number 1. The verse
    // number v starts again in each chapter while the counter does not: chapter 2 verse 1 is
    // number 21.
    auto add = [&](int book, int chapter, int verses) {
        for (int v = 1; v <= verses; ++v) {
            ++number;
            const auto marker = kMarkers.find(number);
            // A verse without a marker gives "verse " with a space at its end. The stored text is
            // trimmed and the split skips empty parts, so neither the module nor the index gets an
            // empty word.
            const QString text = u"verse "_qs + (marker == kMarkers.end() ? QString() : marker->second);
            s.Verses.push_back({book, chapter, v, text.trimmed(), true});
            // The counter only grows, so each word's verse list comes out ascending. Verse 25 is
            // filed under "verse", "eta" and "theta".
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                index[word].push_back(std::uint16_t(number));
        }
    };
    add(1, 1, 20);
    add(1, 2, 10);
    add(2, 1, 5);
    for (const auto& [word, verses] : index)
        s.Words.push_back({word, verses});
    return s;
}

// One module serves both tests: it is written and opened once, and each test passes its own search
// data to it. A test that changed the module would change what the other one sees.
class ProximitySearch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FDir = new QTemporaryDir;
        const QString path = FDir->filePath(u"Proximity.qv6bible"_qs);
        WriteBibleModule(path, ProximitySource());
        FBible = new TQVBibleModule(path);
    }
    static void TearDownTestSuite()
    {
        // The module goes before the directory, because deleting the QTemporaryDir removes the
        // file the module was opened from.
        delete FBible;
        delete FDir;
    }

    // The returned data only points to the shared module, so it must not outlive the test suite.
    // Left out, the ranges are empty, and the cases below then expect partners from the whole
    // Bible.
    static TQVBibleSearchDataStruct Data(const QString& first, const QString& second, int proximity,
                                         TQVBibleSearchProximityType type, const TVerseRangeList& ranges = {})
    {
        TQVBibleSearchDataStruct data;
        data.Bible = FBible;
        data.Options = {bsoProximity};
        data.Text = first;
        data.TextSecondary = second;
        data.VerseProximity = proximity;
        data.VerseProximityType = type;
        data.Ranges = ranges;
        return data;
    }

    inline static QTemporaryDir* FDir = nullptr;
    inline static TQVBibleModule* FBible = nullptr;
};

TEST_F(ProximitySearch, WindowsPartnersAndTies)
{
    struct Case
    {
        const char* name;
        QString first, second;
        // Edge values are part of the table: -5 must pair nothing, while 2147483647 is the largest
        // 32-bit int, so a window end computed in int as 10 + 2147483647 would overflow. That case
        // still expects the pair 10 and 13.
        int proximity;
        TQVBibleSearchProximityType type;
        TVerseRangeList ranges;
        // Each pair is expected in verse order, not in the order of the expressions: alpha in 10
        // with beta in 7 is {7, 10}. One verse holding both words is a pair with itself, {25, 25}.
        TVerseRangeList pairs;
        // The verses cover each pair from end to end, not just the two that matched. Pairs that
        // touch share their verse: {31, 33} and {33, 35} give 31 to 35, with 33 once.
        std::vector<int> verses;
    } cases[] = {
        {"both partners outside the window", u"alpha"_qs, u"beta"_qs, 2, bsptNVersesInChapter, {}, {}, {}},
        {"a tie takes the later verse",
         u"alpha"_qs,
         u"beta"_qs,
         3,
         bsptNVersesInChapter,
         {},
         {{10, 13}},
         Span(10, 13)},
        {"ranges limit the partners",
         u"alpha"_qs,
         u"beta"_qs,
         3,
         bsptIgnoreChapters,
         {{1, 12}},
         {{7, 10}},
         Span(7, 10)},
        {"the nearer side wins", u"iota"_qs, u"kappa"_qs, 5, bsptIgnoreChapters, {}, {{3, 5}}, Span(3, 5)},
        {"adjacent verses of two chapters", u"gamma"_qs, u"delta"_qs, 5, bsptNVersesInChapter, {}, {}, {}},
        {"chapters ignored", u"gamma"_qs, u"delta"_qs, 5, bsptIgnoreChapters, {}, {{20, 21}}, {20, 21}},
        {"same chapter only", u"gamma"_qs, u"delta"_qs, 5, bsptSameChapter, {}, {}, {}},
        {"same chapter whatever the distance",
         u"eps"_qs,
         u"zeta"_qs,
         1,
         bsptSameChapter,
         {},
         {{2, 19}},
         Span(2, 19)},
        {"the distance within the chapter", u"eps"_qs, u"zeta"_qs, 1, bsptNVersesInChapter, {}, {}, {}},
        {"one verse holds both", u"eta"_qs, u"theta"_qs, 5, bsptNVersesInChapter, {}, {{25, 25}}, {25}},
        {"each first verse pairs",
         u"lambda"_qs,
         u"mu"_qs,
         2,
         bsptNVersesInChapter,
         {},
         {{31, 33}, {33, 35}},
         Span(31, 35)},
        {"no second verse", u"alpha"_qs, u"nothing"_qs, 30, bsptIgnoreChapters, {}, {}, {}},
        {"negative distance", u"alpha"_qs, u"beta"_qs, -5, bsptIgnoreChapters, {}, {}, {}},
        {"huge distance",
         u"alpha"_qs,
         u"beta"_qs,
         2147483647,
         bsptIgnoreChapters,
         {},
         {{10, 13}},
         Span(10, 13)},
    };
    // Beta stands in 7 and 13, both 3 away from alpha in 10: distance 2 finds neither, distance 3
    // takes 13, and the range 1-12 leaves only 7. For iota in 5, kappa in 3 is 2 away and beats
    // kappa in 8, 3 away. Gamma in 20 and delta in 21 are neighbours, but the chapter ends between
    // them.
    for (const Case& c : cases) {
        TQVBibleSearchDataStruct data = Data(c.first, c.second, c.proximity, c.type, c.ranges);
        // The list starts with a pair that no case expects, so a search that finds nothing must
        // clear it and one that finds pairs must replace it, not append.
        data.ProximityMatchList = {{1, 1}};
        TVerseList verses;
        SearchBibleModule(data, verses);
        EXPECT_EQ(std::vector<int>(verses.begin(), verses.end()), c.verses) << c.name;
        EXPECT_EQ(data.ProximityMatchList, c.pairs) << c.name;
    }
}

TEST_F(ProximitySearch, KeysHoldTheFirstThenTheSecondExpression)
{
    // Both words of the first expression can pair: iota in 5 with beta in 7, and alpha in 10 with
    // beta in 13. Kappa, the word after "!", is expected to leave no key.
    TQVBibleSearchDataStruct data = Data(u"alpha | iota"_qs, u"beta ! kappa"_qs, 3, bsptIgnoreChapters);
    TVerseList verses;
    SearchBibleModule(data, verses);
    // The count is asserted first, so the word comparison below runs only with exactly three
    // nodes.
    ASSERT_EQ(data.SearchResultKeysData.SearchNodes.size(), 3u);
    QStringList words;
    for (const TQVSearchKeyNode& node : data.SearchResultKeysData.SearchNodes)
        words += node.MatchSequence.at(0).WordList;
    EXPECT_EQ(words, (QStringList{u"alpha"_qs, u"iota"_qs, u"beta"_qs}));

    // Distance 1 is short of the 3 verses between alpha and either beta. The verse list of the
    // first search is passed in again, so the check for an empty one also needs the search to drop
    // what the list held.
    TQVBibleSearchDataStruct none = Data(u"alpha"_qs, u"beta"_qs, 1, bsptIgnoreChapters);
    SearchBibleModule(none, verses);
    EXPECT_TRUE(verses.empty());
    EXPECT_TRUE(none.SearchResultKeysData.SearchNodes.empty()) << "nothing paired, nothing to mark";
}

} // namespace
