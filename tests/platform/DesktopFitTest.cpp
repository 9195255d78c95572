// Keeping a window on the desktop: the rectangle arithmetic, over one monitor and over two monitors
// of different heights.
#include "platform/DesktopFit.h"

#include <gtest/gtest.h>

namespace {

const QRect kSingle(0, 0, 1920, 1080);
/// A tall monitor on the left and a shorter one whose top lies 200 pixels lower on the right.
const std::vector<QRect> kTwo = {QRect(0, 0, 1920, 1200), QRect(1920, 200, 1280, 1000)};

struct FitCase
{
    const char* Name;
    std::vector<QRect> Monitors;
    QRect Window;
    bool Maximized;
    std::optional<QPoint> Expected;
};

class DesktopFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(DesktopFit, MovesTheWindowOntoTheDesktopKeepingItsSize)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitWindowOnDesktop(c.Window, c.Monitors, c.Maximized), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopFit,
    ::testing::Values(
        FitCase{"Inside", {kSingle}, QRect(100, 100, 800, 600), false, std::nullopt},
        // The window's right edge meets the monitor's right edge exactly (exclusive edges).
        FitCase{"TouchingRightEdge", {kSingle}, QRect(1120, 0, 800, 600), false, std::nullopt},
        FitCase{"RightHalfBeyondRightEdge", {kSingle}, QRect(1520, 100, 800, 600), false, QPoint(1120, 100)},
        FitCase{"BelowTheBottom", {kSingle}, QRect(100, 900, 800, 600), false, QPoint(100, 480)},
        FitCase{"LeftOfTheDesktop", {kSingle}, QRect(-300, 100, 800, 600), false, QPoint(0, 100)},
        FitCase{"AboveTheDesktop", {kSingle}, QRect(100, -40, 800, 600), false, QPoint(100, 0)},
        // Moved left by the right-edge rule first, then back right onto the left edge.
        FitCase{"WiderThanTheDesktop", {kSingle}, QRect(300, 100, 2500, 600), false, QPoint(0, 100)},
        FitCase{"LargerThanTheDesktopBothWays", {kSingle}, QRect(50, 50, 2500, 1500), false, QPoint(0, 0)},
        FitCase{"MaximisedNeverMoved", {kSingle}, QRect(-8, -8, 1936, 1096), true, std::nullopt},
        FitCase{"NoMonitors", {}, QRect(5000, 5000, 100, 100), false, std::nullopt},
        // Above the desktop and over the lower right monitor: pulled down to the desktop's top, which
        // is still above that monitor's top, so it goes to the monitor's corner.
        FitCase{"AboveTheTopOfTheNearestMonitor", kTwo, QRect(2200, -50, 600, 400), false, QPoint(1920, 200)},
        // Inside the desktop's union but above the right monitor: no rule applies, it stays.
        FitCase{"InsideTheUnionAboveAShortMonitor", kTwo, QRect(2200, 50, 600, 400), false, std::nullopt},
        // Beyond the right edge while on the tall monitor's level: plain move, no monitor corner.
        FitCase{"BeyondTheRightOfTwoMonitors", kTwo, QRect(3000, 500, 600, 400), false, QPoint(2600, 500)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.Name); });

TEST(NearestMonitor, TakesTheLargestOverlapElseTheClosest)
{
    EXPECT_EQ(NearestMonitor(QRect(1800, 300, 400, 300), kTwo), &kTwo[1]);
    EXPECT_EQ(NearestMonitor(QRect(1700, 300, 400, 300), kTwo), &kTwo[0]);
    // Off every monitor: the closest one (to the right of the right monitor).
    EXPECT_EQ(NearestMonitor(QRect(4000, 300, 100, 100), kTwo), &kTwo[1]);
    EXPECT_EQ(NearestMonitor(QRect(-900, 300, 100, 100), kTwo), &kTwo[0]);
    EXPECT_EQ(NearestMonitor(QRect(0, 0, 10, 10), {}), nullptr);
}

struct AreaCase
{
    const char* Name;
    QRect Window;
    QSize Minimum;
    QRect Expected;
};

class FitInArea : public ::testing::TestWithParam<AreaCase>
{
};

/// The available area of a 1600 x 1000 screen with a 40 pixel panel at its bottom.
const QRect kArea(0, 0, 1600, 960);

TEST_P(FitInArea, ShrinksToTheAreaThenMovesInside)
{
    const AreaCase& c = GetParam();
    EXPECT_EQ(FitWindowInArea(c.Window, kArea, c.Minimum), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitInArea,
    ::testing::Values(
        AreaCase{"Inside", QRect(100, 100, 600, 400), QSize(), QRect(100, 100, 600, 400)},
        // A panel dropped near the right edge, its bottom below the task bar.
        AreaCase{"DroppedNearTheRightEdge", QRect(1322, 408, 638, 713), QSize(), QRect(962, 247, 638, 713)},
        // A dialog sized by a long history item: as wide as the area, from its left edge.
        AreaCase{"WiderThanTheArea", QRect(-364, 200, 2329, 500), QSize(600, 300), QRect(0, 200, 1600, 500)},
        // Its smallest frame is wider than the area: the caption's left end stays in reach.
        AreaCase{"MinimumLargerThanTheArea", QRect(100, 100, 1800, 1200), QSize(1700, 200),
                 QRect(0, 0, 1700, 960)}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.Name); });

} // namespace
