#pragma once

// Scans that read the text of many verses one after another (character-string and pattern searches,
// the text checks of phrases and words of Christ): decoding the verse texts dominates them, so long
// scans are split into consecutive slices run on several threads. One scan of one thread in item
// order is the reference: a sliced scan gives exactly its result.

#include "modules/common/SearchStop.h"
#include "platform/UsableCpus.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

/// Items each thread of a sliced scan gets at least: a scan shorter than two slices of this many
/// verses runs on the calling thread alone (decoding and checking a verse takes a few microseconds,
/// starting a thread about as long as a few verses).
inline constexpr std::size_t kSlicedScanItemsPerThread = 2000;

/// Calls `scan(i)` for the items i = 0..count-1 and returns the first item that stopped the scan, or
/// nothing when every item ran. `scan` returns false to stop the scan after its item.
///
/// Long scans run in consecutive slices, one per thread (the calling thread takes the first), so
/// `scan` is called from several threads at once, each item once; it keeps the result of item i in
/// a place of its own (never a std::vector<bool>, whose elements share words). The outcome is that
/// of one thread scanning in item order: when item k stops the scan, every item before k has run;
/// later items may have run too, and their results are to be ignored.
///
/// An exception thrown by `scan` (a damaged module file) stops the scan like a false return; it is
/// rethrown on the calling thread when its item is the one that stopped the scan. A stop asked for the
/// calling thread's searches (SearchStop.h) is seen by every slice before each item and raises
/// ESearchStopped the same way.
template <class F> std::optional<std::size_t> ScanInSlices(std::size_t count, const F& scan)
{
    /// How one slice ended: the item that stopped it (count when none) and what that item threw.
    struct TSliceEnd
    {
        std::size_t StopItem;
        std::exception_ptr Error;
    };
    const std::size_t threads = std::clamp<std::size_t>(count / kSlicedScanItemsPerThread, 1,
                                                        std::size_t(UsableCpuCount()));
    const std::size_t slice = threads <= 1 ? count : (count + threads - 1) / threads;
    std::vector<TSliceEnd> ends(threads, TSliceEnd{count, nullptr});
    // The first item that stopped the scan so far; only ever lowered. Slices skip the items after it,
    // and never one before it, which is what makes the result that of one thread.
    std::atomic<std::size_t> stop{count};
    const std::atomic<bool>* searchStop = CurrentSearchStop();

    auto run = [&](std::size_t from, std::size_t to, TSliceEnd& end) {
        for (std::size_t i = from; i < to && i < stop.load(std::memory_order_relaxed); ++i) {
            try {
                CheckSearchStop(searchStop);
                if (scan(i))
                    continue;
            } catch (...) {
                end.Error = std::current_exception();
            }
            end.StopItem = i;
            std::size_t first = stop.load();
            while (i < first && !stop.compare_exchange_weak(first, i)) {
            }
            return;
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(threads);
        for (std::size_t k = 1; k < threads && k * slice < count; ++k)
            workers.emplace_back(run, k * slice, std::min((k + 1) * slice, count), std::ref(ends[k]));
        run(0, std::min(slice, count), ends[0]);
    } // the workers join here, before their results are read

    const std::size_t first = stop.load();
    if (first == count)
        return std::nullopt;
    for (const TSliceEnd& end : ends)
        if (end.StopItem == first && end.Error)
            std::rethrow_exception(end.Error);
    return first;
}
