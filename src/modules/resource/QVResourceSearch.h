#pragma once

// Word, phrase and Boolean expression searches over the word index of a book or commentary module.
// The word syntax and the expression grammar are those of the Bible search; the word lookup and the
// expression evaluator are shared with it.

#include "modules/common/BooleanArray.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVSearchKeys.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

class TQVDictionaryModule;

/// The options of a book or commentary search, ordinal n stored as bit n of one byte.
enum TQVResourceSearchOption : std::uint8_t
{
    rsoCaseSensitive,
    rsoFuzzy,
    rsoSubString,
    rsoStemming,
    rsoDefaultOR,
};

class TQVResourceSearchOptions
{
public:
    constexpr TQVResourceSearchOptions() = default;
    constexpr TQVResourceSearchOptions(std::initializer_list<TQVResourceSearchOption> options)
    {
        for (TQVResourceSearchOption o : options)
            Include(o);
    }

    constexpr bool Contains(TQVResourceSearchOption o) const { return (FBits >> o) & 1u; }
    constexpr void Include(TQVResourceSearchOption o) { FBits = std::uint8_t(FBits | (1u << o)); }
    constexpr void Exclude(TQVResourceSearchOption o) { FBits = std::uint8_t(FBits & ~(1u << o)); }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TQVResourceSearchOptions&) const = default;

private:
    std::uint8_t FBits = 0;
};

/// The searches of one book or commentary module. Sets hold one bit per entry (bit e for entry e);
/// ranges are inclusive entry indexes already resolved and clamped by the caller (First > Last is an
/// empty range). The object only reads the module, which must not be modified while it is used.
class TQVResourceSearch
{
public:
    explicit TQVResourceSearch(const TQVDictionaryModule& module) : FModule(module) {}

    /// The entries in which `word` (one word, with its marks and wildcards) occurs, adding the
    /// matching module words (or "*") to `position`. Raises "SetEntriesTrue for module %s caused
    /// exception: %s" when the index names entries it cannot hold.
    TBooleanArray MatchWordInIndex(const QString& word, TQVResourceSearchOptions options,
                                   TQVSearchKeyMatchingWords& position, int first, int last) const;
    /// The entries holding the words of `text` in sequence (in the entry text, or in a book entry's
    /// title); one match position per word is added to `node`. Nothing when `text` holds no word.
    std::optional<TBooleanArray> EvaluatePhrase(const QString& text, TQVResourceSearchOptions options,
                                                TQVSearchKeyNode& node, int first, int last) const;
    /// The entries matching a Boolean expression; the empty set for an empty expression.
    TBooleanArray EvaluateExpression(const QString& expression, TQVResourceSearchOptions options,
                                     TQVSearchKeysData& keys, int first, int last) const;

    /// The set bits of `set` below its count, ascending; empty for no set.
    static TEntryIndexArray BitsToEntryIndexArray(const std::optional<TBooleanArray>& set);

private:
    const TQVDictionaryModule& FModule;
};
