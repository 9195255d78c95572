// The main window's chrome costs: close-word suggestions of a typed word over the default library's
// KJV word list (what the word list and the quick search offer after a pause), and packing the five
// toolbar bands onto rows (what every wrap and reset of the toolbar does).
#include "mainwindow/state/ToolbarRows.h"
#include "modules/bible/QVBibleModule.h"
#include "platform/StringList.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TQVBibleModule> OpenKJV()
{
    const QString path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
    if (!QFileInfo::exists(path))
        return nullptr;
    auto kjv = std::make_unique<TQVBibleModule>(path);
    kjv->WordList();
    return kjv;
}

void BM_CloseWords(benchmark::State& state, const char* typed)
{
    static const std::unique_ptr<TQVBibleModule> kjv = OpenKJV();
    if (!kjv) {
        state.SkipWithError("no KJV module (build orrindel_default_library)");
        return;
    }
    for (auto _ : state) {
        QString word = QString::fromLatin1(typed);
        benchmark::DoNotOptimize(kjv->GetCloseWords(word, 19));
    }
}
BENCHMARK_CAPTURE(BM_CloseWords, misspelt, "nicodemas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CloseWords, listed, "righteousness")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CloseWords, short, "lo")->Unit(benchmark::kMillisecond);

void BM_PackToolbarBands(benchmark::State& state)
{
    const std::vector<TToolbarBand> bands = {{true, 11, 36, 220},
                                             {true, 244, 2, 259},
                                             {false, 516, 2, 73},
                                             {true, 11, 70, 163},
                                             {true, 602, 2, 101}};
    int width = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PackToolbarBands(bands, width, true));
        width = width == 300 ? 1400 : 300;
    }
}
BENCHMARK(BM_PackToolbarBands)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
