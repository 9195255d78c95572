// Formatting verses from the default library's KJV in the default layout, as copies, exports and
// prints of chosen verses do: all of Psalms as HTML (target: under 30 ms, median), and all 31,102
// verses of the Bible as plain text and as HTML ("Gen 1:1-Rev 22:21"; target: at most 1 s each).
#include "fixtures/FakeMainServices.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "render/html/MainServices.h"
#include "render/html/VerseFormat.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum class TSpan
{
    Psalms,
    WholeBible
};

/// Formats `Span` of the KJV as HTML or plain text in every iteration.
void FormatKJV(benchmark::State& state, TSpan Span, bool Html)
{
    const QString dir = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QLatin1Char('/');
    if (!QFileInfo::exists(dir + QStringLiteral("pmap.dat"))) {
        state.SkipWithError("no default library (build the target orrindel_default_library)");
        return;
    }
    TQVBibleModule kjv(dir + QStringLiteral("Modules/KJV.qv5bible"));
    const TParagraphMap pmap = ReadParagraphMap(dir + kParagraphMapFileName);
    TFakeMainServices main; // installs itself as Main for the run
    main.FKJVBible = &kjv;
    main.FCurrentBible = &kjv;
    main.FPMap = &pmap;
    constexpr int kPsalms = 19;
    const TVerseRangeList ranges =
        Span == TSpan::Psalms
            ? TVerseRangeList{{kjv.GetFirstVerseOfBook(kPsalms), kjv.GetFirstVerseOfBook(kPsalms + 1) - 1}}
            : TVerseRangeList{{1, kjv.NumberOfVerses()}};
    const TPropertiesFormatting format; // the default layout and options
    qint64 characters = 0;
    for (auto _ : state) {
        QString text = FormatVerseRanges(ranges, kjv, format, Html, false);
        characters = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["verses"] = double(ranges.front().Last - ranges.front().First + 1);
    state.counters["characters"] = double(characters);
}

void BM_FormatPsalmsHtml(benchmark::State& state)
{
    FormatKJV(state, TSpan::Psalms, true);
}
BENCHMARK(BM_FormatPsalmsHtml)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FormatWholeBibleText(benchmark::State& state)
{
    FormatKJV(state, TSpan::WholeBible, false);
}
BENCHMARK(BM_FormatWholeBibleText)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FormatWholeBibleHtml(benchmark::State& state)
{
    FormatKJV(state, TSpan::WholeBible, true);
}
BENCHMARK(BM_FormatWholeBibleHtml)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
