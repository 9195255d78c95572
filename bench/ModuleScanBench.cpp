// The start-up's module scan alone over the default library: the Bibles of "Modules/" and an empty
// user folder, the books and commentaries of "Modules/", "User/" and the user folder, each type
// ordered after its scans, and the tab and link flags; the modules are closed outside the timing.
// Ten repetitions; the median is the figure to quote.
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without it
// the program says so and measures nothing.
#include "RunBenchmarks.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "modules/bible/QVBibleModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString gAppPath;  ///< the program folder, with a trailing "/"
QString gUserPath; ///< an empty user-modules folder, with a trailing "/"

void ScanLibrary(TModuleLibrary& library)
{
    library.LoadBibles(gAppPath + QStringLiteral("Modules/"));
    library.LoadBibles(gUserPath);
    library.FindKJVBible();
    library.OrderBibles();
    for (const QString& folder :
         {gAppPath + QStringLiteral("Modules/"), gAppPath + QStringLiteral("User/"), gUserPath})
        library.LoadDictionaries(folder);
    library.OrderDictionaries();
    for (const QString& folder :
         {gAppPath + QStringLiteral("Modules/"), gAppPath + QStringLiteral("User/"), gUserPath})
        library.LoadCommentaries(folder);
    library.OrderCommentaries();
    library.ApplyTabAndLinkFlags(TStringList(), TStringList());
}

void ModuleScan(benchmark::State& state)
{
    std::size_t modules = 0;
    for (auto _ : state) {
        auto library = std::make_unique<TModuleLibrary>();
        ScanLibrary(*library);
        modules = library->Bibles().size() + library->Dictionaries().size() + library->Commentaries().size();
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
    state.counters["modules"] = double(modules);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder = qEnvironmentVariable("ORRINDEL_LIBRARY");
    if (folder.isEmpty())
        folder = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY);
    gAppPath = folder + QLatin1Char('/');
    if (!QFileInfo::exists(gAppPath + QStringLiteral("Modules/KJV.qv5bible"))) {
        std::printf("no %s: build the target orrindel_default_library\n",
                    qPrintable(gAppPath + QStringLiteral("Modules/KJV.qv5bible")));
        return 0;
    }
    QTemporaryDir userFolder;
    if (!userFolder.isValid())
        return 1;
    gUserPath = userFolder.path() + QLatin1Char('/');
    benchmark::RegisterBenchmark("ModuleScan/DefaultLibrary", ModuleScan)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
    return RunBenchmarks(argc, argv);
}
