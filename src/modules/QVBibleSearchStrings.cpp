#include "modules/QVBibleSearchStrings.h"

#include "modules/BibleVerseMarkup.h"
#include "modules/QVSearchWordLookup.h"
#include "modules/TQV5Bible.h"
#include "platform/Regex.h"

#include <algorithm>
#include <utility>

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
    for (int v = first; v <= last; ++v) {
        if (found.GetItemValue(v - 1))
            continue;
        const QString verseText = SearchableText(v, options, false);
        int count = 0;
        for (qsizetype at = verseText.indexOf(text); at >= 0; at = verseText.indexOf(text, at + text.size()))
            ++count;
        if (count == 0)
            continue;
        found.SetItemValue(v - 1, true);
        properties.MatchCount += count;
        StoreVerseCount(properties, v, count);
    }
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
    for (int v = first; v <= last; ++v) {
        if (found.GetItemValue(v - 1))
            continue;
        const QString verseText = SearchableText(v, options, stripPScripts);
        if (verseText.isEmpty())
            continue;
        const std::vector<TRegexMatch> matches = regex.MatchAll(verseText);
        if (matches.empty())
            continue;
        found.SetItemValue(v - 1, true);
        properties.MatchCount += int(matches.size());
        StoreVerseCount(properties, v, int(matches.size()));
        if (!matchList)
            continue;
        for (const TRegexMatch& m : matches) {
            const QString matched = caseSensitive ? m.Captured() : SearchLowerCase(m.Captured());
            const int item = matchList->Add(matched);
            matchList->SetObjects(item, matchList->Objects(item).toInt() + 1);
        }
    }
}
