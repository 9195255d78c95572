#pragma once

// The system colours of a light desktop, as the page builders resolve them: black window text on
// white everywhere else.
#include "modules/settings/QVProperties.h"

#include <cstdint>

inline std::uint32_t LightDesktop(TColor color)
{
    return color == clWindowText ? 0x000000 : 0xFFFFFF;
}
