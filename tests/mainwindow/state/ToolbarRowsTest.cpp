#include "mainwindow/state/ToolbarRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The five bands at their design widths (go to verse, quick search, copy, search, layout and tabs),
/// placed as given.
std::vector<TToolbarBand> Bands(std::vector<std::pair<int, int>> LeftTop, std::vector<bool> Visible = {})
{
    const int widths[] = {135, 217, 62, 155, 90};
    std::vector<TToolbarBand> bands;
    for (std::size_t i = 0; i < 5; ++i)
        bands.push_back({Visible.empty() || Visible[i], LeftTop[i].first, LeftTop[i].second, widths[i]});
    return bands;
}

} // namespace

TEST(ToolbarRows, ResetPacksTheFixedOrderToTheWidth)
{
    struct Case
    {
        const char* name;
        int width;
        std::vector<std::pair<int, int>> placed;
    };
    const std::vector<std::pair<int, int>> scattered = {{300, 36}, {11, 2}, {11, 70}, {500, 2}, {11, 36}};
    const Case cases[] = {
        {"384 pixels: two rows", 384, {{11, 2}, {159, 2}, {11, 36}, {86, 36}, {254, 36}}},
        {"wide: one row", 1000, {{11, 2}, {159, 2}, {389, 2}, {464, 2}, {632, 2}}},
        // A band wider than the window still starts its row; it never makes an empty row.
        {"narrower than any band", 50, {{11, 2}, {11, 36}, {11, 70}, {11, 104}, {11, 138}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset ignores where the bands were and shows the hidden ones.
        const auto packed =
            PackToolbarBands(Bands(scattered, {true, false, true, false, true}), c.width, false);
        EXPECT_EQ(packed, Bands(c.placed));
    }
}

TEST(ToolbarRows, WrapKeepsTheUsersOrderAndPlaces)
{
    // The user put search first and go to verse on the second row.
    const auto mine = Bands({{11, 36}, {159, 36}, {389, 36}, {11, 2}, {200, 2}});
    // Wide enough for one row: the bands close up in their order of rows, then places.
    const auto oneRow = PackToolbarBands(mine, 1000, true);
    EXPECT_EQ(oneRow, Bands({{282, 2}, {430, 2}, {660, 2}, {11, 2}, {179, 2}}));

    // Packing that gives the same rows leaves every band exactly where it was.
    const auto same = Bands({{11, 2}, {170, 2}, {11, 36}, {100, 36}, {300, 36}});
    EXPECT_EQ(PackToolbarBands(same, 384, true), same);

    // Hiding the quick search band: the others close up in their order, the hidden band goes last.
    const std::vector<bool> noQuickSearch = {true, false, true, true, true};
    const auto hidden =
        PackToolbarBands(Bands({{11, 2}, {159, 2}, {11, 36}, {86, 36}, {254, 36}}, noQuickSearch), 384, true);
    EXPECT_EQ(hidden, Bands({{11, 2}, {11, 70}, {159, 2}, {11, 36}, {179, 36}}, noQuickSearch));

    // Hiding the copy band of one row changes no row: a resize keeps the gap, showing or hiding closes
    // it up.
    const std::vector<bool> noCopy = {true, true, false, true, true};
    const auto oneRowNoCopy = Bands({{11, 2}, {159, 2}, {389, 2}, {464, 2}, {632, 2}}, noCopy);
    EXPECT_EQ(PackToolbarBands(oneRowNoCopy, 1000, true), oneRowNoCopy);
    EXPECT_EQ(PackToolbarBands(oneRowNoCopy, 1000, true, false),
              Bands({{11, 2}, {159, 2}, {660, 2}, {389, 2}, {557, 2}}, noCopy));
}

TEST(ToolbarRows, HeightCountsTheRowsOfVisibleBands)
{
    const auto twoRows = Bands({{11, 2}, {159, 2}, {11, 36}, {86, 36}, {254, 36}});
    EXPECT_EQ(ToolbarBandsHeight(twoRows), 68);
    EXPECT_EQ(ToolbarBandsHeight(Bands({{11, 2}, {159, 2}, {11, 36}, {86, 36}, {254, 36}},
                                       {true, true, false, false, false})),
              34);
    EXPECT_EQ(ToolbarBandsHeight(Bands({{11, 2}, {159, 2}, {11, 36}, {86, 36}, {254, 36}},
                                       {false, false, false, false, false})),
              0);
}
