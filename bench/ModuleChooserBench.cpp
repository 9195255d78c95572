// The module chooser's filter, one keystroke over 300 modules (target: under 20 ms each):
// - Filter/300: the categories with the buttons whose caption holds the typed text;
// - TypeToList/300: (with the window layer) the same, then the chooser's list filled and drawn on the
//   offscreen platform.
// The modules are 100 each of Bibles, books and commentaries, with "<", "&" and quotes in their
// titles; the typed texts grow a letter at a time from "m" to "module 2", as a user types them.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "editor/html/ResourceChooserList.h"

#ifdef ORRINDEL_BENCH_WIDGETS
#include "editor/widgets/CategoryButtons.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <benchmark/benchmark.h>

namespace {

constexpr int kModules = 300;
const QString kTyped = QStringLiteral("module 2");

TResourceChooserList Modules()
{
    std::vector<TChooserModule> modules;
    for (int i = 0; i < kModules; ++i) {
        TChooserModule m;
        m.Category = TChooserCategory(i % kChooserCategoryCount);
        m.Title = QStringLiteral("<Module %1> & \"Notes\" 'of' Study").arg(i);
        m.ShortTitle = QStringLiteral("M&%1").arg(i);
        m.UserEditable = m.Category != ccBibles && i % 2 == 0;
        m.ShowTab = i % 5 != 0;
        modules.push_back(m);
    }
    TResourceChooserList list;
    list.SetModules(std::move(modules), false);
    return list;
}

void Filter(benchmark::State& state)
{
    const TResourceChooserList list = Modules();
    int typed = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        typed = typed % kTyped.size() + 1;
        const TChooserCategories categories = list.Categories(kTyped.left(typed));
        shown = categories[0].Buttons.size() + categories[1].Buttons.size() + categories[2].Buttons.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["modules"] = kModules;
}

#ifdef ORRINDEL_BENCH_WIDGETS
void TypeToList(benchmark::State& state)
{
    const TResourceChooserList list = Modules();
    TCategoryButtons buttons;
    buttons.resize(440, 800);
    buttons.show();
    buttons.Fill(list.Categories(QString()), list);
    QCoreApplication::processEvents();
    int typed = 0;
    for (auto _ : state) {
        typed = typed % kTyped.size() + 1;
        buttons.Fill(list.Categories(kTyped.left(typed)), list);
        buttons.repaint(); // drawn now, not on a later turn of the event loop
    }
    state.counters["modules"] = kModules;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef ORRINDEL_BENCH_WIDGETS
    UseOffscreenPlatform();
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::RegisterBenchmark("Filter/300", Filter)->Unit(benchmark::kMillisecond);
#ifdef ORRINDEL_BENCH_WIDGETS
    benchmark::RegisterBenchmark("TypeToList/300", TypeToList)->Unit(benchmark::kMillisecond);
#endif
    return RunBenchmarks(argc, argv);
}
