#pragma once

// The link file "audiolinks" in the settings folder: which audio file holds each chapter, and which
// timing set the recording matched. Little-endian: a 20-byte header (header size 20, format mark 610,
// timing type, compressed size, uncompressed size), then one zlib stream of UTF-16LE text made of
// one record per chapter, '<' key ',"' path '">', in key order.

#include "tools/audio/VerseTimingTables.h"

#include <QString>

/// Most bytes of record text a link file may hold: far above the Bible's 1189 chapters with paths
/// of the longest length Linux allows, far below what would strain memory.
inline constexpr std::int64_t kMaxAudioLinkTextBytes = 16 * 1024 * 1024;

/// Reads `FileName` into `ChapterFiles` (cleared first) and `OffsetType`, and returns true. Returns
/// false and changes neither when the file is missing, its header size is not 20 or its mark not
/// 610, or its body is empty. A timing type other than 1 or 2, or one whose set in `Tables` has no
/// data, reads as `aotNone`. Raises Exception for a damaged file: a header or body shorter than it
/// says, an uncompressed size that is odd or above kMaxAudioLinkTextBytes, a stream that does not
/// inflate to exactly that size (EZDecompressionError), a record whose key is no number, a file larger
/// than any link file can be. A file that exists but is not read (refused, damaged, or no link file at
/// all) is named on standard error too: the start, which reads it, shows no message box.
bool LoadAudioLinkData(const QString& FileName, TChapterFiles& ChapterFiles,
                       TQVVerseAudioOffsetType& OffsetType,
                       const TVerseTimingTables& Tables = BuiltInVerseTimingTables());

/// Writes `ChapterFiles` and `OffsetType` to `FileName` through a temporary file in the same folder
/// renamed into place in one step, so a failed save leaves the old file as it was. Raises Exception
/// with the system's words when the file cannot be written.
bool SaveAudioLinkData(const TChapterFiles& ChapterFiles, TQVVerseAudioOffsetType OffsetType,
                       const QString& FileName);
