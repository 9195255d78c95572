#include "modules/search/QVBibleSearch.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/SlicedScan.h"
#include "modules/words/QVParseWords.h"

#include <algorithm>
#include <vector>

namespace {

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
    TQVBibleTermLookup(TQVBibleSearch& search, TQVBibleSearchOptions options)
        : FSearch(search), FOptions(options)
    {
    }

    int SetCount() const override { return FSearch.Bible().NumberOfVerses(); }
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

/// The first verse from `from` to `last` whose bit is set, else last + 1 (bit v-1 is verse v).
int NextVerse(const TBooleanArray& set, int from, int last)
{
    return set.NextMember(from - 1, last - 1) + 1;
}

TVerseList ToVerseList(const std::optional<TBooleanArray>& set)
{
    TVerseList verses;
    if (set)
        BooleanArrayToVerseList(&*set, verses);
    return verses;
}

} // namespace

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
    last = std::min(last, set.Count());
    if (first > last)
        return;
    const TIndexVerses verses = FBible.IndexVerses(BibleIndexOf(index), record);
    // Bits are set word-wise: common words list tens of thousands of verses.
    TBLongWordArray& bits = *set.GetBitsArray();
    for (int i = 0; i < verses.Count(); ++i) {
        const int verse = verses[i];
        if (verse >= first && verse <= last)
            bits[std::size_t(verse - 1) >> 5] |= 1u << ((verse - 1) & 31);
    }
}

bool TQVBibleWordSource::IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const
{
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
    if (FirstVerse == -1)
        FirstVerse = 1;
    if (LastVerse == -1)
        LastVerse = FBible.NumberOfVerses();
    return ClampVerseRange({FirstVerse, LastVerse}, FBible.NumberOfVerses());
}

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
    const TVerseRange range = RangeOf(FirstVerse, LastVerse).value_or(TVerseRange{1, 0});
    TQVSearchKeyMatchingWords& position = AddMatchPosition(AddSearchNode(SearchKeysData));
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
        return std::optional<TBooleanArray>(
            EvaluateExpression(wrapped, SearchOptions, SearchKeysData, first, last));
    });
}

TBooleanArray TQVBibleSearch::LookupSearchWord(const QString& word, TQVBibleSearchOptions options,
                                               TQVSearchKeyMatchingWords& position, int first, int last)
{
    return ::LookupSearchWord(FWords, word, options, position, first, last);
}

std::optional<TBooleanArray> TQVBibleSearch::EvaluatePhrase(const QString& text,
                                                            TQVBibleSearchOptions options,
                                                            TQVSearchKeyNode& node, int first, int last)
{
    const QStringList words = SplitSearchTermIntoWords(text, SearchWordSeparators);
    if (words.isEmpty())
        return std::nullopt;
    const bool redOnly = options.Contains(bsoWordsOfChristOnly);
    if (words.size() == 1 && !redOnly)
        return LookupSearchWord(words.front(), options, AddMatchPosition(node), first, last);

    bool strongsKey = false;
    std::optional<TBooleanArray> set;
    for (const QString& word : words) {
        strongsKey = strongsKey || IsStrongsNumberKey(word);
        TBooleanArray found = LookupSearchWord(word, options, AddMatchPosition(node), first, last);
        if (set)
            set->AndMask(&found);
        else
            set = std::move(found);
    }

    // Only verses holding every word are read; each keeps its bit when its text holds the phrase.
    // Words of Christ with "*" or a common word read thousands of verses: the checks run in slices
    // on several threads, reading the module and the node only.
    const bool footnotes = options.Contains(bsoIncludeFootnotes);
    first = std::max(first, 1);
    last = std::min(last, set->Count());
    std::vector<int> candidates;
    for (int v = NextVerse(*set, first, last); v <= last; v = NextVerse(*set, v + 1, last))
        candidates.push_back(v);
    std::vector<char> holdsPhrase(candidates.size(), 0);
    TVerseTextKey key;
    key.Choice = {strongsKey, footnotes, redOnly, strongsKey, false, false};
    key.Prepare = redOnly ? KeepWordsOfChrist : nullptr;
    const TVerseTextScan texts(FBible, key, candidates.size());
    ScanInSlices(candidates.size(), [&](std::size_t i) {
        const QString verseText = texts.Text(candidates[i]);
        holdsPhrase[i] = !verseText.isEmpty() && TextContainsMatchSequence(verseText, WordSeparators,
                                                                           node.MatchSequence, false, false);
        return true;
    });
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!holdsPhrase[i])
            set->SetItemValue(candidates[i] - 1, false);
    return set;
}

TBooleanArray TQVBibleSearch::EvaluateExpression(const QString& expression, TQVBibleSearchOptions options,
                                                 TQVSearchKeysData& keys, int first, int last)
{
    TQVBibleTermLookup terms(*this, options);
    std::optional<TBooleanArray> set =
        EvaluateSearchExpression(terms, expression, options.Contains(bsoDefaultOR), keys, first, last);
    return set ? std::move(*set) : TBooleanArray(FBible.NumberOfVerses());
}

void TQVBibleSearch::RestrictToRanges(TBooleanArray& set, const TVerseRangeList& ranges) const
{
    const int verses = FBible.NumberOfVerses();
    if (ranges.size() == 1 && ranges.front() == TVerseRange{1, verses})
        return;
    TBooleanArray inRanges(verses);
    for (const TVerseRange& range : ranges)
        if (const std::optional<TVerseRange> clamped = ClampVerseRange(range, verses))
            for (int v = clamped->First; v <= clamped->Last; ++v)
                inRanges.SetItemValue(v - 1, true);
    set.AndMask(&inRanges);
}
