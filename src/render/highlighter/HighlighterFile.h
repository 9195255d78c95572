#pragma once

// The highlighter data file "Highlighting.qv6hilite": a 325-byte header, then per Bible a 25-byte
// module record followed by its 18-byte word records. Little-endian, packed.

#include "platform/Exception.h"
#include "platform/ReadOnlyFileMapping.h"
#include "render/highlighter/HighlightProperties.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

/// Raised for a highlighter data file that cannot be read as one; the message names the file.
ORRINDEL_DECLARE_EXCEPTION(EHighlighterFileError, Exception)

/// The file's name in the user folder.
inline constexpr char kHighlighterFileName[] = "Highlighting.qv6hilite";
/// Most bytes of a data file that is read: every word of a dozen whole Bibles highlighted.
inline constexpr qint64 kMaxHighlighterFileSize = 128 * 1024 * 1024;
/// The text that opens every file, after its length byte (90).
inline constexpr char kHighlighterFileMagic[] =
    "Orrindel Bible Software Highlighter Data File ver 6.0 <the word highlights of Bible texts>";
static_assert(sizeof(kHighlighterFileMagic) - 1 == 90);

inline constexpr int kHighlighterHeaderSize = 325;
inline constexpr int kHighlighterPropertiesSize = 14;
inline constexpr int kHighlighterWordKeySize = 4;
inline constexpr int kHighlighterModuleRecordSize = 25;
inline constexpr int kHighlighterWordRecordSize = kHighlighterWordKeySize + kHighlighterPropertiesSize;
/// Most UTF-8 bytes of the friendly name and of a Bible's short title in the file.
inline constexpr int kHighlighterFriendlyNameBytes = 200;
inline constexpr int kHighlighterVersionTitleBytes = 20;

/// What a data file holds.
struct THighlighterFileContent
{
    QString FriendlyName;
    TBHVersionHighlights Versions;
};

/// The complete data file for `versions`: the header (with the module count and the file size) and
/// the records of every Bible that has at least one word; verses without words leave no trace. The
/// friendly name and the titles are cut at a UTF-8 character boundary to their fields (200 and 20
/// bytes). Verse numbers and word indexes are stored as 16-bit numbers: callers keep them in range.
QByteArray EncodeHighlighterFile(const QString& friendlyName, const TBHVersionHighlights& versions);

/// Reads the bytes of the data file `fileName` (named in messages only). Every count, length and
/// number is checked against the bytes; raises EHighlighterFileError: "Invalid highlighter data file
/// in <path>" for fewer bytes than a header, "Invalid or corrupt highlighter data file <path>" for a
/// wrong header, and the same followed by ": " and the fault for bad records (records running past
/// the end, bytes after the last record, a verse outside 1..31102, a word stored twice, a title that
/// is too long or no UTF-8).
THighlighterFileContent DecodeHighlighterFile(TByteView bytes, const QString& fileName);
