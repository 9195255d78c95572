/*
 * Runs a program on a private X server and measures its whole process tree from /proc. The display
 * object starts Xvfb and holds the display name that a run is given. The run starts the program
 * with a fresh home folder, and its output is read only inside the two waits, which collect the
 * milestones. Callers therefore wait first, for a milestone and then for a still tree, and take
 * the memory sums afterwards. The tree is walked anew for each figure, so processes may come and
 * go between two calls.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Fields 3 and later of /proc/<pid>/stat (after the command, which may hold blanks and parentheses);
/// empty when the process is gone.
QList<QByteArray> StatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The last parenthesis ends the command, even one that holds parentheses itself. Two
    // characters on, past the blank, comes field 3, so index i is field i + 3: "42 (a) b) S 7"
    // gives "S" at index 0 and the parent id 7 at index 1.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>() : text.mid(close + 2).split(' ');
}

/// `root` and its descendants, found by the parent ids in /proc.
std::vector<qint64> ProcessTree(qint64 root)
{
    std::multimap<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QList<QByteArray> fields = StatFields(pid);
        if (fields.size() > 1)
            children.emplace(fields[1].toLongLong(), pid);
    }
    std::vector<qint64> tree{root};
    // The list grows while it is walked, so this goes by index: an iterator would not survive
    // push_back. Parents come before their children, an order the destructor of TProgramRun relies
    // on.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

} // namespace

qint64 ProcessTreeCpuTicks(qint64 Root)
{
    qint64 ticks = 0;
    for (qint64 pid : ProcessTree(Root)) {
        const QList<QByteArray> fields = StatFields(pid);
        // Indexes 11 and 12 are fields 14 and 15, user and system time in clock ticks. A process
        // that has gone adds nothing, so the total can also fall.
        if (fields.size() > 12)
            ticks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks;
}

TXvfbDisplay::TXvfbDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) {
        FError = QStringLiteral("no pipe for Xvfb");
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: a server that resets when its last client leaves drops a client connecting meanwhile.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // _exit, not exit: the forked child must not run the parent's exit handlers or flush its
        // buffers a second time.
        _exit(127);
    }
    // With the parent's copy of the write end left open, the read below would never see the end of
    // the pipe if Xvfb failed.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        FError = QStringLiteral("cannot start Xvfb");
        return;
    }
    FPid = pid;
    QByteArray number;
    char c;
    // Blocks until the server has written its number: "99" and a newline become ":99". An end of
    // the pipe without a number means that the start failed.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.isEmpty())
        FError = QStringLiteral("Xvfb did not start (is it installed? scripts/setup installs it)");
    else
        FDisplay = QLatin1Char(':') + QString::fromLatin1(number);
}

TXvfbDisplay::~TXvfbDisplay()
{
    if (FPid > 0) {
        kill(pid_t(FPid), SIGTERM);
        waitpid(pid_t(FPid), nullptr, 0);
    }
}

TProgramRun::TProgramRun(const QString& Program, const QStringList& Arguments, const QString& Display,
                         const QProcessEnvironment& Extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("XDG_")) || name.startsWith(QLatin1String("QT_")) ||
            name.startsWith(QLatin1String("QTWEBENGINE_")) || name.startsWith(QLatin1String("WAYLAND_")))
            environment.remove(name);
    }
    const QDir home(FHome.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    // The single-instance lock and socket live in the runtime folder: a private one keeps a running
    // copy of the user's from receiving this start.
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    home.mkpath(QStringLiteral("runtime"));
    chmod(QFile::encodeName(runtime).constData(), 0700);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // A new user's first start waits for an answer to the welcome form; the runs are of a user who
    // has answered it.
    home.mkpath(QStringLiteral(".config/Orrindel"));
    QFile settings(home.filePath(QStringLiteral(".config/Orrindel/Orrindel.ini")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[_Welcome]\nShowWelcome=0\n");
    environment.insert(QStringLiteral("DISPLAY"), Display);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orrindel.startup.debug=true"));
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Inserted last, so the caller's variables win over those set above.
    environment.insert(Extra);
    FProcess.setProcessEnvironment(environment);
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    FProcess.start(Program, Arguments);
}

TProgramRun::~TProgramRun()
{
    // Without a running process the id is 0, which is also the parent id of init: the walk would
    // reach the machine's other processes.
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // The engine's processes go with their parent; kill them too in case they outlive it.
    const std::vector<qint64> tree = ProcessTree(FProcess.processId());
    // Backwards, so descendants are killed before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        kill(pid_t(*it), SIGKILL);
    FProcess.waitForFinished(5000);
}

void TProgramRun::ReadOutput()
{
    static const QRegularExpression line(
        QStringLiteral("milestone (.+) at -?\\d+ ms, (-?\\d+) ms after process start"));
    FPending += FProcess.readAll();
    qsizetype end;
    // Output arrives in arbitrary pieces; an unfinished line stays in FPending for the next call.
    // The second number of a line is kept, and a repeated name replaces the earlier time.
    while ((end = FPending.indexOf('\n')) >= 0) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(FPending.left(end)));
        FPending.remove(0, end + 1);
        if (m.hasMatch())
            FMilestones[m.captured(1).toStdString()] = m.captured(2).toDouble();
    }
}

bool TProgramRun::WaitForMilestone(const std::string& Name, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The name is looked up before the state is checked, so a milestone printed just before the
    // program ends still counts.
    while (!FMilestones.count(Name)) {
        if (timer.elapsed() > TimeoutMs || FProcess.state() == QProcess::NotRunning)
            return false;
        FProcess.waitForReadyRead(100);
        ReadOutput();
    }
    return true;
}

bool TProgramRun::WaitUntilStill(int StillMs, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    qint64 ticks = ProcessTreeCpuTicks(FProcess.processId());
    while (timer.elapsed() < TimeoutMs) {
        // Keep the pipe drained while waiting: a full pipe would stop the program.
        QElapsedTimer step;
        step.start();
        while (step.elapsed() < StillMs && FProcess.state() != QProcess::NotRunning) {
            FProcess.waitForReadyRead(int(StillMs - step.elapsed()));
            ReadOutput();
        }
        if (FProcess.state() == QProcess::NotRunning)
            return false;
        const qint64 now = ProcessTreeCpuTicks(FProcess.processId());
        // Equal totals at both ends of a step mean stillness. With steps of 500 ms, totals of 120,
        // 135 and 135 succeed after the second step.
        if (now == ticks)
            return true;
        ticks = now;
    }
    return false;
}

qint64 TProgramRun::TreePssKiB() const
{
    return ProcessTreeSumKiB(FProcess.processId(), {"Pss:"});
}

qint64 TProgramRun::TreePrivateKiB() const
{
    return ProcessTreeSumKiB(FProcess.processId(), {"Private_Clean:", "Private_Dirty:"});
}

// Gives -1 as soon as one process cannot be read, rather than a sum that is too small.
qint64 ProcessTreeSumKiB(qint64 Root, const std::vector<QByteArray>& Fields)
{
    qint64 total = 0;
    for (qint64 pid : ProcessTree(Root)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            for (const QByteArray& field : Fields)
                if (line.startsWith(field))
                    total += line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return total;
}

int TProgramRun::TreeProcessCount() const
{
    return int(ProcessTree(FProcess.processId()).size());
}
