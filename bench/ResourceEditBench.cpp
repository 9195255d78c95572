// Book and commentary module costs.
//
// - Word searches over a commentary the size of a full one (31102 verse slots, a comment on every
//   fourth verse, a 20,000-word index), built here; and over the default library's commentary when
//   the build made one: the first *.qv5cmty or *.qv6cmty in ORRINDEL_BENCH_MODULES, or else in
//   bin/Modules of the build folder (skipped when there is none). The word list is decoded before
//   timing, as it is after the first search of a session.
// - Saving one entry of a user book of 5,000 entries averaging 2 KB (a 20,000-word vocabulary):
//   the whole save, with the new file and its folder flushed to the disk. The book lies in the
//   system's temporary folder, which must be on a disk (not in memory) for the flush to count.
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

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

/// The default library's commentary, null when the build made none.
TQVCommentaryModule* DefaultCommentary()
{
    static const std::unique_ptr<TQVCommentaryModule> module = []() -> std::unique_ptr<TQVCommentaryModule> {
        QString folder = qEnvironmentVariable("ORRINDEL_BENCH_MODULES");
        if (folder.isEmpty()) // the bench runs from <build>/bench, the library lies in <build>/bin/Modules
            folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                     QStringLiteral("/../bin/Modules");
        const QStringList found =
            QDir(folder).entryList({QStringLiteral("*.qv5cmty"), QStringLiteral("*.qv6cmty")}, QDir::Files);
        if (found.isEmpty())
            return nullptr;
        auto opened = std::make_unique<TQVCommentaryModule>(QDir(folder).filePath(found.first()));
        opened->IndexedWordList();
        return opened;
    }();
    return module.get();
}

void DefaultCommentaryWordSearch(benchmark::State& state, const char* word)
{
    TQVCommentaryModule* module = DefaultCommentary();
    if (!module) {
        state.SkipWithError("no commentary in the default library");
        return;
    }
    state.SetLabel(module->ShortTitle().toStdString());
    for (auto _ : state) {
        TQVSearchKeysData keys;
        benchmark::DoNotOptimize(module->GetEntriesWithWord(QString::fromLatin1(word), {}, keys, -1, -1));
    }
}
BENCHMARK_CAPTURE(DefaultCommentaryWordSearch, love, "love")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DefaultCommentaryWordSearch, the, "the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DefaultCommentaryWordSearch, fuzzy, "lvoe~")->Unit(benchmark::kMillisecond);

/// An entry text of about `bytes` bytes of words drawn from `vocabulary`.
QString EntryText(std::mt19937& random, const QStringList& vocabulary, int bytes)
{
    QString text = QStringLiteral("<p>");
    while (text.size() < bytes - 4) {
        text += vocabulary[int(random() % std::uint32_t(vocabulary.size()))];
        text += random() % 12 == 0 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text + QStringLiteral("</p>");
}

class TUserBookFixture
{
public:
    static constexpr int kEntries = 5000;
    static constexpr int kEntryBytes = 2048;

    TUserBookFixture()
    {
        std::mt19937 random(1611);
        static const char* const syllables[] = {"ba", "ce", "di",  "fo", "gu", "ha", "je", "ki", "lo", "mu",
                                                "na", "pe", "qui", "ro", "su", "ta", "ve", "wi", "xo", "za"};
        // 20 x 20 x 20 three-syllable words and their capitalized forms: 16,000 words, plus short ones.
        for (const char* a : syllables)
            for (const char* b : syllables)
                for (const char* c : syllables) {
                    const QString word = QLatin1String(a) + QLatin1String(b) + QLatin1String(c);
                    Vocabulary << word;
                    if (random() % 2 == 0)
                        Vocabulary << word.left(1).toUpper() + word.mid(1);
                }
        for (const char* a : syllables)
            for (const char* b : syllables)
                Vocabulary << QLatin1String(a) + QLatin1String(b);
        TStringList entries;
        for (int i = 0; i < kEntries; ++i)
            entries.AddObject(QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0')),
                              EntryText(random, Vocabulary, kEntryBytes));
        const QString path =
            BuildResourceModule(false, entries, QStringLiteral("Bench Notes"), QStringLiteral("BenchN"),
                                QStringLiteral("USERMOD"), QString(), true, kHashSeedUserModule, FDir.path(),
                                nullptr, nullptr, 5);
        Module = std::make_unique<TQVDictionaryModule>(path);
        for (int i = 0; i < 2; ++i)
            Texts << EntryText(random, Vocabulary, kEntryBytes);
    }

    QTemporaryDir FDir;
    QStringList Vocabulary;
    QStringList Texts;
    std::unique_ptr<TQVDictionaryModule> Module;
};

void SaveOneEntryOfUserBook(benchmark::State& state)
{
    static TUserBookFixture fixture;
    TQVDictionaryModule& book = *fixture.Module;
    int turn = 0;
    for (auto _ : state) {
        // Alternate texts, so that every save changes the entry and its words.
        book.SaveEntry(fixture.Texts[turn % 2], 2500, nullptr);
        ++turn;
    }
    state.counters["file MB"] = double(QFileInfo(book.FileName()).size()) / 1e6;
    state.counters["words"] = double(book.NumberOfWords());
}
BENCHMARK(SaveOneEntryOfUserBook)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
