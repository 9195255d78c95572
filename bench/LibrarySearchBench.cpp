// The full-library search over the default library, as its worker runs it, and the first look at a
// large result:
// - LibrarySearch/<word>: one run over every module of the library (Bibles, books, commentaries) for
//   the word as an expression (the dialog's "ALL" method). Targets: "love" at most 0.5 s, "the" at
//   most 2 s.
// - LoadStoreFirstPage: a store of 5,000 KJV hits (the first 5,000 verses holding "the", with the
//   search's keys) turned into the results tree's groups, its page selector and the HTML of its first
//   page, as the results tree does when it takes a store. Target: at most 150 ms.
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV nothing is measured.
#include "RunBenchmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/SearchResultStore.h"
#include "tools/search/LibrarySearch.h"
#include "tools/search/ResultsTreeModel.h"
#include "tools/search/SearchResultsPage.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct TLibrary
{
    std::vector<std::unique_ptr<TQVBibleModule>> Bibles;
    std::vector<std::unique_ptr<TQVDictionaryModule>> Books;
    std::vector<std::unique_ptr<TQVCommentaryModule>> Commentaries;

    explicit TLibrary(const QDir& folder)
    {
        const QDir modules(folder.filePath(QStringLiteral("Modules")));
        for (const QString& name : modules.entryList(QDir::Files, QDir::Name)) {
            const QString path = modules.filePath(name);
            if (name.endsWith(QStringLiteral(".qv5bible")))
                Bibles.push_back(std::make_unique<TQVBibleModule>(path));
            else if (name.endsWith(QStringLiteral(".qv5book")))
                Books.push_back(std::make_unique<TQVDictionaryModule>(path));
            else if (name.endsWith(QStringLiteral(".qv5cmty")))
                Commentaries.push_back(std::make_unique<TQVCommentaryModule>(path));
        }
    }
    std::unique_ptr<TSearchResultStore> Store(const QString& text) const
    {
        auto store = std::make_unique<TSearchResultStore>(text);
        store->EvaluateString = true;
        for (const auto& bible : Bibles)
            store->AddNode(bible.get(), bible->NumberOfVerses());
        for (const auto& book : Books)
            store->AddNode(book.get(), book->EntryCount());
        for (const auto& commentary : Commentaries)
            store->AddNode(commentary.get(), commentary->EntryCount());
        return store;
    }
};

QDir LibraryFolder()
{
    const QByteArray env = qgetenv("ORRINDEL_LIBRARY");
    return QDir(env.isEmpty() ? QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) : QString::fromLocal8Bit(env));
}

TLibrary* Library()
{
    static std::unique_ptr<TLibrary> library = [] {
        const QDir folder = LibraryFolder();
        return QFileInfo::exists(folder.filePath(QStringLiteral("Modules/KJV.qv5bible")))
                   ? std::make_unique<TLibrary>(folder)
                   : nullptr;
    }();
    return library.get();
}

void BM_LibrarySearch(benchmark::State& state, const char* word)
{
    TLibrary* library = Library();
    if (!library) {
        state.SkipWithError("no default library");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        auto store = library->Store(QString::fromLatin1(word));
        std::atomic<bool> stop{false};
        RunLibrarySearch(*store, stop);
        found = store->ResultCount;
    }
    state.counters["hits"] = found;
    state.counters["modules"] = double(library->Store(QString())->Count());
}
BENCHMARK_CAPTURE(BM_LibrarySearch, love, "love")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_LibrarySearch, the, "the")->Unit(benchmark::kMillisecond)->MinTime(4);

void BM_LoadStoreFirstPage(benchmark::State& state)
{
    TLibrary* library = Library();
    if (!library) {
        state.SkipWithError("no default library");
        return;
    }
    TQVBibleModule* kjv = library->Bibles.front().get();
    for (const auto& bible : library->Bibles)
        if (bible->ShortTitle() == QStringLiteral("KJV"))
            kjv = bible.get();
    // The keys of a real search, the bits cut to the first 5,000 hits.
    TSearchResultStore found(QStringLiteral("the"));
    found.EvaluateString = true;
    found.AddNode(kjv, kjv->NumberOfVerses());
    std::atomic<bool> stop{false};
    RunLibrarySearch(found, stop);
    const std::vector<int> all = NodeMatchIndexes(*found.GetNode(0));
    const int kHits = 5000;
    int pageLength = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TSearchResultStore>(QStringLiteral("the"));
        store->AddNode(kjv, kjv->NumberOfVerses());
        store->GetNode(0)->SearchKeysData = found.GetNode(0)->SearchKeysData;
        TVerseList verses;
        for (int i = 0; i < kHits && i < int(all.size()); ++i)
            verses.push_back(std::uint16_t(all[std::size_t(i)] + 1));
        store->AddVerseMatches(0, verses);
        state.ResumeTiming();

        const TNodeInfoList groups = BuildSearchResultGroups(*store);
        const std::vector<int> entries = NodeMatchIndexes(*groups.front()->ChildNodeList.front()->BigSearchNode);
        TResultsPageSource source;
        source.Bible = kjv;
        source.KJV = kjv;
        source.Keys = &store->GetNode(0)->SearchKeysData;
        const QStringList captions = ResultPageCaptions(source, entries);
        const QString page = ResultsPageHtml(source, entries, 0, QStringLiteral("FFFF00"));
        pageLength = int(page.size()) + int(captions.size());
        benchmark::DoNotOptimize(pageLength);
    }
    state.counters["page_chars"] = pageLength;
}
BENCHMARK(BM_LoadStoreFirstPage)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
