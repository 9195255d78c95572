// The user-module commands of the real main window on the offscreen platform over the default library:
// - UpdateCommentariesAfterNew: with 100 user commentaries open, one more is written into the user
//   folder and the window brings its lists, tabs, favourite widgets and menus up to date (target at
//   most 200 ms);
// - CopyCommentRange: the default commentary's comments on Matthew 1:1 to Revelation 22:21 made into
//   the text "Copy Range of Comments..." puts on the clipboard (target at most 1 s), and Genesis 1:1
//   to Revelation 22:21, which is over the 2,000,000-character limit and refused (at most 1.5 s).
// Median of the repetitions.
//
// The library is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without the
// KJV nothing is measured.
#include "WindowBenchMain.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/VerseFormat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kUserCommentaries = 100;

struct TUserModulesFixture
{
    explicit TUserModulesFixture(const QDir& Library)
    {
        qputenv("HOME", Home.path().toUtf8());
        UserFolder = Home.path() + QStringLiteral("/Documents/Orrindel User Modules/");
        QDir().mkpath(UserFolder);
        const QString program = LinkProgramFolder(Home.path(), Library);
        {
            const TQVBibleModule kjv(program + QStringLiteral("Modules/KJV.qv5bible"));
            for (int i = 0; i < kUserCommentaries; ++i)
                CreateUserEditableCommentary(QStringLiteral("User Notes %1").arg(i),
                                             QStringLiteral("UN%1").arg(i), UserFolder, &kjv);
        }
        Main = StartBenchMainWindow(program);
    }
    QTemporaryDir Home;
    QString UserFolder;
    std::unique_ptr<TMain> Main;
    /// The number of the next commentary written during the measurements (repetitions go on counting).
    int NextNew = 0;
};

void UpdateCommentariesAfterNew(benchmark::State& State, TUserModulesFixture& Fixture)
{
    for (auto _ : State) {
        const int next = Fixture.NextNew++;
        CreateUserEditableCommentary(QStringLiteral("New Notes %1").arg(next),
                                     QStringLiteral("NN%1").arg(next), Fixture.UserFolder,
                                     Fixture.Main->KJVBible());
        QElapsedTimer timer;
        timer.start();
        Fixture.Main->UserModules().UpdateCommentariesAfterNew();
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QCoreApplication::processEvents();
    }
    State.counters["commentaries"] = double(Fixture.Main->Commentaries().size());
}

void CopyCommentRange(benchmark::State& State, TUserModulesFixture& Fixture, int FirstBook)
{
    const TQVBibleModule& kjv = *Fixture.Main->KJVBible();
    const TQVCommentaryModule* commentary = nullptr;
    for (const TQVCommentaryModule* candidate : Fixture.Main->Commentaries())
        if (candidate->IsReadOnly())
            commentary = candidate;
    if (!commentary) {
        State.SkipWithError("no commentary in the library");
        return;
    }
    const TVerseRangeList ranges{
        {std::uint16_t(kjv.GetVerseNum(FirstBook, 1, 1)), std::uint16_t(kjv.GetVerseNum(66, 22, 21))}};
    qsizetype length = 0;
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        length = BuildCommentRangeText(ranges, kjv, *commentary, true, TMainUserModules::kMaxRangeCopyLength)
                     .size();
        State.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    State.counters["characters"] = double(length);
    State.counters["refused"] = length > TMainUserModules::kMaxRangeCopyLength ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks<TUserModulesFixture>(
        argc, argv, ORRINDEL_DEFAULT_LIBRARY_DIR, 10,
        {{"UserModules/UpdateCommentariesAfterNew", UpdateCommentariesAfterNew},
         {"UserModules/CopyCommentRange/MatthewToRevelation",
          [](benchmark::State& s, TUserModulesFixture& f) { CopyCommentRange(s, f, 40); }},
         {"UserModules/CopyCommentRange/GenesisToRevelation",
          [](benchmark::State& s, TUserModulesFixture& f) { CopyCommentRange(s, f, 1); }}});
}
