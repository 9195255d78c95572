/*
 * Counts the processors set in the scheduler's affinity mask, and asks the standard library when
 * the mask cannot be read.
 */
#include "platform/UsableCpus.h"

#include <sched.h>

#include <algorithm>
#include <thread>

unsigned UsableCpuCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return unsigned(count);
    }
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}
