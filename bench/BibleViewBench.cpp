// The Bible panel on the offscreen platform over the default library (KJV, margin links to the
// default commentary and Nave's topical book, as the panel starts):
// - NextChapterToDocumentReady: "Next Chapter" from Genesis onwards, from the command until the
//   view reports the new chapter's document ready; one turn per repetition, 20 repetitions, median
//   ("build_ms": the part until the page is built and handed to the view);
// - HundredVersePageToDocumentReady: the view benchmark's 100-verse page handed to a view until its
//   document is ready, measured in the same run the same way, for comparison;
// - NextChapterOverHundredVersePage: per repetition one turn and then the 100-verse page in a view
//   of its own, each timed as above; the figure is the turn, "over_ms" its excess over the page just
//   after it. Alternating the two keeps the noise of a busy machine out of the comparison.
// Target: the chapter turn's median at most 15 ms above the 100-verse page's (median "over_ms").
//
// The modules are read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV the chapter case says so and measures nothing.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "ViewBenchPages.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/BibleView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/FrameResourceView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

/// The default library served by a fake main window, and a shown window with one Bible panel on the
/// KJV; made once and kept for every repetition.
struct TPanelFixture
{
    explicit TPanelFixture(const QDir& dir)
    {
        Kjv = std::make_unique<TQVBibleModule>(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        Commentary =
            std::make_unique<TQVCommentaryModule>(dir.filePath(QStringLiteral("Modules/MHCC.qv5cmty")));
        Naves = std::make_unique<TQVDictionaryModule>(dir.filePath(QStringLiteral("Modules/Naves.qv5book")));
        Main.FBibles = {Kjv.get()};
        Main.FKJVBible = Kjv.get();
        Main.FCommentaries = {Commentary.get()};
        Main.FDictionaries = {Naves.get()};
        Properties = DefaultProperties(CurrentPropertiesEnvironment());

        auto* layout = new QVBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        Panel = new TFrameBibleView(&Window);
        layout->addWidget(Panel);
        Main.FFrameBible = Panel;
        Panel->Initialize(Main.FBibles, Main.FCommentaries, Main.FDictionaries,
                          Properties.BibleViewProperties, true);
        Panel->SetCurrentBible(Kjv.get());
        Window.resize(900, 620);
        Window.show();
        Panel->SetVerse(1);
        WaitReady({Panel->FrameResourceView1}); // the engine's start-up is not part of the figure
    }

    std::unique_ptr<TQVBibleModule> Kjv;
    std::unique_ptr<TQVCommentaryModule> Commentary;
    std::unique_ptr<TQVDictionaryModule> Naves;
    TFakeMainServices Main;
    QWidget Window;
    TFrameBibleView* Panel = nullptr;
};

void NextChapterToDocumentReady(benchmark::State& state, TPanelFixture& fixture)
{
    TFrameResourceView* view = fixture.Panel->FrameResourceView1;
    double buildMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        fixture.Panel->NextChapter();
        buildMs = double(timer.nsecsElapsed()) / 1e6; // the page built and handed to the view
        WaitReady({view});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["verses"] = double(fixture.Panel->VerseList().size());
    state.counters["chars"] = double(view->DocumentSource().size());
    state.counters["build_ms"] = buildMs;
}

/// A shown view of its own for the 100-verse page, with the page loaded once.
struct TPageFixture
{
    TPageFixture()
    {
        auto* layout = new QHBoxLayout(&Window);
        View = new TFrameResourceView(&Window);
        layout->addWidget(View);
        Window.resize(800, 600);
        Window.show();
        View->SetSource(Page);
        WaitReady({View});
    }

    const QString Page = HundredVersePage();
    QWidget Window;
    TFrameResourceView* View = nullptr;
    int Serial = 0;
};

void NextChapterOverHundredVersePage(benchmark::State& state, TPanelFixture& panel, TPageFixture& page)
{
    TFrameResourceView* view = panel.Panel->FrameResourceView1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        panel.Panel->NextChapter();
        WaitReady({view});
        const qint64 turn = timer.nsecsElapsed();
        timer.start();
        page.View->SetSource(page.Page + QStringLiteral("<!--%1-->").arg(++page.Serial));
        WaitReady({page.View});
        state.SetIterationTime(double(turn) / 1e9);
        state.counters["page_ms"] = double(timer.nsecsElapsed()) / 1e6;
        state.counters["over_ms"] = double(turn - timer.nsecsElapsed()) / 1e6;
    }
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    ApplyProgramIconTheme();

    const QString folder = BenchLibraryFolder(ORRINDEL_DEFAULT_LIBRARY_DIR);
    const QDir dir(folder);
    std::unique_ptr<TPanelFixture> fixture;
    std::unique_ptr<TPageFixture> pageFixture;
    if (QFileInfo::exists(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")))) {
        benchmark::RegisterBenchmark("BibleView/NextChapterToDocumentReady",
                                     [&](benchmark::State& state) {
                                         if (!fixture)
                                             fixture = std::make_unique<TPanelFixture>(dir);
                                         NextChapterToDocumentReady(state, *fixture);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(20)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible.\n",
                    qPrintable(folder));
    }
    benchmark::RegisterBenchmark(
        "BibleView/HundredVersePageToDocumentReady",
        [](benchmark::State& state) { MeasurePageToDocumentComplete(state, HundredVersePage()); })
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(20)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    if (QFileInfo::exists(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")))) {
        benchmark::RegisterBenchmark("BibleView/NextChapterOverHundredVersePage",
                                     [&](benchmark::State& state) {
                                         if (!fixture)
                                             fixture = std::make_unique<TPanelFixture>(dir);
                                         if (!pageFixture)
                                             pageFixture = std::make_unique<TPageFixture>();
                                         NextChapterOverHundredVersePage(state, *fixture, *pageFixture);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(20)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    const int result = RunBenchmarks(argc, argv);
    pageFixture.reset();
    fixture.reset();
    return result;
}
