/*
 * Builds the style block of a view's HTML, together with the colour arithmetic and font quoting it
 * needs. BuildViewStyleSheet turns each colour into RGB through ResolveColorRgb, then into text
 * through WebColor, and fills the results into fixed CSS templates. The dimmed widget colour takes
 * a detour: DarkenRgb converts the background to hue, saturation and lightness, lowers the
 * lightness and converts back.
 */
#include "render/html/ViewStyles.h"

#include "modules/settings/CustomScale.h"
#include "render/html/VerseWidgets.h"

#include <algorithm>
#include <cmath>

namespace {

/// Hue, saturation and lightness, each 0..255.
struct THsl
{
    int H = 0;
    int S = 0;
    int L = 0;
};

// Works from the largest and smallest channel. Pure green 00FF00 has max 1 and min 0, so lightness
// 0.5, saturation 1 and hue 2/6, stored as L 128, S 255, H 85.
THsl RgbToHsl(std::uint32_t rgb)
{
    const double r = ((rgb >> 16) & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = (rgb & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0;
    double s = 0;
    // Greys have no hue: skipping them avoids a division by zero and leaves H and S at 0.
    if (max != min) {
        const double d = max - min;
        s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
        if (max == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (max == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        // Until here h counts sixths of the colour circle: 0 red, 2 green, 4 blue. The 6 added
        // above keeps it from going negative when blue exceeds green.
        h /= 6;
    }
    return THsl{static_cast<int>(std::lround(h * 255)) % 256, static_cast<int>(std::lround(s * 255)),
                static_cast<int>(std::lround(l * 255))};
}

// One channel over the colour circle, t being a fraction of a turn: it climbs from p to q in the
// first sixth, stays at q up to a half, falls back to p by two thirds and stays there. The caller
// shifts t by a third for red and blue, hence the wrap into 0..1.
double HueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

std::uint32_t HslToRgb(const THsl& hsl)
{
    const double h = hsl.H / 255.0;
    const double s = hsl.S / 255.0;
    const double l = hsl.L / 255.0;
    double r = l;
    double g = l;
    double b = l;
    if (hsl.S != 0) {
        // q is the highest channel and p the lowest, so their mean is the lightness.
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = HueToChannel(p, q, h + 1.0 / 3);
        g = HueToChannel(p, q, h);
        b = HueToChannel(p, q, h - 1.0 / 3);
    }
    const auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L));
    };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// The trip through whole-number HSL rounds, so even a delta of 0 may alter a colour slightly:
// 00FF00 has L 128 and comes back as 01FF01.
std::uint32_t AdjustLightness(std::uint32_t rgb, int delta)
{
    THsl hsl = RgbToHsl(rgb);
    hsl.L = std::clamp(hsl.L + delta, 0, 255);
    return HslToRgb(hsl);
}

/// Font size of the verse-widget rule for the VerseWidgetSize setting; empty outside 0..3.
QString WidgetFontSize(int verseWidgetSize)
{
    switch (verseWidgetSize) {
    case 0:
        return QStringLiteral("1.2em");
    case 1:
        return QString::number(ScaleValue(13)) + QLatin1String("px");
    case 2:
        return QString::number(ScaleValue(16)) + QLatin1String("px");
    case 3:
        return QString::number(ScaleValue(20)) + QLatin1String("px");
    // The empty text leaves a font-size declaration without a value, which CSS drops; the other
    // declarations of that rule still apply.
    default:
        return QString();
    }
}

} // namespace

std::uint32_t ResolveColorRgb(TColor color, const TSystemColorResolver& resolveSystemColor)
{
    // Without a resolver a system colour goes to ColorToRgbValue like the other colours.
    if (IsSystemColor(color) && resolveSystemColor)
        return resolveSystemColor(color) & 0xFFFFFF;
    return ColorToRgbValue(color);
}

QString WebColor(std::uint32_t rgb)
{
    return QLatin1Char('#') + QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::uint32_t DarkenRgb(std::uint32_t rgb, int amount)
{
    return AdjustLightness(rgb, -amount);
}

std::uint32_t LightenRgb(std::uint32_t rgb, int amount)
{
    return AdjustLightness(rgb, amount);
}

QString ViewFontFamily(const QString& fontName)
{
    // Quotes and backslashes would end the string, and "<" could end the style element around it.
    QString quoted;
    quoted.reserve(fontName.size() + 2);
    for (const QChar c : fontName) {
        // The blank after the hexadecimal code ends the CSS escape: a"b becomes a\22 b, while
        // without the blank \22b would be read as one code.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            quoted += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            quoted += c;
    }
    return QLatin1Char('"') + quoted + QStringLiteral("\",sans-serif");
}

QString BuildViewStyleSheet(TColor backColor, TColor textColor, TColor linkColor, int fontSize,
                            const QString& fontName, bool bibleStyles,
                            const TSystemColorResolver& resolveSystemColor, const TQVProperties& props)
{
    const auto web = [&](TColor color) { return WebColor(ResolveColorRgb(color, resolveSystemColor)); };
    const QString lineHeight =
        props.OptimizeLineSpacingForTouch ? QStringLiteral("1.5em") : QStringLiteral("normal");
    const QString linkWeb = web(linkColor);

    // All values go in with one arg call, so a font name that contains %2 is not taken for a
    // placeholder. The table rule stays open at the end for the border declarations below.
    QString result =
        QStringLiteral("<style type=\"text/css\">body {font-family: %1; "
                       "font-size: %2pt; line-height: %3; color: %4; background-color: %5; "
                       "margin: 5px; } .Hqvhoverclick { color: %6; text-decoration: underline; } "
                       ".qvunicodehebrew { font-family:\"Ezra SIL\",Serif; font-size:1.2em; } "
                       ".qvunicodehebrew2 { font-family:\"Ezra SIL\",Serif; } .qvsmallerfont { "
                       "font-size: 0.8em; } a, a:visited, a:hover {color: %7; }table {font-size: "
                       "1em; line-height: %8; ")
            .arg(ViewFontFamily(fontName), QString::number(fontSize), lineHeight, web(textColor),
                 web(backColor), linkWeb, linkWeb, lineHeight);
    if (bibleStyles)
        result += QLatin1String("border-style:none; border-collapse: collapse; ");
    result += QLatin1String("} ");
    if (bibleStyles) {
        // The margin size keeps a decimal point whatever the locale ("%1.1f" of a percentage / 100).
        const QString margin = QString::number(props.MarginFontPct / 100.0, 'f', 1);
        const QString widget = web(props.VerseWidgetColor);
        // On a white background L goes from 255 to 130, giving #828282; a background with L up to
        // 125 gives black.
        const QString dimmed = WebColor(DarkenRgb(ResolveColorRgb(backColor, resolveSystemColor), 125));
        result +=
            QStringLiteral(".Dqvbcvtagpara{font-size:0.7em;vertical-align:top;} table td {border-style: "
                           "none; padding: .5em .25em;vertical-align: top; } .Cqvbcvtag{padding-right:0px; "
                           "}.Eqvtblvsmargin { font-size: %1em; } img {border-style: none;} "
                           ".QVVerseWidgetWebding {color: %2; } .QVVerseWidget {color: %2; } "
                           ".QVVerseWidgetG {color: %3; } .QVVerseWidgetWebding, .QVVerseWidget, "
                           ".QVVerseWidgetG {font-size: "
                           "%4; text-decoration: none; padding:1px; } .GqvbcvtagDiv {display: inline-block; "
                           "white-space: nowrap; padding:0px; margin:0px; } .Fqvtrversewidgets {display: "
                           "inline-block; white-space: nowrap; line-height: 1; vertical-align: top; padding:0px; "
                           "margin:0px 0px 0px .25em; } .Fqvtrversewidgets a {padding-top: 0px; "
                           "padding-bottom: 0px; } "
                           "td[id^=\"Yqvbidvttd\"] {white-space: nowrap; }")
                .arg(margin, widget, dimmed, WidgetFontSize(props.VerseWidgetSize));
        // The widgets stand beside the reference, on its line: below it they made every verse of one
        // line two lines high. The widgets' symbols come from an installed font; their texts keep the
        // old code points.
        result += QLatin1Char(' ') + VerseWidgetSymbolRules(props);
    }
    result += QLatin1String("</style> ");
    return result;
}
