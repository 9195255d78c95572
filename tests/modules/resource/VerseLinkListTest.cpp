/*
 * Checks the text form of verse ranges in both directions. Each item is a first verse in
 * hexadecimal with an optional count of further verses, so 26137 to 26139 is 6619+2. Reading is no
 * exact inverse of writing: it shortens long ranges and refuses malformed items.
 */
#include "modules/resource/VerseLinkLists.h"

#include <gtest/gtest.h>

namespace {

TEST(VerseLinkList, WritesOneItemPerRange)
{
    struct Case
    {
        const char* name;
        TVerseRangeList ranges;
        const char* list;
    };
    const Case cases[] = {
        {"empty", {}, ""},
        {"single verse has no count", {{26137, 26137}}, "6619"},
        {"range gives upper-case count", {{26137, 26139}}, "6619+2"},
        {"ranges keep their order", {{1, 1}, {23146, 23148}}, "1,5A6A+2"},
        {"whole Bible", {{1, 31102}}, "1+797D"},
        {"last below first is a single verse", {{24617, 24610}}, "6029"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerseRangesToLinkList(c.ranges), QString::fromLatin1(c.list)) << c.name;
}

TEST(VerseLinkList, BuilderReadingLimitsRanges)
{
    struct Case
    {
        const char* list;
        TVerseRangeList ranges;
    };
    // "1+797D", which the writer gives for the whole Bible, reads back as verse 1 alone, because
    // its count is above 75.
    const Case cases[] = {
        {"6619+2,6029", {{26137, 26139}, {24617, 24617}}},
        {"a+3", {{10, 13}}},
        {"1+FFFF", {{1, 1}}}, // the last verse would pass 31102
        {"A+4B", {{10, 85}}}, // 75 further verses: indexed whole
        {"A+4C", {{10, 10}}}, // 76 further verses: the first only
        {"797D+1", {{31101, 31102}}},
        {"797E", {{31102, 31102}}}, // the last verse
        {"797F", {}},               // beyond it
        {"0,0+3", {}},              // no verse 0
        {"5+00001", {{5, 5}}},      // only 4 characters of count are read
        {"", {}},
        {"1+797D", {{1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerseIndexRangesOfLinkList(QString::fromLatin1(c.list)), c.ranges) << c.list;
}

TEST(VerseLinkList, BuilderReadingRefusesItemsThatAreNoNumbers)
{
    // An empty item next to a comma is refused, although an entirely empty list is accepted above.
    for (const char* list : {",5", "5,", "XYZ", "5+", "5+G", "6619 ", "123456789"})
        EXPECT_THROW(VerseIndexRangesOfLinkList(QString::fromLatin1(list)), EVerseLinkListError) << list;
    // Caught by hand to compare the message, which quotes the bad item and not the whole list.
    try {
        VerseIndexRangesOfLinkList(QStringLiteral("1,Z9"));
        FAIL();
    } catch (const EVerseLinkListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'Z9' is not a valid verse link list item."));
    }
}

} // namespace
