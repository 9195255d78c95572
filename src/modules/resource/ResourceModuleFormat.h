#pragma once

// The resource module file (books and commentaries): packed little-endian records shared by the
// reader (QV5ResourceModules) and the writer (ResourceModuleWriter), so that both agree on every
// offset.

#include "modules/common/QVModuleCommonTypes.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

/// A string field of a fixed capacity of N bytes: a length byte, then the bytes, UTF-8 in this
/// format. A length byte above N is damage and is read as N.
template <int N> struct TUtf8ShortString
{
    std::uint8_t Length;
    char Chars[N];

    QByteArray Bytes() const { return QByteArray(Chars, std::min<int>(Length, N)); }
    QString ToString() const { return QString::fromUtf8(Chars, std::min<int>(Length, N)); }
    /// Stores `bytes`, which the caller has cut to at most N bytes.
    void AssignBytes(const QByteArray& bytes)
    {
        *this = {};
        const int n = std::min<int>(int(bytes.size()), N);
        Length = std::uint8_t(n);
        std::copy(bytes.begin(), bytes.begin() + n, Chars);
    }
};

/// Header of a book or commentary module file, 515 bytes at offset 0. Booleans are bytes.
struct TQVResourceInfo
{
    char Notice[200]; ///< 8-bit notice text, zero-padded; not interpreted by the reader
    TUtf8ShortString<60> Title;
    TUtf8ShortString<10> ShortTitle; ///< abbreviation: tabs, file and folder names
    TUtf8ShortString<7> InternalID;  ///< "USERMOD" for modules created empty, "USER" for imports
    std::uint8_t IsCommentary;       ///< entries are verses: entry index = verse number - 1
    std::uint8_t HasVerseIndexes;
    std::uint16_t NumberOfEntries; ///< 31102 for a commentary
    std::uint32_t NumberOfWords;   ///< entries of the word list and of the word index
    std::uint32_t OffsetEntryDataArray;
    std::uint32_t OffsetWordListIndexData;
    std::uint32_t OffsetVerseIndexData; ///< only with HasVerseIndexes
    TCompressedStringData CSLEntryTitlesList;
    TCompressedStringData CSLAuthorDetail; ///< Offset 0: none
    TCompressedStringData CSLWordList;
    TUtf8ShortString<60> StringTemp01;
    TUtf8ShortString<60> StringTemp02;
    std::uint16_t WordTemp01;
    std::uint16_t WordTemp02;
    std::uint32_t LongWordTemp01;
    std::uint32_t LongWordTemp02;
    std::uint8_t BoolTemp01;
    std::uint8_t BoolTemp02;
    std::uint32_t OffsetTemp01;
    std::uint32_t OffsetTemp02;
    TCompressedStringData CSLTemp01;
    TCompressedStringData CSLTemp02;
    TUtf8ShortString<6> QVid; ///< "QV5RSC" or "QV6RSC"
    std::uint32_t ModuleHash; ///< AdlerUpdate from a build-type seed over bytes 0..510
};

#pragma pack(pop)

static_assert(sizeof(TQVResourceInfo) == 515);
static_assert(offsetof(TQVResourceInfo, Title) == 200);
static_assert(offsetof(TQVResourceInfo, ShortTitle) == 261);
static_assert(offsetof(TQVResourceInfo, InternalID) == 272);
static_assert(offsetof(TQVResourceInfo, IsCommentary) == 280);
static_assert(offsetof(TQVResourceInfo, NumberOfEntries) == 282);
static_assert(offsetof(TQVResourceInfo, NumberOfWords) == 284);
static_assert(offsetof(TQVResourceInfo, OffsetEntryDataArray) == 288);
static_assert(offsetof(TQVResourceInfo, OffsetVerseIndexData) == 296);
static_assert(offsetof(TQVResourceInfo, CSLEntryTitlesList) == 300);
static_assert(offsetof(TQVResourceInfo, CSLWordList) == 324);
static_assert(offsetof(TQVResourceInfo, StringTemp01) == 336);
static_assert(offsetof(TQVResourceInfo, WordTemp01) == 458);
static_assert(offsetof(TQVResourceInfo, BoolTemp01) == 470);
static_assert(offsetof(TQVResourceInfo, CSLTemp01) == 480);
static_assert(offsetof(TQVResourceInfo, QVid) == 504);
static_assert(offsetof(TQVResourceInfo, ModuleHash) == 511);

/// Bytes of the header covered by the header hash: everything before `ModuleHash`.
inline constexpr std::uint32_t kResourceHeaderHashedBytes = offsetof(TQVResourceInfo, ModuleHash);

inline const QString kResourceIdVersion5 = QStringLiteral("QV5RSC");
inline const QString kResourceIdVersion6 = QStringLiteral("QV6RSC");

/// Most entries a module can hold: entry counts and entry indexes are 16-bit.
inline constexpr int kMaxResourceEntries = 65535;
/// A commentary has one entry slot per verse of the standard versification.
inline constexpr int kCommentaryEntryCount = kStandardVerseCount;

/// The most each compressed text of a book or commentary module may inflate to, in bytes: generous
/// bounds on what real modules hold (the default library's longest entry takes 122 KB, its longest
/// word list 333 KB, its longest title list 46 KB). Writers refuse longer texts; readers take a
/// longer stored length for damage.
inline constexpr std::uint32_t kResourceEntryTextCap = 16u << 20;
inline constexpr std::uint32_t kResourceTitleListCap = 16u << 20;
inline constexpr std::uint32_t kResourceWordListCap = 16u << 20;
inline constexpr std::uint32_t kResourceAuthorDetailCap = 1u << 20;

/// The byte-order mark that opens a UTF-8 text blob.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

/// The UTF-8 form of `text` cut to at most `maxBytes` bytes at a character boundary: a character
/// (a surrogate pair included) is either stored whole or not at all.
inline QByteArray Utf8PrefixAtCharBoundary(const QString& text, int maxBytes)
{
    QByteArray result;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (result.size() + bytes.size() > maxBytes)
            break;
        result += bytes;
        i += n;
    }
    return result;
}
