#include "panels/models/VerseListMatchCounts.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/SlicedScan.h"
#include "modules/search/QVBibleSearch.h"
#include "platform/StringList.h"
#include "render/html/VersePage.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace {

/// Numbers the calls, so that a thread tells the tallies of one call from those of an earlier one.
std::atomic<std::uint64_t> CountingCalls{0};

} // namespace

int CountVerseListMatches(const TVerseList& Verses, TQVBibleSearchDataStruct& Search,
                          TStringList& MatchedStrings)
{
    const TQVSearchKeysData& keys = Search.SearchResultKeysData;
    if (SearchNodeCount(keys) == 0 || !Search.Bible)
        return 0;
    const TQVBibleModule& bible = *Search.Bible;

    TStringList strongsKeys;
    CollectStrongsNumberKeys(keys, strongsKeys);
    const bool wantStrongs = bible.StrongsAvailable() && strongsKeys.Count() > 0;
    const bool footnotes = keys.SearchProperties.IncludeFootnotes;
    const bool redOnly = bible.HasRedletters() && Search.Options.Contains(bsoWordsOfChristOnly);
    const int verses = bible.NumberOfVerses();
    auto isVerse = [verses](int v) { return v != kVerseListSeparator && v >= 1 && v <= verses; };

    // The matched words are summed per thread: a sum does not depend on the order of its terms, and
    // one tally per thread costs far less than one per entry. Each thread finds its tally through a
    // thread-local pointer tagged with this call's number. The deque keeps the tallies in place.
    const std::uint64_t call = ++CountingCalls;
    std::mutex talliesLock;
    std::deque<TMatchTally> threadTallies;
    auto threadTally = [&]() -> TMatchTally& {
        thread_local std::uint64_t tallyCall = 0;
        thread_local TMatchTally* tally = nullptr;
        if (tallyCall != call) {
            const std::lock_guard<std::mutex> lock(talliesLock);
            tally = &threadTallies.emplace_back();
            tally->CaseSensitive = MatchedStrings.CaseSensitive();
            tallyCall = call;
        }
        return *tally;
    };

    std::vector<int> counts(Verses.size(), 0);
    TVerseTextKey key;
    key.Choice = {wantStrongs, footnotes, redOnly, false, false, false};
    key.Prepare = redOnly ? KeepWordsOfChrist : nullptr;
    const TVerseTextScan texts(bible, key, Verses.size());
    ScanInSlices(Verses.size(), [&](std::size_t i) {
        const int v = Verses[i];
        if (!isVerse(v))
            return true;
        counts[i] =
            CountSearchMatchesInText(texts.Text(v), WordSeparators, keys, true, &threadTally(), false, !wantStrongs);
        return true;
    });
    // Only now, when nothing more can raise, do the caller's search and list change.
    TVerseMatchCounts& verseCounts = Search.SearchResultKeysData.SearchProperties.VerseMatchCounts;
    int total = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int v = Verses[i];
        if (!isVerse(v))
            continue;
        total += counts[i];
        if (std::size_t(v) <= verseCounts.size())
            verseCounts[std::size_t(v) - 1] = counts[i];
    }
    TMatchTally tally;
    tally.CaseSensitive = MatchedStrings.CaseSensitive();
    for (const TMatchTally& part : threadTallies)
        tally.Merge(part);
    tally.AddTo(MatchedStrings);
    Search.SearchResultKeysData.SearchProperties.MatchCount = total;
    return total;
}

TStringList NewMatchedStringsList(const TQVBibleSearchDataStruct& Search)
{
    TStringList matched;
    matched.SetCaseSensitive(Search.Options.Contains(bsoCaseSensitive));
    matched.SetDuplicates(TDuplicates::dupIgnore);
    matched.SetSorted(true);
    return matched;
}

void CountVerseListMatchesAhead(const TVerseList& Verses, TQVBibleSearchDataStruct& Search)
{
    Search.CountedMatchedStrings.reset();
    if (Search.SearchResultKeysData.SearchProperties.MatchCount > 0)
        return;
    TStringList matched = NewMatchedStringsList(Search);
    CountVerseListMatches(Verses, Search, matched);
    Search.CountedMatchedStrings = std::move(matched);
}
