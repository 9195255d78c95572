// The text export of a user book of 10,000 entries averaging 1 KB, each with line breaks and markup
// to collapse (target at most 2 s): the lines built, encoded and written to a file in the system's
// temporary folder through the atomic writer, as "Export User Book" does once its file is chosen.
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/AtomicFileWriter.h"
#include "platform/StringList.h"
#include "tools/export/UserModuleExport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

class TExportBookFixture
{
public:
    static constexpr int kEntries = 10000;
    static constexpr int kEntryChars = 1024;

    TExportBookFixture()
    {
        std::mt19937 random(1611);
        static const char* const words[] = {"grace",   "faith", "covenant",  "shepherd", "psalm",
                                            "kingdom", "mercy", "caf\u00e9", "light",    "word"};
        TStringList entries;
        for (int i = 0; i < kEntries; ++i) {
            QString text = QStringLiteral("<p><b>Entry %1</b>\r\n").arg(i);
            while (text.size() < kEntryChars)
                text += QString::fromUtf8(words[random() % 10]) +
                        (random() % 12 == 0 ? QStringLiteral("\r\n  ") : QStringLiteral(" "));
            entries.AddObject(QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0')),
                              text + QStringLiteral("</p>"));
        }
        const QString path = BuildResourceModule(
            false, entries, QStringLiteral("Bench Book"), QStringLiteral("BenchB"), QStringLiteral("USERMOD"),
            QString(), true, kHashSeedUserModule, FDir.path(), nullptr, nullptr, 5);
        Module = std::make_unique<TQVDictionaryModule>(path);
    }

    QTemporaryDir FDir;
    std::unique_ptr<TQVDictionaryModule> Module;
};

void ExportUserBook(benchmark::State& state)
{
    static TExportBookFixture fixture;
    const QString target = fixture.FDir.filePath(QStringLiteral("export.txt"));
    for (auto _ : state)
        WriteFileAtomically(target, ExportFileBytes(UserModuleExportLines(*fixture.Module, nullptr,
                                                                          QStringLiteral("6.2.0"))));
    state.counters["entries"] = double(fixture.Module->EntryCount());
    state.counters["file MB"] = double(QFileInfo(target).size()) / 1e6;
}
BENCHMARK(ExportUserBook)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
