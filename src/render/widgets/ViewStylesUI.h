#pragma once

#include "render/html/ViewStyles.h"

/// The RGB value $RRGGBB of a system colour in the application's palette.
std::uint32_t PaletteSystemColorRgb(TColor color);

/// BuildViewStyleSheet with system colours taken from the application's palette and the program's
/// settings (Properties). Used by the HTML view and by the printing commands.
QString BuildViewStyleSheet(TColor backColor, TColor textColor, TColor linkColor, int fontSize,
                            const QString& fontName, bool bibleStyles);
