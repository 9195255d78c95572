#include "modules/search/QVBibleStringSearch.h"

#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVSearchWordLookup.h"
#include "platform/Regex.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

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
    properties.IncludeFootnotes = false;
    properties.MatchCount = 0;
}

/// What one verse of a scan gave: its number of matches and, when asked for, the matched texts.
struct TVerseScan
{
    int Count = 0;
    std::vector<QString> Matches;
};

/// Runs `scan` for every verse first..last and returns the results in verse order. Decoding the
/// verse texts dominates a scan of the whole Bible, so long scans are split into consecutive
/// slices on several threads (the module and a compiled pattern may be read from any thread).
template <class F> std::vector<TVerseScan> ScanVerses(int first, int last, const F& scan)
{
    std::vector<TVerseScan> results(std::size_t(last - first + 1));
    auto run = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            results[i] = scan(first + int(i));
    };
    constexpr std::size_t kVersesPerThread = 2000;
    const std::size_t threads = std::clamp<std::size_t>(results.size() / kVersesPerThread, 1,
                                                        std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 1) {
        run(0, results.size());
        return results;
    }
    std::vector<std::jthread> workers;
    const std::size_t slice = (results.size() + threads - 1) / threads;
    for (std::size_t from = slice; from < results.size(); from += slice)
        workers.emplace_back(run, from, std::min(from + slice, results.size()));
    run(0, std::min(slice, results.size()));
    return results; // the workers join as they go out of scope, before the results are handed back
}

/// Sets the verses that matched, in verse order, with their counts and matched texts.
void RecordScans(const std::vector<TVerseScan>& scans, int first, TStringList* matchList,
                 TSearchProperties& properties, TBooleanArray& found)
{
    for (std::size_t i = 0; i < scans.size(); ++i) {
        const TVerseScan& scan = scans[i];
        if (scan.Count == 0)
            continue;
        const int v = first + int(i);
        found.SetItemValue(v - 1, true);
        properties.MatchCount += scan.Count;
        StoreVerseCount(properties, v, scan.Count);
        if (!matchList)
            continue;
        for (const QString& matched : scan.Matches) {
            const int item = matchList->Add(matched);
            matchList->SetObjects(item, matchList->Objects(item).toInt() + 1);
        }
    }
}

} // namespace

TVerseRangeList TQVBibleStringSearch::RangeOf(int FirstVerse, int LastVerse) const
{
    const int verses = FBible.NumberOfVerses();
    if (LastVerse <= 0 || LastVerse > verses)
        LastVerse = verses;
    if (FirstVerse <= 0)
        FirstVerse = 1;
    return {TVerseRange{FirstVerse, LastVerse}};
}

QString TQVBibleStringSearch::SearchableText(int verse, TQVBibleSearchOptions options,
                                             bool stripPScripts) const
{
    if (FBible.GetVerseData(verse)->TextOffset == 0)
        return QString(); // "-" stands for a verse the module lacks; it holds no text to search
    const bool redOnly = options.Contains(bsoWordsOfChristOnly);
    QString text =
        FBible.GetVerseText(verse, false, false, redOnly, false, FBible.ShowStrongs(), stripPScripts);
    if (redOnly)
        text = TQVBibleModule::ExtractRedLetterText(text);
    TrimBlanks(text);
    if (text.isEmpty())
        return text;
    if (!options.Contains(bsoCaseSensitive))
        text = SearchLowerCase(text);
    // One scan tells which marks the verse holds; most hold none of the angle marks.
    bool angles = false, brackets = false;
    for (const QChar c : std::as_const(text)) {
        angles = angles || c == u'<' || c == u'>';
        brackets = brackets || c == u'[' || c == u']';
    }
    if (angles)
        text.remove(QStringLiteral("<<")).remove(QStringLiteral(">>"));
    if (brackets && !options.Contains(bsoKeepBrackets))
        text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return text;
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
    const std::vector<TVerseScan> scans = ScanVerses(first, last, [&](int v) {
        TVerseScan scan;
        if (found.GetItemValue(v - 1))
            return scan;
        const QString verseText = SearchableText(v, options, false);
        for (qsizetype at = verseText.indexOf(text); at >= 0; at = verseText.indexOf(text, at + text.size()))
            ++scan.Count;
        return scan;
    });
    RecordScans(scans, first, nullptr, properties, found);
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
    // Compiled once for all ranges; an empty or invalid pattern finds nothing.
    const TRegex regex(RegEx, SearchOptions.Contains(bsoCaseSensitive) ? TRegex::roNone : TRegex::roCaseless);
    if (!RegEx.isEmpty() && regex.IsValid())
        for (const TVerseRange& range : VerseRangeList)
            if (const std::optional<TVerseRange> r = ClampVerseRange(range, FBible.NumberOfVerses()))
                FindRegExInVerses(regex, SearchOptions, MatchStringList, properties, found, r->First,
                                  r->Last);
    TVerseList verses;
    BooleanArrayToVerseList(&found, verses);
    return verses;
}

void TQVBibleStringSearch::FindRegExInVerses(const TRegex& regex, TQVBibleSearchOptions options,
                                             TStringList* matchList, TSearchProperties& properties,
                                             TBooleanArray& found, int first, int last) const
{
    const bool stripPScripts = options.Contains(bsoRegExRemovePScripts);
    const bool caseSensitive = options.Contains(bsoCaseSensitive);
    const std::vector<TVerseScan> scans = ScanVerses(first, last, [&](int v) {
        TVerseScan scan;
        if (found.GetItemValue(v - 1))
            return scan;
        const QString verseText = SearchableText(v, options, stripPScripts);
        if (verseText.isEmpty())
            return scan;
        const std::vector<TRegexMatch> matches = regex.MatchAll(verseText);
        scan.Count = int(matches.size());
        if (matchList)
            for (const TRegexMatch& m : matches)
                scan.Matches.push_back(caseSensitive ? m.Captured() : SearchLowerCase(m.Captured()));
        return scan;
    });
    RecordScans(scans, first, matchList, properties, found);
}
