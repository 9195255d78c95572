// Bible search costs over the default library's KJV, one case per search kind: a word, a phrase,
// all of three words, a regular expression, a Strong's number, a stemmed word, a fuzzy word, a
// Boolean expression, a proximity search, every verse with words of Christ (the word "*", which
// reads the text of every verse), a character string, the common phrases "of the" and "and the
// lord" (whose words leave thousands of verses to read) and a pattern too complex to match (a
// nested repeat that gives up on the first verse). Each iteration runs one whole SearchBibleModule
// on a fresh description, as the search dialog does; the hit count is reported beside the time.
// The Bible is prepared as the program prepares its Bibles once the window shows (the idle worker of
// TScanPreparation builds the tables that the common scans read) before the cases run.
// The searches that read verse text run twice more: as FirstScan/..., each iteration on a Bible
// opened anew with no worker (the opening not timed), so that they build what they read from the
// module file; and as AfterOpen/..., each iteration on a Bible opened anew with the idle worker
// started as the program starts it, the search issued 2 s later (the wait not timed), repeated three
// times at once and once more after another 2 s (TimeAfterOpen); the goal compares the median first
// scan of five openings (counter first_us) with the median of their repeats after the pause
// (after_pause_us), and at_once_us shows the repeats at once. Open/...
// times what opening the KJV and its Strong's twin costs the opening thread (the program's
// start-up): the vocabulary is sorted on a thread of the module's own, and Open/...vocabulary waits
// for it too. The program ends with a PASS/MISS line per goal of the scans (ScanGoals.h).
//
// The module is read from the file named by ORRINDEL_KJV, else from the build's library; without
// it the program says so and measures nothing.
#include "ScanGoals.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/ScanPreparation.h"
#include "modules/search/SearchBibleModule.h"

#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TSearchCase
{
    const char* Name;
    QString Text;
    TQVBibleSearchOptions Options;
    bool Evaluate;
    QString TextSecondary;
    int Proximity;
};

/// The verses `search` finds in `bible`.
TVerseList Search(const TQVBibleModule& bible, const TSearchCase& search)
{
    TQVBibleSearchDataStruct data;
    data.Bible = &bible;
    data.Text = search.Text;
    data.TextSecondary = search.TextSecondary;
    data.Options = search.Options;
    data.Evaluate = search.Evaluate;
    data.VerseProximity = search.Proximity;
    data.VerseProximityType = bsptNVersesInChapter;
    TVerseList verses;
    SearchBibleModule(data, verses);
    return verses;
}

void RunSearch(benchmark::State& state, const TQVBibleModule* bible, const TSearchCase& search)
{
    std::size_t hits = 0;
    for (auto _ : state) {
        const TVerseList verses = Search(*bible, search);
        hits = verses.size();
        benchmark::DoNotOptimize(verses.data());
    }
    state.counters["hits"] = double(hits);
}

/// The search issued kScanAfterOpenMs after each opening of the Bible at `path`, and its repeats.
void RunAfterOpen(benchmark::State& state, const QString& path, const TSearchCase& search)
{
    const auto scan = [&search](const TQVBibleModule& bible) {
        const TVerseList verses = Search(bible, search);
        benchmark::DoNotOptimize(verses.data());
    };
    std::vector<double> firsts, atOnce, afterPause;
    for (auto _ : state) {
        const TAfterOpenTimes times = TimeAfterOpen(path, scan);
        firsts.push_back(times.First);
        atOnce.push_back(times.RepeatedAtOnce);
        afterPause.push_back(times.AfterPause);
        state.SetIterationTime(times.First);
    }
    // Single scans vary by a millisecond or more on a busy machine: the goal compares the median
    // first scan of the openings with the median of their repeats.
    state.counters["first_us"] = Median(firsts) * 1e6;
    state.counters["at_once_us"] = Median(atOnce) * 1e6;
    state.counters["after_pause_us"] = Median(afterPause) * 1e6;
}

/// The console's report, and each benchmark's real time per iteration in seconds for the goals.
class TGoalReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Seconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const char* counter : {"first_us", "at_once_us", "after_pause_us"})
                if (const auto found = run.counters.find(counter); found != run.counters.end())
                    Seconds[run.run_name.function_name + "/" + counter] = found->second.value * 1e-6;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::map<std::string, double> Seconds;
};

/// Whether a case reads verse text: its first scan builds what later ones read.
bool ReadsText(const TSearchCase& c)
{
    const bool readsText = c.Options.Contains(bsoRegEx) || c.Options.Contains(bsoCharacterString) ||
                           c.Options.Contains(bsoWordsOfChristOnly) || c.Text.contains(u' ');
    return readsText && !c.Options.Contains(bsoProximity) && !c.Evaluate;
}

void PrintGoals(const std::map<std::string, double>& seconds, const std::vector<std::string>& scans)
{
    const int cpus = int(UsableCpuCount());
    const double limit = ScanLimitSeconds(cpus);
    for (const std::string& name : scans) {
        const auto repeat = seconds.find(name);
        const std::string afterOpen = "AfterOpen/" + name + "/";
        if (repeat == seconds.end() || !seconds.contains(afterOpen + "first_us"))
            continue; // not selected
        std::printf("%s %s after the first on %d CPUs: under %.0f ms (%.2f ms)\n",
                    repeat->second < limit ? "PASS" : "MISS", name.c_str(), cpus, limit * 1e3,
                    repeat->second * 1e3);
        const TAfterOpenTimes times{seconds.at(afterOpen + "first_us"), seconds.at(afterOpen + "at_once_us"),
                                    seconds.at(afterOpen + "after_pause_us")};
        std::printf("%s %s issued %.0f s after opening: no longer than a repeat after the same pause "
                    "(%.2f ms, repeated so %.2f ms; at once %.2f ms)\n",
                    AfterOpenHolds(times) ? "PASS" : "MISS", name.c_str(), kScanAfterOpenMs / 1000.0,
                    times.First * 1e3, times.AfterPause * 1e3, times.RepeatedAtOnce * 1e3);
    }
    std::printf("load at the end: %s\n", qPrintable(LoadAverages()));
}

} // namespace

int main(int argc, char** argv)
{
    QString path = qEnvironmentVariable("ORRINDEL_KJV");
    if (path.isEmpty())
        path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
    if (!QFileInfo::exists(path)) {
        std::printf("No KJV module at %s: set ORRINDEL_KJV to a KJV.qv5bible; nothing measured.\n",
                    qPrintable(path));
        return 0;
    }
    const auto bible = std::make_unique<TQVBibleModule>(path);
    (void)bible->CaseSenstiveWordList(); // the lists are built on first use; the cases measure searches
    (void)bible->IndexedStrongsNumbersList();
    TScanPreparation({bible.get()}).Wait();

    static const TSearchCase cases[] = {
        {"Word/love", QStringLiteral("love"), {}, false, {}, 0},
        {"Phrase/the kingdom of heaven", QStringLiteral("the kingdom of heaven"), {}, false, {}, 0},
        {"AllWords/faith hope charity", QStringLiteral("faith hope charity"), {}, true, {}, 0},
        {"RegEx/\\bsanctif\\w*", QStringLiteral("\\bsanctif\\w*"), {bsoRegEx}, false, {}, 0},
        {"RegExTooComplex/^(\\w+\\s?)*$", QStringLiteral("^(\\w+\\s?)*$"), {bsoRegEx}, false, {}, 0},
        {"Strongs/G25", QStringLiteral("G25"), {}, false, {}, 0},
        {"Stemmed/believe", QStringLiteral("believe"), {bsoStemming}, false, {}, 0},
        {"Fuzzy/righteousnes", QStringLiteral("righteousnes"), {bsoFuzzy}, false, {}, 0},
        {"Expression/(faith | grace) & works ! law",
         QStringLiteral("(faith | grace) & works ! law"),
         {},
         true,
         {},
         0},
        {"Proximity/faith near works, 3 verses",
         QStringLiteral("faith"),
         {bsoProximity},
         true,
         QStringLiteral("works"),
         3},
        {"WordsOfChrist/*", QStringLiteral("*"), {bsoWordsOfChristOnly}, false, {}, 0},
        {"CharacterString/sanctif", QStringLiteral("sanctif"), {bsoCharacterString}, false, {}, 0},
        {"Phrase/of the", QStringLiteral("of the"), {}, false, {}, 0},
        {"Phrase/and the lord", QStringLiteral("and the lord"), {}, false, {}, 0},
    };
    for (const TSearchCase& c : cases)
        benchmark::RegisterBenchmark(
            c.Name, [&bible, &c](benchmark::State& state) { RunSearch(state, bible.get(), c); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime(); // the scans run on several threads
    for (const TSearchCase& c : cases) {
        if (!ReadsText(c))
            continue;
        benchmark::RegisterBenchmark((std::string("FirstScan/") + c.Name).c_str(),
                                     [&path, &c](benchmark::State& state) {
                                         for (auto _ : state) {
                                             state.PauseTiming();
                                             auto fresh = std::make_unique<TQVBibleModule>(path);
                                             (void)fresh->WordList();
                                             state.ResumeTiming();
                                             const TVerseList verses = Search(*fresh, c);
                                             benchmark::DoNotOptimize(verses.data());
                                             state.PauseTiming();
                                             fresh.reset();
                                             state.ResumeTiming();
                                         }
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    std::vector<std::string> scans;
    for (const TSearchCase& c : cases) {
        // The goals hold for the scans of the common kinds; the phrase of rare words reads little text,
        // and the pattern too complex to match stops at its first verse.
        if (!ReadsText(c) || c.Text == QStringLiteral("the kingdom of heaven") ||
            std::string(c.Name).starts_with("RegExTooComplex"))
            continue;
        scans.push_back(c.Name);
        benchmark::RegisterBenchmark((std::string("AfterOpen/") + c.Name).c_str(),
                                     [&path, &c](benchmark::State& state) { RunAfterOpen(state, path, c); })
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(5); // each opening waits 2 s
    }

    const auto open = [&path](benchmark::State& state, bool vocabulary) {
        for (auto _ : state) {
            auto kjv = std::make_unique<TQVBibleModule>(path);
            auto twin = std::make_unique<TQVBibleModule>(path, kjv.get());
            if (vocabulary)
                benchmark::DoNotOptimize(twin->WordList());
            state.PauseTiming();
            benchmark::DoNotOptimize(twin->WordList());
            twin.reset();
            kjv.reset();
            state.ResumeTiming();
        }
    };
    benchmark::RegisterBenchmark("Open/KJV and its twin, opening thread",
                                 [open](benchmark::State& state) { open(state, false); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Open/KJV and its twin with the vocabulary",
                                 [open](benchmark::State& state) { open(state, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TGoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintGoals(reporter.Seconds, scans);
    return 0;
}
