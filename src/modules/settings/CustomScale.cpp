/*
 * Scales pixel sizes by the ratio of screen density to design density. At start-up
 * ReadScaleUpControls must run before ApplyTouchScaleAdjustment, which tests the flag it sets. The
 * scaling functions then only read the resulting globals.
 */
#include "modules/settings/CustomScale.h"

#include "modules/settings/QVProperties.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <cstdlib>

bool ScaleUpControls = false;
bool UseTouchSizeSplitters = false;
int DesignPixelsPerInch = kDesignPixelsPerInch;

void ReadScaleUpControls(const TSettingsStore& store, int screenPixelsPerInch)
{
    ScaleUpControls = false;
    if (screenPixelsPerInch != kDesignPixelsPerInch)
        return;
    try {
        ScaleUpControls = store.ReadBool(kSectionTouchUIEnhance, QStringLiteral("ScaleUpControls"), false);
    } catch (const Exception&) {
        ScaleUpControls = false;
    }
}

void ApplyTouchScaleAdjustment()
{
    // The last condition stops a second reduction: after the first call the density is 77, no
    // longer 96.
    if (ScreenPixelsPerInch() == kDesignPixelsPerInch && ScaleUpControls &&
        DesignPixelsPerInch == kDesignPixelsPerInch)
        DesignPixelsPerInch -= kTouchScaleAdjustment;
}

int GetDesignPixelsPerInch()
{
    return DesignPixelsPerInch;
}

int MulDiv(int n, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const std::int64_t product = std::int64_t(n) * numerator;
    // Integer division truncates, so half the denominator is added first, on magnitudes so that
    // both signs round alike. MulDiv(7, 96, 77) gives (672 + 38) / 77 = 9.
    const std::int64_t magnitude =
        (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int ScaleValue(int n)
{
    const int design = GetDesignPixelsPerInch();
    return ScreenPixelsPerInch() == design ? n : MulDiv(n, ScreenPixelsPerInch(), design);
}

bool ScreenExceedsDesignDensity()
{
    return ScreenPixelsPerInch() > GetDesignPixelsPerInch();
}

void SetDockSplitterSize(TDockingStyle& style)
{
    int size = 4;
    // The touch size is final and is not scaled, while 7 becomes 9 at a design density of 77.
    if (UseTouchSizeSplitters)
        size = 32;
    else if (ScreenExceedsDesignDensity())
        size = ScaleValue(7);
    style.SplitterWidth = size;
    style.SplitterHeight = size;
}

void ScaleDockingStyle(TDockingStyle& style)
{
    if (!ScreenExceedsDesignDensity())
        return;
    // Values are scaled in place, so each call needs unscaled sizes: a TabHeight of 20 becomes 25,
    // and a second call would make it 31.
    for (int* value : {&style.CaptionButtonSize, &style.ActiveCaptionFontHeight, &style.CaptionFontHeight,
                       &style.ActiveHiddenTabFontHeight, &style.HiddenTabFontHeight,
                       &style.ActiveTabFontHeight, &style.TabFontHeight, &style.TabHeight})
        *value = ScaleValue(*value);
}
