// Verse-page building: the HTML of Psalm 119 (176 verses) in the Strong's twin of the KJV (the
// default KJV opened with Strong's numbers shown, short title "KJVSL"), Strong's numbers shown as
// words, user highlights on with 200 highlighted words, margin links to the default commentary and
// books, no compare column. Target: a median under 10 ms.
//
// With the widgets layer built, the same page is also handed to an HTML view (offscreen) and timed
// until its document is ready, beside the 100-verse page of the view benchmark measured in the same
// run (the page with the Bible style block in front, as the view shows it).
//
// The modules are read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV the case says so and measures nothing.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/VersePage.h"
#ifdef ORRINDEL_BENCH_VIEW
#include "ViewBenchPages.h"
#include <QApplication>
#endif

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::uint32_t LightDesktop(TColor color)
{
    return color == clWindowText ? 0x000000 : 0xFFFFFF;
}

struct TLibrary
{
    std::unique_ptr<TQVBibleModule> Kjvsl;
    std::unique_ptr<TQVStrongsDataModule> Strongs;
    std::unique_ptr<TQVCommentaryModule> Commentary;
    std::vector<std::unique_ptr<TQVDictionaryModule>> Books;
    TBibleHighlighter Highlighter{QStringLiteral("bench")};
};

/// The page request and context of Psalm 119 (adds the 200 highlights to the library's highlighter).
struct TPsalm119
{
    TVersePageRequest Request;
    TVersePageContext Context;
    TQVProperties Props;
};

TPsalm119 Psalm119(TLibrary& lib)
{
    const TQVBibleModule& bible = *lib.Kjvsl;
    const int first = bible.GetVerseNum(19, 119, 1);
    const int last = bible.GetVerseNum(19, 119, 255);

    // 200 words: a run of 5 neighbouring words in each of 40 verses, alternating two colours.
    lib.Highlighter.Clear();
    for (int k = 0; k < 40; ++k) {
        QString selection;
        const int verse = first + k * 4;
        for (int w = 2; w < 7; ++w)
            selection += QStringLiteral("<span id=\"qv_vw_%1_KJVSL_%2\">w</span> ").arg(verse).arg(w);
        TBHHighlightProperties props;
        props.BackColorRGB = (k % 2) ? 0x00FFFF : 0x80FF80;
        lib.Highlighter.SetHighlightingFromSelection(selection, props, {hbReplaceAll});
    }

    TPsalm119 p;
    for (int v = first; v <= last; ++v)
        p.Request.VerseList.push_back(std::uint16_t(v));
    p.Context.Bible = &bible;
    p.Context.KJVBible = &bible;
    p.Context.StrongsData = lib.Strongs.get();
    p.Context.UserHighlighter = &lib.Highlighter;
    p.Context.ResolveSystemColor = &LightDesktop;
    p.Context.CommentsArray = {lib.Commentary.get()};
    for (const auto& book : lib.Books)
        p.Context.DictsArray.push_back(book.get());
    p.Props.StrongsNumberAsWord = true;
    p.Context.ViewProps.ShowUserHighlights = true;
    return p;
}

void BuildPsalm119(benchmark::State& state, TLibrary& lib)
{
    const TPsalm119 p = Psalm119(lib);
    qsizetype chars = 0;
    for (auto _ : state) {
        const TVersePage page = BuildVersePage(p.Request, p.Context, p.Props);
        chars = page.Html.size();
        benchmark::DoNotOptimize(page.Html.constData());
    }
    state.counters["verses"] = double(p.Request.VerseList.size());
    state.counters["chars"] = double(chars);
}

#ifdef ORRINDEL_BENCH_VIEW
void ShowPsalm119(benchmark::State& state, TLibrary& lib)
{
    const TPsalm119 p = Psalm119(lib);
    MeasurePageToDocumentComplete(state,
                                  BenchBibleStyles() + BuildVersePage(p.Request, p.Context, p.Props).Html);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef ORRINDEL_BENCH_VIEW
    UseOffscreenPlatform();
    QApplication app(argc, argv);
#endif
    QString folder = qEnvironmentVariable("ORRINDEL_LIBRARY");
    if (folder.isEmpty())
        folder = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY);
    const QDir dir(folder);
    TLibrary lib;
    if (QFileInfo::exists(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")))) {
        lib.Kjvsl = std::make_unique<TQVBibleModule>(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        lib.Kjvsl->SetShowStrongs(true);
        lib.Kjvsl->SetShortTitle(QStringLiteral("KJVSL"));
        lib.Strongs = std::make_unique<TQVStrongsDataModule>(dir.filePath(QStringLiteral("stgdat.qv6")));
        lib.Commentary =
            std::make_unique<TQVCommentaryModule>(dir.filePath(QStringLiteral("Modules/MHCC.qv5cmty")));
        for (const char* name : {"Naves.qv5book", "StrGrk.qv5book", "StrHeb.qv5book"})
            lib.Books.push_back(std::make_unique<TQVDictionaryModule>(
                dir.filePath(QStringLiteral("Modules/") + QLatin1String(name))));
        benchmark::RegisterBenchmark("VersePage/Psalm 119 of KJVSL, words, 200 highlights, margin links",
                                     [&lib](benchmark::State& state) { BuildPsalm119(state, lib); })
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
#ifdef ORRINDEL_BENCH_VIEW
        benchmark::RegisterBenchmark("VersePageView/Psalm 119 page to document ready",
                                     [&lib](benchmark::State& state) { ShowPsalm119(state, lib); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
#endif
    } else {
        std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible.\n",
                    qPrintable(folder));
    }

#ifdef ORRINDEL_BENCH_VIEW
    benchmark::RegisterBenchmark(
        "VersePageView/100-verse page to document ready",
        [](benchmark::State& state) { MeasurePageToDocumentComplete(state, HundredVersePage()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
#endif
    return RunBenchmarks(argc, argv);
}
