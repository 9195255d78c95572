#pragma once

// The end of every benchmark program's main: after its benchmarks are registered, runs the ones the
// command line selects.

#include <benchmark/benchmark.h>

/// Parses the benchmark options of the command line and runs the selected benchmarks; 1 when an
/// argument is not understood, else 0.
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
