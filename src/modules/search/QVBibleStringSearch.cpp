#include "modules/search/QVBibleStringSearch.h"

#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/SlicedScan.h"
#include "modules/search/QVSearchWordLookup.h"
#include "platform/Regex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What the preparation of a searchable text is told (its `how`).
constexpr std::uint32_t kPrepareWordsOfChrist = 1;
constexpr std::uint32_t kPrepareCaseSensitive = 2;
constexpr std::uint32_t kPrepareKeepBrackets = 4;

/// The preparation of a verse text for string and pattern searches: the words of Christ alone,
/// trimmed, lower-cased unless case-sensitive, the marks "<<" and ">>" deleted, and "[" and "]"
/// unless kept.
void PrepareSearchableText(QString& text, std::uint32_t how)
{
    if (how & kPrepareWordsOfChrist)
        text = ExtractRedLetterText(text);
    TrimBlanks(text);
    if (text.isEmpty())
        return;
    if (!(how & kPrepareCaseSensitive))
        text = SearchLowerCase(text);
    // One scan tells which marks the verse holds; most hold none of the angle marks.
    bool angles = false, brackets = false;
    for (const QChar c : std::as_const(text)) {
        angles = angles || c == u'<' || c == u'>';
        brackets = brackets || c == u'[' || c == u']';
    }
    if (angles)
        text.remove(QStringLiteral("<<")).remove(QStringLiteral(">>"));
    if (brackets && !(how & kPrepareKeepBrackets))
        text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

/// True when the text holds ASCII characters only.
bool IsAscii(QStringView text)
{
    char16_t any = 0;
    for (const QChar c : text)
        any |= c.unicode();
    return any < 0x80;
}

/// True when `pattern`, matched without case against lower-cased ASCII text, finds exactly what it
/// finds matched with case: it is ASCII, holds no capital letter, no POSIX class and no escape whose
/// meaning could turn on case (a code given in digits could be a capital, \p a case property); the
/// escapes allowed are \b, \w, \s, \d, \h, \v, the control characters \a \e \f \n \r \t, and
/// escaped punctuation. Caseless matching of such a pattern only adds capitals, which the text lacks.
bool CaseCannotMatter(const QString& pattern)
{
    static constexpr std::u16string_view kEscapes = u"bwsdhvaefnrt";
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i].unicode();
        if (c >= 0x80 || (c >= u'A' && c <= u'Z'))
            return false;
        if (c == u'[' && i + 1 < pattern.size() && pattern[i + 1] == u':')
            return false;
        if (c != u'\\')
            continue;
        if (++i == pattern.size())
            return false;
        const char16_t escaped = pattern[i].unicode();
        const bool alphanumeric = (escaped >= u'0' && escaped <= u'9') ||
                                  (escaped >= u'a' && escaped <= u'z') ||
                                  (escaped >= u'A' && escaped <= u'Z');
        if (alphanumeric && kEscapes.find(escaped) == std::u16string_view::npos)
            return false;
        if (escaped >= 0x80)
            return false;
    }
    return true;
}

/// Stores a verse's count; a module with more verses than the standard numbering has no slot
/// for the verses beyond it.
void StoreVerseCount(TSearchProperties& properties, int verse, int count)
{
    if (verse >= 1 && std::size_t(verse) <= properties.VerseMatchCounts.size())
        properties.VerseMatchCounts[std::size_t(verse) - 1] = count;
}

void RecordStringSearch(TSearchProperties& properties, TQVBibleSearchOptions options, bool stripPScripts)
{
    TStringSearchProperties& s = properties.StringSearch;
    s.CaseSensitive = options.Contains(bsoCaseSensitive);
    s.KeepBrackets = options.Contains(bsoKeepBrackets);
    s.RedWordsOnly = options.Contains(bsoWordsOfChristOnly);
    s.StripPScripts = stripPScripts;
    s.RegExTooComplex = false;
    properties.IncludeFootnotes = false;
    properties.MatchCount = 0;
}

/// Sets the verses that matched, in verse order, with their counts; `counts[i]` is verse first + i.
/// With `matchList`, `matchesOf(v)` gives the texts matched in verse v, each added to the list with
/// its object counting it.
template <class MatchesOf>
void RecordScans(const std::vector<int>& counts, int first, TStringList* matchList,
                 const MatchesOf& matchesOf, TSearchProperties& properties, TBooleanArray& found)
{
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0)
            continue;
        const int v = first + int(i);
        found.SetItemValue(v - 1, true);
        properties.MatchCount += counts[i];
        StoreVerseCount(properties, v, counts[i]);
        if (!matchList)
            continue;
        for (const QString& matched : matchesOf(v)) {
            const int item = matchList->Add(matched);
            matchList->SetObjects(item, matchList->Objects(item).toInt() + 1);
        }
    }
}

} // namespace

TSubstringSearch::TSubstringSearch(QStringView needle) : FNeedle(needle)
{
    const qsizetype m = needle.size();
    FSkip.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        FSkip[needle[i].unicode() & 0xFF] = m - 1 - i;
}

int TSubstringSearch::CountIn(QStringView text) const
{
    const qsizetype m = FNeedle.size();
    const qsizetype n = text.size();
    if (m == 0 || n < m)
        return 0;
    const char16_t* needle = FNeedle.utf16();
    const char16_t first = needle[0];
    const char16_t last = needle[m - 1];
    const char16_t* chars = text.utf16();
    // Whether the string starts at `at`, its first and last characters being there already.
    const auto middleMatches = [&](qsizetype at) {
        return m <= 2 || std::equal(needle + 1, needle + m - 1, chars + at + 1);
    };
    int count = 0;
    qsizetype at = 0;
#if defined(__SSE2__)
    // Eight places at a time: a place is a candidate when the text holds the string's first character
    // there and its last character m - 1 further on, which few places do.
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    while (at + m - 1 + 8 <= n) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at + m - 1));
        // Two bits per place.
        unsigned candidates = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(atFirst, firsts), _mm_cmpeq_epi16(atLast, lasts))));
        qsizetype next = at + 8;
        while (candidates != 0) {
            const int bit = std::countr_zero(candidates);
            const qsizetype place = at + bit / 2;
            if (middleMatches(place)) {
                ++count;
                next = place + m; // occurrences do not overlap
                break;
            }
            candidates &= ~(3u << bit);
        }
        at = next;
    }
#endif
    while (at + m <= n) {
        if (chars[at] == first && chars[at + m - 1] == last && middleMatches(at)) {
            ++count;
            at += m;
        } else {
            at += FSkip[chars[at + m - 1] & 0xFF];
        }
    }
    return count;
}

TVerseRangeList TQVBibleStringSearch::RangeOf(int FirstVerse, int LastVerse) const
{
    const int verses = FBible.NumberOfVerses();
    if (LastVerse <= 0 || LastVerse > verses)
        LastVerse = verses;
    if (FirstVerse <= 0)
        FirstVerse = 1;
    return {TVerseRange{FirstVerse, LastVerse}};
}

TVerseTextKey SearchableTextKey(const TQVBibleModule& bible, TQVBibleSearchOptions options,
                                bool stripPScripts)
{
    const bool redOnly = options.Contains(bsoWordsOfChristOnly);
    TVerseTextKey key;
    key.Choice.WantRedletterMarkers = redOnly;
    key.Choice.StrongsAsWords = bible.ShowStrongs();
    key.Choice.StripPScripts = stripPScripts;
    key.Prepare = PrepareSearchableText;
    key.How = (redOnly ? kPrepareWordsOfChrist : 0) |
              (options.Contains(bsoCaseSensitive) ? kPrepareCaseSensitive : 0) |
              (options.Contains(bsoKeepBrackets) ? kPrepareKeepBrackets : 0);
    return key;
}

TVerseList TQVBibleStringSearch::GetVersesContainingCharacterString(const QString& CharacterString,
                                                                    TQVBibleSearchOptions SearchOptions,
                                                                    TQVSearchKeysData& SearchKeysData,
                                                                    int FirstVerse, int LastVerse)
{
    return GetVersesContainingCharacterString(CharacterString, SearchOptions, SearchKeysData,
                                              RangeOf(FirstVerse, LastVerse));
}

TVerseList TQVBibleStringSearch::GetVersesContainingCharacterString(const QString& CharacterString,
                                                                    TQVBibleSearchOptions SearchOptions,
                                                                    TQVSearchKeysData& SearchKeysData,
                                                                    const TVerseRangeList& VerseRangeList)
{
    TSearchProperties& properties = SearchKeysData.SearchProperties;
    RecordStringSearch(properties, SearchOptions, false);
    const QString text =
        SearchOptions.Contains(bsoCaseSensitive) ? CharacterString : SearchLowerCase(CharacterString);
    properties.StringSearch.CharacterString = text;

    TBooleanArray found(FBible.NumberOfVerses());
    if (!text.isEmpty())
        for (const TVerseRange& range : VerseRangeList)
            if (const std::optional<TVerseRange> r = ClampVerseRange(range, FBible.NumberOfVerses()))
                FindCharacterStringInVerses(text, SearchOptions, properties, found, r->First, r->Last);
    TVerseList verses;
    BooleanArrayToVerseList(&found, verses);
    return verses;
}

void TQVBibleStringSearch::FindCharacterStringInVerses(const QString& text, TQVBibleSearchOptions options,
                                                       TSearchProperties& properties, TBooleanArray& found,
                                                       int first, int last) const
{
    // One count per verse, and nothing more: a scan of the whole Bible allocates little.
    std::vector<int> counts(std::size_t(last - first + 1), 0);
    const TVerseTextScan texts(FBible, SearchableTextKey(FBible, options, false), counts.size());
    const TSubstringSearch search(text);
    ScanInSlices(counts.size(), [&](std::size_t i) {
        const int v = first + int(i);
        if (found.GetItemValue(v - 1))
            return true;
        counts[i] = search.CountIn(texts.Text(v));
        return true;
    });
    RecordScans(
        counts, first, nullptr, [](int) { return std::vector<QString>(); }, properties, found);
}

TVerseList TQVBibleStringSearch::GetVersesMatchingRegEx(const QString& RegEx,
                                                        TQVBibleSearchOptions SearchOptions,
                                                        TQVSearchKeysData& SearchKeysData, int FirstVerse,
                                                        int LastVerse, TStringList* MatchStringList)
{
    return GetVersesMatchingRegEx(RegEx, SearchOptions, SearchKeysData, RangeOf(FirstVerse, LastVerse),
                                  MatchStringList);
}

TVerseList TQVBibleStringSearch::GetVersesMatchingRegEx(const QString& RegEx,
                                                        TQVBibleSearchOptions SearchOptions,
                                                        TQVSearchKeysData& SearchKeysData,
                                                        const TVerseRangeList& VerseRangeList,
                                                        TStringList* MatchStringList)
{
    TSearchProperties& properties = SearchKeysData.SearchProperties;
    RecordStringSearch(properties, SearchOptions, SearchOptions.Contains(bsoRegExRemovePScripts));
    properties.StringSearch.RegEx = RegEx;

    TBooleanArray found(FBible.NumberOfVerses());
    // Compiled once for all ranges, and read by the threads of each scan; an empty or invalid
    // pattern finds nothing.
    const bool caseSensitive = SearchOptions.Contains(bsoCaseSensitive);
    TRegex regex(RegEx, caseSensitive ? TRegex::roNone : TRegex::roCaseless);
    regex.SetMatchLimit(kPatternMatchLimit);
    // The texts are lower-cased: where case cannot matter, the pattern matches them with case, which
    // is faster (no letter is sought in two forms).
    TRegex withCase;
    if (!caseSensitive && regex.IsValid() && CaseCannotMatter(RegEx)) {
        withCase.Compile(RegEx, TRegex::roNone);
        withCase.SetMatchLimit(kPatternMatchLimit);
    }
    if (!RegEx.isEmpty() && regex.IsValid())
        for (const TVerseRange& range : VerseRangeList)
            if (const std::optional<TVerseRange> r = ClampVerseRange(range, FBible.NumberOfVerses()))
                FindRegExInVerses(regex, withCase.IsValid() ? &withCase : nullptr, SearchOptions,
                                  MatchStringList, properties, found, r->First, r->Last);
    TVerseList verses;
    BooleanArrayToVerseList(&found, verses);
    return verses;
}

void TQVBibleStringSearch::FindRegExInVerses(const TRegex& regex, const TRegex* asciiRegex,
                                             TQVBibleSearchOptions options, TStringList* matchList,
                                             TSearchProperties& properties, TBooleanArray& found, int first,
                                             int last) const
{
    const bool stripPScripts = options.Contains(bsoRegExRemovePScripts);
    const bool caseSensitive = options.Contains(bsoCaseSensitive);
    // One count per verse: a scan of the whole Bible allocates little. The texts matched are taken
    // afterwards from the few verses that matched.
    std::vector<int> counts(std::size_t(last - first + 1), 0);
    const TVerseTextScan texts(FBible, SearchableTextKey(FBible, options, stripPScripts), counts.size());
    // A text the kept table knows to be ASCII need not be looked through again.
    const auto regexOf = [&](const QString& verseText, bool knownAscii) -> const TRegex& {
        return asciiRegex && (knownAscii || IsAscii(verseText)) ? *asciiRegex : regex;
    };
    const std::optional<std::size_t> failed = ScanInSlices(counts.size(), [&](std::size_t i) {
        const int v = first + int(i);
        if (found.GetItemValue(v - 1))
            return true;
        bool ascii = false;
        const QString& verseText = texts.Text(v, ascii);
        if (verseText.isEmpty())
            return true;
        bool gaveUp = false;
        counts[i] = int(regexOf(verseText, ascii).MatchAll(verseText, &gaveUp).size());
        return !gaveUp;
    });
    // The verse where matching gave up ends this range: it keeps the matches found before that,
    // the verses after it are dropped.
    if (failed) {
        counts.resize(*failed + 1);
        properties.StringSearch.RegExTooComplex = true;
    }
    // Matching a verse again gives the same matches (up to where it gave up, for the last one).
    const auto matchesOf = [&](int v) {
        const QString& verseText = texts.Text(v);
        std::vector<QString> matched;
        for (const TRegexMatch& m : regexOf(verseText, false).MatchAll(verseText))
            matched.push_back(caseSensitive ? m.Captured() : SearchLowerCase(m.Captured()));
        return matched;
    };
    RecordScans(counts, first, matchList, matchesOf, properties, found);
}
