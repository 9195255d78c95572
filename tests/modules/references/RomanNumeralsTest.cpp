// Roman numerals both ways: the canonical forms of 1 to 255 only.
#include "modules/references/RomanNumerals.h"

#include <gtest/gtest.h>

namespace {

TEST(RomanNumerals, IntToRoman)
{
    // Zero and negative values give an empty string. The upper end is wider than in RomanToInt:
    // 1994 is still written out as MCMXCIV.
    const std::pair<int, const char*> cases[] = {
        {0, ""},    {-5, ""},   {1, "I"},     {4, "IV"},     {9, "IX"},   {14, "XIV"},
        {40, "XL"}, {90, "XC"}, {99, "XCIX"}, {255, "CCLV"}, {400, "CD"}, {1994, "MCMXCIV"},
    };
    for (const auto& [value, numeral] : cases)
        EXPECT_EQ(IntToRoman(value), QString::fromLatin1(numeral)) << value;
}

TEST(RomanNumerals, RomanToIntTakesCanonicalFormsInAnyCase)
{
    // 0 is the answer for refused text. "cclvi" (256) and "CD" (400) are well formed but lie above
    // 255, and " iv" and "iv." show that nothing is trimmed.
    const std::pair<const char*, int> cases[] = {
        {"IV", 4},    {"iv", 4},   {"Iv", 4},  {"i", 1},   {"CCLV", 255}, {"cclv", 255},
        {"xcix", 99}, {"IIII", 0}, {"ic", 0},  {"VX", 0},  {"IIV", 0},    {"cclvi", 0},
        {"CD", 0},    {"", 0},     {" iv", 0}, {"iv.", 0}, {"4", 0},
    };
    for (const auto& [numeral, value] : cases)
        EXPECT_EQ(RomanToInt(QString::fromLatin1(numeral)), value) << numeral;
}

TEST(RomanNumerals, RoundTripOfOneTo255)
{
    // 255 is the last value that comes back, since 256 would read as 0.
    for (int value = 1; value <= 255; ++value) {
        EXPECT_EQ(RomanToInt(IntToRoman(value)), value);
        EXPECT_EQ(RomanToInt(IntToRoman(value).toLower()), value);
    }
}

} // namespace
