// The search report of a large search result: the 24,127 verses of the default library's KJV that
// hold the word "the", with every match counted as the results panel loads them. Measured twice:
// with the Bible's book word counts already kept (any report after the first; target: a median under
// 50 ms), and the first report of a freshly opened Bible, which counts the words of every book with a
// result (the Bible is opened outside the timing).
//
// The KJV is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without it the
// program says so and measures nothing.
#include "RunBenchmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/SearchBibleModule.h"
#include "panels/models/SearchReport.h"
#include "panels/models/VerseListContent.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct TLibrary
{
    QString KjvFile;
    std::unique_ptr<TQVBibleModule> Kjv;
    TVerseListContent Content;
};

void SetCounters(benchmark::State& state, const TSearchReport& report, const TVerseListContent& content)
{
    state.counters["verses"] = double(content.AllVerses().size());
    state.counters["chars"] = double(report.Html.size());
}

void ReportWordCountsKept(benchmark::State& state, const TLibrary& lib)
{
    TSearchReport report;
    for (auto _ : state) {
        report = BuildSearchReport(lib.Content);
        benchmark::DoNotOptimize(report.Html.constData());
    }
    SetCounters(state, report, lib.Content);
}

void FirstReportOfAFreshBible(benchmark::State& state, const TLibrary& lib)
{
    TSearchReport report;
    std::unique_ptr<TQVBibleModule> fresh;
    TQVBibleSearchDataStruct search = lib.Content.SearchData();
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset(); // closed and opened outside the timing
        fresh = std::make_unique<TQVBibleModule>(lib.KjvFile);
        search.Bible = fresh.get();
        state.ResumeTiming();
        report = BuildSearchReport(search, lib.Content.AllVerses(), lib.Content.MatchedStringsDetails());
        benchmark::DoNotOptimize(report.Html.constData());
    }
    SetCounters(state, report, lib.Content);
}

} // namespace

int main(int argc, char** argv)
{
    QString folder = qEnvironmentVariable("ORRINDEL_LIBRARY");
    if (folder.isEmpty())
        folder = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY);
    TLibrary lib;
    lib.KjvFile = QDir(folder).filePath(QStringLiteral("Modules/KJV.qv5bible"));
    if (QFileInfo::exists(lib.KjvFile)) {
        lib.Kjv = std::make_unique<TQVBibleModule>(lib.KjvFile);
        TQVBibleSearchDataStruct search;
        search.Bible = lib.Kjv.get();
        search.Text = QStringLiteral("the");
        TVerseList verses;
        SearchBibleModule(search, verses);
        lib.Content.Load(verses, QStringLiteral("KJV Search: the"), search);
        BuildSearchReport(lib.Content); // keeps the word counts of the books

        benchmark::RegisterBenchmark(
            "SearchReport/report of the 24,127 KJV verses holding \"the\", word counts kept",
            [&lib](benchmark::State& state) { ReportWordCountsKept(state, lib); })
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            "SearchReport/first report of that list in a freshly opened KJV",
            [&lib](benchmark::State& state) { FirstReportOfAFreshBible(state, lib); })
            ->Iterations(3)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible.\n",
                    qPrintable(folder));
    }

    return RunBenchmarks(argc, argv);
}
