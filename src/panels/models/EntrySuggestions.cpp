/*
 * Matches typed text against a string list, and works out what a drop-down built from that list
 * shows. BuildBuiltInSuggestions stores list indexes, not strings, so DropDownEntryIndex must map
 * a drop-down row back through the suggestions before the list is read. The two FindFirst
 * functions scan the whole list and stop at the first hit. BoldTextRuns and MovedDropDownRow need
 * no list and work from their arguments alone.
 */
#include "panels/models/EntrySuggestions.h"

#include "platform/StringList.h"

#include <algorithm>

bool BuildBuiltInSuggestions(const TStringList& entries, const QString& text, TSuggestList& suggestions)
{
    suggestions.clear();
    if (text.isEmpty() || entries.IsEmpty())
        return false;
    const int count = entries.Count();
    // Entries taken by the first pass, so the second one skips them without searching the suggestions.
    std::vector<bool> taken(std::size_t(count), false);
    // Prefix matches go in first, the rest second: for "ab" in Abba, Cab, Abel the result is 0, 2,
    // 1.
    int index = 0;
    for (const QString& entry : entries) {
        if (entry.startsWith(text, Qt::CaseInsensitive)) {
            suggestions.push_back(index);
            taken[std::size_t(index)] = true;
        }
        ++index;
    }
    index = 0;
    for (const QString& entry : entries) {
        if (!taken[std::size_t(index)] && entry.contains(text, Qt::CaseInsensitive))
            suggestions.push_back(index);
        ++index;
    }
    return !suggestions.empty();
}

int FindFirstPrefixMatch(const TStringList* entries, const QString& text)
{
    // Every string starts with the empty string, so without this check an empty text would match
    // the first entry.
    if (text.isEmpty() || !entries)
        return -1;
    int index = 0;
    for (const QString& entry : *entries) {
        if (entry.startsWith(text, Qt::CaseInsensitive))
            return index;
        ++index;
    }
    return -1;
}

int FindFirstSameText(const TStringList* entries, const QString& text)
{
    // An empty text is not refused here: it can equal an empty entry.
    if (!entries)
        return -1;
    int index = 0;
    for (const QString& entry : *entries) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return index;
        ++index;
    }
    return -1;
}

int DropDownItemCount(TQVvceDropDownListKind kind, const TStringList* entries,
                      const TSuggestList& suggestions)
{
    if (!entries)
        return 0;
    // The limit is applied in the wide type, before the narrowing to int.
    const qsizetype count =
        kind == TQVvceDropDownListKind::ddlkSuggestions ? qsizetype(suggestions.size()) : entries->Count();
    return int(std::min<qsizetype>(count, kMaxDropDownItems));
}

int DropDownEntryIndex(TQVvceDropDownListKind kind, const TStringList* entries,
                       const TSuggestList& suggestions, int row)
{
    if (!entries || row < 0)
        return -1;
    int index = row;
    if (kind == TQVvceDropDownListKind::ddlkSuggestions) {
        if (std::size_t(row) >= suggestions.size())
            return -1;
        // The suggestion is an index taken from an earlier list state, so it still has to pass the
        // range check below.
        index = suggestions[std::size_t(row)];
    }
    return index >= 0 && index < entries->Count() ? index : -1;
}

std::vector<TTextRun> BoldTextRuns(const QString& entry, const QString& boldText)
{
    std::vector<TTextRun> runs;
    if (entry.isEmpty())
        return runs;
    // An empty search text is found at every position without advancing `from`, so the loop below
    // would never end.
    if (boldText.isEmpty()) {
        runs.push_back({0, int(entry.size()), false});
        return runs;
    }
    // Searched in the entry itself (not in a lower-cased copy), so positions stay those of the entry
    // also where lower-casing would change a text's length.
    int from = 0;
    // For "abcab" with "ab" the runs are 0-2 bold, 2-1 plain and 3-2 bold, given as start and
    // length.
    while (from < entry.size()) {
        const qsizetype at = entry.indexOf(boldText, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        if (at > from)
            runs.push_back({from, int(at - from), false});
        runs.push_back({int(at), int(boldText.size()), true});
        from = int(at + boldText.size());
    }
    if (from < entry.size())
        runs.push_back({from, int(entry.size() - from), false});
    return runs;
}

int MovedDropDownRow(TDropDownMove move, int row, int topRow, int pageRows, int count)
{
    // A page of 0 rows would make page down step upwards, so it counts as 1.
    const int page = std::max(pageRows, 1);
    int target = 0;
    switch (move) {
    case TDropDownMove::dmDown:
        target = row < 0 ? topRow : row + 1;
        return target >= 0 && target < count ? target : row;
    case TDropDownMove::dmUp:
        target = row < 0 ? topRow : row - 1;
        return target >= 0 && target < count ? target : row;
    case TDropDownMove::dmPageDown:
        // A page move keeps one row of overlap: from row 3 with 10 rows a page the target is 12,
        // cut to the last row.
        target = row < 0 ? topRow : std::min(row + page - 1, count - 1);
        return target >= 0 && target < count ? target : row;
    case TDropDownMove::dmPageUp:
        target = row < 0 ? topRow : std::max(row + 1 - page, 0);
        return target >= 0 && target < count ? target : row;
    }
    return row;
}
