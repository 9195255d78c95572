#pragma once

// The hot key's desktop on X11: Ctrl+Alt+V grabbed on the root window through Qt's own connection to
// the X server, the window with the focus read and given back, keys typed with XTEST.

#include "mainwindow/widgets/window/MainHotKey.h"

#include <QString>

#include <memory>

/// Why the hot key cannot work with this session and platform: a Wayland session (where X11 programs
/// run through XWayland and see no other program's keys), Qt not on X11, or an X server without
/// XTEST. Empty when it can.
QString X11HotKeyUnavailable(const QString& SessionType, const QString& PlatformName, bool HasXTest);

/// The desktop of the running program; reports itself unavailable off X11.
std::shared_ptr<IHotKeyDesktop> MakeX11HotKeyDesktop();
