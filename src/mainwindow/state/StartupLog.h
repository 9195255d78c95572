#pragma once

#include <QLoggingCategory>

#include <cstdint>

// Start-up milestones, for benchmarks and the end-to-end harness. They go to the logging category
// "orrindel.startup", off unless QT_LOGGING_RULES turns it on ("orrindel.startup.debug=true"). Each
// line reads "milestone <name> at <t> ms, <d> ms after process start", where t is the monotonic
// clock (CLOCK_MONOTONIC) in milliseconds and d the time since the process began. After the start
// the same log marks the program's rests (TMainRestLog): "idle <n> after activity at <a> ms" and
// "window painted <title>".

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

/// Milestone names, as they appear in the log.
inline constexpr const char* kMilestoneProcessStart = "process start";
inline constexpr const char* kMilestoneWindowShown = "window shown";
inline constexpr const char* kMilestoneStartupComplete = "start-up sequence complete";
inline constexpr const char* kMilestoneBibleDocumentComplete = "Bible panel document complete";
/// The program came to rest after input; the name is followed by the rest's number (1, 2, ...) and by
/// "after activity at <a> ms": when the program last handled what the rest follows (monotonic clock).
inline constexpr const char* kMilestoneIdle = "idle";
/// A top-level window shown anew was painted; the name is followed by the window's title (or by its
/// class in brackets when it has none).
inline constexpr const char* kMilestoneWindowPainted = "window painted";

/// The monotonic clock now, in milliseconds.
std::int64_t MonotonicMilliseconds();

/// When this process began, on the monotonic clock, in milliseconds: the kernel's start time of the
/// process carried over from the boot-time clock (precise to the kernel's clock tick). Falls back to
/// the time of the first call when the kernel does not say.
std::int64_t ProcessStartMilliseconds();

/// The log line of milestone `Name` reached at monotonic time `At` (milliseconds).
QString StartupMilestoneText(const char* Name, std::int64_t At);
/// The same for a milestone whose name `Name` is followed by a blank and `Detail`.
QString StartupMilestoneText(const char* Name, const QString& Detail, std::int64_t At);

/// Logs milestone `Name` now (or at `At` when given).
void LogStartupMilestone(const char* Name, std::int64_t At = -1);
/// Logs milestone `Name` followed by a blank and `Detail` now.
void LogStartupMilestone(const char* Name, const QString& Detail);
