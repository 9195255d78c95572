// The results panel loading a large search result: the 24,127 verses of the default library's KJV
// that hold the word "the", with every match counted (the panel's list load; target: a median under
// 100 ms), and the HTML of the list's first page of 100 verses with the hits marked and the margin
// links of the default commentary and books (target: a median under 20 ms).
//
// The modules are read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV the program says so and measures nothing.
#include "RunBenchmarks.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/VerseListContent.h"
#include "render/html/VersePage.h"
#include "render/html/ViewStyles.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Sets up the library and the search once in main, so that the two registered benchmarks time only
// the list load and the page building. Both benchmarks take the same TLibrary by const reference
// and depend on the verses and search data that main left in it. System colours go through a fixed
// black-and-white mapping, so the page's colours do not follow the desktop the run happens on.
std::uint32_t LightDesktop(TColor color)
{
    // Any colour other than clWindowText becomes white, so this suits only backgrounds and window
    // text.
    return color == clWindowText ? 0x000000 : 0xFFFFFF;
}

// Owns the modules that the search data and the page context point into with raw pointers, so it
// has to outlive every benchmark run.
struct TLibrary
{
    std::unique_ptr<TQVBibleModule> Kjv;
    std::unique_ptr<TQVCommentaryModule> Commentary;
    std::vector<std::unique_ptr<TQVDictionaryModule>> Books;
    TParagraphMap PMap{};
    TQVBibleSearchDataStruct Search;
    TVerseList Verses;
};

void LoadVerseList(benchmark::State& state, const TLibrary& lib)
{
    int total = 0;
    for (auto _ : state) {
        // A fresh content object per iteration makes each pass a full first load, with its
        // construction and destruction timed as well.
        TVerseListContent content;
        content.Load(lib.Verses, QStringLiteral("KJV Search: the"), lib.Search);
        total = content.MatchTotal();
        benchmark::DoNotOptimize(total);
    }
    state.counters["verses"] = double(lib.Verses.size());
    state.counters["matches"] = double(total);
}

void FirstPageHtml(benchmark::State& state, const TLibrary& lib)
{
    TVersePageRequest request;
    // The request carries the whole result list; First and Last pick the page out of it.
    request.VerseList = lib.Verses;
    request.AsVerseList = true;
    request.SearchKeyData = lib.Search.SearchResultKeysData;
    request.First = 0;
    // Last is inclusive: a page size of 100 gives indexes 0 to 99.
    request.Last = kVerseListPageSize - 1;
    TVersePageContext context;
    context.Bible = lib.Kjv.get();
    context.KJVBible = lib.Kjv.get();
    context.ViewProps = Properties.VerseListViewProperties;
    context.ResolveSystemColor = &LightDesktop;
    // Reads the view properties from the context, so they must be assigned before this.
    context.StylesB = BuildViewStyleSheet(context.ViewProps.BackgroundColor, context.ViewProps.TextColor,
                                          Properties.DefaultLinkColor, context.ViewProps.MainSize,
                                          context.ViewProps.MainFont, true, &LightDesktop);
    context.CommentsArray = {lib.Commentary.get()};
    for (const auto& book : lib.Books)
        context.DictsArray.push_back(book.get());
    // The lambda copies this pointer, not the map, so each lookup reads the library's own map.
    const TParagraphMap* pmap = &lib.PMap;
    context.ParagraphStarts = [pmap](int verse) { return ParagraphStarts(pmap, verse); };

    qsizetype chars = 0;
    int verses = 0;
    for (auto _ : state) {
        const TVersePage page = BuildVersePage(request, context);
        chars = page.Html.size();
        verses = page.VerseCount;
        benchmark::DoNotOptimize(page.Html.constData());
    }
    state.counters["verses"] = double(verses);
    state.counters["chars"] = double(chars);
}

} // namespace

int main(int argc, char** argv)
{
    QString folder = qEnvironmentVariable("ORRINDEL_LIBRARY");
    // Covers a variable that is set but empty as well as one that is not set.
    if (folder.isEmpty())
        folder = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY);
    const QDir dir(folder);
    // Declared outside the branch because the registered lambdas hold a reference to it and run
    // only in RunBenchmarks below.
    TLibrary lib;
    if (QFileInfo::exists(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")))) {
        lib.Kjv = std::make_unique<TQVBibleModule>(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        lib.Commentary =
            std::make_unique<TQVCommentaryModule>(dir.filePath(QStringLiteral("Modules/MHCC.qv5cmty")));
        for (const char* name : {"Naves.qv5book", "StrGrk.qv5book", "StrHeb.qv5book"})
            lib.Books.push_back(std::make_unique<TQVDictionaryModule>(
                dir.filePath(QStringLiteral("Modules/") + QLatin1String(name))));
        lib.PMap = ReadParagraphMap(dir.filePath(kParagraphMapFileName));
        // The search takes its Bible and text from this struct, so both are set before the call.
        lib.Search.Bible = lib.Kjv.get();
        lib.Search.Text = QStringLiteral("the");
        SearchBibleModule(lib.Search, lib.Verses);

        // Registered after the search has filled the list. Wall-clock time is reported, and only
        // the aggregates of the ten repetitions, the median among them.
        benchmark::RegisterBenchmark("VerseList/LoadVerseList of the 24,127 KJV verses holding \"the\"",
                                     [&lib](benchmark::State& state) { LoadVerseList(state, lib); })
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("VerseList/first page HTML of that list, hits marked, margin links",
                                     [&lib](benchmark::State& state) { FirstPageHtml(state, lib); })
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible.\n",
                    qPrintable(folder));
    }

    // Also reached without a library; nothing is registered then.
    return RunBenchmarks(argc, argv);
}
