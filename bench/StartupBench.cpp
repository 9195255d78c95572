// The program's start under Xvfb: from the process start to the Bible panel's first document-complete,
// with the default library, read from the program's own milestone log ("orrindel.startup"), beside the
// browser engine's floor measured in the same run: a bare program that opens one QWebEngineView on a
// tiny page (engine_floor), drawing as the program does (without OpenGL); the floor with the engine's
// own drawing defaults is reported too. Each start is a first start (a new, empty home folder) on warm file caches:
// one start of each program before the measured ones is not counted. Reports the median of 10 starts
// of each; the program's counters give the window-shown and sequence-end milestones and the time over
// the floor's median.

#include "ProgramRun.h"
#include "RunBenchmarks.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kProgram = QStringLiteral(ORRINDEL_PROGRAM);
const QString kFloor = QStringLiteral(ORRINDEL_ENGINE_FLOOR);
constexpr int kTimeoutMs = 60000;

const std::string kFloorMilestone = "engine document complete";
const std::string kBiblePage = "Bible panel document complete";

/// One display for the whole run, so the floor and the program meet the same server.
TXvfbDisplay& Display()
{
    static TXvfbDisplay display;
    return display;
}

/// The floor's median, for the program's "over the floor" counter; 0 until the floor ran.
double FloorMedianMs = 0;

/// One start of `program` up to milestone `milestone`; its milestones, or none when it did not come.
std::map<std::string, double> StartOnce(const QString& program, const std::string& milestone,
                                        const QProcessEnvironment& extra = {})
{
    TProgramRun run(program, {}, Display().Display(), extra);
    if (!run.WaitForMilestone(milestone, kTimeoutMs))
        return {};
    return run.Milestones();
}

bool Ready(benchmark::State& state, const QString& program)
{
    if (!QFileInfo::exists(program) ||
        !QFileInfo::exists(QFileInfo(kProgram).path() + QStringLiteral("/Modules/KJV.qv5bible"))) {
        state.SkipWithError("the program or the default library is not built");
        return false;
    }
    if (Display().Display().isEmpty()) {
        state.SkipWithError(Display().ErrorString().toStdString().c_str());
        return false;
    }
    return true;
}

/// The drawing the program chooses for itself (no OpenGL), given to the floor through the environment.
QProcessEnvironment ProgramDrawing()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    return environment;
}

/// The floor with the engine's own defaults (OpenGL drawing where the display offers it), for the
/// record; the program is compared with the floor that draws as it does.
void BM_EngineFloorDefaults(benchmark::State& state)
{
    if (!Ready(state, kFloor))
        return;
    static const bool warm = !StartOnce(kFloor, kFloorMilestone).empty(); // warms the file caches once
    (void)warm;
    for (auto _ : state) {
        const auto m = StartOnce(kFloor, kFloorMilestone);
        if (m.empty()) {
            state.SkipWithError("the engine floor's page did not load");
            return;
        }
        state.SetIterationTime(m.at(kFloorMilestone) / 1000.0);
    }
}
BENCHMARK(BM_EngineFloorDefaults)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_EngineFloor(benchmark::State& state)
{
    if (!Ready(state, kFloor))
        return;
    std::vector<double> times;
    for (auto _ : state) {
        const auto m = StartOnce(kFloor, kFloorMilestone, ProgramDrawing());
        if (m.empty()) {
            state.SkipWithError("the engine floor's page did not load");
            return;
        }
        times.push_back(m.at(kFloorMilestone));
        state.SetIterationTime(times.back() / 1000.0);
    }
    // Repetitions run one after another, each with one iteration: the median is kept as they come.
    static std::vector<double> all;
    all.insert(all.end(), times.begin(), times.end());
    std::vector<double> sorted = all;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    FloorMedianMs = sorted[sorted.size() / 2];
}
BENCHMARK(BM_EngineFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_StartupToBiblePage(benchmark::State& state)
{
    if (!Ready(state, kProgram))
        return;
    static const bool warm = !StartOnce(kProgram, kBiblePage).empty(); // warms the file caches once
    (void)warm;
    for (auto _ : state) {
        const auto m = StartOnce(kProgram, kBiblePage);
        if (m.empty()) {
            state.SkipWithError("the Bible panel's first page did not complete (see the program's messages)");
            return;
        }
        const double page = m.at(kBiblePage);
        state.SetIterationTime(page / 1000.0);
        if (const auto shown = m.find("window shown"); shown != m.end())
            state.counters["window_shown_ms"] = shown->second;
        if (const auto end = m.find("start-up sequence complete"); end != m.end())
            state.counters["sequence_end_ms"] = end->second;
        if (FloorMedianMs > 0)
            state.counters["over_floor_ms"] = page - FloorMedianMs;
    }
}
BENCHMARK(BM_StartupToBiblePage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
