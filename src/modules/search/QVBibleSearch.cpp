/*
 * Finds the verses that hold a word, a phrase or an expression: the word indexes narrow the verses
 * down, and verse text is read only to confirm what they cannot decide. The public methods clamp
 * the range and pass the text to a look-up, to EvaluatePhrase or to EvaluateExpression, whose
 * evaluator calls back into EvaluatePhrase for its terms. Results travel as bit sets in which bit
 * v-1 is verse v, and become verse lists at the end. The look-ups also fill the caller's search
 * keys with the matched words, and the phrase check reads them from there, so the look-ups must
 * come first.
 */
#include "modules/search/QVBibleSearch.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/SlicedScan.h"
#include "modules/words/QVParseWords.h"

#include <algorithm>
#include <vector>

namespace {

// swiWords leaves the switch and takes the final return, which also covers a value outside the
// enumeration.
TBibleIndex BibleIndexOf(TSearchWordIndex index)
{
    switch (index) {
    case TSearchWordIndex::swiWords:
        break;
    case TSearchWordIndex::swiStrongs:
        return TBibleIndex::biStrongsNumbers;
    case TSearchWordIndex::swiFootnotes:
        return TBibleIndex::biFootnoteWords;
    }
    return TBibleIndex::biWords;
}

/// The expression evaluator's view of a Bible: verse sets, terms evaluated as phrases with the
/// search's options.
class TQVBibleTermLookup : public TExpressionTermLookup
{
public:
    // Keeps a reference to the search, which must outlive this object, and its own copy of the
    // options.
    TQVBibleTermLookup(TQVBibleSearch& search, TQVBibleSearchOptions options)
        : FSearch(search), FOptions(options)
    {
    }

    int SetCount() const override { return FSearch.Bible().NumberOfVerses(); }
    // Verse numbers start at 1, although the bits of a set start at 0.
    int FirstNumber() const override { return 1; }
    std::optional<TBooleanArray> EvaluatePhrase(const QString& text, TQVSearchKeyNode& node, int first,
                                                int last) override
    {
        return FSearch.EvaluatePhrase(text, FOptions, node, first, last);
    }

private:
    TQVBibleSearch& FSearch;
    const TQVBibleSearchOptions FOptions;
};

/// A word source that notes the index records a look-up matches instead of setting their verses, so
/// that a phrase reads the verse lists of its words only as far as it needs them.
class TRecordCollector : public TSearchWordSource
{
public:
    using TRecords = std::vector<std::pair<TSearchWordIndex, int>>;

    explicit TRecordCollector(const TSearchWordSource& source) : FSource(source) {}

    QString Title() const override { return FSource.Title(); }
    int NumberOfVerses() const override { return FSource.NumberOfVerses(); }
    bool StrongsAvailable() const override { return FSource.StrongsAvailable(); }
    bool HasFootnotes() const override { return FSource.HasFootnotes(); }
    const TStringList* IndexWordList(TSearchWordIndex index) const override
    {
        return FSource.IndexWordList(index);
    }
    // Ignores the set and the range on purpose. The set then holds only what the look-up marked
    // itself, and the range is applied when the noted records are read.
    void AddIndexVerses(TBooleanArray&, TSearchWordIndex index, int record, int, int) const override
    {
        FRecords.emplace_back(index, record);
    }
    bool IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const override
    {
        return FSource.IsCloseWord(word, indexWord, convertUpper);
    }
    std::optional<std::vector<int>> EntriesIgnoringAsciiCase(TSearchWordIndex index,
                                                             const QString& lowerWord) const override
    {
        return FSource.EntriesIgnoringAsciiCase(index, lowerWord);
    }
    int RecordOfEntry(TSearchWordIndex index, int entry) const override
    {
        return FSource.RecordOfEntry(index, entry);
    }

    // Moves the records out, so it is meant to be called once, after the look-up has finished.
    TRecords Take() { return std::move(FRecords); }

private:
    const TSearchWordSource& FSource;
    // Mutable because the interface declares AddIndexVerses const, and that is where the records
    // are noted.
    mutable TRecords FRecords;
};

/// The verses of one word of a phrase: those its look-up set itself (a "*" sets every verse of the
/// range), and the index records of the entries it matched, read when needed.
struct TPhraseWordVerses
{
    TBooleanArray Direct{0};
    bool HasDirect = false;
    TRecordCollector::TRecords Records;
    /// How many verses the word may have: the records' counts summed, every verse for a direct set.
    std::int64_t Count = 0;
};

bool AnyMember(const TBooleanArray& set)
{
    // Tests 32 verses at a time and stops at the first word that is not zero.
    const TBLongWordArray& bits = set.Bits();
    return std::any_of(bits.begin(), bits.end(), [](std::uint32_t w) { return w != 0; });
}

int MemberCount(const TBooleanArray& set, int first, int last)
{
    // Verses `first` to `last` are the bits first-1 to last-1: verses 3 to 5 are bits 2 to 4.
    int count = 0;
    for (int v = set.NextMember(first - 1, last - 1); v <= last - 1; v = set.NextMember(v + 1, last - 1))
        ++count;
    return count;
}

/// The first verse from `from` to `last` whose bit is set, else last + 1 (bit v-1 is verse v).
int NextVerse(const TBooleanArray& set, int from, int last)
{
    // If bit 7 is the next one set, the result is verse 8. Without a set bit the result lies above
    // `last`, which ends the callers' loops.
    return set.NextMember(from - 1, last - 1) + 1;
}

TVerseList ToVerseList(const std::optional<TBooleanArray>& set)
{
    TVerseList verses;
    // An absent set and an empty one both give an empty list, so callers of the public methods
    // cannot tell them apart.
    if (set)
        BooleanArrayToVerseList(&*set, verses);
    return verses;
}

} // namespace

// Settles which form of the verse text a phrase is checked against. EvaluatePhrase hands the same
// key to the word table and to the text scan, so both ways of checking refer to the same text.
TVerseTextKey PhraseTextKey(bool strongsKeys, bool footnotes, bool wordsOfChristOnly)
{
    TVerseTextKey key;
    key.Choice = {strongsKeys, footnotes, wordsOfChristOnly, strongsKeys, false, false};
    key.Prepare = wordsOfChristOnly ? KeepWordsOfChrist : nullptr;
    return key;
}

// With 31102 verses, 0 to 40000 becomes 1 to 31102, while 5 to 3 and 31103 to 31110 give nothing.
std::optional<TVerseRange> ClampVerseRange(TVerseRange range, int numberOfVerses)
{
    range.First = std::max(range.First, 1);
    range.Last = std::min(range.Last, numberOfVerses);
    if (range.First > range.Last)
        return std::nullopt;
    return range;
}

// --- TQVBibleWordSource ---

QString TQVBibleWordSource::Title() const
{
    return FBible.Title();
}

int TQVBibleWordSource::NumberOfVerses() const
{
    return FBible.NumberOfVerses();
}

bool TQVBibleWordSource::StrongsAvailable() const
{
    return FBible.StrongsAvailable();
}

bool TQVBibleWordSource::HasFootnotes() const
{
    return FBible.HasFootnotes();
}

const TStringList* TQVBibleWordSource::IndexWordList(TSearchWordIndex index) const
{
    switch (index) {
    case TSearchWordIndex::swiWords:
        break;
    case TSearchWordIndex::swiStrongs:
        return FBible.IndexedStrongsNumbersList();
    case TSearchWordIndex::swiFootnotes:
        return FBible.IndexedFootnotesWordList();
    }
    return FBible.CaseSenstiveWordList();
}

void TQVBibleWordSource::AddIndexVerses(TBooleanArray& set, TSearchWordIndex index, int record, int first,
                                        int last) const
{
    // The verse numbers are the file's: only those inside the (clamped) range reach the set.
    first = std::max(first, 1);
    // The cap at the set's size keeps the direct bit writes below inside the array.
    last = std::min(last, set.Count());
    if (first > last)
        return;
    const TIndexVerses verses = FBible.IndexVerses(BibleIndexOf(index), record);
    // Bits are set word-wise: common words list tens of thousands of verses.
    TBLongWordArray& bits = *set.GetBitsArray();
    for (int i = 0; i < verses.Count(); ++i) {
        const int verse = verses[i];
        // Verse 33 is bit 32, which is bit 0 of the word at index 1.
        if (verse >= first && verse <= last)
            bits[std::size_t(verse - 1) >> 5] |= 1u << ((verse - 1) & 31);
    }
}

bool TQVBibleWordSource::IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const
{
    // The scorer is a member shared by all calls, so each call loads it anew. Two calls running at
    // once on the same source would mix up their words.
    FScorer.SetConvertUpper(convertUpper);
    FScorer.SetString1(word);
    FScorer.SetString2(indexWord);
    return FScorer.Match() >= static_cast<long double>(FBible.MinimumSharpness());
}

std::optional<std::vector<int>> TQVBibleWordSource::EntriesIgnoringAsciiCase(TSearchWordIndex index,
                                                                             const QString& lowerWord) const
{
    return FBible.EntriesIgnoringAsciiCase(BibleIndexOf(index), lowerWord);
}

int TQVBibleWordSource::RecordOfEntry(TSearchWordIndex index, int entry) const
{
    return FBible.IndexRecordOfEntry(BibleIndexOf(index), entry);
}

// --- TQVBibleSearch ---

TQVBibleSearch::TQVBibleSearch(const TQVBibleModule& bible) : FBible(bible), FWords(bible) {}

std::optional<TVerseRange> TQVBibleSearch::RangeOf(int FirstVerse, int LastVerse) const
{
    // -1 stands for an open end: the first verse here, the last one below. A range with no verse
    // inside the Bible gives no value.
    if (FirstVerse == -1)
        FirstVerse = 1;
    if (LastVerse == -1)
        LastVerse = FBible.NumberOfVerses();
    return ClampVerseRange({FirstVerse, LastVerse}, FBible.NumberOfVerses());
}

// Calls `evaluate` exactly once, since each evaluation adds to the search keys and a call per
// range would add the same words again. Several ranges are therefore evaluated over the whole
// Bible and masked afterwards; an empty range list leaves no verse but still fills the keys.
template <class Evaluate>
TVerseList TQVBibleSearch::OverRanges(const TVerseRangeList& ranges, Evaluate&& evaluate)
{
    if (ranges.size() == 1) {
        // A range outside the Bible is evaluated as an empty one, so that the keys still get their
        // nodes.
        const TVerseRange range =
            ClampVerseRange(ranges.front(), FBible.NumberOfVerses()).value_or(TVerseRange{1, 0});
        return ToVerseList(evaluate(range.First, range.Last));
    }
    std::optional<TBooleanArray> set = evaluate(1, FBible.NumberOfVerses());
    if (set)
        RestrictToRanges(*set, ranges);
    return ToVerseList(set);
}

TVerseList TQVBibleSearch::GetVersesWithWord(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                             TQVSearchKeysData& SearchKeysData, int FirstVerse, int LastVerse)
{
    // A range without any verse becomes 1 to 0, so the look-up still runs and records its matches.
    const TVerseRange range = RangeOf(FirstVerse, LastVerse).value_or(TVerseRange{1, 0});
    TQVSearchKeyMatchingWords& position = AddMatchPosition(AddSearchNode(SearchKeysData));
    // Looks `Text` up as a single word without splitting it, unlike the overload below, which
    // treats it as a phrase.
    return ToVerseList(LookupSearchWord(Text, SearchOptions, position, range.First, range.Last));
}

TVerseList TQVBibleSearch::GetVersesWithWord(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                             TQVSearchKeysData& SearchKeysData,
                                             const TVerseRangeList& VerseRangeList)
{
    return GetVersesWithPhrase(Text, SearchOptions, SearchKeysData, VerseRangeList);
}

TVerseList TQVBibleSearch::GetVersesWithPhrase(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                               TQVSearchKeysData& SearchKeysData, int FirstVerse,
                                               int LastVerse)
{
    SearchKeysData.SearchProperties.IncludeFootnotes = SearchOptions.Contains(bsoIncludeFootnotes);
    const TVerseRange range = RangeOf(FirstVerse, LastVerse).value_or(TVerseRange{1, 0});
    // Added before the evaluation, so the keys get a node even when the text holds no word to
    // search for.
    TQVSearchKeyNode& node = AddSearchNode(SearchKeysData);
    return ToVerseList(EvaluatePhrase(Text, SearchOptions, node, range.First, range.Last));
}

TVerseList TQVBibleSearch::GetVersesWithPhrase(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                               TQVSearchKeysData& SearchKeysData,
                                               const TVerseRangeList& VerseRangeList)
{
    SearchKeysData.SearchProperties.IncludeFootnotes = SearchOptions.Contains(bsoIncludeFootnotes);
    TQVSearchKeyNode& node = AddSearchNode(SearchKeysData);
    return OverRanges(VerseRangeList, [&](int first, int last) {
        return EvaluatePhrase(Text, SearchOptions, node, first, last);
    });
}

TVerseList TQVBibleSearch::GetVersesMatchingExpression(const QString& Expression,
                                                       TQVBibleSearchOptions SearchOptions,
                                                       TQVSearchKeysData& SearchKeysData, int FirstVerse,
                                                       int LastVerse)
{
    SearchKeysData.SearchProperties.IncludeFootnotes = SearchOptions.Contains(bsoIncludeFootnotes);
    const TVerseRange range = RangeOf(FirstVerse, LastVerse).value_or(TVerseRange{1, 0});
    const QString wrapped = QLatin1Char('(') + Expression + QLatin1Char(')');
    return ToVerseList(EvaluateExpression(wrapped, SearchOptions, SearchKeysData, range.First, range.Last));
}

TVerseList TQVBibleSearch::GetVersesMatchingExpression(const QString& Expression,
                                                       TQVBibleSearchOptions SearchOptions,
                                                       TQVSearchKeysData& SearchKeysData,
                                                       const TVerseRangeList& VerseRangeList)
{
    SearchKeysData.SearchProperties.IncludeFootnotes = SearchOptions.Contains(bsoIncludeFootnotes);
    const QString wrapped = QLatin1Char('(') + Expression + QLatin1Char(')');
    return OverRanges(VerseRangeList, [&](int first, int last) {
        // EvaluateExpression returns a set in every case; the optional only gives the lambda the
        // result type that OverRanges handles.
        return std::optional<TBooleanArray>(
            EvaluateExpression(wrapped, SearchOptions, SearchKeysData, first, last));
    });
}

TBooleanArray TQVBibleSearch::LookupSearchWord(const QString& word, TQVBibleSearchOptions options,
                                               TQVSearchKeyMatchingWords& position, int first, int last)
{
    // The leading :: selects the free function; without it the name would find this member first.
    return ::LookupSearchWord(FWords, word, options, position, first, last);
}

// Works in three stages: look up each word, intersect the verse sets, then check the remaining
// verses for the words in sequence. Returns no value only when the text holds no word; a phrase
// found nowhere gives an empty set.
std::optional<TBooleanArray> TQVBibleSearch::EvaluatePhrase(const QString& text,
                                                            TQVBibleSearchOptions options,
                                                            TQVSearchKeyNode& node, int first, int last)
{
    const QStringList words = SplitSearchTermIntoWords(text, SearchWordSeparators);
    if (words.isEmpty())
        return std::nullopt;
    const bool redOnly = options.Contains(bsoWordsOfChristOnly);
    // For a single word the index already has the answer. With words of Christ only, even one word
    // goes on to the text check, which uses the text prepared by KeepWordsOfChrist.
    if (words.size() == 1 && !redOnly)
        return LookupSearchWord(words.front(), options, AddMatchPosition(node), first, last);

    // Every word is looked up, in order, so that each position of the node gets its matched words;
    // the verse lists are read afterwards, rarest word first, and only while verses remain. A common
    // word ("the", "of") is then checked verse by verse against the few verses left, not read whole.
    bool strongsKey = false;
    std::vector<TPhraseWordVerses> found(std::size_t(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // One Strong's number anywhere in the phrase is enough for the verses to be checked with
        // the Strong's choice of text.
        strongsKey = strongsKey || IsStrongsNumberKey(words[i]);
        TRecordCollector collector(FWords);
        TPhraseWordVerses& word = found[std::size_t(i)];
        word.Direct = ::LookupSearchWord(collector, words[i], options, AddMatchPosition(node), first, last);
        word.HasDirect = AnyMember(word.Direct);
        word.Records = collector.Take();
        // An upper estimate: a verse listed in two records counts twice, and a word with a direct
        // set counts at least as every verse. It decides only order and cost, not the result.
        word.Count = word.HasDirect ? FBible.NumberOfVerses() : 0;
        for (const auto& [index, record] : word.Records)
            word.Count += FBible.IndexRecord(BibleIndexOf(index), record).Count;
    }
    // Sorts positions and leaves `found` in phrase order. Counts of 28000, 40 and 900 give the
    // order 1, 2, 0.
    std::vector<std::size_t> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return found[a].Count < found[b].Count; });

    // Builds the full set of one word: its direct verses plus the verse lists of its records,
    // limited to the range.
    const auto verseSet = [&](const TPhraseWordVerses& word) {
        TBooleanArray set = word.Direct;
        for (const auto& [index, record] : word.Records)
            FWords.AddIndexVerses(set, index, record, first, last);
        return set;
    };
    std::optional<TBooleanArray> set = verseSet(found[order.front()]);
    // Keeps the bit accesses below inside the set whatever range the caller passed.
    first = std::max(first, 1);
    last = std::min(last, set->Count());
    for (std::size_t k = 1; k < order.size(); ++k) {
        const int members = MemberCount(*set, first, last);
        // No verse is left, so the lists of the more common words need not be read.
        if (members == 0)
            break;
        const TPhraseWordVerses& word = found[order[k]];
        // A member is looked up in each record's verse list (ascending) when that costs less than
        // reading the lists whole.
        if (!word.HasDirect && std::int64_t(members) * 16 < word.Count) {
            std::vector<TIndexVerses> lists;
            for (const auto& [index, record] : word.Records)
                lists.push_back(FBible.IndexVerses(BibleIndexOf(index), record));
            // Clearing the bit of verse v inside the loop does not disturb the walk, as the next
            // search starts at v + 1.
            for (int v = NextVerse(*set, first, last); v <= last; v = NextVerse(*set, v + 1, last)) {
                const bool holds = std::any_of(lists.begin(), lists.end(), [v](const TIndexVerses& list) {
                    // Binary search for the first listed verse not below v. In the list 4, 9, 15
                    // with v = 9 it ends at index 1, where the values are equal. If v is above
                    // every listed verse, low reaches Count(), which is why that is tested before
                    // list[low] is read.
                    int low = 0, high = list.Count();
                    while (low < high) {
                        const int mid = (low + high) / 2;
                        if (list[mid] < v)
                            low = mid + 1;
                        else
                            high = mid;
                    }
                    return low < list.Count() && list[low] == v;
                });
                if (!holds)
                    set->SetItemValue(v - 1, false);
            }
        } else {
            const TBooleanArray wordSet = verseSet(word);
            set->AndMask(&wordSet);
        }
    }

    // Only verses holding every word are read; each keeps its bit when its text holds the phrase.
    std::vector<int> candidates;
    for (int v = NextVerse(*set, first, last); v <= last; v = NextVerse(*set, v + 1, last))
        candidates.push_back(v);
    if (candidates.empty())
        return set;
    const TVerseTextKey key = PhraseTextKey(strongsKey, options.Contains(bsoIncludeFootnotes), redOnly);
    // The words of the verses kept as numbers (prepared after the Bible opened, or built for a long
    // check) make each check a scan over integers.
    if (const std::shared_ptr<const TVerseWordTable> table =
            FBible.VerseWordsForScan(key, candidates.size())) {
        // Built once for all candidates from the node's match sequence, which the look-ups above
        // have filled with a position for each word of the phrase.
        const TMatchSequenceOverWords sequence(*table, node.MatchSequence);
        // The candidates lie scattered over the table: the words of those a few places ahead are
        // fetched while the current one is checked.
        constexpr std::size_t kStartsAhead = 16, kWordsAhead = 8;
        const std::size_t count = candidates.size();
        for (std::size_t k = 0; k < count; ++k) {
            // The table may cover fewer verses than the Bible has, so each verse number is
            // compared with its count before use.
            if (k + kStartsAhead < count && candidates[k + kStartsAhead] <= table->Count())
                table->Prefetch(candidates[k + kStartsAhead], false);
            if (k + kWordsAhead < count && candidates[k + kWordsAhead] <= table->Count())
                table->Prefetch(candidates[k + kWordsAhead], true);
            const int v = candidates[k];
            // A verse beyond the end of the table counts as not holding the phrase and loses its
            // bit.
            if (v > table->Count() || !table->WithWords(v, [&](auto ids) { return sequence.Holds(ids); }))
                set->SetItemValue(v - 1, false);
        }
        return set;
    }
    // Otherwise a few verses are read one by one; words of Christ with "*" or a common word read
    // thousands of verses, in slices on several threads, reading the module and the node only.
    std::vector<char> holdsPhrase(candidates.size(), 0);
    const TVerseTextScan texts(FBible, key, candidates.size());
    ScanInSlices(candidates.size(), [&](std::size_t i) {
        const QString& verseText = texts.Text(candidates[i]);
        // Each slice writes only the elements of its own candidates. The elements are char because
        // vector<bool> packs neighbours into shared words, which threads could not write
        // independently.
        holdsPhrase[i] = !verseText.isEmpty() && TextContainsMatchSequence(verseText, WordSeparators,
                                                                           node.MatchSequence, false, false);
        return true;
    });
    // The bits are cleared here, after the scan, because up to 32 verses share one word of the set
    // and parallel slices would overwrite each other's changes.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!holdsPhrase[i])
            set->SetItemValue(candidates[i] - 1, false);
    return set;
}

TBooleanArray TQVBibleSearch::EvaluateExpression(const QString& expression, TQVBibleSearchOptions options,
                                                 TQVSearchKeysData& keys, int first, int last)
{
    // The evaluator reaches the Bible only through this object, so each term is searched with the
    // same options as a plain phrase.
    TQVBibleTermLookup terms(*this, options);
    std::optional<TBooleanArray> set =
        EvaluateSearchExpression(terms, expression, options.Contains(bsoDefaultOR), keys, first, last);
    // When the evaluator gives no value, the result is an empty set of full size, so callers can
    // mask or convert it like any other.
    return set ? std::move(*set) : TBooleanArray(FBible.NumberOfVerses());
}

void TQVBibleSearch::RestrictToRanges(TBooleanArray& set, const TVerseRangeList& ranges) const
{
    const int verses = FBible.NumberOfVerses();
    // A single range over the whole Bible would mask nothing, so the work is skipped.
    if (ranges.size() == 1 && ranges.front() == TVerseRange{1, verses})
        return;
    // Collects the union of the ranges. Overlapping ranges set the same bits again without harm,
    // and ranges outside the Bible add nothing, so if none remains the mask clears the whole set.
    TBooleanArray inRanges(verses);
    for (const TVerseRange& range : ranges)
        if (const std::optional<TVerseRange> clamped = ClampVerseRange(range, verses))
            for (int v = clamped->First; v <= clamped->Last; ++v)
                inRanges.SetItemValue(v - 1, true);
    set.AndMask(&inRanges);
}
