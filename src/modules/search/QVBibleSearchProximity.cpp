/*
 * Pairs the hits of two expression searches run over the same ranges by one search object. For
 * each hit of the first, bisection in the second gives the neighbour on either side, and a window
 * object decides whether each is near enough. The resulting ranges are then merged through a bit
 * set into the verse list. The old verses and pairs are cleared first, while the search nodes are
 * replaced only once a pair exists, so an early return leaves those nodes as they were.
 */
#include "modules/search/QVBibleSearchProximity.h"

#include "modules/bible/QVBibleModule.h"

#include <algorithm>
#include <cstdint>

namespace {

/// The window of a verse by the proximity type. Consecutive verses of the first list mostly share
/// a chapter, so the chapter's bounds are kept from one verse to the next.
class TProximityWindow
{
public:
    TProximityWindow(const TQVBibleModule& bible, std::int64_t proximity, TQVBibleSearchProximityType type)
        : FBible(bible), FProximity(proximity), FType(type)
    {
    }

    /// lo..hi of verse v (lo > hi when the window is empty).
    std::pair<int, int> Of(int v)
    {
        const std::int64_t n = FBible.NumberOfVerses();
        // The 64-bit sums cannot overflow for a distance near the 32-bit limits. A negative
        // distance gives an empty window: v = 10 with -1 yields 11..9.
        std::int64_t lo = std::max<std::int64_t>(1, v - FProximity);
        std::int64_t hi = std::min<std::int64_t>(n, v + FProximity);
        switch (FType) {
        case bsptNVersesInChapter:
            Chapter(v, false);
            lo = std::max<std::int64_t>(lo, FChapterFirst);
            hi = std::min<std::int64_t>(hi, FChapterLast);
            break;
        case bsptSameChapter:
            Chapter(v, true);
            lo = FChapterFirst;
            hi = FChapterLast;
            break;
        case bsptIgnoreChapters:
            break;
        }
        // Clamping to 0..n + 1 makes the narrowing to int lossless and keeps an empty window
        // empty.
        return {int(std::clamp<std::int64_t>(lo, 0, n + 1)), int(std::clamp<std::int64_t>(hi, 0, n + 1))};
    }

private:
    /// Sets FChapterFirst..FChapterLast to v's chapter: the run of verse records of v's book and
    /// chapter around v, or with `byNumbering` the verses GetVerseNum gives for verses 1 and 255.
    void Chapter(int v, bool byNumbering)
    {
        int book = 0, chapter = 0, verse = 0;
        FBible.GetReference(v, book, chapter, verse);
        // The run is tested besides the numbers, so a second, separate run of the same chapter is
        // measured anew. `byNumbering` needs no test because FType is fixed for the object's life.
        if (FValid && book == FBook && chapter == FChapterNumber && v >= FRunFirst && v <= FRunLast)
            return;
        FValid = true;
        FBook = book;
        FChapterNumber = chapter;
        const auto sameChapter = [&](int x) {
            const PQVBibleVerseData r = FBible.GetVerseData(x);
            return r->Book == book && r->Chapter == chapter;
        };
        FRunFirst = FRunLast = v;
        while (FRunFirst > 1 && sameChapter(FRunFirst - 1))
            --FRunFirst;
        while (FRunLast < FBible.NumberOfVerses() && sameChapter(FRunLast + 1))
            ++FRunLast;
        if (byNumbering) {
            FChapterFirst = FBible.GetVerseNum(book, chapter, 1);
            FChapterLast = FBible.GetVerseNum(book, chapter, 255);
        } else {
            FChapterFirst = FRunFirst;
            FChapterLast = FRunLast;
        }
    }

    const TQVBibleModule& FBible;
    const std::int64_t FProximity;
    const TQVBibleSearchProximityType FType;
    bool FValid = false;
    int FBook = 0;
    int FChapterNumber = 0;
    int FRunFirst = 0;
    int FRunLast = 0;
    int FChapterFirst = 0;
    int FChapterLast = 0;
};

} // namespace

void SearchProximity(TQVBibleSearchDataStruct& data, TVerseList& verses)
{
    verses.clear();
    data.ProximityMatchList.clear();
    if (!data.Bible)
        return;
    const TQVBibleModule& bible = *data.Bible;
    TQVBibleSearch search(bible);
    TQVSearchKeysData firstKeys;
    const TVerseList first =
        search.GetVersesMatchingExpression(data.Text, data.Options, firstKeys, data.Ranges);
    if (first.empty())
        return;
    TQVSearchKeysData secondKeys;
    const TVerseList second =
        search.GetVersesMatchingExpression(data.TextSecondary, data.Options, secondKeys, data.Ranges);
    if (second.empty())
        return;

    // Both lists ascend: the nearest partners either side are found by bisection.
    TVerseRangeList& ranges = data.ProximityMatchList;
    TProximityWindow window(bible, data.VerseProximity, data.VerseProximityType);
    for (const int v : first) {
        const auto after = std::lower_bound(second.begin(), second.end(), v);
        if (after != second.end() && *after == v) {
            ranges.push_back({v, v});
            continue;
        }
        const auto [lo, hi] = window.Of(v);
        // `after` is the first hit not below v, so the one before it is the closest earlier hit;
        // if that lies outside the window, so do all further back. Verses count from 1, which
        // frees 0 to mean no partner.
        const int before = (after != second.begin() && *(after - 1) >= lo) ? *(after - 1) : 0;
        const int next = (after != second.end() && *after <= hi) ? *after : 0;
        // With v = 10, partners 8 and 13 give 8..10, while 8 and 12 tie and give 10..12.
        if (before && (!next || v - before < next - v))
            ranges.push_back({before, v});
        else if (next)
            ranges.push_back({v, next});
    }
    if (ranges.empty())
        return;

    // Ranges may overlap: 5..7 and 6..7 set the bits of 5, 6 and 7 once each.
    TBooleanArray inRanges(bible.NumberOfVerses());
    for (const TVerseRange& range : ranges)
        for (int v = range.First; v <= range.Last; ++v)
            inRanges.SetItemValue(v - 1, true);
    BooleanArrayToVerseList(&inRanges, verses);

    std::vector<TQVSearchKeyNode>& nodes = data.SearchResultKeysData.SearchNodes;
    nodes = std::move(firstKeys.SearchNodes);
    nodes.insert(nodes.end(), std::make_move_iterator(secondKeys.SearchNodes.begin()),
                 std::make_move_iterator(secondKeys.SearchNodes.end()));
}
