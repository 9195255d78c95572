// HTML view costs, on the offscreen platform:
// - PageToDocumentComplete: from handing a 100-verse page to the view (SetSource) until the view
//   reports the document ready (loaded on the next idle turn, complete, redraw back on);
// - ResidentMemory/N: resident memory of this process and all its browser processes with N views
//   open, each showing the 100-verse page. "rss_MiB" adds the processes' resident sets (shared
//   pages counted in each); "pss_MiB" shares them out (proportional set size).
// Run the memory cases one per process (--benchmark_filter=ResidentMemory/1/ and /10/): renderer
// processes of earlier cases may linger a while after their views are gone.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "ViewBenchPages.h"
#include "platform/IdleDispatcher.h"
#include "render/widgets/FrameResourceView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>

#include <map>
#include <unistd.h>

namespace {

void BM_PageToDocumentComplete(benchmark::State& state)
{
    MeasurePageToDocumentComplete(state, HundredVersePage());
}
BENCHMARK(BM_PageToDocumentComplete)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/// This process and every process started from it, directly or not.
std::vector<int> ProcessTree()
{
    std::multimap<int, int> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so read after the last ')'.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields[1].toInt(), pid);
    }
    std::vector<int> tree{static_cast<int>(::getpid())};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto range = children.equal_range(tree[i]);
        for (auto it = range.first; it != range.second; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

/// The value in kB of the line starting with `key` in a /proc file, 0 when missing.
double ProcKilobytes(const QString& path, const QByteArray& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void BM_ResidentMemory(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    std::vector<TFrameResourceView*> views;
    for (int i = 0; i < count; ++i) {
        views.push_back(new TFrameResourceView(&window));
        layout->addWidget(views.back());
    }
    window.resize(300 * count, 600);
    window.show();
    const QString page = HundredVersePage();
    for (TFrameResourceView* view : views)
        view->SetSource(page);
    WaitReady(views);
    double rss = 0;
    double pss = 0;
    std::size_t processes = 0;
    for (auto _ : state) {
        const std::vector<int> tree = ProcessTree();
        processes = tree.size();
        rss = pss = 0;
        for (int pid : tree) {
            rss += ProcKilobytes(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
            pss += ProcKilobytes(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
        }
    }
    state.counters["rss_MiB"] = rss / 1024;
    state.counters["pss_MiB"] = pss / 1024;
    state.counters["processes"] = static_cast<double>(processes);
}
BENCHMARK(BM_ResidentMemory)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
