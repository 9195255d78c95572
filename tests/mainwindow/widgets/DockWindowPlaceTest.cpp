// A window's place as the window system gives it, in Qt's coordinates: the window system counts device
// pixels from the screen's corner, which keeps its place in both coordinate systems.

#include "mainwindow/widgets/docking/DockWindowPlace.h"

#include <gtest/gtest.h>

namespace {

struct TPlaceCase
{
    const char* Name;
    QPoint Native;
    QPoint ScreenOrigin;
    qreal Factor;
    QPoint Logical;
};

const TPlaceCase kPlaceCases[] = {
    {"Unscaled", {770, 529}, {0, 0}, 1.0, {770, 529}},
    {"Doubled", {1540, 1058}, {0, 0}, 2.0, {770, 529}},
    // Scaling from the screen's corner, not from the desktop's: a second screen right of a first one.
    {"SecondScreenScaled", {1920 + 300, 150}, {1920, 0}, 1.5, {1920 + 200, 100}},
    {"ScreenLeftOfTheFirst", {-1000, 200}, {-1280, 0}, 2.0, {-1140, 100}},
    // Halves round as Qt rounds them.
    {"Rounded", {3, 5}, {0, 0}, 2.0, {2, 3}},
    {"NoFactor", {770, 529}, {0, 0}, 0.0, {770, 529}},
};

class LogicalScreenPointTest : public testing::TestWithParam<TPlaceCase>
{
};

} // namespace

TEST_P(LogicalScreenPointTest, CountsFromTheScreensCorner)
{
    const TPlaceCase& c = GetParam();
    EXPECT_EQ(LogicalScreenPoint(c.Native, c.ScreenOrigin, c.Factor), c.Logical);
}

INSTANTIATE_TEST_SUITE_P(DockWindowPlace, LogicalScreenPointTest, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<TPlaceCase>& Info) { return Info.param.Name; });
