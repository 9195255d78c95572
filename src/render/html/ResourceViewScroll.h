#pragma once

#include <cstdint>

/// A smooth scroll in progress: positions in pixels, times as millisecond tick counts.
struct TSmoothScrollProgress
{
    bool Scrolling = false;
    std::int32_t StartPos = 0;
    std::int32_t EndPos = 0;
    std::uint32_t StartTime = 0;
    std::uint32_t EndTime = 0;
};

/// Where a smooth scroll stands at tick `now`, and whether it has arrived at its end position.
struct TSmoothScrollStep
{
    std::int32_t Position = 0;
    bool Arrived = false;
};

/// One step of a smooth scroll: the position follows half a sine wave from StartPos to EndPos
/// between StartTime and EndTime, so the motion starts and ends slowly; it never passes EndPos.
/// Outside that time span the scroll is at its end.
TSmoothScrollStep SmoothScrollPosition(const TSmoothScrollProgress& progress, std::uint32_t now);

/// Milliseconds of a monotonic clock, wrapping like the system's 32-bit tick count.
std::uint32_t TickCount();
