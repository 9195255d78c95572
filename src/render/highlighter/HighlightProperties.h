#pragma once

#include <QString>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <vector>

/// Which sides of a highlighted word get a border line.
enum TBHBorderSides : std::uint8_t
{
    hbsNone,
    hbsBottom,
    hbsTopBottom,
    hbsAll,
};

/// The line style of a word's border, in the order of the CSS border-style words.
enum TBHBorderStyle : std::uint8_t
{
    hbstNone,
    hbstDotted,
    hbstDashed,
    hbstSolid,
    hbstDouble,
    hbstGroove,
    hbstRidge,
    hbstInset,
    hbstOutset,
};

#pragma pack(push, 1)
/// The highlight of one word, 14 packed bytes: in memory and, byte for byte, in the highlighter data
/// file. Colours are in the stored integer form ($00BBGGRR, see TColor), -1 for none. The border
/// bytes come from the file as they are: values outside the enumerations are kept, never rendered
/// as a border style.
struct TBHHighlightProperties
{
    std::int32_t BackColorRGB = -1;
    /// Stored and compared, never rendered.
    std::int32_t TextColorRGB = -1;
    std::int32_t BorderColorRGB = -1;
    TBHBorderSides BorderSides = hbsNone;
    TBHBorderStyle BorderStyle = hbstNone;

    /// All 14 bytes equal.
    friend bool operator==(const TBHHighlightProperties& a, const TBHHighlightProperties& b)
    {
        return std::memcmp(&a, &b, sizeof(TBHHighlightProperties)) == 0;
    }
};
#pragma pack(pop)
static_assert(sizeof(TBHHighlightProperties) == 14, "the record is stored in the data file as it is");

using PBHHighlightProperties = TBHHighlightProperties*;

/// The parts of a highlight that SetHighlightingFromSelection takes from its argument.
enum TBHReplacementItem : std::uint8_t
{
    hbReplaceAll,
    hbReplaceBackColor,
    hbReplaceTextColor,
    hbReplaceBorderColor,
    hbReplaceBorderSides,
    hbReplaceBorderStyle,
};

/// A set of TBHReplacementItem, item n as bit n.
class TBHReplacements
{
public:
    constexpr TBHReplacements() = default;
    constexpr TBHReplacements(std::initializer_list<TBHReplacementItem> items)
    {
        for (TBHReplacementItem item : items)
            FBits = std::uint8_t(FBits | (1u << item));
    }
    constexpr bool Contains(TBHReplacementItem item) const { return (FBits >> item) & 1u; }
    constexpr std::uint8_t Bits() const { return FBits; }

private:
    std::uint8_t FBits = 0;
};

/// One word named in a selection: the Bible's short title, the absolute verse number and the
/// word's 0-based index in the verse.
struct TBHSelectedWordInfo
{
    QString Version;
    std::int32_t VerseNum = 0;
    std::int32_t WordIndex = 0;
    friend bool operator==(const TBHSelectedWordInfo&, const TBHSelectedWordInfo&) = default;
};
using TBHSelectedWordInfoArray = std::vector<TBHSelectedWordInfo>;

/// The highlights of one verse: word index (0-based) to its highlight.
using TBHWordHighlights = std::map<int, TBHHighlightProperties>;
/// The highlights of one Bible: absolute verse number to the verse's words. A verse may be present
/// with no words (see TBibleHighlighter::SetHighlightingFromSelection).
using TBHVerseHighlights = std::map<int, TBHWordHighlights>;
/// Every highlight: Bible short title (compared exactly) to its verses.
using TBHVersionHighlights = std::map<QString, TBHVerseHighlights>;
