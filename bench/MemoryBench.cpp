// Memory of the running program: total proportional set size (PSS) over Orrindel6's process tree (the
// program, the browser engine's zygote and its renderers, found by parent process ids) once a first
// start under Xvfb has come to rest with its panels showing text: the Bible panel's first page is
// complete and the tree used no CPU time for 500 ms. Measured with the program's own defaults and with
// both engine choices set each way through the environment: one renderer process shared by every view
// or one per view, and drawing with OpenGL or without (Qt Quick's software back end, no xcb GL
// integration). The program's defaults are a renderer per view and software drawing. The reported time is the
// start to the Bible page; the counters give the PSS in MiB and the number of processes. Median of 3 starts
// each. At rest, the idle worker has prepared the common scans of the library's Bibles (their kept verse
// texts and words) and is part of what is measured. The program ends with a PASS/MISS line for the
// program's defaults, the median PSS under 250 MiB, and the median of each other configuration beside it.

#include "ProgramRun.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kProgram = QStringLiteral(ORRINDEL_PROGRAM);
constexpr int kTimeoutMs = 60000;
const std::string kBiblePage = "Bible panel document complete";

TXvfbDisplay& Display()
{
    static TXvfbDisplay display;
    return display;
}

using TEnvironment = std::vector<std::pair<const char*, const char*>>;

/// The environment that sets both engine choices. A renderer limit of 1 shares one renderer among all
/// views; 100 gives each view its own, the engine's rule for pages of one profile. Software drawing:
/// no xcb GL integration and Qt Quick's software back end; OpenGL drawing: the GLX integration and Qt
/// Quick's default scene graph (an empty QT_QUICK_BACKEND names the default).
TEnvironment Choices(bool sharedRenderer, bool software)
{
    return {{"QTWEBENGINE_CHROMIUM_FLAGS",
             sharedRenderer ? "--renderer-process-limit=1" : "--renderer-process-limit=100"},
            {"QT_XCB_GL_INTEGRATION", software ? "none" : "xcb_glx"},
            {"QT_QUICK_BACKEND", software ? "software" : ""}};
}

struct TConfiguration
{
    const char* Name;
    /// Variables added to the program's environment.
    TEnvironment Environment;
};

const TConfiguration kConfigurations[] = {
    {"program_defaults", {}},
    {"shared_renderer_software", Choices(true, true)},
    {"shared_renderer_opengl", Choices(true, false)},
    {"renderer_per_view_software", Choices(false, true)},
    {"renderer_per_view_opengl", Choices(false, false)},
};

void BM_ProcessTreePss(benchmark::State& state, const TConfiguration& configuration)
{
    if (!QFileInfo::exists(kProgram) ||
        !QFileInfo::exists(QFileInfo(kProgram).path() + QStringLiteral("/Modules/KJV.qv5bible"))) {
        state.SkipWithError("Orrindel6 or the default library is not built");
        return;
    }
    if (Display().Display().isEmpty()) {
        state.SkipWithError(Display().ErrorString().toStdString().c_str());
        return;
    }
    QProcessEnvironment extra;
    for (const auto& [name, value] : configuration.Environment)
        extra.insert(QLatin1String(name), QLatin1String(value));
    for (auto _ : state) {
        TProgramRun run(kProgram, {}, Display().Display(), extra);
        if (!run.WaitForMilestone(kBiblePage, kTimeoutMs) || !run.WaitUntilStill(500, kTimeoutMs)) {
            state.SkipWithError("the program did not come to rest after its start");
            return;
        }
        state.SetIterationTime(run.Milestones().at(kBiblePage) / 1000.0);
        state.counters["pss_MiB"] = double(run.TreePssKiB()) / 1024.0;
        state.counters["private_MiB"] = double(run.TreePrivateKiB()) / 1024.0;
        state.counters["processes"] = run.TreeProcessCount();
    }
}

const bool kRegistered = [] {
    for (const TConfiguration& c : kConfigurations) {
        benchmark::RegisterBenchmark((std::string("BM_ProcessTreePss/") + c.Name).c_str(), BM_ProcessTreePss,
                                     c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

/// The most the program's process tree may take.
constexpr double kPssLimitMiB = 250;

/// The console's report, and the median PSS of each configuration.
class TPssReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                if (const auto pss = run.counters.find("pss_MiB"); pss != run.counters.end())
                    MedianPss[run.run_name.function_name] = pss->second.value;
        ConsoleReporter::ReportRuns(reports);
    }

    std::map<std::string, double> MedianPss;
};

/// How many processes on the machine map the browser engine's library (ours included).
int EngineLibraryMappers()
{
    int count = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (pid.toInt() > 0 && maps.open(QIODevice::ReadOnly) &&
            maps.readAll().contains("libQt6WebEngineCore"))
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TPssReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The goal is the program's, as it starts: the other configurations show what each engine choice
    // would cost (under Xvfb, OpenGL drawing loads Mesa's software rasterizer).
    for (const auto& [name, pss] : reporter.MedianPss) {
        if (name.ends_with("/program_defaults"))
            std::printf("%s %s: under %.0f MiB PSS (%.1f MiB)\n", pss < kPssLimitMiB ? "PASS" : "MISS",
                        name.c_str(), kPssLimitMiB, pss);
        else
            std::printf("for comparison, %s: %.1f MiB PSS\n", name.c_str(), pss);
    }
    // The PSS divides a library's pages among every process that maps it, on the whole machine.
    std::printf("processes mapping the browser engine's library on the machine: %d\n",
                EngineLibraryMappers());
    return 0;
}
