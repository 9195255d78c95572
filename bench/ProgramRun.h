#pragma once

// Runs a program with a window under a private Xvfb for the start-up and memory benchmarks: the display
// (one per benchmark program), the program's private home and XDG folders (a fresh first start, and no
// running copy of the user's receives its links), its start-up milestones read from standard error,
// and the CPU time and proportional set size of its whole process tree.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The sum of the /proc/<pid>/smaps_rollup lines starting with one of `Fields` ("Pss:", ...) over
/// process `Root` and its descendants, in kibibytes; -1 when one cannot be read.
qint64 ProcessTreeSumKiB(qint64 Root, const std::vector<QByteArray>& Fields);

/// User plus system time of process `Root` and its descendants, in clock ticks.
qint64 ProcessTreeCpuTicks(qint64 Root);

/// An Xvfb server of our own, found a free display number by -displayfd; ended with the object.
class TXvfbDisplay
{
public:
    TXvfbDisplay();
    ~TXvfbDisplay();
    TXvfbDisplay(const TXvfbDisplay&) = delete;
    TXvfbDisplay& operator=(const TXvfbDisplay&) = delete;

    /// ":<n>", or empty when Xvfb could not be started (ErrorString says why).
    const QString& Display() const { return FDisplay; }
    const QString& ErrorString() const { return FError; }

private:
    qint64 FPid = 0;
    QString FDisplay;
    QString FError;
};

/// One run of a program under `Display` with a new, empty home folder: its milestones (name ->
/// milliseconds after its process start, as the "orrindel.startup" log lines give them).
class TProgramRun
{
public:
    /// Starts `Program` with `Arguments`; `Extra` variables are added to its environment.
    TProgramRun(const QString& Program, const QStringList& Arguments, const QString& Display,
                const QProcessEnvironment& Extra = {});
    /// Ends the program and its process tree.
    ~TProgramRun();

    /// Reads standard error until milestone `Name` appears (true) or `TimeoutMs` passed or the program
    /// ended (false).
    bool WaitForMilestone(const std::string& Name, int TimeoutMs);
    /// Waits until the process tree used no CPU time for `StillMs` (true), or `TimeoutMs` passed.
    bool WaitUntilStill(int StillMs, int TimeoutMs);
    const std::map<std::string, double>& Milestones() const { return FMilestones; }
    /// Total proportional set size of the program's process tree, in kibibytes, from
    /// /proc/<pid>/smaps_rollup; -1 when it cannot be read.
    qint64 TreePssKiB() const;
    /// The memory of the tree that no other process maps (private clean and dirty pages), in
    /// kibibytes: unlike the PSS, it does not fall when other programs on the machine map the same
    /// libraries. -1 when it cannot be read.
    qint64 TreePrivateKiB() const;
    /// Processes in the program's tree (the program, the engine's zygote and its renderers).
    int TreeProcessCount() const;

private:
    void ReadOutput();

    QTemporaryDir FHome;
    QProcess FProcess;
    QByteArray FPending;
    std::map<std::string, double> FMilestones;
};
