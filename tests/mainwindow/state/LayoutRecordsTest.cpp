// Saved layouts' bookkeeping: the panel list, docking keys, stored window rectangles, the custom
// layouts' order and the restore caption.
#include "mainwindow/state/LayoutRecords.h"

#include <gtest/gtest.h>

TEST(LayoutRecords, PanelListsPairByPositionAndStopAtTheShorter)
{
    const QString k1 = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    const QString k2 = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    // Two keys but one name: the second key has no partner and is dropped. The next check has the
    // surplus on the other side.
    EXPECT_EQ(PairPanelLists({k1, k2}, {QStringLiteral("ClonePanel")}),
              (std::vector<TLayoutPanelEntry>{{k1, QStringLiteral("ClonePanel")}}));
    EXPECT_EQ(PairPanelLists({k1}, {QStringLiteral("VerseGuide"), QStringLiteral("ClonePanel")}).size(), 1u);
    EXPECT_TRUE(PairPanelLists({}, {QStringLiteral("VerseGuide")}).empty());
    struct Case
    {
        const char* Key;
        bool Guid;
    };
    // Braces are required, and hex letters may be in either case. The fourth key is one digit
    // short in its last group, and the fifth has a G, which is no hex digit.
    const Case cases[] = {
        {"{11111111-2222-3333-4444-555555555555}", true},
        {"{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}", true},
        {"11111111-2222-3333-4444-555555555555", false},
        {"{11111111-2222-3333-4444-55555555555}", false},
        {"{1111111G-2222-3333-4444-555555555555}", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGuidString(QString::fromLatin1(c.Key)), c.Guid) << c.Key;
}

TEST(LayoutRecords, StoredRectanglesNeedAllFourValuesAndAreFittedOntoTheScreen)
{
    // The arguments are left, top, right and bottom, with the far edges not included: 110 - 10
    // gives width 100 and 220 - 20 gives height 200.
    EXPECT_EQ(StoredWindowRect(10, 20, 110, 220), QRect(10, 20, 100, 200));
    EXPECT_EQ(StoredWindowRect(10, 20, kMissingPlacementValue, 220), std::nullopt);
    const QRect screen(0, 0, 1920, 1080);
    const QSize minimum(800, 600);
    struct Case
    {
        const char* Name;
        QRect Window;
        QRect Expected;
    };
    // A window keeps its size where it fits and is moved back onto the screen: 1920 - 800 puts the
    // left edge at 1120, and 1080 - 600 puts the top at 480. One larger than the screen is cut to
    // it. The minimum replaces only an empty size, so the 500 by 400 window stays below it.
    const Case cases[] = {
        {"Inside", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"Larger", QRect(-50, -50, 4000, 3000), QRect(0, 0, 1920, 1080)},
        {"EmptyGetsTheMinimum", QRect(300, 200, 0, 0), QRect(300, 200, 800, 600)},
        {"HangingOffTheRight", QRect(1500, 900, 800, 600), QRect(1120, 480, 800, 600)},
        {"FarAway", QRect(2000000000, -2000000000, 500, 400), QRect(1420, 0, 500, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowRect(c.Window, screen, minimum), c.Expected) << c.Name;
    // Edges far apart do not overflow into a small or negative size.
    const std::optional<QRect> wide = StoredWindowRect(-2000000000, 0, 2000000000, 500);
    ASSERT_TRUE(wide.has_value());
    // The edges are 4,000,000,000 apart, more than a 32-bit int holds; wrapped around, the width
    // would be negative. The exact width is left open.
    EXPECT_GT(wide->width(), 1920);
}

TEST(LayoutRecords, CustomLayoutsSortByTitleWithoutCaseAndTheCaptionIsCut)
{
    // Comparing by character code would put "Beta" first, since capitals come before small
    // letters.
    std::vector<TUserLayoutRec> layouts = {{QStringLiteral("{3}"), QStringLiteral("gamma")},
                                           {QStringLiteral("{1}"), QStringLiteral("Beta")},
                                           {QStringLiteral("{2}"), QStringLiteral("alpha")}};
    SortUserLayouts(layouts);
    EXPECT_EQ(layouts[0].Title, QStringLiteral("alpha"));
    EXPECT_EQ(layouts[1].Title, QStringLiteral("Beta"));
    EXPECT_EQ(layouts[2].Title, QStringLiteral("gamma"));
    EXPECT_EQ(RestoreLayoutCaption(QStringLiteral("Bible on Left")), QStringLiteral("Restore Layout (Bible on Left)"));
    EXPECT_EQ(RestoreLayoutCaption(QStringLiteral("12345678901234567890")),
              QStringLiteral("Restore Layout (12345678901234567890)"));
    // Twenty characters fit whole, as above. These 25 are cut to 19 plus the ellipsis, which makes
    // 20 again.
    EXPECT_EQ(RestoreLayoutCaption(QStringLiteral("1234567890123456789012345")),
              QStringLiteral("Restore Layout (1234567890123456789") + QChar(0x2026) + QLatin1Char(')'));
}
