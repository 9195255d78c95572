#include "platform/widgets/KeyboardLocks.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

// The X headers last: their macros would break Qt's headers.
#include <xcb/xcb.h>

std::optional<bool> CapsLockOn()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // The pointer's state carries the modifiers in force, locked ones included.
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection, screen->root);
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return (reply->mask & XCB_MOD_MASK_LOCK) != 0;
}
