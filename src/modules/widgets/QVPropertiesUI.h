#pragma once

#include "modules/settings/QVProperties.h"

#include <QColor>
#include <QPalette>

/// What the settings' defaults need to know of this desktop: the installed font families, the
/// desktop's interface font and today's date. Needs the application object.
TPropertiesEnvironment CurrentPropertiesEnvironment();

/// The colour of a stored colour value: an RGB colour as it is, a system colour through the palette
/// (window, window text, button face, button text, button highlight and the other desktop colours).
QColor ColorToQColor(TColor color, const QPalette& palette);
/// The same with the application's palette.
QColor ColorToQColor(TColor color);
/// The stored form of a colour (its RGB value; alpha is dropped).
TColor QColorToColor(const QColor& color);

/// Sets the colour dialog's custom colours from `Colors`, items "ColorA=BBGGRR" ... (the stored colour
/// form: blue, green, red); items that do not parse leave their colour as it is.
void LoadDialogCustomColors(const TStringList& Colors);
/// The colour dialog's 16 custom colours as such items.
TStringList DialogCustomColorList();

/// The height (negative: character height in pixels at 96 pixels per inch, as the system gives
/// font heights) and face name of the desktop's menu font. Both stay unchanged when there is none.
void GetSystemMenuFont(int& height, QString& faceName);
