/*
 * Translates between the settings' stored values and Qt's view of the desktop: colours, fonts and
 * the colour dialog's custom colours. Stored system colours are resolved through a palette at each
 * call, so callers that keep the result must ask again when the palette changes.
 * LoadDialogCustomColors and DialogCustomColorList are a pair that reads and writes the same item
 * form, in the order of the dialog's slots.
 */
#include "modules/widgets/QVPropertiesUI.h"

#include "modules/widgets/CustomScaleWidgets.h"

#include <QApplication>
#include <QColorDialog>
#include <QDate>
#include <QFont>
#include <QFontDatabase>

TPropertiesEnvironment CurrentPropertiesEnvironment()
{
    TPropertiesEnvironment environment;
    environment.InstalledFontFamilies = QFontDatabase::families();
    environment.SystemFontFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    environment.Today = DateTimeFromDate(QDate::currentDate());
    return environment;
}

QColor ColorToQColor(TColor color, const QPalette& palette)
{
    if (!IsSystemColor(color))
        return QColor::fromRgb(ColorToRgbValue(color));
    // An index without a case of its own, such as 0, falls back to the window colour, so the
    // caller gets a usable colour for every system index.
    switch (SystemColorIndex(color)) {
    case 4:
        return palette.color(QPalette::Window); // menu
    case 5:
        return palette.color(QPalette::Base); // window background
    case 7:
        return palette.color(QPalette::WindowText); // menu text
    case 8:
        return palette.color(QPalette::Text); // window text
    case 13:
        return palette.color(QPalette::Highlight); // highlight
    case 14:
        return palette.color(QPalette::HighlightedText); // highlighted text
    case 15:
        return palette.color(QPalette::Button); // button face
    case 16:
        return palette.color(QPalette::Dark); // button shadow
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return palette.color(QPalette::ButtonText); // button text
    case 20:
        return palette.color(QPalette::Light); // button highlight
    case 21:
        return palette.color(QPalette::Shadow); // 3D dark shadow
    case 22:
        return palette.color(QPalette::Midlight); // 3D light
    case 23:
        return palette.color(QPalette::ToolTipText); // info text
    case 24:
        return palette.color(QPalette::ToolTipBase); // info background
    case 26:
        return palette.color(QPalette::Link); // hot-tracked item
    default:
        return palette.color(QPalette::Window);
    }
}

QColor ColorToQColor(TColor color)
{
    return ColorToQColor(color, QGuiApplication::palette());
}

TColor QColorToColor(const QColor& color)
{
    // QColor::rgb() sets the top byte to 255; the mask leaves only the red, green and blue bytes.
    return RgbValueToColor(color.rgb() & 0xFFFFFF);
}

void GetSystemMenuFont(int& height, QString& faceName)
{
    // Widget class fonts need a QApplication, not just a core or GUI application. Each early
    // return comes before the first assignment, so the caller's height and name are kept or
    // replaced together.
    if (!IsWindowsVistaOrLater() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QFont font = QApplication::font("QMenu");
    const int pixels = FontPixelHeight(font);
    if (pixels <= 0 || font.family().isEmpty())
        return;
    height = -pixels;
    faceName =
        font.family().left(31); // the system's face names hold at most 32 characters with the terminator
}

void LoadDialogCustomColors(const TStringList& Colors)
{
    for (int i = 0; i < Colors.Count() && i < QColorDialog::customCount(); ++i) {
        bool ok = false;
        // The item's position picks the slot, not the letter in its name. The value 0080FF gives
        // red 255 from the low byte, green 128 and blue 0.
        const uint bgr = Colors.ValueFromIndex(i).toUInt(&ok, 16);
        if (ok && bgr <= 0xFFFFFF)
            QColorDialog::setCustomColor(i, QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    }
}

TStringList DialogCustomColorList()
{
    TStringList colors = SettingsCommaList(false);
    // The limit of 16 keeps the names within ColorA to ColorP.
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
        const QColor c = QColorDialog::customColor(i);
        const uint bgr = uint(c.red()) | (uint(c.green()) << 8) | (uint(c.blue()) << 16);
        // The number is padded and upper-cased before it enters the item, so the name keeps its
        // case. Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023, written as ColorA=0080FF
        // in the first slot.
        colors.Add(QStringLiteral("Color%1=%2")
                       .arg(QChar(u'A' + i))
                       .arg(QStringLiteral("%1").arg(bgr, 6, 16, QLatin1Char('0')).toUpper()));
    }
    return colors;
}
