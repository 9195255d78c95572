#include "modules/references/RomanNumerals.h"

#include "platform/StringList.h"

namespace {

constexpr int kLargestNumeral = 255;

struct TRomanPair
{
    int Value;
    const char* Letters;
};

constexpr TRomanPair kRomanPairs[] = {
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
};

/// The numerals of 1 to 255, sorted case-insensitively, each with its value as the object. Built on
/// first use (thread-safe) and kept for the program's lifetime.
const TStringList& RomanNumeralList()
{
    static const TStringList list = [] {
        TStringList l;
        l.SetSorted(true);
        l.SetCaseSensitive(false);
        for (int value = 1; value <= kLargestNumeral; ++value)
            l.AddObject(IntToRoman(value), value);
        return l;
    }();
    return list;
}

} // namespace

QString IntToRoman(int Value)
{
    QString result;
    for (const TRomanPair& pair : kRomanPairs) {
        while (Value >= pair.Value) {
            result += QLatin1String(pair.Letters);
            Value -= pair.Value;
        }
    }
    return result;
}

int RomanToInt(const QString& Text)
{
    const TStringList& list = RomanNumeralList();
    int index = 0;
    if (Text.isEmpty() || !list.Find(Text, index))
        return 0;
    return list.Objects(index).toInt();
}
