// Formatting all of Psalms from the default library's KJV in the default layout as HTML, as a copy
// or an export of the whole book does. Target: under 30 ms (median).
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

void BM_FormatPsalmsHtml(benchmark::State& state)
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
    const TVerseRangeList psalms = {
        {kjv.GetFirstVerseOfBook(kPsalms), kjv.GetFirstVerseOfBook(kPsalms + 1) - 1}};
    const TPropertiesFormatting format; // the default layout and options
    for (auto _ : state) {
        QString html = FormatVerseRanges(psalms, kjv, format, true, false);
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(BM_FormatPsalmsHtml)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
