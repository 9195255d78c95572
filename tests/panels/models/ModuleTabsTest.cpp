// Visibility rules of the module tabs: the next visible tab and the favourite tabs.
#include "panels/models/ModuleTabs.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleTabs, NextVisibleTab)
{
    struct Case
    {
        std::vector<bool> Visible;
        int Current, Want;
    };
    const Case cases[] = {
        {{true, true, true}, 0, 1},
        {{true, true, true}, 2, 0},         // wraps
        {{true, false, false, true}, 0, 3}, // skips hidden tabs
        {{true, false, false}, 0, 0},       // no other visible tab: stays
        {{false, false, false}, -1, -1},    // nothing visible, nothing selected: ends
        {{false, true}, -1, 1},
        {{}, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextVisibleTab(c.Visible, c.Current), c.Want) << c.Current << " of " << c.Visible.size();
}

TEST(ModuleTabs, FavoriteTabs)
{
    EXPECT_EQ(FavoriteTabVisibility({false, true, false}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(FavoriteTabVisibility({false, false}), (std::vector<bool>{true, false}));
    EXPECT_TRUE(FavoriteTabVisibility({}).empty());
}

} // namespace
