#pragma once

// The speed goals of our Bible scans that read verse text, shared by compare_sword and
// bible_search_bench: a scan after the first at most 5 ms on 8 CPUs and at most 20 ms on 2 (the time
// of a scan shared among the CPUs, 40 ms / CPUs), and a first scan issued 2 s after a Bible opens
// (the program's idle worker having prepared it) no slower than a repeat.

#include "modules/bible/QVBibleModule.h"
#include "modules/search/ScanPreparation.h"
#include "platform/UsableCpus.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

/// The most a scan after the first may take on `cpus` CPUs: 5 ms on 8 or more, 20 ms on 2.
inline double ScanLimitSeconds(int cpus)
{
    return 40e-3 / std::clamp(cpus, 1, 8);
}

/// How long after a Bible opens the first scan is issued.
inline constexpr int kScanAfterOpenMs = 2000;

/// The middle of `values` (the upper one of an even count), 0 for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// One scan on a Bible opened with the program's idle worker started at the opening: issued
/// kScanAfterOpenMs later (First), repeated right after it (the median of three), and repeated once
/// more after the same pause (AfterPause). A scan that comes after a pause reads tables that other
/// processes have pushed out of the processor's caches meanwhile, and wakes processors that went
/// idle; a scan repeated at once finds both ready. The repeat after the same pause is therefore the
/// repeat the first scan is compared with: it does the same work under the same conditions, so the
/// two differ only by what the first scan would build itself.
struct TAfterOpenTimes
{
    double First = 0;
    double RepeatedAtOnce = 0;
    double AfterPause = 0;
};

/// Times `scan` (called with the Bible) as TAfterOpenTimes says, on the module file `path`.
template <class Scan> TAfterOpenTimes TimeAfterOpen(const QString& path, const Scan& scan)
{
    const auto seconds = [&](const TQVBibleModule& bible) {
        const auto start = std::chrono::steady_clock::now();
        scan(bible);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto bible = std::make_unique<TQVBibleModule>(path);
    const TScanPreparation worker({bible.get()});
    TAfterOpenTimes times;
    std::this_thread::sleep_for(std::chrono::milliseconds(kScanAfterOpenMs));
    times.First = seconds(*bible);
    std::vector<double> atOnce;
    for (int r = 0; r < 3; ++r)
        atOnce.push_back(seconds(*bible));
    times.RepeatedAtOnce = Median(atOnce);
    std::this_thread::sleep_for(std::chrono::milliseconds(kScanAfterOpenMs));
    times.AfterPause = seconds(*bible);
    return times;
}

/// A first scan issued kScanAfterOpenMs after the Bible opened counts as no longer than a repeat
/// when it takes at most this much more than the repeat after the same pause: a quarter, or half a
/// millisecond for the short scans, whose single runs vary by about that much on a busy machine. A
/// first scan that built its tables itself would take tens of milliseconds.
inline double AfterOpenAllowance(double repeatSeconds)
{
    return std::max(repeatSeconds * 0.25, 0.5e-3);
}

/// Whether the first scan of `times` is no longer than its repeat after the same pause.
inline bool AfterOpenHolds(const TAfterOpenTimes& times)
{
    return times.First - times.AfterPause <= AfterOpenAllowance(times.AfterPause);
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
