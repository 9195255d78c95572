#pragma once

// The Bible module file: packed little-endian records shared by the reader (TQV5Bible), the verse
// numbering and the module writer, so that all three agree on every offset.

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/StringList.h"
#include "platform/Windows1252.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

/// An 8-bit string field of a fixed capacity of N bytes: a length byte, then the characters
/// (code page 1252). A length byte above N is damage and is read as N.
template <int N> struct TShortString
{
    std::uint8_t Length;
    char Chars[N];

    QString ToString() const { return DecodeWindows1252(Chars, std::min<int>(Length, N)); }
    /// Stores `text` in code page 1252, cut to N bytes.
    void Assign(const QString& text)
    {
        const QByteArray bytes = EncodeWindows1252(text).left(N);
        *this = {};
        Length = std::uint8_t(bytes.size());
        std::copy(bytes.begin(), bytes.end(), Chars);
    }
};

/// Header of a Bible module file, 618 bytes at offset 0. Boolean fields are bytes: non-zero is true.
struct TQVBInfo
{
    char Notice[200];
    TShortString<60> Title;
    TShortString<10> ShortTitle;
    std::uint16_t NumberOfBooks;
    std::uint16_t NumberOfVerses;
    std::uint32_t NumberOfWords;          ///< entries of the word list; 0 = no word index
    std::uint32_t NumberOfFootnoteWords;  ///< entries of the footnote word list; 0 = none
    std::uint32_t NumberOfStrongsNumbers; ///< entries of the Strong's list; 0 = none
    std::uint8_t StrongsAvailable;        ///< verse text carries Strong's markers
    std::uint8_t HasItalics;              ///< "[" "]" enclose supplied words
    std::uint8_t UsesSpecialFont;
    std::uint8_t HasFootnotes; ///< verse text carries footnotes in braces
    TShortString<50> SpecialFont;
    std::uint32_t OffsetVerseDataArray;
    std::uint32_t OffsetBookVerseIndexTable;
    std::uint32_t OffsetMaxChapterTable;
    std::uint32_t OffsetWordListIndexData;
    std::uint32_t OffsetStrongsListIndexData;
    std::uint32_t OffsetFootnotesWordListIndexData;
    TCompressedStringData CSLWordList;
    TCompressedStringData CSLStrongsList;
    TCompressedStringData CSLFootnotesWordList;
    TCompressedStringData CSLBooksLong;
    TCompressedStringData CSLBooksShort;
    TCompressedStringData CSLAuthorDetail;
    TShortString<60> StringTemp01;
    TShortString<60> StringTemp02;
    std::uint16_t Encoding; ///< 0 = 8-bit text, 1 = UTF-16LE
    std::uint16_t WordTemp02;
    std::uint32_t LongWordTemp01;
    std::uint32_t LongWordTemp02;
    std::uint8_t EncodeUTF8; ///< 8-bit text is UTF-8
    std::uint8_t RedLetter;  ///< verse text carries words-of-Christ markers
    std::uint32_t OffsetTemp01;
    std::uint32_t OffsetTemp02;
    TCompressedStringData CSLDirectives;
    TCompressedStringData CSLTemp02;
    TShortString<6> QVid; ///< "QV5BIB" or "QV6BIB"
    std::uint32_t ModuleHash;
};

/// One verse record, 11 bytes; record n-1 describes verse n. `TextOffset` 0: no text for the verse.
struct TQVBibleVerseData
{
    std::uint32_t TextOffset;
    std::uint16_t TextUncompressedLength;
    std::uint16_t TextCompressedLength;
    std::uint8_t Book;
    std::uint8_t Chapter;
    std::uint8_t Verse;
};

#pragma pack(pop)

/// A verse record as readers hold it: a copy taken out of the file mapping (and checked after the
/// copy, so that a record of a file cut short under the program is never taken for a verse without
/// text), used like the pointer to the record it stands for (`record->Book`).
class PQVBibleVerseData
{
public:
    explicit PQVBibleVerseData(const TQVBibleVerseData& record) : FRecord(record) {}
    const TQVBibleVerseData* operator->() const { return &FRecord; }
    const TQVBibleVerseData& operator*() const { return FRecord; }

private:
    TQVBibleVerseData FRecord;
};

static_assert(sizeof(TQVBInfo) == 618);
static_assert(offsetof(TQVBInfo, NumberOfBooks) == 272);
static_assert(offsetof(TQVBInfo, StrongsAvailable) == 288);
static_assert(offsetof(TQVBInfo, OffsetVerseDataArray) == 343);
static_assert(offsetof(TQVBInfo, CSLWordList) == 367);
static_assert(offsetof(TQVBInfo, CSLAuthorDetail) == 427);
static_assert(offsetof(TQVBInfo, Encoding) == 561);
static_assert(offsetof(TQVBInfo, EncodeUTF8) == 573);
static_assert(offsetof(TQVBInfo, CSLDirectives) == 583);
static_assert(offsetof(TQVBInfo, QVid) == 607);
static_assert(offsetof(TQVBInfo, ModuleHash) == 614);
static_assert(sizeof(TQVBibleVerseData) == 11);

/// Bytes of the header covered by the header hash: everything before `ModuleHash`.
inline constexpr std::uint32_t kBibleHeaderHashedBytes = offsetof(TQVBInfo, ModuleHash);

inline const QString kBibleIdVersion5 = QStringLiteral("QV5BIB");
inline const QString kBibleIdVersion6 = QStringLiteral("QV6BIB");

/// Values of `TQVBInfo::Encoding`; any other value is damage.
inline constexpr std::uint16_t kBibleEncoding8Bit = 0;
inline constexpr std::uint16_t kBibleEncodingUtf16 = 1;

/// The most each compressed text of a Bible module may inflate to, in bytes: generous bounds on what
/// real modules hold (the KJV's book names take 0.6 KB, its word list 110 KB, its longest verse
/// 0.7 KB). Writers refuse longer texts; readers take a longer stored length for damage.
inline constexpr std::uint32_t kBibleBookNamesCap = 64u << 10;
inline constexpr std::uint32_t kBibleAuthorDetailCap = 1u << 20;
inline constexpr std::uint32_t kBibleDirectivesCap = 64u << 10;
/// The word, Strong's number and footnote word lists.
inline constexpr std::uint32_t kBibleIndexListCap = 16u << 20;
/// A verse text: what its record's 16-bit length can say.
inline constexpr std::uint32_t kBibleVerseTextCap = 0xFFFF;

/// List fields of a module are comma text in which only commas delimit (blanks do not split) and
/// double quotes enclose items that hold commas or quotes.
inline TStringList SplitModuleList(const QString& text)
{
    TStringList list;
    list.SetDelimiter(QLatin1Char(','));
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(text);
    return list;
}

inline QString JoinModuleList(const TStringList& items)
{
    TStringList list = items;
    list.SetDelimiter(QLatin1Char(','));
    list.SetQuoteChar(QLatin1Char('"'));
    list.SetStrictDelimiter(true);
    return list.DelimitedText();
}
