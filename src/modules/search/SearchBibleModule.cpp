/*
 * Runs one search description through a single engine and leaves the hits in the verse list and
 * the match data in the description's own keys. Old results are cleared first, then missing ranges
 * are filled in, then the options are tested in a fixed order. A description with both
 * bsoProximity and bsoRegEx set therefore runs as a proximity search.
 */
#include "modules/search/SearchBibleModule.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearchProximity.h"
#include "modules/search/QVBibleStringSearch.h"
#include "platform/StringList.h"

void SearchBibleModule(TQVBibleSearchDataStruct& data, TVerseList& verses)
{
    verses.clear();
    TQVSearchKeysData& keys = data.SearchResultKeysData;
    ClearSearchNodes(keys);
    keys.SearchProperties = TSearchProperties();
    if (!data.Bible)
        return;
    const TQVBibleModule& bible = *data.Bible;
    // The filled-in range stays in the description, so a caller that reuses it for another Bible
    // must empty Ranges first.
    if (data.Ranges.empty())
        data.Ranges = {TVerseRange{1, bible.NumberOfVerses()}};

    if (data.Options.Contains(bsoProximity)) {
        SearchProximity(data, verses);
    } else if (data.Options.Contains(bsoCharacterString)) {
        verses = TQVBibleStringSearch(bible).GetVersesContainingCharacterString(data.Text, data.Options, keys,
                                                                                data.Ranges);
    } else if (data.Options.Contains(bsoRegEx)) {
        // Sorted and ignoring duplicates, the list keeps each distinct matched string once; being
        // case-sensitive, it keeps "Lord" and "lord" apart.
        TStringList matches;
        matches.SetCaseSensitive(true);
        matches.SetDuplicates(TDuplicates::dupIgnore);
        matches.SetSorted(true);
        verses = TQVBibleStringSearch(bible).GetVersesMatchingRegEx(data.Text, data.Options, keys,
                                                                    data.Ranges, &matches);
        TRegexMatchStringInfoArray& info = keys.SearchProperties.StringSearch.RegExMatchStringInfo;
        info.clear();
        info.reserve(std::size_t(matches.Count()));
        for (int i = 0; i < matches.Count(); ++i)
            info.push_back({matches[i], matches.Objects(i).toInt()});
    } else if (data.Evaluate) {
        verses =
            TQVBibleSearch(bible).GetVersesMatchingExpression(data.Text, data.Options, keys, data.Ranges);
    } else {
        verses = TQVBibleSearch(bible).GetVersesWithPhrase(data.Text, data.Options, keys, data.Ranges);
    }
}
