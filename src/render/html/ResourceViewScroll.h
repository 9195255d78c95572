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

/// The way `ScrollToKey` moves through the marked search hits of a page.
enum TRscScrollKeyDirection
{
    skdDown,
    skdUp
};

/// The hit `ScrollToKey` goes to from hit `last` (-1: none yet) of `count` hits: the next or the
/// previous one, wrapping at both ends; -1 when the page has no hits.
int NextScrolledKey(int last, int count, TRscScrollKeyDirection direction);

/// The scroll position (document pixels) that brings the point at fraction `fraction` of a document
/// `scrollHeight` high to the middle of a view `frameHeight` view pixels high, with `documentScale`
/// document pixels per view pixel; never below 0. Half the frame is truncated, both products rounded.
int ScrollPctPosition(int scrollHeight, double fraction, double documentScale, int frameHeight);

/// The scroll position that brings the point at fraction `fraction` of an element (its document top
/// and height in document pixels) to the middle of the view, as ScrollPctPosition.
int ElementPctPosition(int elementTop, int elementHeight, double fraction, double documentScale,
                       int frameHeight);

/// The scroll position that brings the middle of an element (its document top and height in document
/// pixels) to the middle of the view (`ElementCenterScrollPos`); both halves truncated, the view's
/// half in document pixels rounded. May be negative: the browser stops at the top.
int ElementCenterScrollPos(int elementTop, int elementHeight, double documentScale, int frameHeight);

/// Milliseconds of a monotonic clock, wrapping like the system's 32-bit tick count.
std::uint32_t TickCount();
