#pragma once

// The search engine of Bible modules: the search description and the word, phrase and Boolean
// expression searches over a module's word indexes. Character-string and pattern searches are
// TQVBibleStringSearch (QVBibleStringSearch.h), the proximity search is SearchProximity
// (QVBibleSearchProximity.h); SearchBibleModule (SearchBibleModule.h) chooses among them.
//
// Verse sets are TBooleanArray objects of the module's NumberOfVerses bits, bit v-1 for verse v.
// Every range that reaches a set is clamped to 1..NumberOfVerses first: ranges come from links,
// settings and user input.

#include "modules/bible/VerseTextCache.h"
#include "modules/common/BooleanArray.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVExpressionSearch.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/search/QVSearchWordLookup.h"
#include "modules/words/WordSimilarity.h"
#include "platform/StringList.h"

#include <QString>

#include <cstdint>
#include <optional>

class TQVBibleModule;

/// How chapter boundaries limit the window of a proximity search.
enum TQVBibleSearchProximityType : std::uint8_t
{
    bsptNVersesInChapter, ///< the window stays inside the verse's chapter
    bsptSameChapter,      ///< the window is the verse's whole chapter, whatever the distance
    bsptIgnoreChapters,   ///< the window is the distance alone
};

/// The description of one Bible search, kept by value with its results: the option set, the texts,
/// the ranges and the Bible in; the verse ranges paired by a proximity search and the matched keys
/// with their counts out.
struct TQVBibleSearchDataStruct
{
    TQVBibleSearchOptions Options;
    /// Proximity searches: the distance in verses.
    std::int32_t VerseProximity = 0;
    TQVBibleSearchProximityType VerseProximityType = bsptNVersesInChapter;
    /// Output of proximity searches: one range per paired verse, in the order paired.
    TVerseRangeList ProximityMatchList;
    /// `Text` is a Boolean expression.
    bool Evaluate = false;
    /// Where to search; empty means the whole Bible (the search then stores that one range here).
    TVerseRangeList Ranges;
    /// The Bible searched; not owned.
    const TQVBibleModule* Bible = nullptr;
    QString Text;
    /// Proximity searches: the second expression.
    QString TextSecondary;
    /// Output: the matched keys and the match counts.
    TQVSearchKeysData SearchResultKeysData;
    /// Set when the matches of the verses found were counted before they are shown, on the search's
    /// worker (CountVerseListMatchesAhead): every matched word or phrase with its number of matches,
    /// the counts being in SearchResultKeysData. The verse list that shows them counts nothing again.
    std::optional<TStringList> CountedMatchedStrings;
};

/// How a phrase check reads the verses it checks: Strong's markers as " H7225" and " G26" words with
/// `strongsKeys` (else removed), footnotes with `footnotes`, the words of Christ alone with
/// `wordsOfChristOnly`.
TVerseTextKey PhraseTextKey(bool strongsKeys, bool footnotes, bool wordsOfChristOnly);

/// `range` clamped to 1..numberOfVerses; nothing when no verse of it lies there.
std::optional<TVerseRange> ClampVerseRange(TVerseRange range, int numberOfVerses);

/// The word indexes of a Bible module as the word lookup reads them. Close words are scored with a
/// scorer of its own, so an object serves one search on one thread.
class TQVBibleWordSource : public TSearchWordSource
{
public:
    explicit TQVBibleWordSource(const TQVBibleModule& bible) : FBible(bible) {}

    QString Title() const override;
    int NumberOfVerses() const override;
    bool StrongsAvailable() const override;
    bool HasFootnotes() const override;
    const TStringList* IndexWordList(TSearchWordIndex index) const override;
    /// Verse numbers of the record outside first..last (and so outside the set) are skipped.
    void AddIndexVerses(TBooleanArray& set, TSearchWordIndex index, int record, int first,
                        int last) const override;
    bool IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const override;
    std::optional<std::vector<int>> EntriesIgnoringAsciiCase(TSearchWordIndex index,
                                                             const QString& lowerWord) const override;
    int RecordOfEntry(TSearchWordIndex index, int entry) const override;

private:
    const TQVBibleModule& FBible;
    mutable TWordSimilarity FScorer;
};

/// Word, phrase and Boolean expression searches of one Bible module. A light object made for a
/// search (or a few): it holds the module by reference and the scorer of its fuzzy words, so one
/// object serves one thread. Every operation returns a verse list in ascending order and records
/// what matched in the caller's keys.
///
/// FirstVerse -1 means 1 and LastVerse -1 the last verse; other values outside the Bible are
/// clamped to it.
class TQVBibleSearch
{
public:
    explicit TQVBibleSearch(const TQVBibleModule& bible);

    const TQVBibleModule& Bible() const { return FBible; }

    /// One word looked up in the indexes, without phrase check: adds one node with one position.
    TVerseList GetVersesWithWord(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                 TQVSearchKeysData& SearchKeysData, int FirstVerse = -1, int LastVerse = -1);
    /// The same as GetVersesWithPhrase.
    TVerseList GetVersesWithWord(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                 TQVSearchKeysData& SearchKeysData, const TVerseRangeList& VerseRangeList);

    /// A word or phrase search: adds one node, one position per word.
    TVerseList GetVersesWithPhrase(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                   TQVSearchKeysData& SearchKeysData, int FirstVerse = -1,
                                   int LastVerse = -1);
    TVerseList GetVersesWithPhrase(const QString& Text, TQVBibleSearchOptions SearchOptions,
                                   TQVSearchKeysData& SearchKeysData, const TVerseRangeList& VerseRangeList);

    /// A Boolean expression search (see EvaluateSearchExpression): one node per term outside a
    /// negation.
    TVerseList GetVersesMatchingExpression(const QString& Expression, TQVBibleSearchOptions SearchOptions,
                                           TQVSearchKeysData& SearchKeysData, int FirstVerse = -1,
                                           int LastVerse = -1);
    TVerseList GetVersesMatchingExpression(const QString& Expression, TQVBibleSearchOptions SearchOptions,
                                           TQVSearchKeysData& SearchKeysData,
                                           const TVerseRangeList& VerseRangeList);

    /// The verses first..last of every index entry that matches `word` (a Strong's key in the
    /// Strong's index, else the word index and, with bsoIncludeFootnotes, the footnote index).
    TBooleanArray LookupSearchWord(const QString& word, TQVBibleSearchOptions options,
                                   TQVSearchKeyMatchingWords& position, int first, int last);
    /// A word or phrase term within first..last: one position per word added to `node`, the sets of
    /// the words intersected, and for several words (or words of Christ only) each verse left
    /// checked against its text. Nothing when the text holds no word.
    std::optional<TBooleanArray> EvaluatePhrase(const QString& text, TQVBibleSearchOptions options,
                                                TQVSearchKeyNode& node, int first, int last);
    /// The set of a Boolean expression within first..last; the empty set for an empty expression.
    TBooleanArray EvaluateExpression(const QString& expression, TQVBibleSearchOptions options,
                                     TQVSearchKeysData& keys, int first, int last);
    /// Clears every verse of `set` outside the ranges, unless they are the one range of the whole
    /// Bible.
    void RestrictToRanges(TBooleanArray& set, const TVerseRangeList& ranges) const;

private:
    /// The range overloads' -1 defaults and clamping; nothing when no verse remains.
    std::optional<TVerseRange> RangeOf(int FirstVerse, int LastVerse) const;
    /// Evaluates within the single range, or within the whole Bible and then restricts to the ranges.
    template <class Evaluate> TVerseList OverRanges(const TVerseRangeList& ranges, Evaluate&& evaluate);

    const TQVBibleModule& FBible;
    TQVBibleWordSource FWords;
};
