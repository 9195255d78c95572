// The program's start: from the process start to the end of the main form's start-up sequence, with
// the default library, read from the program's own milestone log ("orrindel.startup"). Each
// repetition starts Orrindel6 afresh on the offscreen platform with a new, empty home folder (a first
// start), and ends it once the Bible panel's first page is complete. Reports the median of 10 starts;
// the window-shown and first-page milestones come as counters.

#include "RunBenchmarks.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace {

const QString kProgram = QStringLiteral(ORRINDEL_PROGRAM);

/// The milestones of one start: name -> milliseconds after the process start.
using TMilestones = std::map<std::string, double>;

/// Starts the program with `home` as its home folder and collects its milestones until the Bible
/// panel's first page is complete or `timeoutMs` passed; the program is then ended.
TMilestones RunOnce(const QString& home, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orrindel.startup.debug=true"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kProgram, {});
    TMilestones milestones;
    static const QRegularExpression line(
        QStringLiteral("milestone (.+) at -?\\d+ ms, (-?\\d+) ms after process start"));
    QByteArray pending;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && process.state() != QProcess::NotRunning &&
           !milestones.count("Bible panel document complete")) {
        process.waitForReadyRead(100);
        pending += process.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString text = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch())
                milestones[m.captured(1).toStdString()] = m.captured(2).toDouble();
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return milestones;
}

void BM_StartupToSequenceEnd(benchmark::State& state)
{
    if (!QFileInfo::exists(kProgram) ||
        !QFileInfo::exists(QFileInfo(kProgram).path() + QStringLiteral("/Modules/KJV.qv5bible"))) {
        state.SkipWithError("Orrindel6 or the default library is not built");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir home;
        const TMilestones m = RunOnce(home.path(), 60000);
        const auto end = m.find("start-up sequence complete");
        if (end == m.end()) {
            state.SkipWithError("the start-up sequence did not complete (see the program's messages)");
            return;
        }
        state.SetIterationTime(end->second / 1000.0);
        if (const auto shown = m.find("window shown"); shown != m.end())
            state.counters["window_shown_ms"] = shown->second;
        if (const auto page = m.find("Bible panel document complete"); page != m.end())
            state.counters["bible_page_ms"] = page->second;
    }
}
BENCHMARK(BM_StartupToSequenceEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
