// The main window's UpdateMenus on the offscreen platform over the default library with 200 user
// modules (100 books, 100 commentaries) and 50 custom layouts: every menu that lists modules or
// layouts is built anew (target at most 30 ms). Median of the repetitions.
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV nothing is measured.
#include "WindowBenchMain.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "platform/widgets/ThemeIcons.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kUserBooks = 100;
constexpr int kUserCommentaries = 100;
constexpr int kLayouts = 50;

struct TUpdateMenusFixture
{
    explicit TUpdateMenusFixture(const QDir& Library)
    {
        qputenv("HOME", Home.path().toUtf8());
        const QString userFolder = Home.path() + QStringLiteral("/Documents/Orrindel User Modules/");
        QDir().mkpath(userFolder);
        const QString program = LinkProgramFolder(Home.path(), Library);
        {
            const TQVBibleModule kjv(program + QStringLiteral("Modules/KJV.qv5bible"));
            for (int i = 0; i < kUserBooks; ++i)
                CreateUserEditableBook(QStringLiteral("User Book %1").arg(i), QStringLiteral("UB%1").arg(i),
                                       userFolder, &kjv);
            for (int i = 0; i < kUserCommentaries; ++i)
                CreateUserEditableCommentary(QStringLiteral("User Notes %1").arg(i),
                                             QStringLiteral("UN%1").arg(i), userFolder, &kjv);
        }
        Main = StartBenchMainWindow(program);
        // Custom layouts as saving them leaves them in the layout store: a stream and a title each.
        TMainLayoutFiles& layouts = Main->LayoutFiles();
        const QByteArray stream = Main->Docking().SaveToStream();
        for (int i = 0; i < kLayouts; ++i) {
            const QString section = QStringLiteral("{BENCH-LAYOUT-%1}").arg(i);
            layouts.LayoutStore().WriteBinary(section, QStringLiteral("DockingBin"), stream);
            layouts.LayoutStore().WriteString(section, QStringLiteral("Title"),
                                              QStringLiteral("Layout & %1").arg(i));
        }
        layouts.LoadCustomLayoutList();
    }
    QTemporaryDir Home;
    std::unique_ptr<TMain> Main;
};

void UpdateMenus(benchmark::State& State, TUpdateMenusFixture& Fixture)
{
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        Fixture.Main->UpdateMenus();
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QCoreApplication::processEvents();
    }
    State.counters["books"] = double(Fixture.Main->Dictionaries().size());
    State.counters["commentaries"] = double(Fixture.Main->Commentaries().size());
    State.counters["layouts"] = double(Fixture.Main->LayoutFiles().UserLayouts().size());
}

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks<TUpdateMenusFixture>(argc, argv, ORRINDEL_DEFAULT_LIBRARY_DIR, 20,
                                                    {{"MainMenus/UpdateMenus", &UpdateMenus}});
}
