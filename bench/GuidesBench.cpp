// The study tools over the default library: the loose topic guide over every book title (target: a
// median of at most 300 ms), the verse guides of Psalm 119 (at most 100 ms) and of the New Testament
// (at most 1 s) over the commentary and every book, the English-Strong's index of "love" from the
// verse search to the report (at most 150 ms), and a Ctrl+hover hint's Bible search preview the first
// time a word is hovered (at most 50 ms; later hovers of the word are answered from a cache).
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without it
// the program says so and measures nothing.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "mainwindow/state/HoverSearchPreview.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "tools/guide/TopicGuide.h"
#include "tools/strongsindex/EnglishStrongsIndex.h"

#include <QDir>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct TLibrary
{
    std::unique_ptr<TQVBibleModule> Kjv;
    std::unique_ptr<TQVStrongsDataModule> Strongs;
    std::vector<std::unique_ptr<TQVDictionaryModule>> Books;
    std::unique_ptr<TQVCommentaryModule> Commentary;

    std::vector<TQVDictionaryModule*> BookList() const
    {
        std::vector<TQVDictionaryModule*> list;
        for (const auto& book : Books)
            list.push_back(book.get());
        return list;
    }
    TQVDictionaryModule* Book(const QString& ShortTitle) const
    {
        for (const auto& book : Books)
            if (book->ShortTitle() == ShortTitle)
                return book.get();
        return nullptr;
    }
};

void Register(const char* Name, std::function<void(benchmark::State&)> Run)
{
    benchmark::RegisterBenchmark(Name, std::move(Run))
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder = BenchLibraryFolder(ORRINDEL_DEFAULT_LIBRARY_DIR);
    TLibrary lib;
    if (BenchLibraryHoldsKJV(folder)) {
        const QDir dir(folder);
        lib.Kjv = std::make_unique<TQVBibleModule>(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        lib.Strongs = std::make_unique<TQVStrongsDataModule>(dir.filePath(QStringLiteral("stgdat.qv6")));
        SharedStrongsData = lib.Strongs.get();
        for (const QString& file : QDir(dir.filePath(QStringLiteral("Modules"))).entryList({QStringLiteral("*.qv5book")}))
            lib.Books.push_back(std::make_unique<TQVDictionaryModule>(dir.filePath(QStringLiteral("Modules/") + file)));
        const QStringList commentaries = QDir(dir.filePath(QStringLiteral("Modules"))).entryList({QStringLiteral("*.qv5cmty")});
        if (!commentaries.isEmpty())
            lib.Commentary =
                std::make_unique<TQVCommentaryModule>(dir.filePath(QStringLiteral("Modules/") + commentaries.front()));
        const std::vector<TQVCommentaryModule*> cmty =
            lib.Commentary ? std::vector<TQVCommentaryModule*>{lib.Commentary.get()} : std::vector<TQVCommentaryModule*>{};

        Register("Guides/loose topic guide of \"grace\" over every book title", [&lib](benchmark::State& state) {
            int titles = 0;
            for (const auto& book : lib.Books)
                titles += book->EntryTitles().Count();
            int found = 0;
            for (auto _ : state)
                found = BuildTopicGuide(QStringLiteral("grace"), lib.BookList(), false, true, true).EntryCount;
            state.counters["titles"] = titles;
            state.counters["entries"] = found;
        });
        const auto verseGuide = [&lib, cmty](benchmark::State& state, int First, int Last) {
            int found = 0;
            for (auto _ : state)
                found = BuildVerseGuide(First, Last, QStringLiteral("passage"), cmty, lib.BookList(), false).EntryCount;
            state.counters["entries"] = found;
        };
        const int ps119First = lib.Kjv->GetVerseNum(19, 119, 1);
        const int ps119Last = lib.Kjv->GetVerseNum(19, 119, 176);
        Register("Guides/verse guide of Psalm 119", [verseGuide, ps119First, ps119Last](benchmark::State& state) {
            verseGuide(state, ps119First, ps119Last);
        });
        Register("Guides/verse guide of the New Testament", [verseGuide](benchmark::State& state) {
            verseGuide(state, kLastOldTestamentVerse + 1, kStandardVerseCount);
        });
        Register("Guides/English-Strong's index of \"love\"", [&lib](benchmark::State& state) {
            QString report;
            for (auto _ : state) {
                const TVerseList verses = EnglishStrongsVerses(*lib.Kjv, QStringLiteral("love"));
                const TEnglishStrongsScan scan = ScanEnglishStrongs(*lib.Kjv, QStringLiteral("love"), verses, esbBoth);
                report = EnglishStrongsReport(scan, esbBoth, lib.Strongs.get(), lib.Book(QStringLiteral("StrHeb")),
                                              lib.Book(QStringLiteral("StrGrk")));
            }
            state.counters["chars"] = double(report.size());
        });
        Register("Guides/hover hint's first search preview of \"love\"", [&lib](benchmark::State& state) {
            THoverSearchPreview preview;
            for (auto _ : state)
                preview = BuildHoverSearchPreview(*lib.Kjv, QStringLiteral("\"love\""));
            state.counters["chars"] = double(preview.Html.size());
        });
    }
    const int result = RunBenchmarks(argc, argv);
    SharedStrongsData = nullptr;
    return result;
}
