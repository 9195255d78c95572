#include "mainwindow/widgets/docking/DockWindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>

// The X headers last: their macros would break Qt's headers.
#include <xcb/xcb.h>

namespace {

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

QPoint LogicalScreenPoint(const QPoint& Native, const QPoint& ScreenOrigin, qreal Factor)
{
    if (Factor <= 0)
        Factor = 1;
    return ScreenOrigin + (Native - ScreenOrigin) / Factor;
}

std::optional<QPoint> WindowSystemPlace(const QWidget& Window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const QWindow* handle = Window.windowHandle();
    const WId id = Window.internalWinId();
    if (!connection || !Window.isWindow() || !handle || !id)
        return std::nullopt;
    const QScreen* screen = handle->screen();
    if (!screen)
        return std::nullopt;
    const auto window = xcb_window_t(id);
    // The root of the window's screen, then the window's origin on it. Qt's connection carries both
    // requests after everything Qt asked of the server before, and each reply waits for them.
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    const TReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!origin || !origin->same_screen)
        return std::nullopt;
    // Qt's screens keep their top-left corner in both coordinate systems; on X11 the screen's device
    // pixel ratio is Qt's scale factor alone.
    return LogicalScreenPoint(QPoint(origin->dst_x, origin->dst_y), screen->geometry().topLeft(),
                              screen->devicePixelRatio());
}
