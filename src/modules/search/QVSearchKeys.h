#pragma once

#include "modules/bible/VerseWordTable.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/words/QVParseWords.h"
#include "platform/StringList.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

/// The module word forms that matched one word position of a search term: ascending ordinal
/// (code-unit) order without duplicates, or the single entry "*" for "any one word".
struct TQVSearchKeyMatchingWords
{
    QStringList WordList;
};

/// One word or phrase term of a search: one entry per word position of the phrase.
struct TQVSearchKeyNode
{
    std::vector<TQVSearchKeyMatchingWords> MatchSequence;
};

/// Per-verse match counts of a search, element v-1 for verse v; always kStandardVerseCount elements.
using TVerseMatchCounts = std::vector<std::int32_t>;

struct TRegexMatchStringInfo
{
    QString MatchedString;
    std::int32_t MatchCount = 0;
};
using TRegexMatchStringInfoArray = std::vector<TRegexMatchStringInfo>;

/// What a character-string or regular-expression search looked for.
struct TStringSearchProperties
{
    bool CaseSensitive = false;
    bool KeepBrackets = false;
    bool StripPScripts = false;
    bool RedWordsOnly = false;
    QString CharacterString;
    QString RegEx;
    TRegexMatchStringInfoArray RegExMatchStringInfo;
    /// Output of a pattern search: matching the pattern against a verse gave up (it backtracks
    /// too much, or memory ran out), so the search of that verse's range ended there and the
    /// verses found are incomplete. The caller tells the user the pattern is too complex, which
    /// an empty result alone would hide.
    bool RegExTooComplex = false;
};

struct TSearchProperties
{
    std::int32_t MatchCount = 0;
    TVerseMatchCounts VerseMatchCounts = TVerseMatchCounts(kStandardVerseCount, 0);
    bool IncludeFootnotes = false;
    TStringSearchProperties StringSearch;
};

/// What one search matched, kept by value in search descriptions, result panels and views, which
/// use it to mark the hits. The nodes appear in the order the search evaluated its terms.
struct TQVSearchKeysData
{
    std::vector<TQVSearchKeyNode> SearchNodes;
    TSearchProperties SearchProperties;
};

/// Inserts `word` at its ordinal place unless it is there already.
void AddMatchingWord(TQVSearchKeyMatchingWords& position, const QString& word);
/// True when `word` is in the position's list (one ordinal bisection); a possessive ("'s", "'S" or a
/// trailing "'") that is not found is looked up again without its ending.
bool WordInMatchingWords(const TQVSearchKeyMatchingWords& position, const QString& word);
int MatchingWordCount(const TQVSearchKeyMatchingWords& position);

/// Appends an empty word position and returns it (valid until the sequence grows again).
TQVSearchKeyMatchingWords& AddMatchPosition(TQVSearchKeyNode& node);
int MatchSequenceLength(const TQVSearchKeyNode& node);

/// Appends an empty term and returns it (valid until the node array grows again).
TQVSearchKeyNode& AddSearchNode(TQVSearchKeysData& keys);
void ClearSearchNodes(TQVSearchKeysData& keys);
int SearchNodeCount(const TQVSearchKeysData& keys);

/// True when the words of `text` (split as SplitTextIntoWords does) contain the whole sequence at
/// consecutive positions; false for an empty sequence or text.
bool TextContainsMatchSequence(const QString& text, const TCharSet& separators,
                               const std::vector<TQVSearchKeyMatchingWords>& sequence, bool htmlMode,
                               bool skipStrongsKeys);

/// TextContainsMatchSequence over verses whose words are kept as numbers (TVerseWordTable, split
/// as that function splits with the verse text separators, no HTML and Strong's keys kept): the
/// numbers each position of the sequence accepts are found once, so that checking a verse compares
/// integers. Reads the table and the sequence it was made with, which must outlive it.
class TMatchSequenceOverWords
{
public:
    TMatchSequenceOverWords(const TVerseWordTable& table,
                            const std::vector<TQVSearchKeyMatchingWords>& sequence);

    /// True when the words `ids` (a verse of the table, TVerseWordTable::WithWords) hold the whole
    /// sequence at consecutive positions, as TextContainsMatchSequence finds it in the verse's text.
    template <class Id> bool Holds(std::span<const Id> ids) const
    {
        const std::size_t length = FAccepted.size();
        if (length == 0 || ids.size() < length)
            return false;
        for (std::size_t start = 0; start + length <= ids.size(); ++start) {
            std::size_t d = 0;
            for (; d < length; ++d) {
                if (FAnyWord[d])
                    continue;
                const std::size_t id = ids[start + d];
                const std::vector<std::uint64_t>& bits = FAccepted[d];
                if ((id >> 6) >= bits.size() || !((bits[id >> 6] >> (id & 63)) & 1u))
                    break;
            }
            if (d == length)
                return true;
        }
        return false;
    }

private:
    /// Per position: the word numbers it accepts as bits, empty for "any one word".
    std::vector<std::vector<std::uint64_t>> FAccepted;
    std::vector<bool> FAnyWord;
};

/// Finds every match of the keys' terms in `text` and returns their number. Strong's markers of the
/// text take part as "H"/"G" and their number unless `ignoreStrongsKeys`; with `extendOverStrongs`
/// a match on a marker covers the words it tags. With `skipFootnotes` matches inside "{...}" are
/// counted but not marked. With `matchList` each matched phrase (words joined by one blank,
/// lower-cased when the list ignores case) is added and its object counts its matches. When
/// `openMarkup` or `closeMarkup` is given they are inserted around every marked run of `text`.
/// Raises an Exception when a Strong's marker of the text carries no number.
int MarkSearchMatchesInText(QString& text, const TCharSet& separators, const TQVSearchKeysData& keys,
                            bool extendOverStrongs, TStringList* matchList, bool skipFootnotes, bool htmlMode,
                            bool ignoreStrongsKeys, const QString& openMarkup, const QString& closeMarkup);

/// Matched phrases and how many times each matched, gathered without the order a sorted list keeps.
struct TMatchTally
{
    /// As the list the tally goes to: when false the phrases are lower-cased.
    bool CaseSensitive = false;
    QHash<QString, int> Counts;

    /// Adds the counts of `other` (whose case rule is the same).
    void Merge(const TMatchTally& other);
    /// Adds each phrase to `list` and its count to the phrase's object, as MarkSearchMatchesInText
    /// does with its match list.
    void AddTo(TStringList& list) const;
};

/// MarkSearchMatchesInText for plain text that is not marked, for callers that only count: the same
/// count, and each matched phrase goes to `tally` when given.
int CountSearchMatchesInText(const QString& text, const TCharSet& separators, const TQVSearchKeysData& keys,
                             bool extendOverStrongs, TMatchTally* tally, bool skipFootnotes,
                             bool ignoreStrongsKeys);

/// Fills `list` (made sorted, case-insensitive, duplicates ignored) with every Strong's key among the
/// matched words of the keys.
void CollectStrongsNumberKeys(const TQVSearchKeysData& keys, TStringList& list);
