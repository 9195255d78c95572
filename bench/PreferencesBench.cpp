// The preferences dialog of the real main window on the offscreen platform over the default library
// and 194 small books of our own, 200 modules in all:
// - Open: showing the dialog, which fills every page from the settings and the module lists;
// - ApplyWithReloads: Apply after a change of the default font size, which renders every Bible panel
//   and reloads every book and commentary panel.
// Targets: opening at most 100 ms, Apply at most 1 s (median of 20 repetitions).
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV nothing is measured.
#include "WindowBenchMain.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/QVProperties.h"
#include "platform/widgets/ThemeIcons.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kModules = 200;

struct TPrefsFixture
{
    explicit TPrefsFixture(const QDir& Library)
    {
        qputenv("HOME", Home.path().toUtf8());
        const QString program = LinkProgramFolder(Home.path(), Library);
        const int present = int(QDir(program + QStringLiteral("Modules")).entryList(QDir::Files).size());
        for (int i = present; i < kModules; ++i) {
            TResourceModuleContent book;
            book.Title = QStringLiteral("Bench Book %1").arg(i);
            book.ShortTitle = QStringLiteral("BB%1").arg(i);
            book.InternalID = QStringLiteral("BB%1").arg(i);
            book.EntryCount = 3;
            const TCompressedText text = CompressedText(QStringLiteral("<p>An entry.</p>"));
            book.EntryText = [text](int) { return text; };
            for (const char* title : {"ALPHA", "BETA", "GAMMA"})
                book.EntryTitles.Add(QString::fromLatin1(title));
            WriteResourceModuleFile(program + QStringLiteral("Modules/BB%1.qv5book").arg(i), book, nullptr,
                                    TExistingModuleFile::emfReplace);
        }
        Main = StartBenchMainWindow(program);
    }
    int ModuleCount() const
    {
        return int(Main->Bibles().size() + Main->Dictionaries().size() + Main->Commentaries().size());
    }
    QTemporaryDir Home;
    std::unique_ptr<TMain> Main;
};

void Open(benchmark::State& State, TPrefsFixture& Fixture)
{
    TDlgPrefs& dialog = Fixture.Main->PrefsCommands().DlgPrefs();
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        dialog.show();
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        dialog.hide();
        QCoreApplication::processEvents();
    }
    State.counters["modules"] = double(Fixture.ModuleCount());
}

void ApplyWithReloads(benchmark::State& State, TPrefsFixture& Fixture)
{
    TDlgPrefs& dialog = Fixture.Main->PrefsCommands().DlgPrefs();
    dialog.show();
    int refreshed = 0;
    for (auto _ : State) {
        // Each repetition changes the size: 11 and 12 by turns.
        dialog.FCDefaultTextSize->setCurrentText(
            Properties.DefaultFont.MainSize == 11 ? QStringLiteral("12") : QStringLiteral("11"));
        QElapsedTimer timer;
        timer.start();
        dialog.ApplyChanges();
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        refreshed += dialog.LastMarks().BibleDisplays && dialog.LastMarks().ResourcePanels ? 1 : 0;
        QCoreApplication::processEvents();
    }
    dialog.hide();
    State.counters["modules"] = double(Fixture.ModuleCount());
    State.counters["refreshes"] = double(refreshed);
}

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks<TPrefsFixture>(
        argc, argv, ORRINDEL_DEFAULT_LIBRARY_DIR, 20,
        {{"Preferences/Open", &Open}, {"Preferences/ApplyWithReloads", &ApplyWithReloads}});
}
