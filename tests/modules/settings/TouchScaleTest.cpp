/*
 * Checks the rounding division and the global state that enlarges controls for touch use. A stored
 * setting and the screen's pixel density together decide a flag, the flag lets the design density
 * drop from 96 to 77, and sizes then grow by the ratio of the two. The calls build on each other:
 * read the setting, apply the adjustment, then scale.
 */
#include "modules/settings/CustomScale.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

/// Restores the scaling globals after each test.
class TouchScaleTest : public ::testing::Test
{
protected:
    // The globals outlive each test. A density left at 77 would break a later test that expects
    // 96.
    void TearDown() override
    {
        ScaleUpControls = false;
        UseTouchSizeSplitters = false;
        DesignPixelsPerInch = kDesignPixelsPerInch;
    }

    static void TurnOnTouchScaleUp()
    {
        TSettingsStore store;
        store.WriteBool(QStringLiteral("Touch UI Enhance"), QStringLiteral("ScaleUpControls"), true);
        // The flag has to be read first, because the adjustment depends on it.
        ReadScaleUpControls(store);
        ApplyTouchScaleAdjustment();
    }
};

TEST_F(TouchScaleTest, MulDivRoundsHalfAwayFromZero)
{
    struct Case
    {
        int N, Numerator, Denominator, Expected;
    };
    // 7 * 96 / 77 is 8.73 and gives 9; 5 * -96 / 77 is -6.23 and gives -6. A zero denominator
    // gives 0 instead of a division error.
    const Case cases[] = {{7, 96, 77, 9}, {77, 96, 77, 96}, {-7, 96, 77, -9}, {1, 1, 2, 1},
                          {-1, 1, 2, -1}, {3, 1, 2, 2},     {5, 96, 0, 0},    {5, -96, 77, -6}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.N, c.Numerator, c.Denominator), c.Expected)
            << c.N << "*" << c.Numerator << "/" << c.Denominator;
}

TEST_F(TouchScaleTest, WithoutScaleUpNothingIsScaled)
{
    EXPECT_EQ(GetDesignPixelsPerInch(), 96);
    EXPECT_EQ(ScaleValue(7), 7);
    EXPECT_FALSE(ScreenExceedsDesignDensity());
    TDockingStyle style;
    SetDockSplitterSize(style);
    EXPECT_EQ(style.SplitterWidth, 4);
    const TDockingStyle before = style;
    ScaleDockingStyle(style);
    EXPECT_EQ(style, before);
}

TEST_F(TouchScaleTest, ScaleUpLowersTheDesignDensityOnce)
{
    TurnOnTouchScaleUp();
    EXPECT_TRUE(ScaleUpControls);
    EXPECT_EQ(GetDesignPixelsPerInch(), 77);
    ApplyTouchScaleAdjustment();
    EXPECT_EQ(GetDesignPixelsPerInch(), 77) << "lowered once only";
    EXPECT_EQ(ScaleValue(77), 96);
    EXPECT_EQ(ScaleValue(7), 9);

    TDockingStyle style;
    SetDockSplitterSize(style);
    EXPECT_EQ(style.SplitterWidth, 9);
    EXPECT_EQ(style.SplitterHeight, 9);
    // The touch size replaces the scaled width of 9.
    UseTouchSizeSplitters = true;
    SetDockSplitterSize(style);
    EXPECT_EQ(style.SplitterWidth, 32);
    ScaleDockingStyle(style);
    EXPECT_EQ(style.CaptionButtonSize, ScaleValue(16));
    EXPECT_EQ(style.TabFontHeight, ScaleValue(11));
}

TEST_F(TouchScaleTest, ScaleUpNeedsTheStoredChoiceAndA96PixelScreen)
{
    TSettingsStore on;
    on.WriteBool(QStringLiteral("Touch UI Enhance"), QStringLiteral("ScaleUpControls"), true);
    // The stored choice is on throughout, so the density alone keeps the flag off.
    for (int ppi : {72, 120, 144, 192}) {
        ReadScaleUpControls(on, ppi);
        EXPECT_FALSE(ScaleUpControls) << ppi;
    }
    ReadScaleUpControls(on, 96);
    EXPECT_TRUE(ScaleUpControls);

    TSettingsStore damaged;
    damaged.WriteString(QStringLiteral("Touch UI Enhance"), QStringLiteral("ScaleUpControls"),
                        QStringLiteral("lots"));
    // The flag is still true from the read above, so this also shows that an unreadable value
    // clears it.
    ReadScaleUpControls(damaged, 96);
    EXPECT_FALSE(ScaleUpControls) << "an unreadable value leaves the scale-up off";
    ReadScaleUpControls(TSettingsStore(), 96);
    EXPECT_FALSE(ScaleUpControls);
}

} // namespace
