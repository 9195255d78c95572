// The related-verses search over the default library's KJV: the data the dialog prepares for a
// 1,000-verse result list (the distinct words of its verses with each word's verse count over the whole
// Bible, in the dialog's least-common-first order; target: a median under 300 ms), and one status
// recompute with 10 words of John 3:16 ticked (the request run, the passage filtered out, the status
// lines; target: a median under 50 ms).
//
// The KJV is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without it the
// program says so and measures nothing.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "tools/search/RelatedVerses.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void WordsOfAThousandVerses(benchmark::State& state, const TQVBibleModule& kjv)
{
    // Every 31st verse: 1,000 verses spread over the whole Bible, one range each as a result list has.
    TVerseRangeList list;
    for (int v = 1; int(list.size()) < 1000; v += 31)
        list.push_back({v, v});
    std::vector<TRelatedWord> words;
    for (auto _ : state) {
        words = RelatedVerseWords(kjv, list);
        benchmark::DoNotOptimize(RelatedWordOrder(words, true).data());
    }
    state.counters["words"] = double(words.size());
}

void StatusWithTenWordsTicked(benchmark::State& state, const TQVBibleModule& kjv)
{
    const int john316 = kjv.GetVerseNum(43, 3, 16);
    const TVerseRangeList passage = {{john316, john316}};
    const std::vector<TRelatedWord> words = RelatedVerseWords(kjv, passage);
    QStringList ticked;
    for (int index : RelatedWordOrder(words, true))
        if (ticked.size() < 10)
            ticked << words[std::size_t(index)].Word;
    TRelatedVersesStatusInput input;
    input.PassageText = kjv.ReadableVerseRefs(passage, false, false);
    input.RangeCount = 1;
    input.BibleShortTitle = kjv.ShortTitle();
    input.WordCount = int(words.size());
    input.TickedCount = int(ticked.size());
    TRelatedVersesRun run;
    for (auto _ : state) {
        run = RunRelatedVersesSearch(kjv, ticked, {false, false, true}, passage, true);
        benchmark::DoNotOptimize(RelatedVersesStatus(input, run).Lines.size());
    }
    state.counters["verses"] = double(run.Results.size());
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder = BenchLibraryFolder(ORRINDEL_DEFAULT_LIBRARY);
    std::unique_ptr<TQVBibleModule> kjv;
    if (BenchLibraryHoldsKJV(folder)) {
        kjv = std::make_unique<TQVBibleModule>(QDir(folder).filePath(QStringLiteral("Modules/KJV.qv5bible")));
        const TQVBibleModule& bible = *kjv;
        benchmark::RegisterBenchmark("RelatedVerses/words and verse counts of a 1,000-verse list",
                                     [&bible](benchmark::State& state) { WordsOfAThousandVerses(state, bible); })
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RelatedVerses/status with 10 words of John 3:16 ticked",
                                     [&bible](benchmark::State& state) { StatusWithTenWordsTicked(state, bible); })
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    return RunBenchmarks(argc, argv);
}
