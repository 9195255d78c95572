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

} // namespace
