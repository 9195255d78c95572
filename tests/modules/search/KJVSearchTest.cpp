// Searches of the default library's KJV checked against figures known from outside the program.
// The module is read from ORRINDEL_KJV, else from the build's library; the tests skip without it.
#include "modules/bible/BibleModuleFormat.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVZlib.h"
#include "modules/common/SearchStop.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/QVBibleStringSearch.h"
#include "modules/search/SearchBibleModule.h"
#include "platform/StringList.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

class KJVSearch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QString path = qEnvironmentVariable("ORRINDEL_KJV");
        if (path.isEmpty())
            path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
        if (QFileInfo::exists(path)) {
            FBible = std::make_unique<TQVBibleModule>(path);
            FPath = path;
        }
    }
    static void TearDownTestSuite() { FBible.reset(); }

    void SetUp() override
    {
        if (!FBible)
            GTEST_SKIP() << "no KJV module (set ORRINDEL_KJV or build the default library)";
    }

    static TVerseRange Book(int book)
    {
        return {FBible->GetFirstVerseOfBook(book), FBible->GetFirstVerseOfBook(book + 1) - 1};
    }
    static std::vector<int> BooksOf(const TVerseList& verses)
    {
        std::vector<int> books;
        for (const int v : verses)
            if (books.empty() || books.back() != FBible->GetBookOfVerse(v))
                books.push_back(FBible->GetBookOfVerse(v));
        return books;
    }

    inline static std::unique_ptr<TQVBibleModule> FBible;
    inline static QString FPath;
};

constexpr int kGenesis = 1, k2Kings = 12, k1Chronicles = 13, kEsther = 17, kPsalms = 19, kHabakkuk = 35,
              kMatthew = 40, kJohn = 43;

TEST_F(KJVSearch, KnownCounts)
{
    ASSERT_EQ(FBible->NumberOfVerses(), 31102);
    TQVBibleSearch search(*FBible);
    TQVSearchKeysData keys;

    // "Selah" ends 71 verses of the Psalms and 3 of Habakkuk; 2 Kings 14:7 names a city Selah.
    const TVerseList selah = search.GetVersesWithPhrase(QStringLiteral("Selah"), {}, keys, {{1, 31102}});
    EXPECT_EQ(selah.size(), 75u);
    EXPECT_EQ(BooksOf(selah), (std::vector<int>{k2Kings, kPsalms, kHabakkuk}));
    EXPECT_EQ(search.GetVersesWithPhrase(QStringLiteral("Selah"), {}, keys, {Book(kPsalms)}).size(), 71u);
    EXPECT_EQ(search.GetVersesWithPhrase(QStringLiteral("Selah"), {}, keys, {Book(kHabakkuk)}).size(), 3u);
    TQVSearchKeysData pattern;
    EXPECT_EQ(TQVBibleStringSearch(*FBible).GetVersesMatchingRegEx(QStringLiteral("\\bselah\\b"), {}, pattern,
                                                                   {{1, 31102}}, nullptr),
              selah);
    EXPECT_EQ(pattern.SearchProperties.MatchCount, 75);

    // "The kingdom of heaven": 32 times in 31 verses of Matthew (twice in 5:19), and once more as
    // "the kingdom of heaven's sake" (19:12).
    TQVSearchKeysData string;
    const TVerseList kingdomText = TQVBibleStringSearch(*FBible).GetVersesContainingCharacterString(
        QStringLiteral("kingdom of heaven"), {}, string, {{1, 31102}});
    EXPECT_EQ(kingdomText.size(), 32u);
    EXPECT_EQ(BooksOf(kingdomText), (std::vector<int>{kMatthew}));
    EXPECT_EQ(string.SearchProperties.MatchCount, 33);
    EXPECT_EQ(string.SearchProperties.VerseMatchCounts[std::size_t(FBible->GetVerseNum(kMatthew, 5, 19)) - 1],
              2);
    // The phrase search finds them all, 19:12 when the index lists "heaven's" also under "heaven".
    const TVerseList kingdom =
        search.GetVersesWithPhrase(QStringLiteral("kingdom of heaven"), {}, keys, {{1, 31102}});
    EXPECT_GE(kingdom.size(), 31u);
    EXPECT_TRUE(std::includes(kingdomText.begin(), kingdomText.end(), kingdom.begin(), kingdom.end()));

    // The book of Esther never names God.
    EXPECT_TRUE(search.GetVersesWithPhrase(QStringLiteral("God"), {}, keys, {Book(kEsther)}).empty());
    EXPECT_FALSE(search.GetVersesWithPhrase(QStringLiteral("God"), {}, keys, {Book(kEsther - 1)}).empty());

    // "Verily, verily": 25 verses, all in John.
    const TVerseList verily =
        search.GetVersesWithPhrase(QStringLiteral("verily verily"), {}, keys, {{1, 31102}});
    EXPECT_EQ(verily.size(), 25u);
    EXPECT_EQ(BooksOf(verily), (std::vector<int>{kJohn}));

    // Methuselah: Genesis 5:21, 22, 25, 26, 27 and 1 Chronicles 1:3.
    EXPECT_EQ(search.GetVersesWithPhrase(QStringLiteral("Methuselah"), {}, keys, {{1, 31102}}).size(), 6u);
}

// A whole-Bible scan runs in slices on several threads and keeps the verse texts it read; the
// result, the counts and the matched texts must be those of the same scan done in short ranges, one
// verse after another, on a Bible that keeps none (a short range reads the file).
TEST_F(KJVSearch, SlicedScansGiveTheSequentialResult)
{
    TVerseRangeList shortRanges;
    for (int first = 1; first <= FBible->NumberOfVerses(); first += 500)
        shortRanges.push_back({first, std::min(first + 499, FBible->NumberOfVerses())});
    TQVBibleStringSearch strings(*FBible);
    const TQVBibleModule fresh(FPath);
    TQVBibleStringSearch pieceStrings(fresh);

    TQVSearchKeysData whole, pieces;
    TStringList wholeMatches, pieceMatches;
    const QString pattern = QStringLiteral("\\bsanctif\\w*");
    const TVerseList verses = strings.GetVersesMatchingRegEx(pattern, {}, whole, {{1, 31102}}, &wholeMatches);
    EXPECT_EQ(verses.size(), 125u);
    EXPECT_EQ(pieceStrings.GetVersesMatchingRegEx(pattern, {}, pieces, shortRanges, &pieceMatches), verses);
    EXPECT_EQ(whole.SearchProperties.MatchCount, pieces.SearchProperties.MatchCount);
    EXPECT_EQ(whole.SearchProperties.VerseMatchCounts, pieces.SearchProperties.VerseMatchCounts);
    EXPECT_EQ(wholeMatches.Text(), pieceMatches.Text());
    for (int i = 0; i < wholeMatches.Count(); ++i)
        EXPECT_EQ(wholeMatches.Objects(i), pieceMatches.Objects(i)) << qPrintable(wholeMatches.Strings(i));

    TQVSearchKeysData wholeText, pieceText;
    const TVerseList text =
        strings.GetVersesContainingCharacterString(QStringLiteral("lord"), {}, wholeText, {{1, 31102}});
    EXPECT_EQ(
        pieceStrings.GetVersesContainingCharacterString(QStringLiteral("lord"), {}, pieceText, shortRanges),
        text);
    EXPECT_EQ(fresh.KeptVerseTexts().KeptCount(), 0) << "short ranges read verse by verse";
    EXPECT_GT(FBible->KeptVerseTexts().KeptCount(), 0) << "the KJV's texts fit what a module keeps";
    // Searched again, the whole Bible reads the kept texts.
    TQVSearchKeysData again;
    EXPECT_EQ(strings.GetVersesMatchingRegEx(pattern, {}, again, {{1, 31102}}, nullptr), verses);
    EXPECT_EQ(again.SearchProperties.VerseMatchCounts, whole.SearchProperties.VerseMatchCounts);
    EXPECT_EQ(wholeText.SearchProperties.MatchCount, pieceText.SearchProperties.MatchCount);
    EXPECT_EQ(wholeText.SearchProperties.VerseMatchCounts, pieceText.SearchProperties.VerseMatchCounts);
}

// Words-of-Christ searches and phrases of common words check thousands of verse texts, in slices on
// several threads; verses and keys must be those of the same search in short ranges, each read by
// one thread in verse order.
TEST_F(KJVSearch, SlicedPhraseChecksGiveTheSequentialResult)
{
    struct Case
    {
        const char* text;
        TQVBibleSearchOptions options;
    } cases[] = {
        {"*", {bsoWordsOfChristOnly}},   // every verse read
        {"the", {bsoWordsOfChristOnly}}, // a word in most verses
        {"and the", {}},                 // a phrase of common words
    };
    TQVBibleSearch search(*FBible);
    const TQVBibleModule fresh(FPath);
    TQVBibleSearch pieceSearch(fresh);
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        TQVSearchKeysData whole;
        const TVerseList verses = search.GetVersesWithPhrase(text, c.options, whole, {{1, 31102}});
        ASSERT_EQ(whole.SearchNodes.size(), 1u);
        TQVSearchKeysData again;
        EXPECT_EQ(search.GetVersesWithPhrase(text, c.options, again, {{1, 31102}}), verses)
            << c.text << ": searched again, from the kept texts";
        TVerseList pieces;
        for (int first = 1; first <= FBible->NumberOfVerses(); first += 500) {
            TQVSearchKeysData keys;
            const TVerseList piece =
                pieceSearch.GetVersesWithPhrase(text, c.options, keys, first, std::min(first + 499, 31102));
            pieces.insert(pieces.end(), piece.begin(), piece.end());
            ASSERT_EQ(keys.SearchNodes.size(), 1u);
            const auto& sequence = keys.SearchNodes.front().MatchSequence;
            ASSERT_EQ(sequence.size(), whole.SearchNodes.front().MatchSequence.size()) << c.text;
            for (std::size_t k = 0; k < sequence.size(); ++k)
                EXPECT_EQ(sequence[k].WordList, whole.SearchNodes.front().MatchSequence[k].WordList)
                    << c.text;
            EXPECT_EQ(keys.SearchProperties.MatchCount, whole.SearchProperties.MatchCount);
            EXPECT_EQ(keys.SearchProperties.VerseMatchCounts, whole.SearchProperties.VerseMatchCounts);
        }
        EXPECT_FALSE(verses.empty()) << c.text;
        EXPECT_EQ(verses, pieces) << c.text;
    }

    // Every verse with words of Christ (2028, as the one-thread scan found them): the gospels, Acts,
    // 1 and 2 Corinthians and Revelation.
    TQVSearchKeysData keys;
    const TVerseList red =
        search.GetVersesWithPhrase(QStringLiteral("*"), {bsoWordsOfChristOnly}, keys, {{1, 31102}});
    EXPECT_EQ(red.size(), 2028u);
    EXPECT_EQ(BooksOf(red), (std::vector<int>{40, 41, 42, 43, 44, 46, 47, 66}));
}

// Patterns people write to find things in verses stay well inside the work allowed per verse: the
// counts are those of the same patterns matched without that limit.
TEST_F(KJVSearch, PatternsOfEveryKindRunToTheEnd)
{
    struct Case
    {
        const char* pattern;
        int matches;
    } cases[] = {
        {"\\b(love|hate|fear)\\b", 798},                    // words and an alternation
        {"\\b[aeiou]\\w*eth\\b", 476},                      // a character class
        {"jesus.*?said", 193},                              // a lazy run across the verse
        {"^and\\b.*\\blord\\b.*$", 2539},                   // greedy runs across the verse
        {"^.*\\b(lord|god)\\b.*\\b(lord|god)\\b.*$", 2656}, // greedy runs that backtrack most
        {"\\b(\\w+) \\1\\b", 29},                           // a back-reference
    };
    for (const Case& c : cases) {
        TQVBibleSearchDataStruct data;
        data.Bible = FBible.get();
        data.Options = {bsoRegEx};
        data.Text = QString::fromLatin1(c.pattern);
        TVerseList verses;
        SearchBibleModule(data, verses);
        const TStringSearchProperties& search = data.SearchResultKeysData.SearchProperties.StringSearch;
        EXPECT_FALSE(search.RegExTooComplex) << c.pattern;
        EXPECT_EQ(data.SearchResultKeysData.SearchProperties.MatchCount, c.matches) << c.pattern;
    }
}

// A nested repeat backtracks without end on most verses. The search must end quickly with "too
// complex" rather than read every verse as "no match" (minutes of work ending in nothing found).
TEST_F(KJVSearch, APatternTooComplexEndsTheSearchOfItsRange)
{
    TQVBibleSearchDataStruct data;
    data.Bible = FBible.get();
    data.Options = {bsoRegEx};
    data.Text = QStringLiteral("^(\\w+\\s?)*$");
    TVerseList verses;
    SearchBibleModule(data, verses);
    EXPECT_TRUE(data.SearchResultKeysData.SearchProperties.StringSearch.RegExTooComplex);
    EXPECT_TRUE(verses.empty()) << "the first verse already gives up";

    // Only verses with "Selah" (the first is 2 Kings 14:7) run into the nested repeat. What was found
    // before that verse stays found: Methuselah's five verses of Genesis, whichever thread scanned
    // them, but not 1 Chronicles 1:3, after it.
    const QString pattern = QStringLiteral("\\bmethuselah\\b|^(?=.*\\bselah\\b)(\\w+\\s?)*$");
    TQVBibleStringSearch strings(*FBible);
    TVerseList genesis;
    for (const int verse : {21, 22, 25, 26, 27})
        genesis.push_back(TVerseList::value_type(FBible->GetVerseNum(kGenesis, 5, verse)));
    TQVSearchKeysData whole;
    EXPECT_EQ(strings.GetVersesMatchingRegEx(pattern, {}, whole, {{1, 31102}}, nullptr), genesis);
    EXPECT_TRUE(whole.SearchProperties.StringSearch.RegExTooComplex);
    EXPECT_EQ(whole.SearchProperties.MatchCount, 5);

    // Giving up ends one range; the ranges after it are still searched.
    TQVSearchKeysData ranges;
    TVerseList expected = genesis;
    expected.push_back(TVerseList::value_type(FBible->GetVerseNum(k1Chronicles, 1, 3)));
    EXPECT_EQ(strings.GetVersesMatchingRegEx(pattern, {}, ranges,
                                             {Book(k2Kings), Book(k1Chronicles), Book(kGenesis)}, nullptr),
              expected);
    EXPECT_TRUE(ranges.SearchProperties.StringSearch.RegExTooComplex);

    TQVSearchKeysData clean;
    EXPECT_EQ(strings.GetVersesMatchingRegEx(pattern, {}, clean, {Book(kGenesis)}, nullptr), genesis);
    EXPECT_FALSE(clean.SearchProperties.StringSearch.RegExTooComplex);
}

// Long scans read verses on worker threads; a verse text that does not decompress must reach the
// caller as the module's error (an exception escaping a thread would end the program).
TEST_F(KJVSearch, ADamagedVerseReadOnAWorkerThreadRaisesTheModuleError)
{
    QFile original(FPath);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    TQVBInfo info{};
    std::memcpy(&info, bytes.constData(), sizeof(info));
    // Matthew 5:3 lies in a late slice of a whole-Bible scan, and holds words of Christ.
    const int verse = FBible->GetVerseNum(kMatthew, 5, 3);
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

    TQVBibleStringSearch strings(damaged);
    TQVBibleSearch words(damaged);
    const std::pair<const char*, std::function<void(TQVSearchKeysData&)>> searches[] = {
        {"character string",
         [&](TQVSearchKeysData& keys) {
             strings.GetVersesContainingCharacterString(QStringLiteral("poor"), {}, keys, {{1, 31102}});
         }},
        {"pattern",
         [&](TQVSearchKeysData& keys) {
             strings.GetVersesMatchingRegEx(QStringLiteral("\\bpoor\\b"), {}, keys, {{1, 31102}}, nullptr);
         }},
        {"words of Christ",
         [&](TQVSearchKeysData& keys) {
             words.GetVersesWithPhrase(QStringLiteral("*"), {bsoWordsOfChristOnly}, keys, {{1, 31102}});
         }},
    };
    for (const auto& [name, search] : searches) {
        TQVSearchKeysData keys;
        EXPECT_THROW(search(keys), EZDecompressionError) << name;
    }
    // The whole Bible's texts cannot be kept, but a long scan that does not reach Matthew 5:3 still
    // finds what the sound Bible finds.
    const TVerseRange oldTestament{1, FBible->GetFirstVerseOfBook(kMatthew) - 1};
    TQVSearchKeysData damagedKeys, soundKeys;
    EXPECT_EQ(
        strings.GetVersesContainingCharacterString(QStringLiteral("poor"), {}, damagedKeys, {oldTestament}),
        TQVBibleStringSearch(*FBible).GetVersesContainingCharacterString(QStringLiteral("poor"), {},
                                                                         soundKeys, {oldTestament}));
    EXPECT_GT(damagedKeys.SearchProperties.MatchCount, 0);
}

// The Stop button of a search on a worker: every kind of search ends with ESearchStopped once its
// stop is set, and a stopped search spoils nothing: a Bible that was building its kept verse texts
// when it stopped is not taken for damaged, and the next search finds what it always found.
TEST_F(KJVSearch, AStoppedSearchEndsAndSpoilsNothing)
{
    const TQVBibleModule fresh(FPath);
    struct Case
    {
        const char* Name;
        QString Text;
        TQVBibleSearchOptions Options;
        bool Evaluate;
    };
    const Case cases[] = {
        {"expression of many patterns", QStringLiteral("?e* ").repeated(40).trimmed(), {}, true},
        {"phrase", QStringLiteral("kingdom of heaven"), {}, false},
        {"words of Christ", QStringLiteral("*"), {bsoWordsOfChristOnly}, false},
        {"character string", QStringLiteral("lord"), {bsoCharacterString}, false},
        {"pattern", QStringLiteral("\\bsanctif\\w*"), {bsoRegEx}, false},
        {"fuzzy word", QStringLiteral("sanctifed"), {bsoFuzzy}, false},
    };
    const auto search = [&](const Case& c) {
        TQVBibleSearchDataStruct data;
        data.Bible = &fresh;
        data.Text = c.Text;
        data.Options = c.Options;
        data.Evaluate = c.Evaluate;
        TVerseList verses;
        SearchBibleModule(data, verses);
        return verses;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::atomic<bool> stop{true};
        // On a thread of its own, as the search worker runs it.
        bool stopped = false;
        std::thread worker([&] {
            TSearchStopScope scope(stop);
            try {
                search(c);
            } catch (const ESearchStopped&) {
                stopped = true;
            }
        });
        worker.join();
        EXPECT_TRUE(stopped);

        std::atomic<bool> go{false};
        TVerseList verses;
        {
            TSearchStopScope scope(go);
            verses = search(c);
        }
        EXPECT_FALSE(verses.empty());
        const TQVBibleModule sound(FPath);
        TQVBibleSearchDataStruct data;
        data.Bible = &sound;
        data.Text = c.Text;
        data.Options = c.Options;
        data.Evaluate = c.Evaluate;
        TVerseList expected;
        SearchBibleModule(data, expected);
        EXPECT_EQ(verses, expected);
    }
    EXPECT_GT(fresh.KeptVerseTexts().KeptCount(), 0) << "a stopped build of the kept texts is done again";
}

} // namespace
