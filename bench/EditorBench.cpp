// Entry editor costs, on the offscreen platform, over user modules built here by our writers:
// - OpenEntryInDesignMode: a new editor window (its first open included) from StartEditor on a 100 KB
//   entry of a user book until the design page is ready for typing. The engine has started before
//   (in the program the panels start it), so the time is the editor's own.
// - SaveEntryOfUserBook: Save of the editor in code mode on an entry of a user book of 2,000 entries
//   (references wrapped with the KJV's recognizer when the default library is built, the module file
//   rewritten and flushed, the panels' reload a no-op of the fake main window).
// - SaveBigEntry/<paragraphs>: Save in code mode of a pasted text of that many paragraphs of 57
//   characters, each with a reference (100,000: 5.7 MB; 260,000: 14.8 MB, stored with its reference
//   tags 17.7 MB, over what an entry holds, refused before anything is written), on an entry of a small
//   user book. Target: linear in the size, seconds for 15 MB.
// - ReplaceAllInDesignMode: Replace All of 1,000 matches in a 200 KB design document, the page's one
//   call that gathers them and puts them in with one editing command (one undo takes the run back).
#include "RunBenchmarks.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "platform/StringList.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

/// A user book of `Entries` entries of about `EntryBytes` characters each, in a temporary folder.
class TUserBook
{
public:
    TUserBook(int Entries, int EntryBytes)
    {
        TStringList entries;
        QString text;
        while (text.size() < EntryBytes)
            text += QStringLiteral("<p>For God so loved the world, as John 3:16 says; see also Rom 8:28 and "
                                   "<b>Gen 1:1</b>, with <i>many</i> more words of a long entry.</p>\r\n");
        for (int i = 0; i < Entries; ++i)
            entries.AddObject(QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0')), text);
        BuildResourceModule(false, entries, QStringLiteral("Bench Book"), QStringLiteral("BenchB"),
                            QStringLiteral("BENCHB"), QString(), true, kHashSeedUserModule, FDir.path() + QLatin1Char('/'),
                            nullptr, nullptr, 5);
        Book = std::make_unique<TQVDictionaryModule>(FDir.filePath(QStringLiteral("BenchB.qv5book")));
    }
    QTemporaryDir FDir;
    std::unique_ptr<TQVDictionaryModule> Book;
};

TFakeMainServices& Services()
{
    static TFakeMainServices services;
    static std::unique_ptr<TQVBibleModule> kjv;
    static bool once = [] {
        const QString path = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/KJV.qv5bible");
        if (QFileInfo::exists(path)) {
            kjv = std::make_unique<TQVBibleModule>(path);
            services.FKJVBible = kjv.get();
        }
        return true;
    }();
    (void)once;
    return services;
}

void OpenEntryInDesignMode(benchmark::State& state)
{
    static TUserBook book(3, 100 * 1024);
    {
        // The engine's own start, as the program's panels make it before any edit.
        TEditorDesignView warm;
        warm.show();
        warm.LoadSource(QStringLiteral("<p>warm</p>"));
        warm.WaitForDesignEditor();
    }
    Properties.EditorRawHTML = false;
    for (auto _ : state) {
        auto editor = std::make_unique<TEditorForm>(Services(), nullptr);
        editor->StartEditor(book.Book.get(), 1);
        if (!editor->DesignView()->WaitForDesignEditor())
            state.SkipWithError("the design page did not get ready");
        state.PauseTiming();
        editor->close();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenEntryInDesignMode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void SaveEntryOfUserBook(benchmark::State& state)
{
    static TUserBook book(2000, 2 * 1024);
    Properties.EditorRawHTML = true;
    TEditorForm editor(Services(), nullptr);
    editor.StartEditor(book.Book.get(), 1000);
    int turn = 0;
    for (auto _ : state) {
        editor.Memo()->appendPlainText(QStringLiteral("<p>Edit %1, Ps 23:1.</p>").arg(++turn));
        if (!editor.Save())
            state.SkipWithError("the save failed");
    }
    editor.close();
}
BENCHMARK(SaveEntryOfUserBook)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void SaveBigEntry(benchmark::State& state)
{
    static TUserBook book(3, 1024);
    Properties.EditorRawHTML = true;
    TEditorForm editor(Services(), nullptr);
    editor.StartEditor(book.Book.get(), 1);
    const QString text = QStringLiteral("<p>Words of a pasted text, see John 3:16 and more.</p>\r\n")
                             .repeated(int(state.range(0)));
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Memo()->setPlainText(text + QString::number(++turn));
        state.ResumeTiming();
        // Over what an entry holds, the save is refused with a message: none is shown in a benchmark.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        editor.Save();
    }
    state.counters["chars"] = double(text.size());
    editor.Memo()->clear();
    editor.close();
}
BENCHMARK(SaveBigEntry)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(260000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void ReplaceAllInDesignMode(benchmark::State& state)
{
    // 200 KB of paragraphs, "Selah" 1,000 times among them.
    QString page;
    for (int i = 0; i < 1000; ++i)
        page += QStringLiteral("<p>Paragraph %1: Selah, ").arg(i) + QStringLiteral("and more words follow here. ").repeated(7) +
                QStringLiteral("</p>");
    TEditorDesignView view;
    view.SetWaitTimeout(120000); // measured, not bounded
    view.resize(900, 700);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        view.LoadSource(page);
        if (!view.WaitForDesignEditor() || !view.Find(QStringLiteral("Selah"), true, true, true).value_or(false)) {
            state.SkipWithError("the design page did not get ready");
            break;
        }
        state.ResumeTiming();
        const std::optional<int> count = view.ReplaceAll(QStringLiteral("Selah"), QStringLiteral("Pause"), true, true);
        if (count.value_or(0) != 1000) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 of 1000 matches replaced").arg(count.value_or(-1))));
            break;
        }
    }
}
BENCHMARK(ReplaceAllInDesignMode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0) // the engine refuses to run its sandbox as root
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
