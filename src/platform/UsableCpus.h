#pragma once

/// How many processors this process may run on: the processors of its affinity mask (a program started
/// under `taskset` or in a container limited to some processors gets only those), at least 1. Threads
/// beyond this count only take turns on the same processors.
unsigned UsableCpuCount();
