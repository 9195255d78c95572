#pragma once

#include "platform/DateTime.h"
#include "platform/ReadOnlyFileMapping.h"

#include <QString>

#include <cstdint>

/// The message of a file that another program changed while it was mapped: "The file <path> was
/// changed by another program while it was open: restart the program to read it again."
QString ChangedFileMessage(const QString& fileName);

/// A read-only memory mapping of one whole module file, kept for the life of the reader that
/// opened it; pointers into `Data()` are valid as long as the object lives.
///
/// Should another program cut the file short meanwhile, reads past its new end see zeros (see
/// TReadOnlyFileMapping): readers call CheckUnchanged() after reading, and ask Changed() when what they
/// read turned out damaged, so that the user learns that the file changed rather than that it is damaged.
class TMappedFile
{
public:
    /// Opens and maps `fileName`. Raises Exception "Failed to open %s (%s)" or "File mapping
    /// failed on %s (%s)", the parentheses holding the error number with the system's words for it
    /// ("13: Permission denied") or what is wrong with the file ("the file is empty").
    TMappedFile(const QString& fileName, bool exclusive = false);

    const QString& FileName() const { return FFileName; }
    bool Exclusive() const { return FExclusive; }
    const std::uint8_t* Data() const { return FMapping.Data(); }
    std::uint32_t FileSize() const { return FFileSize; }
    /// Bounds-checked access to the mapped bytes.
    TByteView View() const { return FMapping.View(); }
    /// Last-write time (UTC) as a date-time; 0 when the system does not report it.
    TDateTime FileModifyTime() const { return FFileModifyTime; }
    /// The file was cut short under the mapping (cheap; see TReadOnlyFileMapping::CutShort).
    bool CutShort() const { return FMapping.CutShort(); }
    /// Cut short, or its size or time differs from what was mapped (asks the system).
    bool Changed() const { return FMapping.Changed(); }
    /// Raises Exception ChangedFileMessage once the file was cut short: what was read may be zeros.
    void CheckUnchanged() const
    {
        if (CutShort())
            RaiseChanged();
    }
    [[noreturn]] void RaiseChanged() const;

private:
    QString FFileName;
    bool FExclusive;
    std::uint32_t FFileSize = 0;
    TDateTime FFileModifyTime = 0;
    TReadOnlyFileMapping FMapping;
};
