// Imports of earlier versions' user modules, from opening the old files to the new module's file in
// place, over the default library's KJV (measures nothing without it):
//
// - BM_ImportNoteSet3x: a full 3.x note set, a note on each of the 31102 verses, about 5 MB of text in
//   all (160-byte notes of words from a 5,000-word vocabulary, every eighth with a "#" reference).
// - BM_ImportBook4x: a 4.x book of 10,000 entries of about 500 bytes, every fourth with an embedded
//   verse-link block.
//
// Targets: each at most 3 s.
#include "RunBenchmarks.h"
#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xModuleFile.h"
#include "editor/import/UserModuleImport.h"
#include "fixtures/OldUserModuleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

namespace {

using namespace OldUserModuleFixture;

const TQVBibleModule* KJV()
{
    static const std::unique_ptr<TQVBibleModule> kjv = []() -> std::unique_ptr<TQVBibleModule> {
        const QString path = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/KJV.qv5bible");
        if (!QFile::exists(path))
            return nullptr;
        auto bible = std::make_unique<TQVBibleModule>(path);
        InitReferenceParser(bible.get());
        return bible;
    }();
    return kjv.get();
}

/// `bytes` of words from the vocabulary.
QByteArray Words(std::mt19937& random, int bytes)
{
    std::uniform_int_distribution<int> word(0, 4999);
    QByteArray text;
    while (text.size() < bytes)
        text += "w" + QByteArray::number(word(random)) + ' ';
    return text;
}

/// Times `import` (opening the old files included) into a fresh user folder, the built file removed
/// between runs.
template <class F> void TimeImports(benchmark::State& state, const QTemporaryDir& dir, F&& import)
{
    const QString folder = dir.filePath(QStringLiteral("user"));
    QDir().mkpath(folder);
    for (auto _ : state) {
        TUserModuleImportTarget target;
        target.Title = QStringLiteral("Bench");
        target.Abbreviation = QStringLiteral("BENCH");
        target.Folder = folder;
        target.Bible = KJV();
        TUserModuleImportResult result;
        if (!import(target, result))
            state.SkipWithError("nothing built");
        state.PauseTiming();
        QFile::remove(result.FileName);
        state.ResumeTiming();
    }
}

void BM_ImportNoteSet3x(benchmark::State& state)
{
    if (!KJV()) {
        state.SkipWithError("no default library");
        return;
    }
    QTemporaryDir dir;
    std::mt19937 random(7);
    std::map<int, QByteArray> notes;
    for (int v = 1; v <= kStandardVerseCount; ++v)
        notes[v] = Words(random, 150) + (v % 8 == 0 ? "see #Joh 3:16, and more" : "");
    const TNoteSetBytes bytes = NoteSetBytes(notes);
    state.counters["nmd_MB"] = double(bytes.Text.size()) / 1e6;
    const QString nmi = WriteNoteSet(dir.path(), QStringLiteral("Bench"), bytes);
    TimeImports(state, dir, [&nmi](const TUserModuleImportTarget& target, TUserModuleImportResult& result) {
        const TQV3xNoteSetModule noteSet(nmi);
        return ImportNoteSet3x(noteSet, target, result);
    });
}
BENCHMARK(BM_ImportNoteSet3x)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportBook4x(benchmark::State& state)
{
    if (!KJV()) {
        state.SkipWithError("no default library");
        return;
    }
    QTemporaryDir dir;
    std::mt19937 random(11);
    TModule4x book;
    for (int e = 0; e < 10000; ++e) {
        book.EntryTitles.push_back("Entry " + QByteArray::number(e));
        QByteArray text = "<p>" + Words(random, 480) + "</p>";
        if (e % 4 == 0)
            text += VerseBlock(Base205(std::uint32_t(e + 1)) + "+2," + Base205(26137));
        book.Entries.push_back(text);
    }
    const QString file = WriteFile(dir.filePath(QStringLiteral("bench.qvk")), ModuleBytes4x(book));
    TimeImports(state, dir, [&file](const TUserModuleImportTarget& target, TUserModuleImportResult& result) {
        return ImportUserModule4x(*TQV4xModuleFile::Open(file), target, result);
    });
}
BENCHMARK(BM_ImportBook4x)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
