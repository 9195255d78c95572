// The commentary panel on the offscreen platform over the default library (KJV, the default
// commentary), as the main window makes it follow the verse the user goes to:
// - John316ToDocumentReady: LoadEntryTextByVerse (John 3:16) until the view reports the page ready.
//   The default commentary has no comment on that verse: the page says so and links the commented
//   verses before and after it (found by searching the verse slots).
// - John301ToDocumentReady: the same for John 3:1, whose comment covers John 3:1-21: a long entry
//   with its reference tags made into links.
// One display per repetition, from the command until the view reports the document ready; 20
// repetitions, median. Before each, another verse is shown (not timed) so that every timed display
// replaces a different page, as following the verse does. "build_ms" is the part until the page is
// built and handed to the view. Reported, no target.
//
// The modules are read from the build's library folder (ORRINDEL_LIBRARY overrides it); without them
// the program says so and measures nothing.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "ViewBenchPages.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/CommentView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/FrameResourceView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

/// The default library served by a fake main window, and a shown window with one commentary panel;
/// made once and kept for every repetition.
struct TPanelFixture
{
    explicit TPanelFixture(const QDir& dir)
    {
        Kjv = std::make_unique<TQVBibleModule>(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        Commentary =
            std::make_unique<TQVCommentaryModule>(dir.filePath(QStringLiteral("Modules/MHCC.qv5cmty")));
        Main.FBibles = {Kjv.get()};
        Main.FKJVBible = Kjv.get();
        Main.FCommentaries = {Commentary.get()};
        Properties = DefaultProperties(CurrentPropertiesEnvironment());
        InitReferenceParser(Kjv.get());

        auto* layout = new QVBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        Panel = new TFrameCommentView(&Window);
        layout->addWidget(Panel);
        Main.FFrameComment = Panel;
        Panel->Initialize(Main.FCommentaries);
        Window.resize(760, 560);
        Window.show();
        Panel->LoadModuleAndEntryByVerse(0, 0, false, 0, 0);
        WaitReady({Panel->FrameResourceView1}); // the engine's start-up is not part of the figure
    }
    ~TPanelFixture() { InitReferenceParser(nullptr); }

    /// 0-based verse of John 3:n.
    int John3(int verse) const { return Kjv->GetVerseNum(43, 3, verse) - 1; }

    std::unique_ptr<TQVBibleModule> Kjv;
    std::unique_ptr<TQVCommentaryModule> Commentary;
    TFakeMainServices Main;
    QWidget Window;
    TFrameCommentView* Panel = nullptr;
};

void VerseToDocumentReady(benchmark::State& state, TPanelFixture& fixture, int verse)
{
    TFrameResourceView* view = fixture.Panel->FrameResourceView1;
    double buildMs = 0;
    for (auto _ : state) {
        fixture.Panel->LoadEntryTextByVerse(fixture.John3(36)); // another page first, not timed
        WaitReady({view});
        QElapsedTimer timer;
        timer.start();
        fixture.Panel->LoadEntryTextByVerse(verse);
        buildMs = double(timer.nsecsElapsed()) / 1e6; // the page built and handed to the view
        WaitReady({view});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["chars"] = double(view->DocumentSource().size());
    state.counters["build_ms"] = buildMs;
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
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("Modules/MHCC.qv5cmty")))) {
        std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible and "
                    "Modules/MHCC.qv5cmty.\n",
                    qPrintable(folder));
        return 0;
    }
    const auto registerVerse = [&](const char* name, int verseOfJohn3) {
        benchmark::RegisterBenchmark(name,
                                     [&, verseOfJohn3](benchmark::State& state) {
                                         if (!fixture)
                                             fixture = std::make_unique<TPanelFixture>(dir);
                                         VerseToDocumentReady(state, *fixture, fixture->John3(verseOfJohn3));
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(20)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    };
    registerVerse("CommentaryView/John316ToDocumentReady", 16);
    registerVerse("CommentaryView/John301ToDocumentReady", 1);
    const int result = RunBenchmarks(argc, argv);
    fixture.reset();
    return result;
}
