#include "platform/UsableCpus.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A program held to some processors (taskset, a container) counts only those; the count follows the
// affinity of the thread that asks, which is where the scans it sizes start their threads.
TEST(UsableCpus, FollowTheAffinityMask)
{
    EXPECT_GE(UsableCpuCount(), 1u);
    EXPECT_LE(UsableCpuCount(), std::max(1u, std::thread::hardware_concurrency()));

    unsigned seen = 0;
    std::thread([&] {
        cpu_set_t all;
        CPU_ZERO(&all);
        ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
        int first = 0;
        while (!CPU_ISSET(first, &all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        seen = UsableCpuCount();
    }).join();
    EXPECT_EQ(seen, 1u);
}

} // namespace
