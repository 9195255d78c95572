#pragma once

// The note sets of the program's version 3, read only so that they can be converted into user
// commentaries: an index ".NMI" of 31102 little-endian int32 offsets (one per verse of the standard
// versification, negative for a verse without note) into a text file ".NMD" beside it, where each
// note is ANSI text up to the next NUL byte or the end of the file.

#include "modules/common/MappedFile.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

/// Exact size of a note-set index: one int32 per verse.
inline constexpr std::int64_t kNoteSetIndexSize = 124408;
/// Most bytes one note may hold. Notes were typed by hand; a text file without NUL bytes would
/// otherwise make every note run to its end.
inline constexpr std::int64_t kNoteSetNoteCap = 1 << 20;

class TQV3xNoteSetModule
{
public:
    /// Opens the note set of index file `NMIFileName`. Raises ECreateError "%s not found" (the ".NMI"
    /// first, then the ".NMD"), "%s is an invalid size." (the index), "File mapping failed on ...",
    /// the damaged-file error for a note without end within kNoteSetNoteCap bytes or notes that
    /// hold more than kImportTextCap bytes together, or ChangedFileMessage for a file cut short under
    /// its mapping while it was read.
    explicit TQV3xNoteSetModule(const QString& NMIFileName);
    ~TQV3xNoteSetModule();
    TQV3xNoteSetModule(const TQV3xNoteSetModule&) = delete;
    TQV3xNoteSetModule& operator=(const TQV3xNoteSetModule&) = delete;

    /// The ".NMD" file beside `NMIFileName`: its last four characters replaced by ".NMD", or, when
    /// no file has that name, the one file in its folder whose name equals it ignoring letter case
    /// (the first in name order when several do). The replaced path when none exists.
    static QString FindNMDFile(const QString& NMIFileName);

    /// The note of absolute verse `Verse` (1 ... 31102) trimmed of leading and trailing blanks and
    /// control characters; empty for a verse outside that range or without note. Raises ECreateError
    /// ChangedFileMessage when the ".NMD" file was found cut short under its mapping.
    QString GetEntryText(int Verse) const;
    /// Raises ECreateError ChangedFileMessage when the ".NMD" file was cut short, or its size or time
    /// changed, since it was opened: what was read of it may be zeros (asks the system).
    void CheckUnchanged() const;

    const QString& NMIFileName() const { return FNMIFileName; }
    const QString& NMDFileName() const { return FNMDFileName; }
    const std::vector<std::int32_t>& Offsets() const { return FOffsets; }

private:
    QString FNMIFileName, FNMDFileName;
    std::vector<std::int32_t> FOffsets;
    /// End (exclusive) of each verse's note in the ".NMD" file; 0 for a verse without note.
    std::vector<std::uint32_t> FNoteEnds;
    /// Null for an empty ".NMD" file, which cannot be mapped and holds no note.
    std::unique_ptr<TMappedFile> MappedFile;
};
