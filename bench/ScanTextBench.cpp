// The verse scanner's rescans over the default library's KJV, in its window (offscreen): the text
// parsed, the marks set and the lines in view drawn.
//
// - Rescan/5000: a text of 5,000 characters with a reference every 250 or so, rescanned on the
//   user-interface thread as every change of such a text is (target: 15 ms).
// - Rescan/200KB: 200,000 characters with 2,000 references, rescanned on the worker until its marks
//   stand in the editor (target: 300 ms).
// - Parse/...: the same texts through the recognizer alone, for comparison.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"

#include "modules/bible/QVBibleModule.h"
#include "tools/search/ScanText.h"
#include "tools/widgets/FormParseVersesFromText.h"
#include "tools/widgets/ScanTextMemo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

/// About `Length` characters of prose with `References` references spread evenly.
QString ProseWithReferences(int Length, int References)
{
    static const char* const references[] = {"John 3:16", "Rom. 5:8; 6:23", "1 Cor 13:4-7", "Ps 23",
                                             "Gen 1:1-3", "Heb 11:1, 6",    "Rev 21:1-4",   "Isa 53:5"};
    const QString filler =
        QStringLiteral("and the words of the prophet were read aloud in the house of the Lord ");
    const int gap = Length / References;
    QString text;
    text.reserve(Length + 64);
    for (int i = 0; i < References; ++i) {
        const qsizetype start = text.size();
        text += QLatin1String(references[i % int(std::size(references))]) + QStringLiteral(", ");
        while (text.size() - start < gap)
            text += filler;
        text.truncate(start + gap - 1);
        text += i % 6 == 5 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

struct TScanFixture
{
    std::unique_ptr<TQVBibleModule> KJV;
    std::unique_ptr<TFormParseVersesFromText> Form;

    explicit TScanFixture(const QDir& Library)
    {
        KJV = std::make_unique<TQVBibleModule>(Library.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        Form = std::make_unique<TFormParseVersesFromText>();
        Form->SetBibleForRegex(KJV.get());
        Form->resize(700, 500);
        Form->show();
        QApplication::processEvents();
    }
};

void Rescan(benchmark::State& State, TScanFixture& F, int Length, int References)
{
    F.Form->SetText(ProseWithReferences(Length, References));
    while (F.Form->RescanPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        F.Form->ScanText();
        while (F.Form->RescanPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    State.counters["marks"] = double(F.Form->PlusMemo1->Marks().size());
}

void Parse(benchmark::State& State, TScanFixture& F, int Length, int References)
{
    const QString text = ProseWithReferences(Length, References);
    const std::unique_ptr<TVerseLinkRegex> recognizer = CreateScanTextRecognizer(*F.KJV);
    std::size_t found = 0;
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        found = ScanTextReferences(*recognizer, text, {}).size();
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    State.counters["references"] = double(found);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const QString folder = BenchLibraryFolder(ORRINDEL_DEFAULT_LIBRARY_DIR);
    if (!BenchLibraryHoldsKJV(folder))
        return 0;
    const QDir dir(folder);
    std::unique_ptr<TScanFixture> fixture;
    const auto withFixture = [&fixture, &dir](std::function<void(benchmark::State&, TScanFixture&)> Case) {
        return [&fixture, &dir, Case](benchmark::State& State) {
            if (!fixture)
                fixture = std::make_unique<TScanFixture>(dir);
            Case(State, *fixture);
        };
    };
    const std::pair<const char*, std::function<void(benchmark::State&, TScanFixture&)>> cases[] = {
        {"Rescan/5000", [](benchmark::State& s, TScanFixture& f) { Rescan(s, f, 5000, 20); }},
        {"Rescan/200KB", [](benchmark::State& s, TScanFixture& f) { Rescan(s, f, 200000, 2000); }},
        {"Parse/5000", [](benchmark::State& s, TScanFixture& f) { Parse(s, f, 5000, 20); }},
        {"Parse/200KB", [](benchmark::State& s, TScanFixture& f) { Parse(s, f, 200000, 2000); }},
    };
    for (const auto& [name, run] : cases)
        benchmark::RegisterBenchmark(name, withFixture(run))
            ->UseManualTime()
            ->Iterations(5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    const int result = RunBenchmarks(argc, argv);
    fixture.reset();
    return result;
}
