/*
 * Works out where a window frame goes, with no access to screens or windows. One path moves a
 * frame into the rectangle around all monitors and then corrects it against its nearest monitor;
 * the other shrinks and moves it into a single area. Both treat right and bottom before left and
 * top, so the top-left corner wins when not everything fits.
 */
#include "platform/DesktopFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

/// Rectangles here use exclusive right and bottom edges: QRect::right() is one less.
int RightEdge(const QRect& r)
{
    return r.x() + r.width();
}

int BottomEdge(const QRect& r)
{
    return r.y() + r.height();
}

std::int64_t OverlapArea(const QRect& a, const QRect& b)
{
    const QRect i = a.intersected(b);
    // Widened before multiplying, so that a large overlap cannot overflow int.
    return i.isEmpty() ? 0 : std::int64_t(i.width()) * i.height();
}

/// Squared distance between two rectangles (0 when they touch or overlap).
std::int64_t DistanceSquared(const QRect& a, const QRect& b)
{
    const std::int64_t dx =
        std::max<std::int64_t>({0, std::int64_t(b.x()) - RightEdge(a), std::int64_t(a.x()) - RightEdge(b)});
    const std::int64_t dy =
        std::max<std::int64_t>({0, std::int64_t(b.y()) - BottomEdge(a), std::int64_t(a.y()) - BottomEdge(b)});
    return dx * dx + dy * dy;
}

} // namespace

const QRect* NearestMonitor(const QRect& Window, const std::vector<QRect>& Monitors)
{
    // The result points into `Monitors`, so it is good only while that vector lives unchanged.
    const QRect* best = nullptr;
    std::int64_t bestArea = 0;
    for (const QRect& m : Monitors) {
        const std::int64_t area = OverlapArea(Window, m);
        // Strictly greater: monitors that merely touch the window do not count, and of equal
        // overlaps the first in the list wins.
        if (area > bestArea) {
            bestArea = area;
            best = &m;
        }
    }
    if (best)
        return best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QRect& m : Monitors) {
        const std::int64_t d = DistanceSquared(Window, m);
        if (d < bestDistance) {
            bestDistance = d;
            best = &m;
        }
    }
    return best;
}

std::optional<QPoint> FitWindowOnDesktop(const QRect& Window, const std::vector<QRect>& Monitors,
                                         bool Maximized)
{
    if (Maximized || Monitors.empty())
        return std::nullopt;
    // A null QRect adds nothing to a union, so the first monitor is taken as it is.
    QRect desktop;
    for (const QRect& m : Monitors)
        desktop = desktop.united(m);

    QRect r = Window;
    bool moved = false;
    if (RightEdge(r) > RightEdge(desktop)) {
        r.moveLeft(RightEdge(desktop) - r.width());
        moved = true;
    }
    if (BottomEdge(r) > BottomEdge(desktop)) {
        r.moveTop(BottomEdge(desktop) - r.height());
        moved = true;
    }
    if (r.x() < desktop.x()) {
        r.moveLeft(desktop.x());
        moved = true;
    }
    if (r.y() < desktop.y()) {
        r.moveTop(desktop.y());
        moved = true;
    }
    if (!moved)
        return std::nullopt;
    // With monitors 1920x1080 at (0,0) and 1280x800 at (1920,200), a 400x300 window at (3000,50)
    // first moves to x 2800; its top 50 is above 200, so the answer is (1920,200).
    if (const QRect* monitor = NearestMonitor(r, Monitors); monitor && r.y() < monitor->y())
        return monitor->topLeft();
    return r.topLeft();
}

QRect FitWindowInArea(const QRect& Window, const QRect& Area, const QSize& Minimum)
{
    if (Area.isEmpty() || Window.isEmpty())
        return Window;
    QRect r = Window;
    // The minimum is applied last and wins: width 1000 in an area of 800 with a minimum of 900
    // gives 900, and the window then overhangs on the right.
    r.setWidth(std::max(std::min(r.width(), Area.width()), Minimum.width()));
    r.setHeight(std::max(std::min(r.height(), Area.height()), Minimum.height()));
    // Right and bottom first, then left and top: a window larger than the area ends on its top-left.
    if (RightEdge(r) > RightEdge(Area))
        r.moveLeft(RightEdge(Area) - r.width());
    if (BottomEdge(r) > BottomEdge(Area))
        r.moveTop(BottomEdge(Area) - r.height());
    if (r.x() < Area.x())
        r.moveLeft(Area.x());
    if (r.y() < Area.y())
        r.moveTop(Area.y());
    return r;
}
