/*
 * Exercises Bible word search from the key structure up to the index lookup. A key set holds
 * nodes, a node holds a sequence of word positions, and a position holds the words accepted there;
 * small helpers build these from nested string lists. The marking tests run keys over a text and
 * compare the match count and the edited text, and the counting test takes marking's results as
 * its reference. The lookup tests send a typed word through LookupSearchWord to an in-memory word
 * source and check the verse set it returns and the words it gathers into a position.
 */
#include "modules/search/QVSearchKeys.h"
#include "modules/search/QVSearchWordLookup.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Goes through AddMatchingWord instead of filling WordList itself, so the words come out in
// ordinal order without repeats. An empty list gives a position that accepts no word.
TQVSearchKeyMatchingWords Position(const QStringList& words)
{
    TQVSearchKeyMatchingWords position;
    for (const QString& w : words)
        AddMatchingWord(position, w);
    return position;
}

/// Keys of one node per entry of `nodes`, each node a sequence of word positions.
TQVSearchKeysData Keys(const std::vector<std::vector<QStringList>>& nodes)
{
    TQVSearchKeysData keys;
    for (const auto& sequence : nodes) {
        // The reference is fetched anew for each sequence and not used after the next
        // AddSearchNode call, so it does not matter whether adding a node moves the earlier ones.
        TQVSearchKeyNode& node = AddSearchNode(keys);
        for (const QStringList& words : sequence)
            AddMatchPosition(node) = Position(words);
    }
    return keys;
}

// Character 2 opens a Strong's marker found by keys starting with H, character 3 one for keys
// starting with G. A full marker pads its number to five digits and a key does not: H followed by
// 07225 is matched by the key H7225.
const QString H = QString(QChar(2));
const QString G = QString(QChar(3));

TEST(SearchKeys, MatchingWordsStayInOrdinalOrderAndAcceptPossessives)
{
    TQVSearchKeyMatchingWords position;
    EXPECT_FALSE(WordInMatchingWords(position, u"God"_qs));
    for (const QString& w : {u"b"_qs, u"God"_qs, u"a"_qs, u"b"_qs, u"B"_qs, u"\u00E9"_qs})
        AddMatchingWord(position, w);
    // Six adds leave five words, the second b being dropped. The order is that of the UTF-16
    // values: B is 0x42, G 0x47, a 0x61, b 0x62 and the accented e 0xE9.
    EXPECT_EQ(position.WordList, (QStringList{u"B"_qs, u"God"_qs, u"a"_qs, u"b"_qs, u"\u00E9"_qs}));
    EXPECT_EQ(MatchingWordCount(position), 5);

    // Case counts, but a possessive ending is tolerated: God's, God'S and God' are accepted
    // through the word God. Without an apostrophe the ending belongs to the word, so Gods fails,
    // and 's alone has no word before its apostrophe.
    struct Case
    {
        QString word;
        bool expected;
    } cases[] = {
        {u"God"_qs, true},  {u"god"_qs, false}, {u"God's"_qs, true}, {u"God'S"_qs, true},
        {u"God'"_qs, true}, {u"b's"_qs, true},  {u"'s"_qs, false},   {u"Gods"_qs, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordInMatchingWords(position, c.word), c.expected) << c.word.toStdString();

    TQVSearchKeysData keys;
    TQVSearchKeyNode& node = AddSearchNode(keys);
    AddMatchPosition(node);
    AddMatchPosition(node);
    EXPECT_EQ(SearchNodeCount(keys), 1);
    EXPECT_EQ(MatchSequenceLength(keys.SearchNodes[0]), 2);
    EXPECT_EQ(keys.SearchProperties.VerseMatchCounts.size(), std::size_t(kStandardVerseCount));
    ClearSearchNodes(keys);
    EXPECT_EQ(SearchNodeCount(keys), 0);
}

TEST(SearchKeys, TextContainsMatchSequence)
{
    // Without its markers the text has five words: In, the, beginning, God's, created. Six
    // any-word positions therefore cannot fit.
    const QString text = u"In the beginning"_qs + H + u"07225 God's"_qs + H + u"00430 created"_qs;
    struct Case
    {
        const char* name;
        // An empty position can be met by no word and so defeats the whole sequence; an empty
        // sequence finds nothing instead of matching everywhere.
        std::vector<QStringList> sequence;
        // When true, markers are stepped over, so beginning and God count as neighbours although
        // 07225 lies between them. When false, the marker stands in the way and the same phrase is
        // not found.
        bool skipStrongs;
        bool expected;
    } cases[] = {
        {"phrase", {{u"beginning"_qs}, {u"God"_qs}}, true, true},
        {"reversed", {{u"God"_qs}, {u"beginning"_qs}}, true, false},
        {"any word", {{u"the"_qs}, {u"*"_qs}, {u"God"_qs}}, true, true},
        {"marker between the words", {{u"beginning"_qs}, {u"God"_qs}}, false, false},
        {"empty position", {{u"the"_qs}, {}}, true, false},
        {"longer than the text",
         {{u"*"_qs}, {u"*"_qs}, {u"*"_qs}, {u"*"_qs}, {u"*"_qs}, {u"*"_qs}},
         true,
         false},
        {"empty sequence", {}, true, false},
    };
    for (const Case& c : cases) {
        std::vector<TQVSearchKeyMatchingWords> sequence;
        for (const QStringList& words : c.sequence)
            sequence.push_back(Position(words));
        EXPECT_EQ(TextContainsMatchSequence(text, WordSeparators, sequence, false, c.skipStrongs), c.expected)
            << c.name;
    }
}

TEST(MarkSearchMatchesInText, MarksRunsAtExactUtf16Positions)
{
    // Traced for the surrogate pair: the first letter takes two UTF-16 units, so love starts at 5,
    // the dash is at 9 and joy starts at 10. Counting whole characters would give 9 and put the
    // bracket before the dash.
    struct Case
    {
        const char* name;
        QString text;
        // Each node marks its own runs, so the neighbours in and the get separate brackets and
        // count 2.
        std::vector<std::vector<QStringList>> nodes;
        QString expected;
        // The value the call returns. For "a a a" the scan from the end pairs the second and third
        // words; the first is left without a partner, so the count is 1 and the bracket opens at
        // offset 2.
        int count;
    } cases[] = {
        {"word",
         u"In the beginning God created"_qs,
         {{{u"God"_qs}}},
         u"In the beginning [God] created"_qs,
         1},
        {"phrase at the end appends close",
         u"created the heaven"_qs,
         {{{u"the"_qs}, {u"heaven"_qs}}},
         u"created [the heaven]"_qs,
         1},
        {"possessive", u"the LORD's house"_qs, {{{u"LORD"_qs}}}, u"the [LORD's] house"_qs, 1},
        {"greek", u"Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ"_qs, {{{u"λόγος"_qs}}}, u"Ἐν ἀρχῇ ἦν ὁ [λόγος], καὶ"_qs, 1},
        {"surrogate pair before the match",
         u"\U0001D504bc love\u2014joy"_qs,
         {{{u"joy"_qs}}},
         u"\U0001D504bc love\u2014[joy]"_qs,
         1},
        {"matches never overlap, scanned from the end",
         u"a a a"_qs,
         {{{u"a"_qs}, {u"a"_qs}}},
         u"a [a a]"_qs,
         1},
        {"two nodes, separate runs",
         u"in the end"_qs,
         {{{u"in"_qs}}, {{u"the"_qs}}},
         u"[in] [the] end"_qs,
         2},
        {"any word", u"the end."_qs, {{{u"the"_qs}, {u"*"_qs}}}, u"[the end]."_qs, 1},
        {"first position empty", u"the end"_qs, {{{}, {u"end"_qs}}}, u"the end"_qs, 0},
        {"no nodes", u"the end"_qs, {}, u"the end"_qs, 0},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        // After the keys come, in order: extend a Strong's match over its words, the list that
        // collects matches, leave footnotes unmarked, treat the text as HTML, ignore Strong's
        // markers, and the opening and closing markup. The text is edited in place, hence the
        // copy.
        EXPECT_EQ(MarkSearchMatchesInText(text, WordSeparators, Keys(c.nodes), false, nullptr, false, false,
                                          false, u"["_qs, u"]"_qs),
                  c.count)
            << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(MarkSearchMatchesInText, StrongsMarkersMatchAsNumbersAndExtendOverTheirWords)
{
    // Each marker follows the words it belongs to: 07225 covers In the beginning, 00430 God, 01254
    // created, and the Greek 00123 the heaven.
    const QString verse = u"In the beginning"_qs + H + u"07225 God"_qs + H + u"00430 created"_qs + H +
                          u"01254 the heaven"_qs + G + u"00123"_qs;
    struct Case
    {
        const char* name;
        QString key;
        // When set, a match on a marker reaches back over the words before it, up to the previous
        // marker or the start of the text. For H430 the run begins at God, after the blank that
        // follows 07225. When not set, only the marker and its digits are enclosed.
        bool extend;
        bool ignoreKeys;
        QString expected;
        int count;
    } cases[] = {
        {"extend to the start", u"H7225"_qs, true, false,
         u"[In the beginning"_qs + H + u"07225] God"_qs + H + u"00430"_qs, 1},
        {"marker alone", u"H7225"_qs, false, false,
         u"In the beginning["_qs + H + u"07225] God"_qs + H + u"00430"_qs, 1},
        {"extend after the previous key", u"H430"_qs, true, false,
         u"In the beginning"_qs + H + u"07225 [God"_qs + H + u"00430]"_qs, 1},
        {"keys ignored", u"H7225"_qs, true, true,
         u"In the beginning"_qs + H + u"07225 God"_qs + H + u"00430"_qs, 0},
        {"greek marker at the end", u"G123"_qs, true, false,
         u" created"_qs + H + u"01254 [the heaven"_qs + G + u"00123]"_qs, 1},
    };
    for (const Case& c : cases) {
        QString text = verse;
        EXPECT_EQ(MarkSearchMatchesInText(text, WordSeparators, Keys({{{c.key}}}), c.extend, nullptr, false,
                                          false, c.ignoreKeys, u"["_qs, u"]"_qs),
                  c.count)
            << c.name;
        EXPECT_TRUE(text.contains(c.expected)) << c.name << ": " << text.toStdString();
    }

    // A marker cut short by the end of the text marks only what is there.
    QString shortMarker = u"God"_qs + H + u"44"_qs;
    EXPECT_EQ(MarkSearchMatchesInText(shortMarker, WordSeparators, Keys({{{u"H44"_qs}}}), false, nullptr,
                                      false, false, false, u"["_qs, u"]"_qs),
              1);
    // The marker starts at offset 3 and a full one would end at 9. This text ends at 6, so the
    // closing bracket goes there.
    EXPECT_EQ(shortMarker, u"God["_qs + H + u"44]"_qs);

    // The key is the plain word God, yet the marker is still read as a number because markers are
    // not ignored here, and letters in place of digits raise.
    QString badMarker = u"God"_qs + H + u"abcde"_qs;
    EXPECT_THROW(MarkSearchMatchesInText(badMarker, WordSeparators, Keys({{{u"God"_qs}}}), false, nullptr,
                                         false, false, false, QString(), QString()),
                 Exception);
}

TEST(MarkSearchMatchesInText, FootnotesMatchListAndHtml)
{
    QString text = u"God said {God spake} God"_qs;
    EXPECT_EQ(MarkSearchMatchesInText(text, WordSeparators, Keys({{{u"God"_qs}}}), false, nullptr, true,
                                      false, false, u"<b>"_qs, u"</b>"_qs),
              3)
        << "a match in a footnote counts but is not marked";
    EXPECT_EQ(text, u"<b>God</b> said {God spake} <b>God</b>"_qs);

    TStringList matches;
    // The list decides how phrases are stored. With case ignored, the three spellings fall
    // together into one lower-case entry, whose object holds the count 3.
    matches.SetSorted(true);
    matches.SetCaseSensitive(false);
    text = u"the Lord and the lord, the LORD"_qs;
    EXPECT_EQ(MarkSearchMatchesInText(text, WordSeparators,
                                      Keys({{{u"the"_qs}, {u"LORD"_qs, u"Lord"_qs, u"lord"_qs}}}), false,
                                      &matches, false, false, false, QString(), QString()),
              3);
    EXPECT_EQ(text, u"the Lord and the lord, the LORD"_qs) << "no markup given, text unchanged";
    ASSERT_EQ(matches.Count(), 1);
    EXPECT_EQ(matches[0], u"the lord"_qs);
    EXPECT_EQ(matches.Objects(0).toInt(), 3);

    // A list that keeps case stores the spellings as found, so Lord and lord stay two entries.
    TStringList caseSensitive;
    caseSensitive.SetSorted(true);
    caseSensitive.SetCaseSensitive(true);
    text = u"the Lord and the lord"_qs;
    MarkSearchMatchesInText(text, WordSeparators, Keys({{{u"Lord"_qs, u"lord"_qs}}}), false, &caseSensitive,
                            false, false, false, QString(), QString());
    EXPECT_EQ(caseSensitive.ToQStringList(), (QStringList{u"Lord"_qs, u"lord"_qs}));

    // The second node looks for p, which occurs here only as a tag name. The count of 1 shows that
    // tag names are not searched.
    text = u"<html><body><p>The <i>Word</i> was</p></body></html>"_qs;
    EXPECT_EQ(MarkSearchMatchesInText(text, WordSeparators, Keys({{{u"Word"_qs}}, {{u"p"_qs}}}), false,
                                      nullptr, false, true, false, u"<b>"_qs, u"</b>"_qs),
              1);
    EXPECT_EQ(text, u"<html><body><p>The <i><b>Word</b></i> was</p></body></html>"_qs);
}

// Counting alone must find what marking finds: the same count and the same phrases with their counts,
// lower-cased (beyond ASCII too) unless the list keeps case; a bad Strong's marker raises in both.
TEST(CountSearchMatchesInText, AgreesWithMarking)
{
    const QString strongs = u"In the beginning"_qs + H + u"07225 God"_qs + H + u"00430 created"_qs;
    // In the first case "the" plus a spelling of "lord" occurs three times and "and" once, a count
    // of 4. With case ignored that makes two list entries; with case kept it makes four, each
    // found once.
    struct Case
    {
        const char* name;
        QString text;
        TQVSearchKeysData keys;
        bool extend;
        bool skipFootnotes;
        bool ignoreStrongs;
    } cases[] = {
        {"phrases in mixed case", u"the Lord and the lord, the LORD"_qs,
         Keys({{{u"the"_qs}, {u"LORD"_qs, u"Lord"_qs, u"lord"_qs}}, {{u"and"_qs}}}), false, false, true},
        {"letters beyond ASCII", u"\u00C4rger und \u00E4rger, \u00C4RGER"_qs,
         Keys({{{u"\u00C4rger"_qs, u"\u00E4rger"_qs, u"\u00C4RGER"_qs}}}), false, false, true},
        {"footnotes skipped", u"God said {God spake} God's word"_qs, Keys({{{u"God"_qs}}}), false, true, true},
        {"any word and possessives", u"the king's son and the king"_qs, Keys({{{u"the"_qs}, {u"*"_qs}}}),
         false, false, true},
        {"Strong's markers extended", strongs, Keys({{{u"H7225"_qs}}, {{u"H430"_qs}}}), true, false, false},
        {"phrase longer than the text", u"God"_qs, Keys({{{u"God"_qs}, {u"said"_qs}}}), false, false, true},
        {"empty text", QString(), Keys({{{u"God"_qs}}}), false, false, true},
    };
    for (const bool caseSensitive : {false, true}) {
        for (const Case& c : cases) {
            TStringList marked;
            // The marking list and the counting list below get the same three settings; otherwise
            // their order could differ and comparing them entry by entry would mean nothing.
            marked.SetSorted(true);
            marked.SetDuplicates(TDuplicates::dupIgnore);
            marked.SetCaseSensitive(caseSensitive);
            QString text = c.text;
            const int expected = MarkSearchMatchesInText(text, WordSeparators, c.keys, c.extend, &marked,
                                                         c.skipFootnotes, false, c.ignoreStrongs, QString(),
                                                         QString());
            TMatchTally tally;
            tally.CaseSensitive = caseSensitive;
            EXPECT_EQ(CountSearchMatchesInText(c.text, WordSeparators, c.keys, c.extend, &tally, c.skipFootnotes,
                                               c.ignoreStrongs),
                      expected)
                << c.name;
            TStringList counted;
            counted.SetSorted(true);
            counted.SetDuplicates(TDuplicates::dupIgnore);
            counted.SetCaseSensitive(caseSensitive);
            // Writes the tallied phrases into a list with their counts as objects, the form that
            // marking produces.
            tally.AddTo(counted);
            ASSERT_EQ(counted.Count(), marked.Count()) << c.name;
            for (int i = 0; i < marked.Count(); ++i) {
                EXPECT_EQ(counted[i], marked[i]) << c.name;
                EXPECT_EQ(counted.Objects(i).toInt(), marked.Objects(i).toInt()) << c.name;
            }
        }
    }

    // Checked without marking as a reference: the capital A umlaut must be filed under its
    // lower-case form, which lowering limited to ASCII would not do.
    TMatchTally tally;
    const QString lowered = u"\u00E4rger"_qs;
    CountSearchMatchesInText(u"\u00C4rger"_qs, WordSeparators, Keys({{{u"\u00C4rger"_qs}}}), false, &tally, false,
                             true);
    EXPECT_EQ(tally.Counts.value(lowered), 1);
    TMatchTally other;
    // Merging adds to a phrase already there: 1 counted above plus 2 here gives 3.
    other.Counts.insert(lowered, 2);
    tally.Merge(other);
    EXPECT_EQ(tally.Counts.value(lowered), 3);

    EXPECT_THROW(CountSearchMatchesInText(u"God"_qs + H + u"abcde"_qs, WordSeparators, Keys({{{u"God"_qs}}}),
                                          false, nullptr, false, false),
                 Exception);
}

TEST(SearchKeys, CollectStrongsNumberKeys)
{
    TStringList list;
    list.Add(u"stale"_qs);
    // Five words in two nodes give two keys: God is no number, and forms differing only in case,
    // such as g25 and G25, become one upper-case key. The entry added before the call must not
    // survive it.
    CollectStrongsNumberKeys(Keys({{{u"H7225"_qs, u"God"_qs}, {u"g25"_qs, u"G25"_qs}}, {{u"h7225"_qs}}}),
                             list);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.ToQStringList(), (QStringList{u"G25"_qs, u"H7225"_qs}));
}

/// A module's three indexes in memory; verse sets per non-empty entry.
class TFakeWordSource : public TSearchWordSource
{
public:
    QString Title() const override { return u"Fake Bible"_qs; }
    int NumberOfVerses() const override { return 20; }
    bool StrongsAvailable() const override { return FStrongs; }
    bool HasFootnotes() const override { return FFootnotes; }
    // Null for an index that has not been set, which drives the lookup of a Strong's key into its
    // error path. Otherwise the pointer leads into FLists and stays valid when other indexes are
    // added, as map entries do not move.
    const TStringList* IndexWordList(TSearchWordIndex index) const override
    {
        const auto it = FLists.find(index);
        return it == FLists.end() ? nullptr : &it->second;
    }
    // Only adds bits, so several index words can collect in one set. Verses count from 1 and bits
    // from 0: verse 3 sets bit 2. An unknown index or record throws through at() instead of
    // passing as no match.
    void AddIndexVerses(TBooleanArray& set, TSearchWordIndex index, int record, int first,
                        int last) const override
    {
        for (int v : FVerses.at(index).at(std::size_t(record)))
            if (v >= first && v <= last)
                set.SetItemValue(v - 1, true);
    }
    bool IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const override
    {
        // Logs each call as word/index word/flag, so a test can see what the scorer was given.
        FCloseWordCalls << QStringLiteral("%1/%2/%3").arg(word, indexWord).arg(convertUpper);
        return word.compare(u"beginnin"_qs, Qt::CaseInsensitive) == 0 && indexWord == u"beginning"_qs;
    }

    /// Adds an index: entries and, for each non-empty entry, its verses.
    void SetIndex(TSearchWordIndex index, const QStringList& entries, std::vector<std::vector<int>> verses)
    {
        TStringList list;
        list.SetCaseSensitive(true);
        // The entries keep the given order, because an entry's place decides which verse record it
        // is paired with.
        for (const QString& e : entries)
            list.Add(e);
        FLists[index] = list;
        FVerses[index] = std::move(verses);
    }

    bool FStrongs = false;
    bool FFootnotes = false;
    mutable QStringList FCloseWordCalls;

private:
    std::map<TSearchWordIndex, TStringList> FLists;
    // One verse list per record. Empty entries of the word list have no record, so this can be
    // shorter than the list.
    std::map<TSearchWordIndex, std::vector<std::vector<int>>> FVerses;
};

// Turns bits back into verse numbers in ascending order, bit 0 being verse 1.
std::vector<int> Verses(const TBooleanArray& set)
{
    std::vector<int> verses;
    for (int i = 0; i < set.Count(); ++i)
        if (set[i])
            verses.push_back(i + 1);
    return verses;
}

class SearchWordLookup : public ::testing::Test
{
protected:
    SearchWordLookup()
    {
        // The empty entry has no record: "created" pairs with record 5.
        FSource.SetIndex(TSearchWordIndex::swiWords,
                         {u"In"_qs, u"beginning"_qs, u"God"_qs, u"god"_qs, u"Godly"_qs, u""_qs, u"created"_qs,
                          u"loving"_qs, u"loved"_qs, u"lovely"_qs, u"beginnings"_qs, u"Running"_qs},
                         {{1}, {1, 2}, {1, 3}, {4}, {5}, {6, 7}, {8}, {9}, {10}, {11}, {12}});
    }

    struct Result
    {
        std::vector<int> verses;
        QStringList words;
    };
    // Each call starts with an empty position, so the words of one lookup do not mix with
    // another's. The default range spans the fake module's 20 verses.
    Result Match(const QString& word, TQVBibleSearchOptions options = {}, int first = 1, int last = 20)
    {
        TQVSearchKeyMatchingWords position;
        const TBooleanArray set = LookupSearchWord(FSource, word, options, position, first, last);
        return {Verses(set), position.WordList};
    }

    TFakeWordSource FSource;
};

TEST_F(SearchWordLookup, ComparisonsChosenByWildcardsAndOptions)
{
    // Traced for God*: with case ignored it meets God (1, 3), god (4) and Godly (5), so the verses
    // are 1, 3, 4, 5, while the words come in ordinal order, capitals first. The marks _ and =
    // switch on case and stemming for that one word and are removed before comparing, so a word
    // made only of marks finds nothing.
    struct Case
    {
        const char* name;
        QString word;
        // bsoSubString overrides the wildcards: egin* is searched as egin anywhere in a word, and
        // b?g as those three characters.
        TQVBibleSearchOptions options;
        // A lone star puts just * into the position, not the index words, and takes each verse of
        // the range.
        QStringList words;
        std::vector<int> verses;
    } cases[] = {
        {"exact, case folded", u"GOD"_qs, {}, {u"God"_qs, u"god"_qs}, {1, 3, 4}},
        {"case-sensitive option", u"God"_qs, {bsoCaseSensitive}, {u"God"_qs}, {1, 3}},
        {"case-sensitive mark", u"_god"_qs, {}, {u"god"_qs}, {4}},
        {"begins with", u"God*"_qs, {}, {u"God"_qs, u"Godly"_qs, u"god"_qs}, {1, 3, 4, 5}},
        {"ends with", u"*ly"_qs, {}, {u"Godly"_qs, u"lovely"_qs}, {5, 10}},
        {"contains", u"*egin*"_qs, {}, {u"beginning"_qs, u"beginnings"_qs}, {1, 2, 11}},
        {"pattern", u"b?ginning"_qs, {}, {u"beginning"_qs}, {1, 2}},
        {"inner star", u"lov*d"_qs, {}, {u"loved"_qs}, {9}},
        {"substring drops the stars",
         u"egin*"_qs,
         {bsoSubString},
         {u"beginning"_qs, u"beginnings"_qs},
         {1, 2, 11}},
        {"substring takes a pattern literally", u"b?g"_qs, {bsoSubString}, {}, {}},
        {"record after the empty entry", u"created"_qs, {}, {u"created"_qs}, {6, 7}},
        {"stemming mark", u"loves="_qs, {}, {u"loved"_qs, u"lovely"_qs, u"loving"_qs}, {8, 9, 10}},
        {"stem equal ignoring case", u"runs"_qs, {bsoStemming}, {u"Running"_qs}, {12}},
        {"stem needs the same first letter", u"runs"_qs, {bsoStemming, bsoCaseSensitive}, {}, {}},
        {"only marks", u"~=_"_qs, {}, {}, {}},
        {"any word", u"*"_qs, {}, {u"*"_qs}, std::vector<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        const Result r = Match(c.word, c.options);
        EXPECT_EQ(r.words, c.words) << c.name;
        EXPECT_EQ(r.verses, c.verses) << c.name;
    }
}

TEST_F(SearchWordLookup, RangeFuzzyFootnotesAndStrongs)
{
    EXPECT_EQ(Match(u"*"_qs, {}, 3, 5).verses, (std::vector<int>{3, 4, 5}));
    // God* alone gives 1, 3, 4 and 5; the range 2 to 4 keeps 3 and 4.
    EXPECT_EQ(Match(u"God*"_qs, {}, 2, 4).verses, (std::vector<int>{3, 4}));
    EXPECT_EQ(Match(u"*"_qs, {}, -1, 99).verses.size(), 20u) << "the range is clipped to the module";

    // The trailing ~ asks for the close-word scorer and is removed first: the logged word is
    // Beginnin.
    const Result fuzzy = Match(u"Beginnin~"_qs);
    EXPECT_EQ(fuzzy.words, QStringList{u"beginning"_qs});
    EXPECT_TRUE(FSource.FCloseWordCalls.contains(u"Beginnin/beginning/1"_qs))
        << "the scorer gets the typed word and converts case";

    // Footnote words count only when the module has footnotes and the option asks for them.
    FSource.SetIndex(TSearchWordIndex::swiFootnotes, {u"God"_qs, u"Lord"_qs}, {{15}, {16}});
    // The footnote index exists, but the module reports no footnotes, so verse 15 stays out
    // although the option is set.
    EXPECT_EQ(Match(u"God"_qs, {bsoIncludeFootnotes}).verses, (std::vector<int>{1, 3, 4}));
    FSource.FFootnotes = true;
    EXPECT_EQ(Match(u"God"_qs).verses, (std::vector<int>{1, 3, 4}));
    const Result withNotes = Match(u"God"_qs, {bsoIncludeFootnotes});
    EXPECT_EQ(withNotes.verses, (std::vector<int>{1, 3, 4, 15}));
    // God comes from both the text and the footnote index and is listed once.
    EXPECT_EQ(withNotes.words, (QStringList{u"God"_qs, u"god"_qs}));

    // A Strong's key goes to the Strong's index, case folded, without the search's options.
    EXPECT_EQ(Match(u"H7225"_qs).words, QStringList{}) << "a module without Strong's numbers reads the words";
    // Strong's numbers are now announced while their index is still absent, which must raise with
    // the module title and the key in the message.
    FSource.FStrongs = true;
    try {
        Match(u"H7225"_qs);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"IndexList nil (Fake Bible, H7225)"_qs);
    }
    FSource.SetIndex(TSearchWordIndex::swiStrongs, {u"G25"_qs, u"H7225"_qs}, {{17}, {1, 18}});
    // h7225 finds H7225 although the case-sensitive option is given, so the options are indeed
    // left aside for such a key.
    const Result strongs = Match(u"h7225"_qs, {bsoCaseSensitive, bsoSubString});
    EXPECT_EQ(strongs.words, QStringList{u"H7225"_qs});
    EXPECT_EQ(strongs.verses, (std::vector<int>{1, 18}));
}

TEST(SearchOptions, OrdinalsAreBitPositions)
{
    TQVBibleSearchOptions options{bsoCaseSensitive, bsoProximity};
    // bsoCaseSensitive is bit 0 and bsoProximity bit 12, hence 0x0001 + 0x1000. Stemming is bit 4,
    // so adding it and removing bit 0 gives 0x1010 below. Reordering the enumerators would change
    // these values.
    EXPECT_EQ(options.Bits(), 0x1001);
    options.Include(bsoStemming);
    options.Exclude(bsoCaseSensitive);
    EXPECT_EQ(options, TQVBibleSearchOptions::FromBits(0x1010));
    EXPECT_TRUE(options.Contains(bsoStemming));
    EXPECT_FALSE(options.Contains(bsoFuzzy));
}

} // namespace
