#include "render/html/HitMarking.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

// The page script wraps each returned range of an entry's text in a marking span, so ranges are UTF-16
// offsets into exactly the text given (characters outside the Basic Multilingual Plane count two).

/// Found by argument-dependent lookup, so beside THitRange in the global namespace.
void PrintTo(const THitRange& r, std::ostream* os)
{
    *os << "{" << r.Start << "," << r.Length << "}";
}

namespace {

using TRanges = std::optional<std::vector<THitRange>>;

TQVSearchKeysData Keys(const QString& characterString, const QString& regEx, bool caseSensitive)
{
    TQVSearchKeysData keys;
    keys.SearchProperties.StringSearch.CharacterString = characterString;
    keys.SearchProperties.StringSearch.RegEx = regEx;
    keys.SearchProperties.StringSearch.CaseSensitive = caseSensitive;
    return keys;
}

struct HitCase
{
    const char* Name;
    const char* CharacterString;
    const char* RegEx;
    bool CaseSensitive;
    const char* Text; ///< UTF-8
    TRanges Expected;
};

void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << c.Name;
}

class HitMarkingTest : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(HitMarkingTest, RangesOfOneEntry)
{
    const HitCase& c = GetParam();
    const THitMarker marker(
        Keys(QString::fromUtf8(c.CharacterString), QString::fromUtf8(c.RegEx), c.CaseSensitive));
    ASSERT_TRUE(marker.Active());
    EXPECT_EQ(marker.Ranges(QString::fromUtf8(c.Text)), c.Expected);
}

const std::vector<THitRange> kNone;

INSTANTIATE_TEST_SUITE_P(
    Table, HitMarkingTest,
    ::testing::Values(
        // Caseless character strings are stored in lower case and found in any capitalization.
        HitCase{"StringAnyCase", "lord", "", false, "The LORD said unto my Lord, lord.",
                std::vector<THitRange>{{4, 4}, {22, 4}, {28, 4}}},
        HitCase{"StringCaseSensitive", "Lord", "", true, "The LORD said unto my Lord, lord.",
                std::vector<THitRange>{{22, 4}}},
        // Each search goes on after the end of the previous occurrence.
        HitCase{"StringNotOverlapping", "aa", "", false, "aaaaa", std::vector<THitRange>{{0, 2}, {2, 2}}},
        HitCase{"StringAfterSupplementary", "lord", "", false, "\xF0\x9D\x94\x8A lord",
                std::vector<THitRange>{{3, 4}}},
        // A capital letter whose full lower case is two characters must not shift later hits.
        HitCase{"StringAfterDottedCapitalI", "lord", "", false, "\xC4\xB0 lord",
                std::vector<THitRange>{{2, 4}}},
        HitCase{"StringMissing", "lamb", "", false, "The LORD", kNone},
        HitCase{"PatternCaseless", "", "lo+rd", false, "The LORD and the loord",
                std::vector<THitRange>{{4, 4}, {17, 5}}},
        HitCase{"PatternCaseSensitive", "", "Lord", true, "lord Lord LORD", std::vector<THitRange>{{5, 4}}},
        HitCase{"PatternAfterSupplementary", "", "\xC3\xA9", false, "\xF0\x9D\x94\x8A\xC3\xA9",
                std::vector<THitRange>{{2, 1}}},
        // A pattern covering the whole text, in one match or several, marks it as one piece.
        HitCase{"PatternWholeText", "", "^.*$", false, "In the beginning", std::vector<THitRange>{{0, 16}}},
        HitCase{"PatternCoversInPieces", "", "\\w+|\\s+", false, "In the beginning",
                std::vector<THitRange>{{0, 16}}},
        // More than 10 hits and more than one per four characters: the entry is skipped.
        HitCase{"PatternDenseSkipped", "", "\\w", false, "abcdefghijklmnop!", std::nullopt},
        HitCase{"PatternElevenSparse", "", "x", false, "x...x...x...x...x...x...x...x...x...x...x....",
                std::vector<THitRange>{{0, 1},
                                       {4, 1},
                                       {8, 1},
                                       {12, 1},
                                       {16, 1},
                                       {20, 1},
                                       {24, 1},
                                       {28, 1},
                                       {32, 1},
                                       {36, 1},
                                       {40, 1}}},
        // An empty match marks one character; at the very end there is none to mark.
        HitCase{"PatternEmptyMatch", "", "(?=lord)", false, "my lord", std::vector<THitRange>{{3, 1}}},
        HitCase{"PatternEmptyMatchAtEnd", "", "$", false, "abc", kNone},
        HitCase{"PatternEmptyMatchBeforePair", "", "(?=\xF0\x9D\x94\x8A)", false, "a\xF0\x9D\x94\x8A",
                std::vector<THitRange>{{1, 2}}},
        HitCase{"PatternMissing", "", "lamb", false, "The LORD", kNone},
        HitCase{"PatternEmptyText", "", "x*", false, "", kNone}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HitMarker, ModeFollowsTheSearchKeys)
{
    struct Case
    {
        const char* Name;
        const char* CharacterString;
        const char* RegEx;
        bool Active;
        TRanges OnLord; ///< ranges in "lord(" when active
    };
    const Case cases[] = {
        {"NoSearchText", "", "", false, std::nullopt},
        // A pattern that does not compile marks nothing, without complaint.
        {"BadPattern", "", "(lord", false, std::nullopt},
        {"Pattern", "", "lord", true, std::vector<THitRange>{{0, 4}}},
        // The character string wins, even over a pattern that would not compile.
        {"StringBeforePattern", "(", "(lord", true, std::vector<THitRange>{{4, 1}}},
    };
    for (const Case& c : cases) {
        const THitMarker marker(
            Keys(QString::fromLatin1(c.CharacterString), QString::fromLatin1(c.RegEx), false));
        EXPECT_EQ(marker.Active(), c.Active) << c.Name;
        if (c.Active) {
            EXPECT_EQ(marker.Ranges(QStringLiteral("lord(")), c.OnLord) << c.Name;
        }
    }
}

} // namespace
