/*
 * Checks the arithmetic that moves a resource view: an eased scroll position at a given tick, the
 * next hit when stepping through search hits, and the top position that centres a point or an
 * element. The functions under test get all their input as arguments, so each table row stands on
 * its own and no view or timer is needed. A failing row is told apart by the name streamed into
 * the expectation.
 */
#include "render/html/ResourceViewScroll.h"

#include <gtest/gtest.h>

namespace {

TEST(SmoothScroll, FollowsHalfASineWaveAndNeverPassesTheEnd)
{
    struct Case
    {
        const char* Name;
        std::int32_t StartPos;
        std::int32_t EndPos;
        std::uint32_t Now; ///< the scroll runs from tick 1000 to tick 1500
        std::int32_t Expected;
        bool Arrived;
    } const cases[] = {
        {"start", 0, 1000, 1000, 0, false},
        {"middle", 0, 1000, 1250, 500, false},
        {"slow start", 0, 1000, 1050, 24, false}, // (sin(-0.4 pi) + 1) * 500 = 24.47
        {"end", 0, 1000, 1500, 1000, true},
        {"after the end", 0, 1000, 1501, 1000, true},
        {"before the start", 0, 1000, 999, 1000, true}, // a clock that went back: jump to the end
        {"upwards", 1000, 0, 1250, 500, false},
        {"half to even, down", 0, 1, 1250, 0, false}, // 0.5 rounds to 0
        {"half to even, up", 0, 3, 1250, 2, false},   // 1.5 rounds to 2
    };
    // Each row starts from a fresh progress of 500 ticks, so nothing carries over. At tick 1250
    // half the time is gone, the sine is 0 and the position is exactly halfway: 500 for both 0 to
    // 1000 and 1000 to 0.
    for (const Case& c : cases) {
        TSmoothScrollProgress progress;
        progress.Scrolling = true;
        progress.StartPos = c.StartPos;
        progress.EndPos = c.EndPos;
        progress.StartTime = 1000;
        progress.EndTime = 1500;
        const TSmoothScrollStep step = SmoothScrollPosition(progress, c.Now);
        EXPECT_EQ(step.Position, c.Expected) << c.Name;
        EXPECT_EQ(step.Arrived, c.Arrived) << c.Name;
    }
}

TEST(ScrollToKey, WalksTheHitsAndWrapsAtBothEnds)
{
    struct Case
    {
        const char* Name;
        int Last;
        int Count;
        TRscScrollKeyDirection Direction;
        int Expected;
    } const cases[] = {
        {"first down after a page load", -1, 5, skdDown, 0},
        {"first up after a page load goes to the last hit", -1, 5, skdUp, 4},
        {"down from the last wraps to the first", 4, 5, skdDown, 0},
        {"up from the first wraps to the last", 0, 5, skdUp, 4},
        {"down in the middle", 2, 5, skdDown, 3},
        {"a cursor left from a longer page", 9, 5, skdDown, 0},
        {"no hits", -1, 0, skdDown, -1},
    };
    // Last is a zero-based cursor and -1 means no hit visited yet. A cursor beyond the count, such
    // as 9 of 5, restarts at 0, and a count of 0 gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(NextScrolledKey(c.Last, c.Count, c.Direction), c.Expected) << c.Name;
}

TEST(ScrollToFraction, BringsThePointToTheMiddleOfTheView)
{
    // The row "middle of the document" is 2000 * 0.5 - 200 * 1.0 = 800. With a scale of 0.5 the
    // half view shrinks to 100, giving 900. A fraction of 0.05 would give 100 - 200 = -100 and is
    // held at 0. The product 500.5 becomes 501, unlike the half-to-even rounding of the smooth
    // scroll.
    struct Case
    {
        const char* Name;
        int Height;
        double Fraction;
        double Scale;
        int FrameHeight;
        int Expected;
    } const cases[] = {
        {"middle of the document", 2000, 0.5, 1.0, 400, 800},
        {"odd frame height: the half is truncated", 2000, 0.5, 1.0, 401, 800},
        {"zoomed in: half the view is fewer document pixels", 2000, 0.5, 0.5, 400, 900},
        {"near the top: never above the document", 2000, 0.05, 1.0, 400, 0},
        {"rounded product", 1001, 0.5, 1.0, 0, 501},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollPctPosition(c.Height, c.Fraction, c.Scale, c.FrameHeight), c.Expected) << c.Name;
    // An element: its top, plus the fraction of its height, less half the view.
    EXPECT_EQ(ElementPctPosition(1000, 100, 0.25, 1.0, 400), 825);
    // 100 + 0 - 200 is negative, so the element's position is held at 0 too.
    EXPECT_EQ(ElementPctPosition(100, 100, 0.0, 1.0, 400), 0);
    // The middle of an element: halves truncated, the view's half scaled and rounded.
    EXPECT_EQ(ElementCenterScrollPos(1000, 101, 1.0, 401), 850);
    // 1000 + 50 - 200 * 1.5 = 750: the scale applies to the half view, not to the element's own
    // height.
    EXPECT_EQ(ElementCenterScrollPos(1000, 100, 1.5, 400), 750);
}

} // namespace
