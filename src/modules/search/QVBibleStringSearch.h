#pragma once

// Character-string and regular-expression searches of a Bible module: unlike the word searches they
// read the text of every verse of the searched ranges, and they count every occurrence (the total in
// MatchCount, each verse's count in VerseMatchCounts).

#include "modules/bible/VerseTextCache.h"
#include "modules/search/QVBibleSearch.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

class TQVBibleModule;
class TRegex;

/// The work one match attempt on one verse may take (TRegex::SetMatchLimit). Patterns written to
/// find things in verses (words with \b, alternations, classes, lazy runs across a verse,
/// back-references) need at most about 2,000 on the longest KJV verse, and a cubic one such as
/// (.*)(.*)(.*)x about 120,000 with the JIT; a nested repeat such as ^(\w+\s?)*$ needs millions on
/// a verse of ordinary length. This bounds one attempt to about a millisecond with the JIT and a
/// few without it.
inline constexpr std::uint32_t kPatternMatchLimit = 200000;

/// Counts a string in texts, skipping ahead on the text's character under the string's end
/// (Horspool's method), which reads a fraction of the characters of a text. The skips are kept by
/// the low byte of the character, the shortest among characters that share it. Reads `needle`, which
/// must outlive it; any number of threads may count with one object.
class TSubstringSearch
{
public:
    explicit TSubstringSearch(QStringView needle);

    /// The occurrences of the string in `text` that do not overlap, taken from the left, as repeated
    /// QString::indexOf finds them; 0 for an empty string.
    int CountIn(QStringView text) const;

private:
    const QStringView FNeedle;
    std::array<qsizetype, 256> FSkip;
};

/// How character-string and pattern searches read the verses of `bible` with `options` (see
/// TQVBibleStringSearch); repeated scans of the whole Bible read the texts the module keeps.
TVerseTextKey SearchableTextKey(const TQVBibleModule& bible, TQVBibleSearchOptions options,
                                bool stripPScripts);

/// Character-string and pattern searches of one Bible module. Verse texts are prepared alike for
/// both: Strong's numbers shown as words when the module's ShowStrongs is set (else removed), no
/// footnotes, only the words of Christ with bsoWordsOfChristOnly, trimmed, lower-cased unless
/// bsoCaseSensitive, the marks "<<" and ">>" deleted (their text stays), and "[" and "]" deleted
/// unless bsoKeepBrackets. Verses the module lacks are never searched.
///
/// Ranges are clamped to the Bible; a verse found in one range is not counted again in a later
/// range that overlaps it. Long ranges are scanned on several threads (SlicedScan.h) with the
/// result of a scan in verse order.
class TQVBibleStringSearch
{
public:
    explicit TQVBibleStringSearch(const TQVBibleModule& bible) : FBible(bible) {}

    /// A LastVerse of 0 or less, or above the last verse, means the last verse; a FirstVerse of 0
    /// or less means 1.
    TVerseList GetVersesContainingCharacterString(const QString& CharacterString,
                                                  TQVBibleSearchOptions SearchOptions,
                                                  TQVSearchKeysData& SearchKeysData, int FirstVerse,
                                                  int LastVerse);
    /// Every verse holding the string (lower-cased unless bsoCaseSensitive); records the search in
    /// the keys' StringSearch. An empty string finds nothing.
    TVerseList GetVersesContainingCharacterString(const QString& CharacterString,
                                                  TQVBibleSearchOptions SearchOptions,
                                                  TQVSearchKeysData& SearchKeysData,
                                                  const TVerseRangeList& VerseRangeList);

    /// Clamped like the character-string range overload.
    TVerseList GetVersesMatchingRegEx(const QString& RegEx, TQVBibleSearchOptions SearchOptions,
                                      TQVSearchKeysData& SearchKeysData, int FirstVerse, int LastVerse,
                                      TStringList* MatchStringList);
    /// Every verse the pattern matches (caseless unless bsoCaseSensitive; pre- and post-scripts
    /// removed with bsoRegExRemovePScripts). With `MatchStringList` each matched text (lower-cased
    /// unless case-sensitive) is added and its object (an int) counts its matches. A pattern that
    /// does not compile finds nothing and raises nothing. A verse on which matching gives up (a
    /// pattern that backtracks too much) ends the search of its range, keeping what was found
    /// before it, and sets the keys' StringSearch.RegExTooComplex; later ranges are still searched.
    TVerseList GetVersesMatchingRegEx(const QString& RegEx, TQVBibleSearchOptions SearchOptions,
                                      TQVSearchKeysData& SearchKeysData,
                                      const TVerseRangeList& VerseRangeList, TStringList* MatchStringList);

private:
    /// Sets the verses first..last (not yet in `found`) holding `text`; adds their counts.
    void FindCharacterStringInVerses(const QString& text, TQVBibleSearchOptions options,
                                     TSearchProperties& properties, TBooleanArray& found, int first,
                                     int last) const;
    /// `asciiRegex`, when given, is the pattern compiled with case, which matches the verses of ASCII
    /// text alike (their text is lower-cased, and case cannot matter to the pattern).
    void FindRegExInVerses(const TRegex& regex, const TRegex* asciiRegex, TQVBibleSearchOptions options,
                           TStringList* matchList, TSearchProperties& properties, TBooleanArray& found,
                           int first, int last) const;
    TVerseRangeList RangeOf(int FirstVerse, int LastVerse) const;

    const TQVBibleModule& FBible;
};
