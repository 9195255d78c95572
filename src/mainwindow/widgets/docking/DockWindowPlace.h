#pragma once

// Where a top-level window stands on the screen as the window system has it: the layout keeps the places
// of floating panels, and Qt's own idea of a window's place can lag behind the screen.

#include <QPoint>
#include <QtGlobal>

#include <optional>

class QWidget;

/// The top-left corner of `Window`'s client area on the screen as the X server has it now, in Qt's
/// (device-independent) screen coordinates: the convention of `QWidget::geometry`, which a saved layout
/// keeps and `QWidget::setGeometry` restores. Qt's `geometry()` holds what the window system told it
/// last, and a window manager that frames a newly mapped window may move the frame without a notice
/// reaching Qt for seconds (a panel floated for the first time stayed at 0,0 in Qt's eyes while it stood
/// elsewhere). Empty off X11, for a widget that is no window or has no native window, and when the
/// server gives no answer.
std::optional<QPoint> WindowSystemPlace(const QWidget& Window);

/// `Native`, a point in the window system's pixels on a screen whose top-left corner is `ScreenOrigin`
/// (the same point in both coordinate systems) and on which Qt's pixels are `Factor` of the window
/// system's, in Qt's coordinates. A factor that is not positive counts as 1.
QPoint LogicalScreenPoint(const QPoint& Native, const QPoint& ScreenOrigin, qreal Factor);
