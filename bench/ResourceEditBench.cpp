// Book and commentary search costs: a word search over a commentary the size of a full one (31102
// verse slots, a comment on every fourth verse, a 20,000-word index), built here because the
// default library holds no commentary. The word list is decoded before timing, as it is after the
// first search of a session.
#include "modules/QV5ResourceModules.h"
#include "modules/ResourceModuleWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class TCommentaryFixture
{
public:
    TCommentaryFixture()
    {
        TResourceModuleContent content;
        content.IsCommentary = true;
        content.Title = QStringLiteral("Bench Commentary");
        content.ShortTitle = QStringLiteral("BenchC");
        content.EntryCount = kStandardVerseCount;
        const TCompressedText comment = CompressedText(QStringLiteral("<p>A comment of some length.</p>"));
        content.EntryText = [&](int entry) { return entry % 4 == 0 ? comment : TCompressedText{}; };
        for (int e = 0; e < kStandardVerseCount; e += 4)
            content.EntryTitles.Add(QStringLiteral("V%1").arg(e));
        // Word w is in every comment whose slot is a multiple of 4 * (w % 50 + 1).
        for (int w = 0; w < 20000; ++w) {
            TIndexedWord word{QStringLiteral("word%1").arg(w), {}};
            for (int e = 0; e < kStandardVerseCount; e += 4 * (w % 50 + 1))
                word.Entries.push_back(std::uint16_t(e));
            content.Words.push_back(std::move(word));
        }
        content.Words.push_back({QStringLiteral("love"), {0, 4, 400, 30000}});
        const QString path = FDir.filePath(QStringLiteral("BenchC.qv5cmty"));
        WriteResourceModuleFile(path, content, nullptr, TExistingModuleFile::emfReplace);
        Module = std::make_unique<TQVCommentaryModule>(path);
        Module->IndexedWordList();
    }

    QTemporaryDir FDir;
    std::unique_ptr<TQVCommentaryModule> Module;
};

TQVCommentaryModule& Commentary()
{
    static TCommentaryFixture fixture;
    return *fixture.Module;
}

void CommentaryWordSearch(benchmark::State& state, const char* word)
{
    TQVCommentaryModule& module = Commentary();
    for (auto _ : state) {
        TQVSearchKeysData keys;
        benchmark::DoNotOptimize(module.GetEntriesWithWord(QString::fromLatin1(word), {}, keys, -1, -1));
    }
}
BENCHMARK_CAPTURE(CommentaryWordSearch, exact, "love")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommentaryWordSearch, common, "word0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommentaryWordSearch, fuzzy, "lvoe~")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
