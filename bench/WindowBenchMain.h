#pragma once

// The main of the benchmarks that time a real main window over the library: the offscreen platform,
// the program's icon theme, one fixture made by the first benchmark that runs (so that a filter that
// selects none makes none) and freed before the application, each case timed by hand and repeated.

#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/Main.h"
#include "platform/widgets/ThemeIcons.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

/// The real main window started over the program folder `Program` (the start-up's messages printed),
/// shown at 1400 x 900.
inline std::unique_ptr<TMain> StartBenchMainWindow(const QString& Program)
{
    TMainStartupEnvironment environment;
    environment.ProgramFolder = Program;
    environment.ShowMessage = [](const QString& Text) { std::printf("%s\n", qPrintable(Text)); };
    StartupInProgress = true;
    auto main = std::make_unique<TMain>(environment);
    main->resize(1400, 900);
    main->show();
    QCoreApplication::processEvents();
    return main;
}

template <class TFixture>
using TWindowBenchCase = std::pair<const char*, std::function<void(benchmark::State&, TFixture&)>>;

/// Runs `Cases` over one `TFixture(const QDir& library)` of the library the environment names (else
/// `BuildLibrary`), each `Repetitions` times, reporting the aggregates in milliseconds. 0 without
/// a library holding the KJV (it says so).
template <class TFixture>
int RunWindowBenchmarks(int argc, char** argv, const char* BuildLibrary, int Repetitions,
                        std::initializer_list<TWindowBenchCase<TFixture>> Cases)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    ApplyProgramIconTheme();

    const QString folder = BenchLibraryFolder(BuildLibrary);
    const QDir dir(folder);
    if (!BenchLibraryHoldsKJV(folder))
        return 0;
    std::unique_ptr<TFixture> fixture;
    for (const auto& [name, run] : Cases)
        benchmark::RegisterBenchmark(name,
                                     [&fixture, &dir, run = run](benchmark::State& state) {
                                         if (!fixture)
                                             fixture = std::make_unique<TFixture>(dir);
                                         run(state, *fixture);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    const int result = RunBenchmarks(argc, argv);
    fixture.reset();
    return result;
}
