#pragma once

#include "modules/common/BooleanArray.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/words/QVParseWords.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

/// The options of a Bible search, ordinal n stored as bit n of a 16-bit set.
enum TQVBibleSearchOption : std::uint8_t
{
    bsoCaseSensitive,
    bsoIncludeFootnotes,
    bsoFuzzy,
    bsoSubString,
    bsoStemming,
    bsoDefaultOR,
    bsoWordsOfChristOnly,
    bsoHebConsonantSearch,
    bsoCharacterString,
    bsoKeepBrackets,
    bsoRegEx,
    bsoRegExRemovePScripts,
    bsoProximity,
};

class TQVBibleSearchOptions
{
public:
    constexpr TQVBibleSearchOptions() = default;
    constexpr TQVBibleSearchOptions(std::initializer_list<TQVBibleSearchOption> options)
    {
        for (TQVBibleSearchOption o : options)
            Include(o);
    }
    static constexpr TQVBibleSearchOptions FromBits(std::uint16_t bits)
    {
        TQVBibleSearchOptions set;
        set.FBits = bits;
        return set;
    }

    constexpr bool Contains(TQVBibleSearchOption o) const { return (FBits >> o) & 1u; }
    constexpr void Include(TQVBibleSearchOption o) { FBits = std::uint16_t(FBits | (1u << o)); }
    constexpr void Exclude(TQVBibleSearchOption o) { FBits = std::uint16_t(FBits & ~(1u << o)); }
    constexpr std::uint16_t Bits() const { return FBits; }
    constexpr bool operator==(const TQVBibleSearchOptions&) const = default;

private:
    std::uint16_t FBits = 0;
};

/// The three word indexes of a Bible module.
enum class TSearchWordIndex
{
    swiWords,     ///< the case-sensitive word list and its index
    swiStrongs,   ///< the Strong's number list ("H"/"G" and the number) and its index
    swiFootnotes, ///< the footnote word list and its index
};

/// What looking up a search word needs of a Bible module: its index word lists, the verse sets of
/// their entries and its similarity scorer. The Bible module implements it; tests use a fake.
class TSearchWordSource
{
public:
    virtual ~TSearchWordSource() = default;

    /// Title named in the error raised for a missing list.
    virtual QString Title() const = 0;
    /// The number of bits of the verse sets (the module's NumberOfVerses).
    virtual int NumberOfVerses() const = 0;
    /// True when the verse text carries Strong's markers (header StrongsAvailable).
    virtual bool StrongsAvailable() const = 0;
    /// True when the verse text carries footnotes (header HasFootnotes).
    virtual bool HasFootnotes() const = 0;
    /// The index's word list in the order of its index records, or nullptr when the module has none.
    /// An empty entry has no index record.
    virtual const TStringList* IndexWordList(TSearchWordIndex index) const = 0;
    /// Sets bit v-1 of `set` for every verse v of index record `record` (0-based, counting only
    /// non-empty list entries) that lies within first..last.
    virtual void AddIndexVerses(TBooleanArray& set, TSearchWordIndex index, int record, int first,
                                int last) const = 0;
    /// True when the module's similarity scorer, given `word` as its first and `indexWord` as its second
    /// string (upper-casing both when `convertUpper`), scores at least the module's MinimumSharpness.
    virtual bool IsCloseWord(const QString& word, const QString& indexWord, bool convertUpper) const = 0;
    /// For an exact word without case: the list positions (ascending) of the entries that may equal
    /// `lowerWord` (every entry whose ASCII lower case it is, and every entry with a character
    /// outside ASCII), or nothing when the source keeps no such look-up and every entry is compared.
    virtual std::optional<std::vector<int>> EntriesIgnoringAsciiCase(TSearchWordIndex, const QString&) const
    {
        return std::nullopt;
    }
    /// The index record of the non-empty entry at list position `entry`; asked only of a source that
    /// answers EntriesIgnoringAsciiCase.
    virtual int RecordOfEntry(TSearchWordIndex, int) const { return -1; }
};

/// Looks `word` up in one index of `source`: returns the set of verses first..last of every entry
/// that matches and adds each matching entry, in its stored form, to `position`. The word's own marks
/// ("~" fuzzy, "=" stemming, "_" case-sensitive) and wildcards ("*" alone, leading or trailing "*",
/// "?" and inner "*") are read here. Raises "IndexList nil (%s, %s)" when the module lacks the list.
TBooleanArray MatchWordInIndex(const TSearchWordSource& source, TSearchWordIndex index, const QString& word,
                               TQVSearchKeyMatchingWords& position, int first, int last,
                               TQVBibleSearchOptions options);

/// `text` lower-cased by the Unicode mapping (QString::toLower), by a plain loop for ASCII text and
/// without a copy when nothing changes: searches lower-case every index word and verse they read.
QString SearchLowerCase(const QString& text);

/// The words of a search term, split as SplitTextIntoWords splits plain text with `separators`,
/// except that a lone "*" (between separators or at either end), which holds no letter but stands
/// for any one word, is kept as a word of its own.
QStringList SplitSearchTermIntoWords(const QString& text, const TCharSet& separators);

/// Looks `word` up where a Bible search looks for it: a Strong's key in the Strong's index of a
/// module with Strong's numbers (with no options), else the word index, ORed with the footnote-word
/// index when the module has footnotes, `bsoIncludeFootnotes` is set and the list exists.
TBooleanArray LookupSearchWord(const TSearchWordSource& source, const QString& word,
                               TQVBibleSearchOptions options, TQVSearchKeyMatchingWords& position, int first,
                               int last);
