#pragma once

// The speed goals of our Bible scans that read verse text, shared by compare_sword and
// bible_search_bench: a scan after the first at most 5 ms on 8 CPUs and at most 20 ms on 2 (the time
// of a scan shared among the CPUs, 40 ms / CPUs), and a first scan issued 2 s after a Bible opens
// (the program's idle worker having prepared it) no slower than a repeat.

#include "platform/UsableCpus.h"

#include <QFile>
#include <QString>

#include <algorithm>

/// The most a scan after the first may take on `cpus` CPUs: 5 ms on 8 or more, 20 ms on 2.
inline double ScanLimitSeconds(int cpus)
{
    return 40e-3 / std::clamp(cpus, 1, 8);
}

/// How long after a Bible opens the first scan is issued.
inline constexpr int kScanAfterOpenMs = 2000;

/// A first scan issued kScanAfterOpenMs after the Bible opened counts as no longer than a repeat
/// when it takes at most this much more: a quarter, or half a millisecond for the short scans, whose
/// first run reads tables that have left the processor's caches since the worker built them (a
/// repeat finds them there), and whose single runs vary by about that much on a busy machine. A
/// first scan that built its tables itself would take tens of milliseconds.
inline double AfterOpenAllowance(double repeatSeconds)
{
    return std::max(repeatSeconds * 0.25, 0.5e-3);
}

/// The system's load averages (over 1, 5 and 15 minutes), as /proc/loadavg gives them; the machine
/// may be shared, and the figures are read beside them.
inline QString LoadAverages()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}
