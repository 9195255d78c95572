// Saving and loading a custom layout of the real main window on the offscreen platform over the
// default library, with 40 results panels (empty results trees tabbed with the results) and 10 clones
// of the Bible panel made without their pages:
// - SaveLayout: the docking stream, the panel list, the placement written into the layout store;
// - LoadLayout: the same layout applied again (stand-ins, the stream, the results docked back).
// - ResetToolbars: the toolbar bands put back in their order and wrapped to the window's width,
//   alternately at 1400 and 400 pixels, with the layout that follows.
// Targets: save at most 20 ms, load at most 200 ms, a toolbar reset at most 5 ms (median of 20
// repetitions).
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV nothing is measured.
#include "WindowBenchMain.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/settings/QVProperties.h"
#include "platform/widgets/ThemeIcons.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kResultsPanels = 40;
constexpr int kClonePanels = 10;
const QString kSection = QStringLiteral("{0BE0BE0B-0000-4000-8000-000000000001}");

struct TLayoutFixture
{
    explicit TLayoutFixture(const QDir& Library)
    {
        qputenv("HOME", Home.path().toUtf8());
        const QString program = LinkProgramFolder(Home.path(), Library);
        TMainStartupEnvironment environment;
        environment.ProgramFolder = program;
        environment.ShowMessage = [](const QString& Text) { std::printf("%s\n", qPrintable(Text)); };
        environment.ResultsTreeFactory = []() -> TResultsTreeFrame* { return new TFakeResultsTreeBase(); };
        StartupInProgress = true;
        Main = std::make_unique<TMain>(environment);
        Main->resize(1400, 900);
        Main->show();
        Properties.LayoutLocked = false;
        for (int i = 0; i < kResultsPanels; ++i)
            Main->CreateResultsTreePanel(QStringLiteral("Results %1").arg(i + 1), false, false, true);
        for (int i = 0; i < kClonePanels; ++i)
            Main->SpawnClonePanel(Main->FrameBible(), false);
        QCoreApplication::processEvents();
    }
    QTemporaryDir Home;
    std::unique_ptr<TMain> Main;
};

void SaveLayout(benchmark::State& State, TLayoutFixture& Fixture)
{
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        Fixture.Main->LayoutFiles().SaveLayout(kSection);
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void LoadLayout(benchmark::State& State, TLayoutFixture& Fixture)
{
    Fixture.Main->LayoutFiles().SaveLayout(kSection);
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        Fixture.Main->LayoutFiles().LoadLayout(kSection);
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Between two loads the program's event loop runs, which also frees what was handed to it for
        // freeing; processEvents alone (outside any event loop) leaves that queued, and every object
        // freed later scans the ever longer queue.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    State.counters["results_panels"] = double(Fixture.Main->ResultsPanels.size());
    State.counters["clone_panels"] = double(Fixture.Main->ClonePanels.size());
}

void ResetToolbars(benchmark::State& State, TLayoutFixture& Fixture)
{
    bool narrow = false;
    for (auto _ : State) {
        State.PauseTiming();
        Fixture.Main->resize(narrow ? 400 : 1400, 900);
        QCoreApplication::processEvents();
        narrow = !narrow;
        State.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        Fixture.Main->ResetToolbars(false, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the bar's new height laid out
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    Fixture.Main->resize(1400, 900);
}

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks<TLayoutFixture>(argc, argv, ORRINDEL_DEFAULT_LIBRARY_DIR, 20,
                                               {{"Layout/SaveLayout", &SaveLayout},
                                                {"Layout/LoadLayout", &LoadLayout},
                                                {"Toolbars/ResetToolbars", &ResetToolbars}});
}
