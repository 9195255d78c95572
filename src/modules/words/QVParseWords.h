#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/StringList.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

/// A set of 8-bit character codes. A character above 255 is never a member.
class TCharSet
{
public:
    constexpr TCharSet() = default;
    constexpr TCharSet(std::initializer_list<char16_t> codes)
    {
        for (char16_t c : codes)
            Include(c);
    }
    /// The codes first..last inclusive.
    static constexpr TCharSet Range(char16_t first, char16_t last)
    {
        TCharSet set;
        for (char16_t c = first; c <= last; ++c)
            set.Include(c);
        return set;
    }

    constexpr bool Contains(char16_t c) const { return c < 256 && ((FBits[c >> 6] >> (c & 63)) & 1u); }
    bool Contains(QChar c) const { return Contains(c.unicode()); }
    constexpr int Count() const
    {
        int n = 0;
        for (std::uint64_t w : FBits)
            for (; w; w &= w - 1)
                ++n;
        return n;
    }

    constexpr TCharSet operator+(const TCharSet& other) const
    {
        TCharSet set = *this;
        for (std::size_t i = 0; i < FBits.size(); ++i)
            set.FBits[i] |= other.FBits[i];
        return set;
    }
    constexpr TCharSet operator-(const TCharSet& other) const
    {
        TCharSet set = *this;
        for (std::size_t i = 0; i < FBits.size(); ++i)
            set.FBits[i] &= ~other.FBits[i];
        return set;
    }
    constexpr bool operator==(const TCharSet&) const = default;

private:
    constexpr void Include(char16_t c)
    {
        if (c < 256)
            FBits[c >> 6] |= std::uint64_t(1) << (c & 63);
    }

    std::array<std::uint64_t, 4> FBits{};
};

/// Word separators of verse text: codes 0, 1 and 4-31, the blank and ! " ( ) , . : ; < > ? [ ] ` { }.
/// Codes 2 and 3 are no separators: they begin the Strong's markers, which so stay words of their own.
inline constexpr TCharSet WordSeparators =
    TCharSet{0, 1} + TCharSet::Range(4, 32) +
    TCharSet{u'!', u'"', u'(', u')', u',', u'.', u':', u';', u'<', u'>', u'?', u'[', u']', u'`', u'{', u'}'};
/// Control codes, the blank and every printable ASCII punctuation and symbol character.
inline constexpr TCharSet PunctuationChars =
    TCharSet::Range(0, 47) + TCharSet::Range(58, 64) + TCharSet::Range(91, 96) + TCharSet::Range(123, 126);
/// The operators of Boolean search expressions.
inline constexpr TCharSet OperatorChars{u'!', u'&', u'^', u'|'};
/// The characters that carry a meaning inside a search word (wildcards and per-word options).
inline constexpr TCharSet WildcardChars{u'*', u'=', u'?', u'_', u'~'};
/// Separators of search text: a "?" stays inside the word as a wildcard.
inline constexpr TCharSet SearchWordSeparators = WordSeparators - WildcardChars;
/// Separators of the terms of book and commentary searches: wildcards stay inside words.
inline constexpr TCharSet SearchPunctuationChars = PunctuationChars - WildcardChars;
/// The characters that begin the 6-character Strong's markers of verse text (2 Hebrew, 3 Greek; see
/// kHebrewStrongsMark and kGreekStrongsMark).
inline constexpr TCharSet StrongsMarkerChars{kHebrewStrongsMark, kGreekStrongsMark};
/// `c` is one of StrongsMarkerChars.
inline bool IsStrongsMarker(QChar c)
{
    return StrongsMarkerChars.Contains(c);
}

/// The 1-based character (UTF-16 code unit) position at which each word of a tokenized text starts.
using TQVParsedStringLocations = std::vector<std::int32_t>;

/// The word without its possessive ending ("'s" or "'S" after at least one character, or a last "'"
/// after at least one character), which word matching looks up when it does not find the word
/// itself; a null view when the word has no such ending.
QStringView PossessiveStem(QStringView word);

/// True when `c` is in `separators`; with `extended` also for every character from 128 on that is
/// Unicode punctuation, white space, a space, line or paragraph separator, or U+200B.
bool IsWordSeparator(QChar c, const TCharSet& separators, bool extended);

/// Splits `text` into words: `words` (made unsorted and case-sensitive) gets the words in text order
/// and `locations` their 1-based start positions. In HTML mode only the text between "<body>" and
/// "</body>" (when present) is read and tags are no words. A Strong's marker (code 2 or 3 and its
/// digits) is a word of its own unless `skipStrongsKeys` drops it with every other Strong's key. An
/// apostrophe inside or at the end of a word is part of it, whatever the separator set; a word
/// without a letter or digit is dropped.
void SplitTextIntoWords(const QString& text, const TCharSet& separators, TStringList& words,
                        TQVParsedStringLocations& locations, bool htmlMode, bool skipStrongsKeys);
/// The same words and positions without the string list, for callers that only read them.
void SplitTextIntoWords(const QString& text, const TCharSet& separators, QStringList& words,
                        TQVParsedStringLocations& locations, bool htmlMode, bool skipStrongsKeys);
/// The words as SplitTextIntoWords gives them, as views into `storage` (which it sets), with each
/// word's 0-based start in `text`, for callers that only compare them: no word is copied.
void SplitTextIntoWordViews(const QString& text, const TCharSet& separators, bool htmlMode,
                            bool skipStrongsKeys, QString& storage, std::vector<QStringView>& words,
                            std::vector<qsizetype>& starts);

/// `text` with every run of separators, punctuation, operator and wildcard characters turned into one
/// blank (apostrophes are kept) and trailing blanks trimmed.
QString ReplacePunctuationWithSpaces(const QString& text);

/// `text` without Hebrew points and accents (every non-letter of U+0591..U+05F4); letters stay.
QString StripHebrewPoints(const QString& text);

/// True for a Strong's-number word: G, H, g, h or a marker character, then decimal digits, or "$"
/// and hexadecimal digits.
bool IsStrongsNumberKey(QStringView word);

/// Splits a Boolean search expression into its top-level tokens: words, operator characters (from
/// `operators`), quoted phrases (quotes kept) and parenthesized groups (parentheses kept). A lone
/// group is unwrapped, an operator following an operator is dropped, and a lone operator leaves
/// an empty list.
TStringList TokenizeSearchExpression(const QString& expression, const TCharSet& operators);

/// True when `word` and `pattern` have the same length and agree at every position, a "?" on either
/// side matching any one character.
bool SameWithWildcards(const QString& word, const QString& pattern);
/// True when `word` matches `pattern` ("?" one character, "*" any run). Each part after a "*" is
/// taken at its first occurrence in the word; later occurrences are not tried.
bool WildcardMatch(const QString& word, const QString& pattern);

/// The program's stop words (sorted, case-insensitive, duplicates ignored), loaded from the resource
/// "STOPWORDS" on first use; nullptr when the resource cannot be read. Callers look up lower-cased
/// stems (StemWord) and drop the words found. Safe to call from any thread.
const TStringList* StopWords();
/// Reads a stop-word list from CR LF separated 8-bit text in the resource or file `path`; nullptr
/// when it cannot be read. StopWords() uses it on ":/STOPWORDS".
std::unique_ptr<TStringList> LoadStopWords(const QString& path);
