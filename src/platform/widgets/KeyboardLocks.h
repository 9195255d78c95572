#pragma once

#include <optional>

/// Whether Caps Lock is on now, as the desktop's keyboard state says; nothing on a desktop that does
/// not tell (no X11 connection). User-interface thread only.
std::optional<bool> CapsLockOn();
