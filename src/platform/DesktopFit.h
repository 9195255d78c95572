#pragma once

// Keeping a window on the visible desktop, as rectangle arithmetic alone: the window wrapper
// (ForceFormOnDesktop) reads the screens and moves the window.

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

/// The monitor of `Monitors` nearest to `Window`: the one it overlaps most, else the one at the
/// smallest distance. Null when the list is empty.
const QRect* NearestMonitor(const QRect& Window, const std::vector<QRect>& Monitors);

/// Where a window whose frame is `Window` must move to lie on the desktop made of `Monitors` (their
/// union), or nothing when it stays where it is (maximised, no monitors, or already inside).
///
/// The size never changes. In this order, each step on the result of the one before: a right edge
/// beyond the desktop's is moved left onto it, a bottom below the desktop's moved up onto it, a left
/// edge before the desktop's moved right onto it, a top above the desktop's moved down onto it (so a
/// window larger than the desktop ends on its left and top edges). When any step moved it and its top
/// then lies above the top of its nearest monitor (monitors of different heights), it goes to that
/// monitor's top-left corner instead.
std::optional<QPoint> FitWindowOnDesktop(const QRect& Window, const std::vector<QRect>& Monitors,
                                         bool Maximized);

/// The frame rectangle that a window whose frame is `Window` takes to lie inside `Area` (the available
/// area of its screen): wider or taller than the area, it shrinks to it, but never below `Minimum`
/// (the smallest frame the window can take); then it moves the least distance that brings it inside.
/// A window that cannot fit keeps its top-left corner on the area's, so its caption stays in reach.
/// An empty area leaves the window as it is.
QRect FitWindowInArea(const QRect& Window, const QRect& Area, const QSize& Minimum);
