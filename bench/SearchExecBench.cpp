// The main window's Bible search as the user runs it, on the offscreen platform over the default
// library (the real main window, its Bible search dialog and its verse-list panel, "ReuseVerseLists"
// on so that every search lands in the same panel):
// - DialogSearchOverPanelPage/<search>: per repetition, "Do Search" pressed in the dialog until the
//   verse-list panel reports the result's page ready, then the same panel loading the same list
//   itself (its LoadVerseList) until ready; the figure is the search, "page_ms" the panel's own
//   load just after it and "over_ms" the search's excess over it. Alternating the two keeps the
//   noise of a busy machine out of the comparison. 10 repetitions, median.
// Searches: the words "love" and "the" (normal page, ALL) and the pattern \bsanctif\w* (RegEx page).
// Target: for the word searches the median "over_ms" at most 100 ms.
// - LinkSearchLongestPause/<search>: a search link run as a link from a page is run, from the link to
//   the verse list's page ready; the figure is the longest time the window's event loop went without
//   turning (a 5 ms timer's longest gap), "total_ms" the whole run. 3 repetitions, median.
// Links: "?e*" 499 times (1,995 characters), "a*" 400 times. Target: the longest pause under 100 ms.
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV nothing is measured.
#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/VerseListView.h"
#include "platform/widgets/MRUComboBox.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/FrameResourceView.h"
#include "tools/widgets/FormSearchBible2Dlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

/// Runs the event loop (idle turns included) until the view's document is ready.
void WaitReady(const TFrameResourceView* View)
{
    while (!View->DocumentReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

/// A program folder holding links to the default library, a home folder of its own, and the main
/// window started over them and shown; made once for every case.
struct TMainFixture
{
    explicit TMainFixture(const QDir& Library)
    {
        qputenv("HOME", Home.path().toUtf8());
        const QString program = LinkProgramFolder(Home.path(), Library);
        TMainStartupEnvironment environment;
        environment.ProgramFolder = program;
        environment.ShowMessage = [](const QString& Text) { std::printf("%s\n", qPrintable(Text)); };
        StartupInProgress = true;
        Main = std::make_unique<TMain>(environment);
        Properties.ReuseVerseLists = true;
        Main->resize(1400, 900);
        Main->show();
    }

    QTemporaryDir Home;
    std::unique_ptr<TMain> Main;
};

/// What a case types into the dialog.
struct TSearchCase
{
    const char* Name;
    QString Text;
    bool Pattern;
};

/// Presses "Do Search" on the dialog with the case's text once the dialog shows; `Pressed` is started
/// just before.
void PressDoSearchWhenShown(const TSearchCase& Case, QElapsedTimer& Pressed)
{
    QTimer::singleShot(0, [&Case, &Pressed] {
        auto* dialog = qobject_cast<TFormSearchBible2Dlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QWidget* page = Case.Pattern ? dialog->TabSheetRegEx() : dialog->TabSheetNormal();
        dialog->PageControl()->setCurrentWidget(page);
        dialog
            ->findChild<QComboBox*>(Case.Pattern ? QStringLiteral("RzMRUComboBoxRegEx")
                                                 : QStringLiteral("RzMRUComboBoxSearchString"))
            ->setCurrentText(Case.Text);
        Pressed.start();
        dialog->accept();
    });
}

void DialogSearchOverPanelPage(benchmark::State& State, TMainFixture& Fixture, const TSearchCase& Case)
{
    TMain& main = *Fixture.Main;
    TFormSearchBible2Dlg& dialog = main.Search().FormSearchBible2Dlg();
    for (auto _ : State) {
        QElapsedTimer timer;
        PressDoSearchWhenShown(Case, timer);
        main.Search().ActionSearchBible->trigger();
        TFrameVerseListView* list = main.FrameVerseList();
        if (!list) {
            State.SkipWithError("the search showed no verse list");
            return;
        }
        WaitReady(list->View());
        const qint64 search = timer.nsecsElapsed();

        // The same list loaded by the panel itself.
        TQVBibleSearchDataStruct data = dialog.GetSearchDataStruct();
        TVerseList verses;
        SearchBibleModule(data, verses);
        timer.start();
        list->LoadVerseList(verses, list->Description(), data);
        WaitReady(list->View());
        const qint64 page = timer.nsecsElapsed();

        State.SetIterationTime(double(search) / 1e9);
        State.counters["page_ms"] = double(page) / 1e6;
        State.counters["over_ms"] = double(search - page) / 1e6;
        State.counters["verses"] = double(verses.size());
    }
}

/// Runs `Link` from the event loop, as a clicked link runs, and measures the longest pause of the loop
/// until the verse list shows the result.
void LinkSearchLongestPause(benchmark::State& State, TMainFixture& Fixture, const QString& Link)
{
    TMain& main = *Fixture.Main;
    for (auto _ : State) {
        QElapsedTimer total;
        QElapsedTimer gap;
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
        bool done = false;
        total.start();
        gap.start();
        tick.start(5);
        QTimer::singleShot(0, [&] {
            main.LoadResourceLink(Link, false, true, nullptr);
            done = true;
        });
        while (!done || !main.FrameVerseList() || !main.FrameVerseList()->View()->DocumentReady())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // The last turn's pause counts too.
        longest = std::max(longest, gap.elapsed());
        State.SetIterationTime(double(longest) / 1e3);
        State.counters["total_ms"] = double(total.elapsed());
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
    if (!BenchLibraryHoldsKJV(folder))
        return 0;
    static const TSearchCase cases[] = {
        {"love", QStringLiteral("love"), false},
        {"the", QStringLiteral("the"), false},
        {"sanctif-pattern", QStringLiteral("\\bsanctif\\w*"), true},
    };
    std::unique_ptr<TMainFixture> fixture;
    const auto start = [&fixture, &dir] {
        if (!fixture) {
            fixture = std::make_unique<TMainFixture>(dir);
            // The engine's start-up is not part of the figure.
            WaitReady(fixture->Main->FrameBible()->FrameResourceView1);
        }
    };
    static const std::pair<const char*, QString> links[] = {
        {"e-patterns-499",
         QStringLiteral("orrindel://search+KJV/") + QStringLiteral("?e* ").repeated(499).trimmed()},
        {"a-prefixes-400",
         QStringLiteral("orrindel://search+KJV/") + QStringLiteral("a* ").repeated(400).trimmed()},
    };
    for (const auto& [name, link] : links) {
        benchmark::RegisterBenchmark((std::string("SearchExec/LinkSearchLongestPause/") + name).c_str(),
                                     [&fixture, &start, &link = link](benchmark::State& state) {
                                         start();
                                         LinkSearchLongestPause(state, *fixture, link);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    for (const TSearchCase& c : cases) {
        benchmark::RegisterBenchmark((std::string("SearchExec/DialogSearchOverPanelPage/") + c.Name).c_str(),
                                     [&fixture, &dir, &c](benchmark::State& state) {
                                         if (!fixture) {
                                             fixture = std::make_unique<TMainFixture>(dir);
                                             // The engine's start-up is not part of the figure.
                                             WaitReady(fixture->Main->FrameBible()->FrameResourceView1);
                                         }
                                         DialogSearchOverPanelPage(state, *fixture, c);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    const int result = RunBenchmarks(argc, argv);
    fixture.reset();
    return result;
}
