#pragma once

#include "modules/settings/QVProperties.h"

#include <QString>

#include <cstdint>
#include <functional>

/// The value $RRGGBB of a system colour (IsSystemColor). The ui layer answers from the palette
/// (ViewStylesUI.h); headless callers pass a table of their own.
using TSystemColorResolver = std::function<std::uint32_t(TColor)>;

/// The colour's value $RRGGBB: an RGB colour as stored, a system colour through `resolveSystemColor`.
std::uint32_t ResolveColorRgb(TColor color, const TSystemColorResolver& resolveSystemColor);

/// The web colour form used inside style blocks: "#" and six upper-case hexadecimal digits RRGGBB.
QString WebColor(std::uint32_t rgb);

/// Lightness lowered (darken) or raised (lighten) by `amount` on the hue-saturation-lightness model
/// with all three components on a 0..255 scale, kept within 0..255. Values are $RRGGBB.
std::uint32_t DarkenRgb(std::uint32_t rgb, int amount);
std::uint32_t LightenRgb(std::uint32_t rgb, int amount);

/// The CSS font-family value of the view font `fontName`: the name as a CSS string, then the generic
/// sans-serif family, which the engine takes when no installed font bears the name (Qt's own generic
/// names, the default "Sans Serif" among them, are none to the engine, whose last resort is a serif
/// face). Every page and the editor's design page write the font so.
QString ViewFontFamily(const QString& fontName);

/// The `<style>` block every page of the HTML view begins with (and printed verses and entries):
/// body font, size, colours and line height, the classes all pages use and, with `bibleStyles`,
/// the classes of verse pages. Reads OptimizeLineSpacingForTouch, MarginFontPct, VerseWidgetColor
/// and VerseWidgetSize of `props`; widget sizes in pixels follow ScaleValue (touch scale-up).
/// `fontSize` is in points.
QString BuildViewStyleSheet(TColor backColor, TColor textColor, TColor linkColor, int fontSize,
                            const QString& fontName, bool bibleStyles,
                            const TSystemColorResolver& resolveSystemColor,
                            const TQVProperties& props = Properties);
