#include "mainwindow/state/StartupLog.h"

#include <QFile>
#include <QList>

#include <time.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStartup, "orrindel.startup", QtWarningMsg)

namespace {

std::int64_t ClockMilliseconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

/// The process's start time after boot in milliseconds (field 22 of /proc/self/stat, in clock
/// ticks); -1 when it cannot be read.
std::int64_t KernelProcessStartAfterBoot()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name (field 2) may hold blanks and parentheses: count fields after its last ")".
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is field 3 (state), so field 22 is fields[19].
    if (fields.size() < 20)
        return -1;
    bool ok = false;
    const qulonglong ticks = fields[19].toULongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticksPerSecond <= 0)
        return -1;
    return std::int64_t(ticks) * 1000 / ticksPerSecond;
}

} // namespace

std::int64_t MonotonicMilliseconds()
{
    return ClockMilliseconds(CLOCK_MONOTONIC);
}

std::int64_t ProcessStartMilliseconds()
{
    static const std::int64_t start = [] {
        const std::int64_t monotonic = MonotonicMilliseconds();
        const std::int64_t afterBoot = KernelProcessStartAfterBoot();
        if (afterBoot < 0)
            return monotonic;
        // The boot-time clock counts from the same moment as the tick count of /proc, and moves with
        // the monotonic clock while the machine does not sleep.
        const std::int64_t age = ClockMilliseconds(CLOCK_BOOTTIME) - afterBoot;
        return age >= 0 && age <= monotonic ? monotonic - age : monotonic;
    }();
    return start;
}

QString StartupMilestoneText(const char* Name, std::int64_t At)
{
    return StartupMilestoneText(Name, QString(), At);
}

QString StartupMilestoneText(const char* Name, const QString& Detail, std::int64_t At)
{
    QString name = QLatin1String(Name);
    if (!Detail.isEmpty())
        name += QLatin1Char(' ') + Detail;
    // One pass: a "%1" in a window's title stays as it is.
    return QStringLiteral("milestone %1 at %2 ms, %3 ms after process start")
        .arg(name, QString::number(At), QString::number(At - ProcessStartMilliseconds()));
}

void LogStartupMilestone(const char* Name, std::int64_t At)
{
    if (!lcStartup().isDebugEnabled())
        return;
    qCDebug(lcStartup).noquote() << StartupMilestoneText(Name, At < 0 ? MonotonicMilliseconds() : At);
}

void LogStartupMilestone(const char* Name, const QString& Detail)
{
    if (!lcStartup().isDebugEnabled())
        return;
    qCDebug(lcStartup).noquote() << StartupMilestoneText(Name, Detail, MonotonicMilliseconds());
}
