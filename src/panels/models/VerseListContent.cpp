/*
 * Turns a verse list and its search into the rows, match counts and status text of a results
 * panel. Load computes everything in local variables and moves it into the members at the end, so
 * the accessors always describe one complete load.
 */
#include "panels/models/VerseListContent.h"

#include "panels/models/VerseListMatchCounts.h"
#include "render/html/VersePage.h"

#include <algorithm>
#include <utility>

TVerseListContent::TVerseListContent()
{
    LMatchedStringsDetails.SetDuplicates(TDuplicates::dupIgnore);
    LMatchedStringsDetails.SetSorted(true);
}

void TVerseListContent::Load(const TVerseList& VL, const QString& Description,
                             const TQVBibleSearchDataStruct& SearchData)
{
    TQVBibleSearchDataStruct copy = SearchData;
    // Refers into `copy`, so it must not be used once `copy` has been moved away below.
    const TQVSearchKeysData& keys = copy.SearchResultKeysData;

    TVerseList rows;
    TVerseList ranges;
    const bool proximity =
        SearchNodeCount(keys) > 0 && copy.VerseProximity > 0 && !copy.ProximityMatchList.empty();
    if (proximity) {
        rows.reserve(copy.ProximityMatchList.size());
        ranges.reserve(copy.ProximityMatchList.size());
        for (const TVerseRange& range : copy.ProximityMatchList) {
            rows.push_back(std::uint16_t(range.First));
            // A range 100 to 103 gives row 100 with 103 beside it; 100 to 100 gives row 100 with
            // 0.
            ranges.push_back(range.Last == range.First ? std::uint16_t(0) : std::uint16_t(range.Last));
        }
    } else {
        rows = VL;
    }

    // Taken from `VL` even in proximity mode, where the number of rows can differ.
    const int verseCount =
        int(std::count_if(VL.begin(), VL.end(), [](std::uint16_t v) { return v != kVerseListSeparator; }));

    TStringList matched = NewMatchedStringsList(copy);
    int total = 0;
    if (copy.CountedMatchedStrings) {
        // Counted where the search ran.
        total = keys.SearchProperties.MatchCount;
        // The strings move to the content's own list and the member is reset, so the stored search
        // does not keep an emptied list.
        matched = std::move(*copy.CountedMatchedStrings);
        copy.CountedMatchedStrings.reset();
    } else if (keys.SearchProperties.MatchCount > 0) {
        total = keys.SearchProperties.MatchCount;
    } else {
        total = CountVerseListMatches(VL, copy, matched);
    }

    // Nothing is changed before the counting, which may raise.
    LVerseList = std::move(rows);
    LProxRangeList = std::move(ranges);
    LAllVerses = VL;
    LMatchedStringsDetails = std::move(matched);
    LSearchData = std::move(copy);
    LDesc = Description;
    FProximityMode = proximity;
    FVerseCount = verseCount;
    FMatchTotal = total;
}

QString TVerseListContent::CountStatusText() const
{
    if (FProximityMode)
        return QString::number(LVerseList.size()) + QStringLiteral(" verse range(s) matched.");
    // A plain list of 12 verses has 0 matches and reads "12 verse(s)."; 15 matches in them give
    // "15 match(es) in 12 verse(s).". An empty list fails the test and reads "0 match(es) in 0
    // verse(s).".
    if (FMatchTotal < FVerseCount)
        return QString::number(FVerseCount) + QStringLiteral(" verse(s).");
    return QStringLiteral("%1 match(es) in %2 verse(s).").arg(FMatchTotal).arg(FVerseCount);
}
