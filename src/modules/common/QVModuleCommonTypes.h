#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// Number of verses of the standard versification; verse numbers run 1..31102 over the 66 books.
inline constexpr int kStandardVerseCount = 31102;
/// Books of the standard canon, Genesis to Revelation.
inline constexpr int kCanonBooks = 66;
/// First verse of the New Testament (Matthew 1:1) in the standard versification.
inline constexpr int kFirstNewTestamentVerse = 23146;
/// In a TVerseList, separates groups of a reference list; it is no verse.
inline constexpr std::uint16_t kVerseListGroupSeparator = 65535;

/// An inclusive range of absolute verse numbers.
struct TVerseRange
{
    std::int32_t First = 0;
    std::int32_t Last = 0;
    friend bool operator==(const TVerseRange&, const TVerseRange&) = default;
};
using TVerseRangeList = std::vector<TVerseRange>;
using PVerseRangeList = TVerseRangeList*;

/// Verse numbers in display order.
using TVerseList = std::vector<std::uint16_t>;
/// Entry indexes of a book or commentary, result of its searches.
using TEntryIndexArray = std::vector<std::uint16_t>;

/// One paragraph-start flag per absolute verse of the standard versification.
using TParagraphMap = std::array<bool, kStandardVerseCount>;

#pragma pack(push, 1)
/// File record: `Count` u16 items stored at `Offset` (bytes from the start of the module file).
struct TIndexOffsetAndCount
{
    std::uint32_t Offset;
    std::uint16_t Count;
};
/// File record: one zlib stream inside a module file; `Offset` 0 means absent.
struct TCompressedStringData
{
    std::uint32_t Offset;
    std::uint32_t CompressedLength;
    std::uint32_t UncompressedLength;
};
#pragma pack(pop)
static_assert(sizeof(TIndexOffsetAndCount) == 6);
static_assert(sizeof(TCompressedStringData) == 12);

/// True when some range holds `verse` (ranges are inclusive at both ends).
bool VerseInRanges(int verse, const TVerseRangeList& ranges);

/// Which seed reproduced a module's stored header hash.
enum class TModuleBuildType
{
    mbtOfficial,   ///< modules of the program's own library
    mbtUserModule, ///< user-editable books and commentaries
    mbtUserBuild,  ///< other modules built by users
};

/// The header-hash seeds, one per build type. Both halves of each seed stay below 65521 so that
/// the hash is plain Adler-32 arithmetic from the first byte on.
inline constexpr std::uint32_t kHashSeedOfficial = 0x2B7E1516;
inline constexpr std::uint32_t kHashSeedUserModule = 0x3C6EF372;
inline constexpr std::uint32_t kHashSeedUserBuild = 0x5A827999;

std::uint32_t HashSeedOf(TModuleBuildType type);
/// The header hash: AdlerUpdate over `length` header bytes from the seed of `type`.
std::uint32_t ComputeModuleHash(TModuleBuildType type, const void* header, std::uint32_t length);
/// The build type whose seed reproduces `storedHash` over the header bytes, or nothing.
std::optional<TModuleBuildType> MatchModuleHash(const void* header, std::uint32_t length, std::uint32_t storedHash);

/// Control characters that open a Strong's marker in verse text; five decimal digits follow.
inline constexpr char16_t kHebrewStrongsMark = 2;
inline constexpr char16_t kGreekStrongsMark = 3;
/// Characters of a whole marker: the control character and its five digits.
inline constexpr int kStrongsMarkerLength = 6;
