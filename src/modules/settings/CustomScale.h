#pragma once

class TSettingsStore;

/// Pixels per inch the forms are laid out for.
inline constexpr int kDesignPixelsPerInch = 96;
/// How far the touch scale-up lowers the design density (96 -> 77: controls grow by 96/77).
inline constexpr int kTouchScaleAdjustment = 19;

/// The screen's pixels per inch as our code sees it: always 96. Qt scales the whole interface for
/// high-density screens itself (device-independent pixels); the touch scale-up is the only scaling
/// of our own.
constexpr int ScreenPixelsPerInch()
{
    return 96;
}

/// Touch scale-up in force for this run: set once at start-up by ReadScaleUpControls.
extern bool ScaleUpControls;
/// Docking splitters at touch size; switched by the main window and the preferences dialog.
extern bool UseTouchSizeSplitters;
/// The density scaling starts from: kDesignPixelsPerInch, lowered once by ApplyTouchScaleAdjustment.
extern int DesignPixelsPerInch;

/// Start-up: ScaleUpControls := the stored "Touch UI Enhance" / "ScaleUpControls", but only on a
/// screen of 96 pixels per inch; false when the value is missing or cannot be read.
void ReadScaleUpControls(const TSettingsStore& store, int screenPixelsPerInch = ScreenPixelsPerInch());
/// Start-up, once, before any form is created: with the touch scale-up at 96 pixels per inch, lower
/// the design density by 19. A second call changes nothing.
void ApplyTouchScaleAdjustment();
/// 96, or 77 with the touch scale-up.
int GetDesignPixelsPerInch();

/// n * numerator / denominator through a 64-bit product, rounded half away from zero (as the
/// system's multiply-divide rounds); 0 for a zero denominator.
int MulDiv(int n, int numerator, int denominator);
/// `n` scaled from the design density to the screen's; unchanged when they are equal.
int ScaleValue(int n);
/// True when controls must grow: the screen has more pixels per inch than the forms are laid out for.
bool ScreenExceedsDesignDensity();

/// The sizes of a docking style that follow the screen density; the main window applies them to its
/// docks (splitters, caption buttons, caption and tab fonts).
struct TDockingStyle
{
    int SplitterWidth = 4;
    int SplitterHeight = 4;
    int CaptionButtonSize = 16;
    /// Font heights in pixels: active caption, caption, active hidden tab, hidden tab, active tab, tab.
    int ActiveCaptionFontHeight = 11;
    int CaptionFontHeight = 11;
    int ActiveHiddenTabFontHeight = 11;
    int HiddenTabFontHeight = 11;
    int ActiveTabFontHeight = 11;
    int TabFontHeight = 11;
    /// The one further size metric of the style that grows with it (the tab strip's height).
    int TabHeight = 20;

    bool operator==(const TDockingStyle&) const = default;
};

/// Splitter width and height: 32 with UseTouchSizeSplitters; else 7 scaled when the screen's density
/// exceeds the design density; else 4.
void SetDockSplitterSize(TDockingStyle& style);
/// When the screen's density exceeds the design density: the caption button size, the six fonts and
/// the tab height scaled by screen / design density.
void ScaleDockingStyle(TDockingStyle& style);
