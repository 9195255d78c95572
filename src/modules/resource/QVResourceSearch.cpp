/*
 * Finds the entries of a book or commentary that hold a word, a phrase or a Boolean expression, by
 * presenting the module to the shared search code through two small adapters. An expression goes
 * to the shared evaluator, which gets its terms evaluated as phrases; a phrase is split into
 * words, and each word is looked up in the module's word index. Results travel as one bit per
 * entry until they are turned into an ascending list of indexes. The index narrows the candidates
 * first, so entry texts are read only to confirm phrases of several words.
 */
#include "modules/resource/QVResourceSearch.h"

#include "modules/common/SearchStop.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVExpressionSearch.h"
#include "modules/search/QVSearchWordLookup.h"
#include "modules/words/QVParseWords.h"
#include "modules/words/WordSimilarity.h"
#include "platform/Exception.h"

#include <QStringList>

#include <algorithm>

namespace {

/// The shared word lookup's view of a book or commentary. The lookup counts in verse numbers from
/// 1, so entry e stands there as number e + 1 (bit e of every set either way).
class TQVResourceWordSource : public TSearchWordSource
{
public:
    explicit TQVResourceWordSource(const TQVDictionaryModule& module) : FModule(module) {}

    QString Title() const override { return FModule.Title(); }
    int NumberOfVerses() const override { return FModule.EntryCount(); }
    bool StrongsAvailable() const override { return false; }
    bool HasFootnotes() const override { return false; }
    const TStringList* IndexWordList(TSearchWordIndex index) const override
    {
        // Only the plain word index exists here; the null for other kinds is also what
        // IndexedWordList gives while the module is modifying.
        return index == TSearchWordIndex::swiWords ? FModule.IndexedWordList() : nullptr;
    }

    void AddIndexVerses(TBooleanArray& set, TSearchWordIndex, int record, int first, int last) const override
    {
        try {
            // Entries outside the set (and the range) are skipped, never written.
            const int from = std::max(first - 1, 0);
            // Numbers 5 to 10 become bits 4 to 9; the upper bound also stays below the set's size.
            const int to = std::min(last - 1, set.Count() - 1);
            for (const std::uint16_t entry : FModule.WordIndexEntries(record))
                if (entry >= from && entry <= to)
                    set.SetItemValue(entry, true);
        } catch (const Exception& e) {
            // The module's title is added because the inner message need not say which module
            // failed.
            throw Exception(QStringLiteral("SetEntriesTrue for module %1 caused exception: %2")
                                .arg(FModule.Title(), e.Message()));
        }
    }

    bool IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const override
    {
        // The scorer keeps its strings and case setting between calls, even though this method is
        // const, so one source must not be used by two threads at once. MatchWordInIndex builds a
        // source for each lookup.
        FScorer.SetConvertUpper(convertUpper);
        FScorer.SetString1(word);
        FScorer.SetString2(indexWord);
        // The threshold itself counts as a match: with the default 0.94, a score of 0.95 passes
        // and 0.93 fails.
        return FScorer.Match() >= static_cast<long double>(FModule.MinimumSharpness());
    }

private:
    const TQVDictionaryModule& FModule;
    mutable TWordSimilarity FScorer;
};

/// The expression evaluator's view of a book or commentary: entry sets, terms evaluated as phrases
/// with the search's options.
class TQVResourceTermLookup : public TExpressionTermLookup
{
public:
    TQVResourceTermLookup(const TQVResourceSearch& search, const TQVDictionaryModule& module,
                          TQVResourceSearchOptions options)
        : FSearch(search), FModule(module), FOptions(options)
    {
    }

    int SetCount() const override { return FModule.EntryCount(); }
    // Expressions count entries from 0, unlike the word lookup; MatchWordInIndex makes the shift
    // between the two.
    int FirstNumber() const override { return 0; }
    std::optional<TBooleanArray> EvaluatePhrase(const QString& text, TQVSearchKeyNode& node, int first,
                                                int last) override
    {
        return FSearch.EvaluatePhrase(text, FOptions, node, first, last);
    }

private:
    const TQVResourceSearch& FSearch;
    const TQVDictionaryModule& FModule;
    const TQVResourceSearchOptions FOptions;
};

// Carries over the options listed in the map and drops the rest, such as rsoDefaultOR, which
// EvaluateExpression reads itself.
TQVBibleSearchOptions WordLookupOptions(TQVResourceSearchOptions options)
{
    TQVBibleSearchOptions result;
    const std::pair<TQVResourceSearchOption, TQVBibleSearchOption> map[] = {
        {rsoCaseSensitive, bsoCaseSensitive},
        {rsoFuzzy, bsoFuzzy},
        {rsoSubString, bsoSubString},
        {rsoStemming, bsoStemming},
    };
    for (const auto& [own, lookup] : map)
        if (options.Contains(own))
            result.Include(lookup);
    return result;
}

} // namespace

TBooleanArray TQVResourceSearch::MatchWordInIndex(const QString& word, TQVResourceSearchOptions options,
                                                  TQVSearchKeyMatchingWords& position, int first,
                                                  int last) const
{
    // An empty word matches nothing, but the set still has the module's size so that it can be
    // combined with others.
    if (word.isEmpty())
        return TBooleanArray(FModule.EntryCount());
    const TQVResourceWordSource source(FModule);
    // Entries 4 to 9 are passed as numbers 5 to 10, and AddIndexVerses takes the 1 off again.
    return ::MatchWordInIndex(source, TSearchWordIndex::swiWords, word, position, first + 1, last + 1,
                              WordLookupOptions(options));
}

std::optional<TBooleanArray> TQVResourceSearch::EvaluatePhrase(const QString& text,
                                                               TQVResourceSearchOptions options,
                                                               TQVSearchKeyNode& node, int first,
                                                               int last) const
{
    const QStringList words = SplitSearchTermIntoWords(text, SearchPunctuationChars);
    // No set at all means the text held no words, which differs from a set without members, where
    // words were found in no entry.
    if (words.isEmpty())
        return std::nullopt;
    // For a single word the index alone decides, so no entry text is inflated.
    if (words.size() == 1)
        return MatchWordInIndex(words.front(), options, AddMatchPosition(node), first, last);

    std::optional<TBooleanArray> set;
    for (const QString& word : words) {
        // Each word adds its own position to the node, in phrase order, even when nothing matches;
        // the sequence check below relies on that order.
        TBooleanArray found = MatchWordInIndex(word, options, AddMatchPosition(node), first, last);
        // Sets {2, 5, 9} and {5, 9, 12} leave {5, 9}.
        if (set)
            set->AndMask(&found);
        else
            set = std::move(found);
    }

    // Only entries holding every word are read; each keeps its bit when its text (or, in a book,
    // its title) holds the phrase.
    const bool book = !FModule.IsCommentary();
    const TStringList& titles = FModule.EntryTitles();
    first = std::max(first, 0);
    last = std::min(last, set->Count() - 1);
    const std::atomic<bool>* stop = CurrentSearchStop();
    for (int e = set->NextMember(first, last); e <= last; e = set->NextMember(e + 1, last)) {
        // Checked before each entry, since reading and scanning texts is the slow part of a phrase
        // search.
        CheckSearchStop(stop);
        if (TextContainsMatchSequence(FModule.GetEntryText(e), PunctuationChars, node.MatchSequence, true,
                                      false))
            continue;
        // The phrase must lie wholly in the text or wholly in the title; words split between the
        // two do not count.
        if (book && e < titles.Count() &&
            TextContainsMatchSequence(titles[e], PunctuationChars, node.MatchSequence, false, false))
            continue;
        // Clearing bit e does not disturb the loop, which goes on from e + 1.
        set->SetItemValue(e, false);
    }
    return set;
}

TBooleanArray TQVResourceSearch::EvaluateExpression(const QString& expression,
                                                    TQVResourceSearchOptions options, TQVSearchKeysData& keys,
                                                    int first, int last) const
{
    TQVResourceTermLookup terms(*this, FModule, options);
    std::optional<TBooleanArray> set =
        EvaluateSearchExpression(terms, expression, options.Contains(rsoDefaultOR), keys, first, last);
    // An expression that yields no set becomes an empty one of the module's size.
    return set ? std::move(*set) : TBooleanArray(FModule.EntryCount());
}

TEntryIndexArray TQVResourceSearch::BitsToEntryIndexArray(const std::optional<TBooleanArray>& set)
{
    TEntryIndexArray entries;
    if (!set)
        return entries;
    // Indexes are stored in 16 bits, so the limit of 65536 members keeps the highest at 65535 and
    // the cast below from wrapping.
    const int count = std::min(set->Count(), 0x10000);
    for (int e = set->NextMember(0, count - 1); e < count; e = set->NextMember(e + 1, count - 1))
        entries.push_back(std::uint16_t(e));
    return entries;
}
