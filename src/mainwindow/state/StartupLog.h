#pragma once

#include <QLoggingCategory>

#include <cstdint>

// Start-up milestones, for benchmarks and the end-to-end harness. They go to the logging category
// "orrindel.startup", off unless QT_LOGGING_RULES turns it on ("orrindel.startup.debug=true"). Each
// line reads "milestone <name> at <t> ms, <d> ms after process start", where t is the monotonic
// clock (CLOCK_MONOTONIC) in milliseconds and d the time since the process began.

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

/// Milestone names, as they appear in the log.
inline constexpr const char* kMilestoneProcessStart = "process start";
inline constexpr const char* kMilestoneWindowShown = "window shown";
inline constexpr const char* kMilestoneStartupComplete = "start-up sequence complete";
inline constexpr const char* kMilestoneBibleDocumentComplete = "Bible panel document complete";

/// The monotonic clock now, in milliseconds.
std::int64_t MonotonicMilliseconds();

/// When this process began, on the monotonic clock, in milliseconds: the kernel's start time of the
/// process carried over from the boot-time clock (precise to the kernel's clock tick). Falls back to
/// the time of the first call when the kernel does not say.
std::int64_t ProcessStartMilliseconds();

/// The log line of milestone `Name` reached at monotonic time `At` (milliseconds).
QString StartupMilestoneText(const char* Name, std::int64_t At);

/// Logs milestone `Name` now (or at `At` when given).
void LogStartupMilestone(const char* Name, std::int64_t At = -1);
