/*
 * Resolves system colours from the palette and gives that resolver, with the program's settings,
 * to the longer BuildViewStyleSheet overload; the mask drops the alpha byte.
 */
#include "render/widgets/ViewStylesUI.h"

#include "modules/widgets/QVPropertiesUI.h"

std::uint32_t PaletteSystemColorRgb(TColor color)
{
    return ColorToQColor(color).rgb() & 0xFFFFFF;
}

QString BuildViewStyleSheet(TColor backColor, TColor textColor, TColor linkColor, int fontSize,
                            const QString& fontName, bool bibleStyles)
{
    return BuildViewStyleSheet(backColor, textColor, linkColor, fontSize, fontName, bibleStyles,
                               &PaletteSystemColorRgb, Properties);
}
