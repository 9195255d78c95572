// What an HTML view knows of the page it shows: the verses linked from book and commentary text,
// and the top verse a panel reads back.
#include "render/html/ViewPageState.h"

#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

/// A linked-verse set of the KJV's size with the given members (bit n-1 = verse n).
std::unique_ptr<TBooleanArray> Linked(std::initializer_list<int> members, int count = kStandardVerseCount)
{
    auto set = std::make_unique<TBooleanArray>(count);
    for (int member : members)
        set->SetItemValue(member, true);
    return set;
}

TEST(ViewPageState, VerseLinksOfTheShownText)
{
    struct Case
    {
        const char* Name;
        bool Loaded;
        std::unique_ptr<TBooleanArray> Bitmap;
        bool HasLinks;
        TVerseList Chrono;
    } cases[] = {
        {"not loaded yet", false, Linked({0}), false, {}},
        {"no set", true, nullptr, false, {}},
        {"empty set", true, Linked({}), false, {}},
        {"empty set of no verses", true, Linked({}, 0), false, {}},
        // A scan that stops before the last verse misses Revelation 22:21.
        {"last verse only",
         true,
         Linked({kStandardVerseCount - 1}),
         true,
         {std::uint16_t(kStandardVerseCount)}},
        {"ascending whatever the order set", true, Linked({99, 0, 5}), true, {1, 6, 100}},
    };
    for (Case& c : cases) {
        TViewPageState page;
        page.FResourceTextType = rttBookCmty;
        page.FLoaded = c.Loaded;
        page.VersesLinkedBitmap = std::move(c.Bitmap);
        EXPECT_EQ(page.HasVerseLinks(), c.HasLinks) << c.Name;
        EXPECT_EQ(page.VerseLinkListChrono(), c.Chrono) << c.Name;
    }
}

TEST(ViewPageState, VerseLinkListOfBibleTextIsTheCallersMistake)
{
    for (const TResourceTextType type : {rttBible, rttVerseList}) {
        TViewPageState page;
        page.FResourceTextType = type;
        page.VersesLinkedBitmap = Linked({0});
        // While the page loads the answer is simply empty, whatever is shown.
        EXPECT_TRUE(page.VerseLinkListChrono().empty()) << type;
        page.FLoaded = true;
        EXPECT_EQ(MessageOf([&] { page.VerseLinkListChrono(); }),
                  QStringLiteral("Invalid function for Bible view"))
            << type;
    }
}

TEST(ViewPageState, TopVerse)
{
    struct Case
    {
        const char* Name;
        TResourceTextType Type;
        int VerseAtTopLeft;
        int Expected;
    } const cases[] = {
        {"book entry", rttBookCmty, 12, -1},
        {"generic page", rttGeneric, 12, -1},
        {"Bible text, verse at the corner", rttBible, 12, 12},
        {"Bible text, none at the corner", rttBible, -1, 40},
        {"verse list, none at the corner", rttVerseList, -1, 40},
    };
    for (const Case& c : cases) {
        TViewPageState page;
        page.FResourceTextType = c.Type;
        page.FLastActiveVerse = 40;
        EXPECT_EQ(page.TopVerse(c.VerseAtTopLeft), c.Expected) << c.Name;
    }
}

} // namespace
