/*
 * Computes scroll targets and the motion towards them as plain arithmetic; apart from the clock
 * reading at the end, results depend on the arguments alone. The position functions turn a point
 * of the document into the scroll offset that centres it, sharing one helper for half the view.
 * The step function gives the position between a start and an end offset at one tick.
 */
#include "render/html/ResourceViewScroll.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

TSmoothScrollStep SmoothScrollPosition(const TSmoothScrollProgress& s, std::uint32_t now)
{
    // Equal times would divide by zero below. A span whose end tick wrapped below its start
    // matches for every tick, so it jumps to the end.
    if (now > s.EndTime || now < s.StartTime || s.EndTime == s.StartTime)
        return TSmoothScrollStep{s.EndPos, true};
    const double middle = (double(s.StartTime) + double(s.EndTime)) / 2;
    // The angle runs from -pi/2 to pi/2. From 0 to 100 pixels over ticks 1000 to 1200, tick 1050
    // gives x = -0.707 and 15 pixels.
    const double x =
        std::sin((double(now) - middle) * std::numbers::pi / (double(s.EndTime) - double(s.StartTime)));
    // Rounded half to even (the default rounding mode).
    const double travelled = std::nearbyint((x + 1) * (double(s.EndPos) - double(s.StartPos)) / 2);
    std::int32_t pos = s.StartPos + static_cast<std::int32_t>(travelled);
    pos = s.EndPos >= s.StartPos ? std::min(pos, s.EndPos) : std::max(pos, s.EndPos);
    // Rounding can reach the end position before EndTime, which already counts as arrival.
    return TSmoothScrollStep{pos, pos == s.EndPos};
}

int NextScrolledKey(int last, int count, TRscScrollKeyDirection direction)
{
    if (count <= 0)
        return -1;
    const int next = direction == skdDown ? last + 1 : last - 1;
    // With no hit yet, going up gives -2, which wraps to the last hit.
    if (next < 0)
        return count - 1;
    if (next >= count)
        return 0;
    return next;
}

namespace {

/// Document pixels from the top of the view to its middle.
long HalfViewInDocument(double documentScale, int frameHeight)
{
    return std::lround(documentScale * (frameHeight / 2));
}

} // namespace

int ScrollPctPosition(int scrollHeight, double fraction, double documentScale, int frameHeight)
{
    const long pos = std::lround(scrollHeight * fraction) - HalfViewInDocument(documentScale, frameHeight);
    return static_cast<int>(std::max(0L, pos));
}

int ElementPctPosition(int elementTop, int elementHeight, double fraction, double documentScale,
                       int frameHeight)
{
    const long pos =
        elementTop + std::lround(elementHeight * fraction) - HalfViewInDocument(documentScale, frameHeight);
    return static_cast<int>(std::max(0L, pos));
}

int ElementCenterScrollPos(int elementTop, int elementHeight, double documentScale, int frameHeight)
{
    return static_cast<int>(elementTop + elementHeight / 2 - HalfViewInDocument(documentScale, frameHeight));
}

std::uint32_t TickCount()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
