// The launcher as a user meets it: started from some other folder, with arguments, through a link,
// with the main program present, missing or unusable. A stand-in main program beside a copy of the
// launcher records how it was started; one case starts the real pair from the build's bin/ folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kLauncher = QStringLiteral(ORRINDEL_LAUNCHER_PATH);
const QString kMainProgram = QStringLiteral(ORRINDEL_MAIN_PROGRAM_PATH);
const QString kFakeMainProgram = QStringLiteral(ORRINDEL_FAKE_MAIN_PROGRAM_PATH);

struct TLauncherRun
{
    int ExitCode = -1;
    bool NormalExit = false;
    QByteArray Output; ///< standard output and standard error together
};

/// Runs `program` with `arguments` in `workingDir` and waits for it to end.
TLauncherRun RunLauncher(const QString& program, const QStringList& arguments, const QString& workingDir,
                         const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDir);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TLauncherRun run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.NormalExit = process.exitStatus() == QProcess::NormalExit;
    run.ExitCode = process.exitCode();
    run.Output = process.readAll();
    return run;
}

/// The text of `path` once it exists (the stand-in renames it into place whole); empty after 10 s.
QStringList WaitForLines(const QString& path)
{
    for (int waited = 0; waited < 10000; waited += 20) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QThread::msleep(20);
    }
    return {};
}

bool CopyExecutable(const QString& from, const QString& to)
{
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(from) | QFile::ExeOwner | QFile::ReadOwner);
}

class Launcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Install.isValid() && Elsewhere.isValid());
        InstallDir = QFileInfo(Install.path()).canonicalFilePath();
        ElsewhereDir = QFileInfo(Elsewhere.path()).canonicalFilePath();
        ASSERT_TRUE(CopyExecutable(kLauncher, InstallDir + QStringLiteral("/Orrindel5")));
        Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(QStringLiteral("ORRINDEL_LAUNCHER_PROBE"), ProbePath());
    }
    QString ProbePath() const { return ElsewhereDir + QStringLiteral("/probe.txt"); }

    QTemporaryDir Install;   ///< the launcher's folder
    QTemporaryDir Elsewhere; ///< the caller's working directory
    QString InstallDir;
    QString ElsewhereDir;
    QProcessEnvironment Environment;
};

struct StartCase
{
    const char* Name;
    /// How the caller names the launcher: its full path, or "./Orrindel5" for a link in the
    /// caller's folder that sits beside a decoy main program (which argv[0] or the working directory
    /// would find).
    bool ThroughLinkBesideDecoy;
    QStringList Arguments;
};

class LauncherStarts : public Launcher, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(LauncherStarts, MainProgramOfItsOwnFolderWithNothingHandedOn)
{
    const StartCase& c = GetParam();
    ASSERT_TRUE(CopyExecutable(kFakeMainProgram, InstallDir + QStringLiteral("/Orrindel6")));
    QString program = InstallDir + QStringLiteral("/Orrindel5");
    if (c.ThroughLinkBesideDecoy) {
        ASSERT_TRUE(QFile::link(program, ElsewhereDir + QStringLiteral("/Orrindel5")));
        ASSERT_TRUE(CopyExecutable(kFakeMainProgram, ElsewhereDir + QStringLiteral("/Orrindel6")));
        program = QStringLiteral("./Orrindel5");
    }

    const TLauncherRun run = RunLauncher(program, c.Arguments, ElsewhereDir, Environment);
    EXPECT_TRUE(run.NormalExit);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QByteArray()) << "the launcher and what it starts print nothing";

    const QStringList lines = WaitForLines(ProbePath());
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], InstallDir) << "working directory";
    EXPECT_EQ(lines[1], QStringLiteral("1")) << "no argument handed on";
    EXPECT_EQ(lines[2], QStringLiteral("/dev/null"));
    EXPECT_EQ(lines[3], QStringLiteral("/dev/null"));
    EXPECT_EQ(lines[4], QStringLiteral("own session"));
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, LauncherStarts,
    ::testing::Values(
        StartCase{"FullPathWithProgramLink", false, {QStringLiteral("orrindel://bible/John3.16")}},
        StartCase{"LinkBesideDecoyWithArguments", true, {QStringLiteral("-x"), QStringLiteral("two words")}},
        StartCase{"NoArguments", false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct MissingCase
{
    const char* Name;
    /// Puts what stands at the main program's place (nothing, a file it cannot run, a folder).
    void (*Prepare)(const QString& target);
};

class LauncherWithoutMainProgram : public Launcher, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(LauncherWithoutMainProgram, EndsSilentlyWithExitCodeZero)
{
    GetParam().Prepare(InstallDir + QStringLiteral("/Orrindel6"));
    const TLauncherRun run =
        RunLauncher(InstallDir + QStringLiteral("/Orrindel5"), {QStringLiteral("orrindel://bible/Gen1.1")},
                    ElsewhereDir, Environment);
    EXPECT_TRUE(run.NormalExit);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherWithoutMainProgram,
                         ::testing::Values(MissingCase{"Missing", [](const QString&) {}},
                                           MissingCase{"NotExecutable",
                                                       [](const QString& target) {
                                                           QFile file(target);
                                                           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                                           file.write("not a program\n");
                                                       }},
                                           MissingCase{"AFolder",
                                                       [](const QString& target) {
                                                           ASSERT_TRUE(QDir().mkpath(target));
                                                       }}),
                         [](const auto& info) { return std::string(info.param.Name); });

/// The pid of a running `exe` whose environment holds `marker`, 0 when none appears within 20 s.
pid_t WaitForProcess(const QString& exe, const QByteArray& marker)
{
    for (int waited = 0; waited < 20000; waited += 50) {
        const QStringList entries =
            QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            bool number = false;
            const pid_t pid = pid_t(entry.toInt(&number));
            if (!number || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != exe)
                continue;
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
                return pid;
        }
        QThread::msleep(50);
    }
    return 0;
}

// The built pair: the launcher in bin/ starts the real main program there and ends before it does.
TEST(LauncherBuiltPair, StartsTheMainProgramInItsFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString mainProgram = QFileInfo(kMainProgram).canonicalFilePath();
    ASSERT_FALSE(mainProgram.isEmpty()) << "the main program is built";
    const QByteArray marker =
        "ORRINDEL_LAUNCHER_TEST_MARK=" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();

    // The main program runs headless and keeps its settings and instance socket in a folder of
    // this test's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    const int equals = marker.indexOf('=');
    environment.insert(QString::fromLatin1(marker.left(equals)), QString::fromLatin1(marker.mid(equals + 1)));

    const TLauncherRun run =
        RunLauncher(kLauncher, {QStringLiteral("orrindel://bible/John3.16")}, home.path(), environment);
    const pid_t pid = WaitForProcess(mainProgram, marker);
    ASSERT_NE(pid, 0) << "the main program was started";
    // Ends the main program this test started, found by its pid, whatever the checks below say.
    struct TEnd
    {
        pid_t Pid;
        ~TEnd() { ::kill(Pid, SIGKILL); }
    } end{pid};

    EXPECT_TRUE(run.NormalExit);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QByteArray());
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget(),
              QFileInfo(mainProgram).absolutePath());
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    EXPECT_EQ(commandLine.readAll(), mainProgram.toLocal8Bit() + '\0') << "the program name alone";
}

} // namespace
