// Verse-page building: the HTML of Psalm 119 (176 verses) in the Strong's twin of the KJV (the
// default KJV opened with Strong's numbers shown, short title "KJVSL"), Strong's numbers shown as
// words, user highlights on with 200 highlighted words, margin links to the default commentary and
// books, no compare column. Target: a median under 10 ms.
//
// The modules are read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV the case says so and measures nothing.
#include "RunBenchmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/VersePage.h"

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

void BuildPsalm119(benchmark::State& state, TLibrary& lib)
{
    const TQVBibleModule& bible = *lib.Kjvsl;
    const int first = bible.GetVerseNum(19, 119, 1);
    const int last = bible.GetVerseNum(19, 119, 255);

    // 200 words: a run of 5 neighbouring words in each of 40 verses, alternating two colours.
    for (int k = 0; k < 40; ++k) {
        QString selection;
        const int verse = first + k * 4;
        for (int w = 2; w < 7; ++w)
            selection += QStringLiteral("<span id=\"qv_vw_%1_KJVSL_%2\">w</span> ").arg(verse).arg(w);
        TBHHighlightProperties props;
        props.BackColorRGB = (k % 2) ? 0x00FFFF : 0x80FF80;
        lib.Highlighter.SetHighlightingFromSelection(selection, props, {hbReplaceAll});
    }

    TVersePageRequest request;
    for (int v = first; v <= last; ++v)
        request.VerseList.push_back(std::uint16_t(v));
    TVersePageContext context;
    context.Bible = &bible;
    context.KJVBible = &bible;
    context.StrongsData = lib.Strongs.get();
    context.UserHighlighter = &lib.Highlighter;
    context.ResolveSystemColor = &LightDesktop;
    context.CommentsArray = {lib.Commentary.get()};
    for (const auto& book : lib.Books)
        context.DictsArray.push_back(book.get());
    TQVProperties props;
    props.StrongsNumberAsWord = true;
    context.ViewProps.ShowUserHighlights = true;

    qsizetype chars = 0;
    for (auto _ : state) {
        const TVersePage page = BuildVersePage(request, context, props);
        chars = page.Html.size();
        benchmark::DoNotOptimize(page.Html.constData());
    }
    state.counters["verses"] = double(last - first + 1);
    state.counters["chars"] = double(chars);
}

} // namespace

int main(int argc, char** argv)
{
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
    } else {
        std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible.\n",
                    qPrintable(folder));
    }

    return RunBenchmarks(argc, argv);
}
