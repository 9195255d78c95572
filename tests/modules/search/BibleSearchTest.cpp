// The Bible search engine over a small module made by the module writer, with word, Strong's and
// footnote indexes built from its own text: word lookups by option and wildcard, phrases with their
// text check, ranges, words of Christ, footnotes, character strings, patterns, expressions and the
// dispatcher.
#include "SearchBibleFixture.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/QVBibleStringSearch.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/words/QVParseWords.h"
#include "platform/Exception.h"
#include "NumberSpan.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace SearchBibleFixture;

// Turns verse lists into plain integers, so that they compare with the literal lists in the
// tables.
std::vector<int> Ints(const TVerseList& verses)
{
    return std::vector<int>(verses.begin(), verses.end());
}

// A star counts as a word when it stands by itself between separators, as in "a,*;b". Two stars
// together, or a star next to an apostrophe, give nothing, while a star attached to letters stays
// part of its word. Hyphens around a word are cut off.
TEST(SearchTermWords, ALoneStarIsAWord)
{
    struct Case
    {
        QString text;
        QStringList words;
    } cases[] = {
        {u"*"_qs, {u"*"_qs}},
        {u"God * love"_qs, {u"God"_qs, u"*"_qs, u"love"_qs}},
        {u"\"* of heaven\""_qs, {u"*"_qs, u"of"_qs, u"heaven"_qs}},
        {u"lov* *eth l*d"_qs, {u"lov*"_qs, u"*eth"_qs, u"l*d"_qs}},
        {u"a,*;b"_qs, {u"a"_qs, u"*"_qs, u"b"_qs}},
        {u"** *' !"_qs, {}},
        {u"l?ve --word--"_qs, {u"l?ve"_qs, u"word"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSearchTermIntoWords(c.text, SearchWordSeparators), c.words) << c.text.toStdString();
}

// Shares one module among all tests of the suite, built once before the first of them. The tests
// must therefore leave it unchanged; those that need a damaged or reduced module write their own
// file into the same folder.
class BibleSearch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FDir = new QTemporaryDir;
        const QString path = FDir->filePath(u"Search.qv6bible"_qs);
        // The file must be complete before the next line opens it.
        WriteBibleModule(path, SearchBibleSource());
        FBible = new TQVBibleModule(path);
    }
    static void TearDownTestSuite()
    {
        // The module goes first, because deleting the temporary folder also removes the file it
        // was opened from.
        delete FBible;
        delete FDir;
    }

    // Runs one phrase search with a new search object and returns the verse numbers. The default
    // range 1 to 15 is the whole fixture Bible. Single words pass through here too, so the word
    // tests use the same entry point as the phrase tests.
    static std::vector<int> Phrase(const QString& text, TQVBibleSearchOptions options = {},
                                   const TVerseRangeList& ranges = {{1, 15}},
                                   TQVSearchKeysData* keys = nullptr)
    {
        // Takes the recorded hits when the caller does not ask for them.
        TQVSearchKeysData own;
        return Ints(TQVBibleSearch(*FBible).GetVersesWithPhrase(text, options, keys ? *keys : own, ranges));
    }

    /// The words that matched each position of the first node of `keys`.
    static std::vector<QStringList> Positions(const TQVSearchKeysData& keys, int node = 0)
    {
        std::vector<QStringList> positions;
        // at() throws for a node that was not recorded, where plain indexing would be undefined.
        for (const TQVSearchKeyMatchingWords& p : keys.SearchNodes.at(std::size_t(node)).MatchSequence)
            positions.push_back(p.WordList);
        return positions;
    }

    // Static because the suite-wide set-up has no test object to store them in; null until it has
    // run.
    inline static QTemporaryDir* FDir = nullptr;
    inline static TQVBibleModule* FBible = nullptr;
};

TEST_F(BibleSearch, WordsByCaseStemWildcardSubstringFuzzyAndStrongs)
{
    // Several rows are best read in pairs. "Lord_" finds verse 5 alone while "lord" also finds 6,
    // so verse 6 has another spelling. With the substring option "lov*" loses its star and still
    // finds the same verses, but "l?ve" finds none, because the question mark is then an ordinary
    // character. Fuzzy matching adds verse 8 to the 1 and 10 that "heaven" finds exactly.
    struct Case
    {
        const char* name;
        QString word;
        TQVBibleSearchOptions options;
        std::vector<int> verses;
    } cases[] = {
        {"case-insensitive", u"god"_qs, {}, {1, 3, 4, 7}},
        {"case-sensitive option", u"god"_qs, {bsoCaseSensitive}, {}},
        {"case-sensitive mark", u"God_"_qs, {}, {1, 3, 4, 7}},
        {"possessive indexed under the word", u"Lord_"_qs, {}, {5}},
        {"all case forms", u"lord"_qs, {}, {5, 6}},
        {"exact form only", u"love"_qs, {}, {6, 7}},
        {"stemming option", u"love"_qs, {bsoStemming}, {6, 7, 14}},
        {"stemming mark", u"loved="_qs, {}, {6, 7, 14}},
        {"begins with", u"lov*"_qs, {}, {6, 7, 14}},
        {"ends with", u"*eth"_qs, {}, {7, 12}},
        {"contains", u"*ove*"_qs, {}, {6, 7}},
        {"question mark pattern", u"l?ve"_qs, {}, {6, 7}},
        {"inner star pattern", u"l*d"_qs, {}, {5, 6}},
        {"substring", u"ove"_qs, {bsoSubString}, {6, 7}},
        {"substring drops the stars", u"lov*"_qs, {bsoSubString}, {6, 7, 14}},
        {"substring takes ? literally", u"l?ve"_qs, {bsoSubString}, {}},
        {"fuzzy mark", u"heaven~"_qs, {}, {1, 8, 10}},
        {"fuzzy option", u"heaven"_qs, {bsoFuzzy}, {1, 8, 10}},
        {"no fuzzy", u"heaven"_qs, {}, {1, 10}},
        {"Strong's key", u"H430"_qs, {}, {1}},
        {"Strong's key in lower case", u"h430"_qs, {bsoCaseSensitive}, {1}},
        {"Greek Strong's key", u"G26"_qs, {}, {12}},
        {"footnote word without footnotes", u"waste"_qs, {}, {}},
        {"footnote word", u"waste"_qs, {bsoIncludeFootnotes}, {2}},
        {"any word", u"*"_qs, {}, Span(1, 15)},
        {"Hebrew with points", u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA"_qs, {}, {}},
        {"Hebrew consonants", u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA"_qs, {bsoHebConsonantSearch}, {15}},
        {"unknown word", u"zebra"_qs, {}, {}},
        // Entries outside ASCII are lower-cased by the Unicode tables.
        {"outside ASCII", u"\u00E9den"_qs, {}, {13}},
        {"outside ASCII in upper case", u"\u00C9DEN"_qs, {}, {13}},
        {"outside ASCII, case-sensitive", u"\u00E9den"_qs, {bsoCaseSensitive}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Phrase(c.word, c.options), c.verses) << c.name;

    TQVSearchKeysData keys;
    // One typed word gives one position, however many indexed words it matched: the four forms
    // share a single list.
    Phrase(u"lov*"_qs, {}, {{1, 15}}, &keys);
    EXPECT_EQ(Positions(keys),
              (std::vector<QStringList>{{u"love"_qs, u"loved"_qs, u"loveth"_qs, u"loving"_qs}}));
    TQVSearchKeysData any;
    // A lone star is recorded as itself, not as the whole vocabulary of the module.
    Phrase(u"*"_qs, {}, {{1, 15}}, &any);
    EXPECT_EQ(Positions(any), (std::vector<QStringList>{{u"*"_qs}}));
}

TEST_F(BibleSearch, PhrasesAreCheckedAgainstTheVerseText)
{
    // Having the words in the index is not enough. "beginning God created" is found in verse 1,
    // yet "God beginning" finds nothing, although that verse holds both words. Strong's markers,
    // italic brackets and footnotes do not break a phrase: "form and void" matches verse 2 across
    // a footnote, whose own words are found only with the footnote option.
    struct Case
    {
        const char* name;
        QString phrase;
        TQVBibleSearchOptions options;
        std::vector<int> verses;
    } cases[] = {
        {"across Strong's markers", u"beginning God created"_qs, {}, {1}},
        {"across italic brackets", u"the heaven"_qs, {}, {1}},
        {"with a Strong's number", u"H7225 God"_qs, {}, {1}},
        {"order matters", u"God beginning"_qs, {}, {}},
        {"words present, phrase absent", u"the light"_qs, {}, {4}},
        {"possessive in the text", u"the Lord house"_qs, {}, {5}},
        {"quotes are separators", u"\"kingdom of heaven\""_qs, {}, {10}},
        {"any word at a position", u"God * love"_qs, {}, {7}},
        {"footnote removed between words", u"form and void"_qs, {}, {2}},
        {"footnote words", u"Or waste"_qs, {bsoIncludeFootnotes}, {2}},
        {"stemmed phrase", u"loved the"_qs, {bsoStemming}, {6}},
        {"words of Christ, one word", u"mercy"_qs, {bsoWordsOfChristOnly}, {11}},
        {"words of Christ exclude the rest", u"peace"_qs, {bsoWordsOfChristOnly}, {}},
        {"words of Christ phrase", u"kingdom of heaven"_qs, {bsoWordsOfChristOnly}, {10}},
        {"outside the words of Christ", u"Jesus said"_qs, {bsoWordsOfChristOnly}, {}},
        {"no words", u"!?,"_qs, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Phrase(c.phrase, c.options), c.verses) << c.name;

    TQVSearchKeysData keys;
    // The second position lists both spellings that matched in the index. A verse with only one of
    // them can therefore still be the single result.
    Phrase(u"the Lord house"_qs, {}, {{1, 15}}, &keys);
    ASSERT_EQ(keys.SearchNodes.size(), 1u);
    EXPECT_EQ(Positions(keys)[1], (QStringList{u"LORD"_qs, u"Lord"_qs}));
    EXPECT_FALSE(keys.SearchProperties.IncludeFootnotes);
    // The same keys are passed again on purpose: the new node is appended to the old one, giving
    // two, while the footnote property takes the value of the latest search. Clearing the keys
    // between searches is up to the caller.
    Phrase(u"Or waste"_qs, {bsoIncludeFootnotes}, {{1, 15}}, &keys);
    EXPECT_TRUE(keys.SearchProperties.IncludeFootnotes);
    EXPECT_EQ(keys.SearchNodes.size(), 2u);
}

TEST_F(BibleSearch, RangesRestrictAndAreClamped)
{
    // Read each row against the full result for "God", which is {1, 3, 4, 7}. Ends outside the
    // Bible are cut to it, so 4 to 40000 leaves {4, 7} and -20 to 1 leaves {1}. A reversed range
    // holds no verse, and an empty list of ranges searches nothing; it does not stand for the
    // whole Bible here.
    struct Case
    {
        const char* name;
        TVerseRangeList ranges;
        std::vector<int> verses;
    } cases[] = {
        {"one range", {{3, 6}}, {3, 4}},
        {"union of two ranges", {{1, 3}, {7, 8}}, {1, 3, 7}},
        {"overlapping ranges", {{1, 4}, {3, 7}}, {1, 3, 4, 7}},
        {"range beyond the Bible", {{4, 40000}}, {4, 7}},
        {"range before the Bible", {{-20, 1}}, {1}},
        {"reversed range", {{7, 3}}, {}},
        {"no range", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Phrase(u"God"_qs, {}, c.ranges), c.verses) << c.name;

    TQVSearchKeysData keys;
    TQVBibleSearch search(*FBible);
    // These overloads take a first and a last verse in place of a list. The end is cut to 15, and
    // a pair of -1 means the whole Bible.
    EXPECT_EQ(Ints(search.GetVersesWithWord(u"*"_qs, {}, keys, 10, 40000)), Span(10, 15));
    EXPECT_EQ(Ints(search.GetVersesWithWord(u"God"_qs, {}, keys, -1, -1)), (std::vector<int>{1, 3, 4, 7}));
    EXPECT_EQ(Ints(search.GetVersesWithPhrase(u"the earth"_qs, {}, keys, 2, 7)), (std::vector<int>{2}));
    // Negation is taken within the range: of 5 to 9 only verse 7 holds "God", which leaves the
    // other four.
    EXPECT_EQ(Ints(search.GetVersesMatchingExpression(u"! God"_qs, {}, keys, 5, 9)),
              (std::vector<int>{5, 6, 8, 9}));
}

TEST_F(BibleSearch, ExpressionsCombineTermsAndRecordOnlyPositiveOnes)
{
    // The rows can be worked out from single words. "God" gives {1, 3, 4, 7} and "light" gives {3,
    // 4}, so "God ! light" leaves {1, 7}. Verse 1 holds both "earth" and "heaven", so xor drops it
    // and keeps 2, 8 and 10. With two separate ranges, "! God" gives the verses of those ranges
    // alone: 2 and 8.
    struct Case
    {
        QString expression;
        TQVBibleSearchOptions options;
        TVerseRangeList ranges;
        std::vector<int> verses;
    } cases[] = {
        {u"faith hope charity"_qs, {}, {{1, 15}}, {12}},
        {u"faith hope charity"_qs, {bsoDefaultOR}, {{1, 15}}, {11, 12}},
        {u"\"kingdom of heaven\" | mercy"_qs, {}, {{1, 15}}, {10, 11}},
        {u"God ! light"_qs, {}, {{1, 15}}, {1, 7}},
        {u"light | love & God"_qs, {}, {{1, 15}}, {3, 4, 7}},
        {u"! God"_qs, {}, {{9, 15}}, Span(9, 15)},
        {u"! God"_qs, {}, {{1, 4}, {7, 8}}, {2, 8}},
        {u"earth ^ heaven"_qs, {}, {{1, 15}}, {2, 8, 10}},
    };
    // One search object serves all expressions, so a result must not depend on the search before
    // it.
    TQVBibleSearch search(*FBible);
    for (const Case& c : cases) {
        TQVSearchKeysData keys;
        EXPECT_EQ(Ints(search.GetVersesMatchingExpression(c.expression, c.options, keys, c.ranges)), c.verses)
            << c.expression.toStdString();
    }

    TQVSearchKeysData keys;
    search.GetVersesMatchingExpression(u"God | \"the earth\" ! light"_qs, {bsoIncludeFootnotes}, keys,
                                       {{1, 15}});
    // Asserted before the nodes are read by number below.
    ASSERT_EQ(keys.SearchNodes.size(), 2u) << "the negated word is no hit";
    EXPECT_EQ(Positions(keys, 0), (std::vector<QStringList>{{u"God"_qs}}));
    // A phrase node has one list for each of its words, and the first of them holds both spellings
    // of "the".
    EXPECT_EQ(Positions(keys, 1), (std::vector<QStringList>{{u"The"_qs, u"the"_qs}, {u"earth"_qs}}));
    EXPECT_TRUE(keys.SearchProperties.IncludeFootnotes);
}

TEST_F(BibleSearch, CharacterStringsCountEveryOccurrence)
{
    // A character string is found inside words as well. "GOD" ignoring case adds verse 8, which
    // the word search for "god" does not return, and with case "god" finds that verse alone. In
    // verse 1 the text reads "[the] heaven", so "the heaven" matches there only when the brackets
    // are removed.
    struct Case
    {
        const char* name;
        QString text;
        TQVBibleSearchOptions options;
        std::vector<int> verses;
    } cases[] = {
        {"ignoring case", u"GOD"_qs, {}, {1, 3, 4, 7, 8}},
        {"with case", u"god"_qs, {bsoCaseSensitive}, {8}},
        {"brackets removed", u"the heaven"_qs, {}, {1, 8}},
        {"brackets kept", u"the heaven"_qs, {bsoKeepBrackets}, {8}},
        {"bracketed text", u"[the] heaven"_qs, {bsoKeepBrackets}, {1}},
        {"pre-script text stays", u"psalm of love. i"_qs, {}, {6}},
        {"no footnotes", u"waste"_qs, {}, {}},
        {"words of Christ", u"mercy"_qs, {bsoWordsOfChristOnly}, {11}},
        {"outside the words of Christ", u"peace"_qs, {bsoWordsOfChristOnly}, {}},
        {"a verse the module lacks holds no text", u"-"_qs, {}, {}},
        {"empty string", QString(), {}, {}},
    };
    TQVBibleStringSearch search(*FBible);
    for (const Case& c : cases) {
        TQVSearchKeysData keys;
        EXPECT_EQ(Ints(search.GetVersesContainingCharacterString(c.text, c.options, keys, {{1, 15}})),
                  c.verses)
            << c.name;
    }

    TQVSearchKeysData keys;
    // A range of 0 to 0 searches the whole Bible in this overload.
    EXPECT_EQ(Ints(search.GetVersesContainingCharacterString(u"ABC"_qs, {}, keys, 0, 0)),
              (std::vector<int>{13, 14}));
    EXPECT_EQ(keys.SearchProperties.MatchCount, 3);
    // The counts are indexed from zero, so element 12 belongs to verse 13. Its two matches and the
    // one in verse 14 make up the total of 3.
    EXPECT_EQ(keys.SearchProperties.VerseMatchCounts[12], 2);
    EXPECT_EQ(keys.SearchProperties.VerseMatchCounts[13], 1);
    // When case is ignored the string is kept in lower case, not as typed.
    EXPECT_EQ(keys.SearchProperties.StringSearch.CharacterString, u"abc"_qs);

    TQVSearchKeysData overlapping;
    // Verse 13 is in both ranges; counting it twice would give 5 instead of 3.
    search.GetVersesContainingCharacterString(u"abc"_qs, {}, overlapping, {{10, 13}, {13, 14}});
    EXPECT_EQ(overlapping.SearchProperties.MatchCount, 3) << "a verse in two ranges is counted once";
}

// The count must give what repeated QString::indexOf gives, on every short text and string of a small
// alphabet whose last two letters share their low bytes with the first two (the skips are kept by low
// byte), and on longer texts, which are read eight places at a time.
TEST(SubstringSearch, CountsWhatRepeatedIndexOfFinds)
{
    const QString alphabet = u"ab\u0161\u0162"_qs; // a, b, and two letters with the low bytes 0x61, 0x62
    // Starts with the empty string, from which the loop below grows the others.
    std::vector<QString> strings{QString()};
    // Each pass adds one letter to the strings of the length before, giving 4, 16, 64 and so on up
    // to 4096 strings, 5461 with the empty one. The inner index starts at the size from before the
    // pass and runs down, so strings added meanwhile are not visited.
    for (int length = 1; length <= 6; ++length)
        for (std::size_t i = strings.size(); i-- > 0;)
            if (strings[i].size() == length - 1)
                for (const QChar c : alphabet)
                    strings.push_back(strings[i] + c);
    std::vector<QString> texts = strings;
    // A fixed seed makes the same texts on each run, so a failure can be repeated.
    std::uint32_t seed = 1;
    for (int t = 0; t < 3000; ++t) {
        QString text;
        // The arithmetic is unsigned, so overflow wraps by definition of the language.
        seed = seed * 1664525u + 1013904223u;
        const int length = int(seed >> 26); // 0..63
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // Mostly "a": long runs make many overlapping candidates.
            const std::uint32_t pick = seed >> 28;
            // The pick is 0 to 15. Values below 8 give "a", and so do 8 and 12 through the
            // remainder, which makes 10 in 16; each other letter gets 2 in 16.
            text += alphabet[pick < 8 ? 0 : qsizetype(pick % 4)];
        }
        texts.push_back(text);
    }
    int compared = 0;
    for (const QString& needle : strings) {
        // The empty string must be skipped: the counting loop below advances by the length of the
        // string and would stay in place for ever. The limit of 3 leaves 4 + 16 + 64 = 84 strings.
        if (needle.isEmpty() || needle.size() > 3)
            continue;
        // Built once for each string and used on all texts, so a count must not leave anything
        // behind that changes the next.
        const TSubstringSearch search(needle);
        for (const QString& text : texts) {
            int expected = 0;
            // Moving on by the whole length counts matches that do not overlap: "aa" is found once
            // in "aaa".
            for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size()))
                ++expected;
            // Asserted so that the test stops at the first difference and does not report
            // thousands.
            ASSERT_EQ(search.CountIn(text), expected)
                << "\"" << needle.toStdString() << "\" in \"" << text.toStdString() << "\"";
            ++compared;
        }
    }
    // Shows that the loops really ran: 84 strings on 8461 texts make 710724 comparisons.
    EXPECT_GT(compared, 500000);
    // The second match is the beginning of "loved".
    EXPECT_EQ(TSubstringSearch(u"love"_qs).CountIn(u"I love the LORD, because he loved me"_qs), 2);
    // The empty string is found nowhere, unlike with indexOf, which finds it at once.
    EXPECT_EQ(TSubstringSearch(QString()).CountIn(u"text"_qs), 0);
}

TEST_F(BibleSearch, RegularExpressionsCollectTheMatchedStrings)
{
    TQVBibleStringSearch search(*FBible);
    TStringList matches;
    // The caller sets up the list before the search fills it. Sorting fixes the order that the
    // checks on the strings and on item 0 depend on.
    matches.SetCaseSensitive(true);
    matches.SetSorted(true);
    TQVSearchKeysData keys;
    EXPECT_EQ(Ints(search.GetVersesMatchingRegEx(u"\\bLOV\\w*"_qs, {}, keys, {{1, 15}}, &matches)),
              (std::vector<int>{6, 7, 14}));
    // The pattern is in capitals and the collected strings are in lower case, because case is
    // ignored here.
    EXPECT_EQ(matches.ToQStringList(), (QStringList{u"love"_qs, u"loved"_qs, u"loveth"_qs, u"loving"_qs}));
    // The object stored with a string is its number of matches. "love" has 3 and the other three
    // forms one each, which gives the total of 6 below.
    EXPECT_EQ(matches.Objects(0).toInt(), 3);
    EXPECT_EQ(keys.SearchProperties.MatchCount, 6);
    EXPECT_EQ(keys.SearchProperties.VerseMatchCounts[5], 3);
    EXPECT_EQ(keys.SearchProperties.StringSearch.RegEx, u"\\bLOV\\w*"_qs);

    // The match count can be larger than the number of verses: "God" with case is found 5 times in
    // 4 verses. "love" as a whole word is found 3 times in the full text but 2 times once pre- and
    // post-scripts are removed. An empty pattern, or one that does not compile, gives no verses
    // and raises nothing.
    struct Case
    {
        const char* name;
        QString pattern;
        TQVBibleSearchOptions options;
        std::vector<int> verses;
        int matchCount;
    } cases[] = {
        {"pre- and post-scripts removed", u"\\blove\\b"_qs, {bsoRegExRemovePScripts}, {6, 7}, 2},
        {"with case", u"God"_qs, {bsoCaseSensitive}, {1, 3, 4, 7}, 5},
        {"with case, lower", u"god"_qs, {bsoCaseSensitive}, {8}, 1},
        {"brackets removed", u"the heaven"_qs, {}, {1, 8}, 2},
        {"brackets kept", u"\\[the\\]"_qs, {bsoKeepBrackets}, {1}, 1},
        {"words of Christ", u"^mercy"_qs, {bsoWordsOfChristOnly}, {11}, 1},
        // Patterns whose letters may be capitals match the lower-cased text without case; the others
        // match it with case on ASCII verses, which must find the same.
        {"a capital given as a code", u"\\x4cove\\b"_qs, {}, {6, 7}, 3},
        {"lower case on a verse outside ASCII", u"\\b\\w+den\\b"_qs, {}, {13}, 1},
        {"does not compile", u"(unclosed"_qs, {}, {}, 0},
        {"empty pattern", QString(), {}, {}, 0},
    };
    for (const Case& c : cases) {
        TQVSearchKeysData k;
        // The list for matched strings is optional; with a null pointer the matches are still
        // counted.
        EXPECT_EQ(Ints(search.GetVersesMatchingRegEx(c.pattern, c.options, k, 1, 15, nullptr)), c.verses)
            << c.name;
        EXPECT_EQ(k.SearchProperties.MatchCount, c.matchCount) << c.name;
    }
}

TEST_F(BibleSearch, DispatcherResetsTheKeysAndChoosesTheKind)
{
    TQVBibleSearchDataStruct data;
    data.Bible = FBible;
    data.Text = u"light"_qs;
    // Leftovers are planted in the keys, a node and two counts, so that the checks below can tell
    // a reset from keys that were clean from the start.
    AddSearchNode(data.SearchResultKeysData);
    data.SearchResultKeysData.SearchProperties.MatchCount = 9;
    data.SearchResultKeysData.SearchProperties.VerseMatchCounts[0] = 9;
    TVerseList verses;
    SearchBibleModule(data, verses);
    EXPECT_EQ(Ints(verses), (std::vector<int>{3, 4}));
    // The ranges were left empty, and the dispatcher wrote the whole Bible back into the request.
    // The phrase search itself would have found nothing for an empty list.
    EXPECT_EQ(data.Ranges, (TVerseRangeList{{1, 15}}));
    // A single node means that the planted one was removed before the search added its own.
    EXPECT_EQ(data.SearchResultKeysData.SearchNodes.size(), 1u);
    EXPECT_EQ(data.SearchResultKeysData.SearchProperties.MatchCount, 0);
    EXPECT_EQ(data.SearchResultKeysData.SearchProperties.VerseMatchCounts[0], 0);

    // The rows fix the order of choice: a character string comes before a pattern, a pattern
    // before an expression, and a phrase is what remains. The text "light | God" tells them apart,
    // because the bar is an operator in an expression, a separator in a phrase and an ordinary
    // character in a string.
    struct Case
    {
        const char* name;
        TQVBibleSearchOptions options;
        bool evaluate;
        QString text;
        std::vector<int> verses;
    } cases[] = {
        {"phrase", {}, false, u"light | God"_qs, {}},
        {"expression", {}, true, u"light | God"_qs, {1, 3, 4, 7}},
        {"character string before expression", {bsoCharacterString}, true, u"light | God"_qs, {}},
        {"character string", {bsoCharacterString}, false, u"light:"_qs, {3}},
        {"pattern", {bsoRegEx}, true, u"light\\W+and"_qs, {3}},
        {"character string before pattern", {bsoCharacterString, bsoRegEx}, false, u"light\\W+and"_qs, {}},
    };
    for (const Case& c : cases) {
        TQVBibleSearchDataStruct d;
        d.Bible = FBible;
        d.Options = c.options;
        d.Evaluate = c.evaluate;
        d.Text = c.text;
        d.Ranges = {{1, 15}};
        // The result list is shared by all rows, so a row that expects no verses also shows that
        // the earlier ones were removed.
        SearchBibleModule(d, verses);
        EXPECT_EQ(Ints(verses), c.verses) << c.name;
    }

    TQVBibleSearchDataStruct regex;
    regex.Bible = FBible;
    regex.Options = {bsoRegEx};
    regex.Text = u"\\bl\\w*t\\b"_qs;
    SearchBibleModule(regex, verses);
    EXPECT_EQ(Ints(verses), (std::vector<int>{3, 4}));
    // For a pattern the dispatcher also hands back the distinct matched strings with their counts,
    // in sorted order, without the caller supplying a list.
    const TRegexMatchStringInfoArray& info =
        regex.SearchResultKeysData.SearchProperties.StringSearch.RegExMatchStringInfo;
    // Asserted before the two items are read.
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].MatchedString, u"let"_qs);
    EXPECT_EQ(info[0].MatchCount, 1);
    EXPECT_EQ(info[1].MatchedString, u"light"_qs);
    EXPECT_EQ(info[1].MatchCount, 3);

    // No Bible is set, and the list still holds the verses of the search above. The call must
    // empty it and return without raising.
    TQVBibleSearchDataStruct noBible;
    noBible.Text = u"light"_qs;
    SearchBibleModule(noBible, verses);
    EXPECT_TRUE(verses.empty());
}

TEST_F(BibleSearch, IndexVersesOutsideTheBibleNeverReachTheSet)
{
    // The first word's ("In") first index verse is rewritten to 0, then to numbers past the last
    // verse; the lower-case "in" of verse 14 still matches.
    QByteArray bytes = BuildBibleModule(SearchBibleSource());
    TQVBInfo info;
    // The module information stands at the very start of the file. It gives the offset of the word
    // index, whose first record gives the offset of that word's verse numbers.
    std::memcpy(&info, bytes.constData(), sizeof(info));
    TIndexOffsetAndCount record;
    std::memcpy(&record, bytes.constData() + info.OffsetWordListIndexData, sizeof(record));
    // One value below the first verse, one just past the last of the 15, and the largest that 16
    // bits can hold. Each overwrites the same place, so nothing has to be restored between rounds.
    for (const std::uint16_t bad : {std::uint16_t(0), std::uint16_t(16), std::uint16_t(65535)}) {
        std::memcpy(bytes.data() + record.Offset, &bad, sizeof(bad));
        const QString path = FDir->filePath(u"Damaged.qv6bible"_qs);
        QFile file(path);
        // Truncating replaces the file of the round before, whose module was closed at the end of
        // that round.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out what is still buffered, which must happen before the module is
        // opened.
        file.close();
        const TQVBibleModule damaged(path);
        TQVSearchKeysData keys;
        // Verse 1 is lost with its index number, and the search is expected to go on with the
        // remaining matches without raising.
        EXPECT_EQ(Ints(TQVBibleSearch(damaged).GetVersesWithPhrase(u"In"_qs, {}, keys, {{1, 15}})),
                  std::vector<int>{14})
            << bad;
    }
}

TEST_F(BibleSearch, ModuleWithoutWordIndexRaisesIndexListNil)
{
    TBibleModuleSource source = SearchBibleSource();
    // With no words in the source the module is written without a word index; the Strong's numbers
    // remain.
    source.Words.clear();
    const QString path = FDir->filePath(u"NoIndex.qv6bible"_qs);
    WriteBibleModule(path, source);
    const TQVBibleModule bible(path);
    TQVSearchKeysData keys;
    try {
        TQVBibleSearch(bible).GetVersesWithPhrase(u"God"_qs, {}, keys, {{1, 15}});
        // Without this the test would pass silently if the search returned normally.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message names the module and the word that was looked up.
        EXPECT_EQ(e.Message(), u"IndexList nil (Search Test Bible, God)"_qs);
    }
    // Strong's keys still use their own index.
    EXPECT_EQ(Ints(TQVBibleSearch(bible).GetVersesWithPhrase(u"H430"_qs, {}, keys, {{1, 15}})),
              (std::vector<int>{1}));
}

} // namespace
