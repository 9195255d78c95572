// The entry editor's design page with a large entry, on the offscreen platform, over the real main window
// and the default library: the user commentary "MyN" holds on John 3:16 an entry of 1,000,000 characters
// of text with every word in a span of its own (6.9 MB of source, 5.7 MB as the page writes it) and a
// reference in each paragraph of 100 words.
//
// - WriteOutCopy/<n>: the page's markup of that entry (n times over) read back into a tree
//   (EditorMarkupDocument) and written out as entry text (SerializeEditorDocument), as a save and a
//   recovery from the editor's copy of the page do; `read_ms` is the reading alone. Linear in the size.
// - TypingPauses: the entry open in the design page; 30 times a word is typed at the end and the
//   editor's pause timer fires (one interval after the last change), which starts the work of a pause
//   (the live spelling's look at the text and the copy of the page). The time is how long the page then
//   takes to answer a script sent right after that work was asked for: the page work a pause adds
//   before the next key is handled (`page_ms_median`, `page_ms_max`). Once each pause's work is done,
//   the proportional set size of this process and the engine's processes is read: `pss_opened_MiB`
//   before the first word; the engine collects its garbage now and then, so the figures rise and fall
//   (`pss_range_MiB`), and `pss_floor_growth_MiB` is the lowest figure of the second half of the
//   pauses less the lowest of the first half: the memory that the pauses keep.
//   `cpu_percent` is the processor time of all of them over the typing, per wall-clock time.
//   Targets: page work at most 100 ms a pause; memory that does not grow pause by pause.
// - TerminationRequest/<case>: a process of this program opens the editor on the entry the same way,
//   types a word, waits for the pause's copy, types another word and then gets SIGTERM, which it answers
//   as the program does (the main window closes for termination, the program's end finishes); the time is
//   from the signal to the end of that process (`window_closed_ms_median`: to the main window's close,
//   the editor's save included). "Answering": the page answers and the text is saved; "PageStuck": the
//   page runs a script that never ends after the second word, so the text as of the pause is kept in a
//   recovery file. `kept` is 1 when the typed text reached the module (Answering) or a recovery file
//   (PageStuck). Target: at most 5 s.
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the KJV
// nothing is measured.
#include "ProgramRun.h"
#include "WindowBenchMain.h"
#include "editor/html/EditorMarkup.h"
#include "editor/html/EditorSerializer.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/ProgramEnd.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/CommentView.h"
#include "platform/StringList.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/EditorServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kTextCharacters = 1000000;
const char* const kChildSwitch = "--termination-child";

/// Paragraphs of 100 words, each word in a span of its own, and a reference in each paragraph, until the
/// text holds kTextCharacters characters.
QString LargeEntry()
{
    static const QStringList words = {
        QStringLiteral("grace"), QStringLiteral("and"),  QStringLiteral("truth"), QStringLiteral("came"),
        QStringLiteral("by"),    QStringLiteral("the"),  QStringLiteral("word"),  QStringLiteral("which"),
        QStringLiteral("was"),   QStringLiteral("light")};
    QString source;
    qint64 text = 0;
    for (int paragraph = 0; text < kTextCharacters; ++paragraph) {
        source += QStringLiteral("<p>");
        for (int w = 0; w < 100 && text < kTextCharacters; ++w) {
            const QString word =
                w == 50 ? QStringLiteral("John 3:16") : words[(paragraph + w) % words.size()];
            source += QStringLiteral("<span class=\"w\">") + word + QStringLiteral("</span> ");
            text += word.size() + 1;
        }
        source += QStringLiteral("</p>\r\n");
    }
    return source;
}

/// Runs the event loop for `Milliseconds` (without spinning: the processor time is measured).
void RunEvents(int Milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Waits, processing events, until `Done` holds or `TimeoutMs` passed; whether it holds.
template <class TPredicate> bool WaitUntil(TPredicate Done, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.hasExpired(TimeoutMs))
            return false;
        RunEvents(5);
    }
    return true;
}

void Pause(int Milliseconds)
{
    RunEvents(Milliseconds);
}

/// A home folder with the program folder over `Library` and the user commentary "MyN" holding the large
/// entry on John 3:16; HOME points to it and the XDG folders are unset.
struct THome
{
    THome(const QString& Path, const QDir& Library) : Folder(Path)
    {
        qputenv("HOME", Folder.toUtf8());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            qunsetenv(name);
        Program = LinkProgramFolder(Folder, Library);
        UserFolder = Folder + QStringLiteral("/Documents/Orrindel User Modules/");
        if (QDir(UserFolder).exists())
            return;
        QDir().mkpath(UserFolder);
        TQVBibleModule kjv(Program + QStringLiteral("Modules/KJV.qv5bible"));
        InitReferenceParser(&kjv);
        TStringList notes;
        notes.AddObject(QStringLiteral("John 3:16"), LargeEntry());
        BuildResourceModule(true, notes, QStringLiteral("My Notes"), QStringLiteral("MyN"),
                            QStringLiteral("MYNOTES"), QString(), true, kHashSeedUserModule, UserFolder, &kjv,
                            nullptr, 5);
        InitReferenceParser(nullptr);
    }
    QString Folder;
    QString Program;
    QString UserFolder;
};

/// The main window over `Home` with the editor open on John 3:16 of "MyN" in the design page.
struct TEditorOnLargeEntry
{
    explicit TEditorOnLargeEntry(const THome& Home)
    {
        Main = StartBenchMainWindow(Home.Program);
        Properties.EditorRawHTML = false;
        TFrameCommentView* panel = Main->FrameComment();
        const auto& commentaries = Main->Commentaries();
        const auto mine = std::find_if(commentaries.begin(), commentaries.end(), [](TQVCommentaryModule* c) {
            return c->ShortTitle() == QLatin1String("MyN");
        });
        if (mine == commentaries.end())
            return;
        Verse = Main->KJVBible()->GetVerseNum(43, 3, 16);
        panel->LoadModuleAndEntryByVerse(int(mine - commentaries.begin()), Verse - 1, true, 0, 0);
        panel->Menus->UpdateActions();
        panel->Menus->ActionEditComment->trigger();
        Editor = dynamic_cast<TEditorForm*>(EditorForm);
        if (!Editor)
            return;
        // The page's first load of the entry is not measured: on a busy machine it takes longer than
        // the editor's own waits.
        TEditorDesignView* view = Editor->DesignView();
        const int wait = view->WaitTimeout();
        view->SetWaitTimeout(300000);
        if (!view->WaitForDesignEditor())
            Editor = nullptr;
        view->SetWaitTimeout(wait);
    }

    /// Types `Text` at the end of the page and waits until the page reports the change.
    bool Type(const QString& Text)
    {
        TEditorDesignView* view = Editor->DesignView();
        const int changes = view->States().Changes;
        if (!view->Evaluate(
                QStringLiteral("(function(){var r=document.createRange();r.selectNodeContents(document.body);"
                               "r.collapse(false);var s=getSelection();s.removeAllRanges();s.addRange(r);"
                               "return true;})()")))
            return false;
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        input->setFocus();
        QTest::keyClicks(input, Text);
        return WaitUntil([&] { return view->States().Changes >= changes + int(Text.size()); }, 60000);
    }

    /// Waits for the editor's next pause (its timer firing one interval after the last change); then
    /// the time until the page answers a script sent right after the pause's work was asked for, in
    /// milliseconds; negative when either did not come.
    double PauseWork()
    {
        bool paused = false;
        QElapsedTimer answer;
        double elapsed = -1;
        // After the editor's own handler of the timer: the pause's work has been asked for.
        const auto connection = QObject::connect(Editor->TimerEdit, &QTimer::timeout, Editor, [&] {
            paused = true;
            answer.start();
            Editor->DesignView()->RunScript(
                QStringLiteral("0"), [&](const QVariant&) { elapsed = double(answer.nsecsElapsed()) / 1e6; });
        });
        const bool done = WaitUntil([&] { return elapsed >= 0; }, 120000);
        QObject::disconnect(connection);
        return paused && done ? elapsed : -1;
    }

    std::unique_ptr<TMain> Main;
    TEditorForm* Editor = nullptr;
    int Verse = 0;
};

qint64 TreePssKiB()
{
    return ProcessTreeSumKiB(::getpid(), {"Pss:"});
}

double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// --- the copy written out as entry text, with no page

/// The page's markup of the large entry read back into a tree (EditorMarkupTree) and written out as
/// entry text (SerializeEditorDocument), as a recovery from the copy or a save does; `chars` counts the
/// markup. Size 1 is the large entry; the others are it 2 and 4 times: linear in the size.
void WriteOutCopy(benchmark::State& State)
{
    const QString markup =
        QStringLiteral("<html><head><style>body { font-family: serif }</style></head><body>") +
        LargeEntry().repeated(int(State.range(0))) + QStringLiteral("</body></html>");
    QElapsedTimer part;
    double reading = 0;
    for (auto _ : State) {
        part.start();
        const TEditorNode tree = EditorMarkupDocument(markup);
        reading += double(part.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(SerializeEditorDocument(tree, false));
    }
    State.counters["chars"] = double(markup.size());
    State.counters["read_ms"] = reading / double(State.iterations());
}

// --- typing pauses, in this process

void TypingPauses(benchmark::State& State, const QDir& Library)
{
    QTemporaryDir folder;
    THome home(folder.path(), Library);
    TEditorOnLargeEntry editing(home);
    if (!editing.Editor) {
        State.SkipWithError("the editor did not open on the entry");
        return;
    }
    // The page laid out and every first pass done.
    Pause(3000);
    const qint64 opened = TreePssKiB();
    std::vector<double> work;
    std::vector<qint64> pss;
    int turn = 0;
    QElapsedTimer wall;
    wall.start();
    const qint64 ticks = ProcessTreeCpuTicks(::getpid());
    for (auto _ : State) {
        if (!editing.Type(QStringLiteral(" typed%1").arg(++turn))) {
            State.SkipWithError("the typing did not reach the page");
            break;
        }
        const double ms = editing.PauseWork();
        if (ms < 0) {
            State.SkipWithError("no pause, or the page did not answer after it");
            break;
        }
        State.SetIterationTime(ms / 1000);
        work.push_back(ms);
        Pause(1500); // the pause's answers arrive and are taken in
        pss.push_back(TreePssKiB());
    }
    if (work.empty())
        return;
    // The processor time of this process and the engine's over the whole typing, per wall-clock time.
    State.counters["cpu_percent"] = 100.0 * double(ProcessTreeCpuTicks(::getpid()) - ticks) /
                                    double(::sysconf(_SC_CLK_TCK)) / (double(wall.elapsed()) / 1000);
    State.counters["page_ms_median"] = Median(work);
    State.counters["page_ms_max"] = *std::max_element(work.begin(), work.end());
    State.counters["pss_opened_MiB"] = double(opened) / 1024;
    // The engine collects its garbage now and then: what stays is the lowest figure of each half.
    if (pss.size() >= 4) {
        const auto half = pss.begin() + std::ptrdiff_t(pss.size() / 2);
        const double first = double(*std::min_element(pss.begin(), half)) / 1024;
        const double second = double(*std::min_element(half, pss.end())) / 1024;
        State.counters["pss_floor_growth_MiB"] = second - first;
        State.counters["pss_range_MiB"] =
            double(*std::max_element(pss.begin(), pss.end()) - *std::min_element(pss.begin(), pss.end())) / 1024;
    }
    std::printf("TypingPauses: page work per pause (ms):");
    for (double ms : work)
        std::printf(" %.0f", ms);
    std::printf("\nTypingPauses: PSS after each pause (MiB):");
    for (qint64 kib : pss)
        std::printf(" %.0f", double(kib) / 1024);
    std::printf("\n");
    // Closed without the question about the typed words.
    editing.Editor->DesignView()->SetModified(false);
    editing.Editor->close();
}

// --- the termination request, in a process of its own

/// The process that gets the request: opens the editor on the entry, types, and tells "ready" on
/// standard output; then answers SIGTERM as the program does. `Stuck`: the page stops answering after
/// the second word.
int TerminationChild(const QString& Home, const QDir& Library, bool Stuck)
{
    THome home(Home, Library);
    TTerminationSignals termination;
    TEditorOnLargeEntry editing(home);
    if (!editing.Editor)
        return 2;
    TMain& main = *editing.Main;
    TProgramEnd end(main, [] { QCoreApplication::exit(0); });
    QObject::connect(&main, &TMain::Closed, &end, &TProgramEnd::Finish, Qt::QueuedConnection);
    QElapsedTimer since;
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, &main, [&] {
        since.start();
        CloseForTermination(main);
        std::printf("closed %lld\n", since.elapsed());
        std::fflush(stdout);
        end.Finish();
    });
    Pause(3000);
    if (!editing.Type(QStringLiteral(" KeptAtThePause")) || editing.PauseWork() < 0)
        return 3;
    Pause(1500);
    if (!editing.Type(QStringLiteral(" TypedLast")))
        return 4;
    if (Stuck)
        editing.Editor->DesignView()->RunScript(QStringLiteral("for (;;) {}"));
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = QApplication::exec();
    termination.IgnoreRequestsFromNowOn();
    return result;
}

/// Whether `Word` reached the entry (`InModule`) or a recovery file under `Home`.
bool Kept(const QString& Home, const QString& Word, bool InModule)
{
    if (InModule) {
        const QString folder = Home + QStringLiteral("/Documents/Orrindel User Modules/");
        const QStringList files = QDir(folder).entryList({QStringLiteral("MyN.*")}, QDir::Files);
        if (files.isEmpty())
            return false;
        const TQVBibleModule kjv(Home + QStringLiteral("/program/Modules/KJV.qv5bible"));
        const TQVCommentaryModule notes(folder + files[0]);
        return notes.GetEntryText(kjv.GetVerseNum(43, 3, 16) - 1).contains(Word);
    }
    const QDir recovered(Home + QStringLiteral("/.local/share/Orrindel/Recovered"));
    for (const QString& name : recovered.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(recovered.filePath(name));
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(Word))
            return true;
    }
    return false;
}

void TerminationRequest(benchmark::State& State, const QDir& Library, bool Stuck)
{
    QTemporaryDir folder;
    {
        THome made(folder.path(), Library);
    } // the commentary, written before any run
    std::vector<double> times;
    std::vector<double> closed;
    bool kept = true;
    for (auto _ : State) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildSwitch), folder.path(), Library.path(),
                     Stuck ? QStringLiteral("stuck") : QStringLiteral("answering")});
        // The next start tells of the text kept by the run before: a message that would wait for an answer.
        QDir(folder.path() + QStringLiteral("/.local/share/Orrindel/Recovered")).removeRecursively();
        const auto ready = [&] {
            while (child.canReadLine())
                if (child.readLine().startsWith("ready"))
                    return true;
            return false;
        };
        bool isReady = false;
        if (!child.waitForStarted(30000) ||
            !WaitUntil([&] { return (isReady = ready()) || child.state() == QProcess::NotRunning; },
                       300000) ||
            !isReady) {
            child.kill();
            child.waitForFinished(30000);
            State.SkipWithError(qPrintable(
                QStringLiteral("the editor process did not get ready (exit code %1)").arg(child.exitCode())));
            return;
        }
        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(child.processId()), SIGTERM);
        const bool ended = child.waitForFinished(120000);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!ended) {
            child.kill();
            child.waitForFinished(30000);
            State.SkipWithError("the editor process did not end within 120 s");
            return;
        }
        State.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("closed "))
                closed.push_back(line.mid(7).toDouble());
        }
        kept = kept && Kept(folder.path(),
                            Stuck ? QStringLiteral("KeptAtThePause") : QStringLiteral("TypedLast"), !Stuck);
    }
    State.counters["end_ms_median"] = Median(times);
    State.counters["window_closed_ms_median"] = Median(closed);
    State.counters["kept"] = kept ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    ApplyProgramIconTheme();
    if (argc == 5 && qstrcmp(argv[1], kChildSwitch) == 0)
        return TerminationChild(QString::fromLocal8Bit(argv[2]), QDir(QString::fromLocal8Bit(argv[3])),
                                qstrcmp(argv[4], "stuck") == 0);
    const QString library = BenchLibraryFolder(ORRINDEL_DEFAULT_LIBRARY_DIR);
    if (!BenchLibraryHoldsKJV(library))
        return 0;
    const QDir dir(library);
    benchmark::RegisterBenchmark("WriteOutCopy", WriteOutCopy)
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("TypingPauses",
                                 [&dir](benchmark::State& state) { TypingPauses(state, dir); })
        ->UseManualTime()
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond);
    for (const bool stuck : {false, true})
        benchmark::RegisterBenchmark(
            stuck ? "TerminationRequest/PageStuck" : "TerminationRequest/Answering",
            [&dir, stuck](benchmark::State& state) { TerminationRequest(state, dir, stuck); })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return RunBenchmarks(argc, argv);
}
