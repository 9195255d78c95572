// Sliced scans: long scans run on several threads, with the outcome of one thread scanning in item
// order, whichever slice stops or throws first in time.
#include "modules/common/SlicedScan.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace {

/// Long enough for several slices on a machine with several cores.
constexpr std::size_t kItems = 8 * kSlicedScanItemsPerThread;

/// How often each item ran.
struct TRuns
{
    std::unique_ptr<std::atomic<int>[]> Counts = std::make_unique<std::atomic<int>[]>(kItems);
    void Count(std::size_t i) { ++Counts[i]; }
    /// True when items 0..end-1 ran exactly once and none ran twice.
    bool EachOnceBefore(std::size_t end) const
    {
        for (std::size_t i = 0; i < kItems; ++i)
            if (Counts[i] > 1 || (i < end && Counts[i] != 1))
                return false;
        return true;
    }
};

TEST(SlicedScan, EveryItemRunsOnce)
{
    for (const std::size_t count : {std::size_t(0), std::size_t(1), kSlicedScanItemsPerThread, kItems}) {
        TRuns runs;
        EXPECT_FALSE(ScanInSlices(count, [&](std::size_t i) {
            runs.Count(i);
            return true;
        }));
        EXPECT_TRUE(runs.EachOnceBefore(count)) << count;
    }
}

// The stop that counts is that of the earliest item, even when a later slice stops first in time;
// every item before it has run, as in a scan of one thread.
TEST(SlicedScan, TheEarliestStopWins)
{
    struct Case
    {
        const char* name;
        std::set<std::size_t> stops;
        std::size_t expected;
    } cases[] = {
        {"one stop in the last slice", {kItems - 3}, kItems - 3},
        {"one stop in the first slice", {10}, 10},
        {"a later slice stops first in time", {kItems / 8 - 1, kItems - 1}, kItems / 8 - 1},
        {"stops in every slice", {5, kItems / 4 + 5, kItems / 2 + 5, kItems - 5}, 5},
    };
    // The slices as the scan cuts them: the calling thread scans the first one.
    const std::size_t threads = std::clamp<std::size_t>(kItems / kSlicedScanItemsPerThread, 1,
                                                        std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t firstSliceEnd = (kItems + threads - 1) / threads;
    for (const Case& c : cases) {
        TRuns runs;
        // The first slice waits at its first item until a later slice reached its stop, so that a
        // later stop always comes first in time when there is one on another thread.
        const bool laterStop = threads > 1 && c.stops.lower_bound(firstSliceEnd) != c.stops.end();
        std::atomic<bool> laterStopped{false};
        const std::optional<std::size_t> stop = ScanInSlices(kItems, [&](std::size_t i) {
            runs.Count(i);
            if (i == 0 && laterStop)
                laterStopped.wait(false);
            const bool goOn = !c.stops.count(i);
            if (!goOn && i >= firstSliceEnd) {
                laterStopped = true;
                laterStopped.notify_all();
            }
            return goOn;
        });
        ASSERT_TRUE(stop) << c.name;
        EXPECT_EQ(*stop, c.expected) << c.name;
        EXPECT_TRUE(runs.EachOnceBefore(c.expected)) << c.name;
    }
}

// A worker thread must never let an exception escape (that ends the program); the caller gets the
// exception of the earliest item that threw, unless an earlier item stopped the scan.
TEST(SlicedScan, ExceptionsReachTheCaller)
{
    auto scan = [](std::size_t stopAt, std::size_t throwAt, std::size_t throwAlsoAt) {
        return ScanInSlices(kItems, [=](std::size_t i) {
            if (i == throwAt || i == throwAlsoAt)
                throw Exception(QStringLiteral("damaged verse %1").arg(i));
            return i != stopAt;
        });
    };
    const std::size_t none = kItems;
    try {
        scan(none, kItems - 1, kItems / 2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("damaged verse %1").arg(kItems / 2));
    }
    EXPECT_EQ(scan(kItems / 4, kItems / 2, none), kItems / 4) << "an earlier stop hides a later throw";
}

// A stop asked for the searches of the calling thread (from the user's Stop button) reaches the
// scan's own threads: every slice ends at its next item, and the caller gets ESearchStopped. Without
// a stop scope the same scan runs to its end.
TEST(SlicedScan, AStopOfTheCallersSearchesEndsEverySlice)
{
    std::atomic<bool> stop{false};
    TRuns runs;
    {
        TSearchStopScope scope(stop);
        EXPECT_THROW(ScanInSlices(kItems,
                                  [&](std::size_t i) {
                                      runs.Count(i);
                                      if (i == 100)
                                          stop = true;
                                      return true;
                                  }),
                     ESearchStopped);
    }
    int ran = 0;
    for (std::size_t i = 0; i < kItems; ++i)
        ran += runs.Counts[i];
    EXPECT_LT(ran, int(kItems));
    EXPECT_TRUE(runs.EachOnceBefore(101));

    // Outside the scope the flag is nobody's: nothing stops.
    EXPECT_EQ(CurrentSearchStop(), nullptr);
    TRuns all;
    EXPECT_FALSE(ScanInSlices(kItems, [&](std::size_t i) {
        all.Count(i);
        return true;
    }));
    EXPECT_TRUE(all.EachOnceBefore(kItems));
}

} // namespace
