#pragma once

#include "platform/DateTime.h"
#include "platform/ReadOnlyFileMapping.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

/// The message of a file that another program changed while it was mapped: "The file <path> was
/// changed by another program while it was open: restart the program to read it again."
QString ChangedFileMessage(const QString& fileName);

/// A read-only memory mapping of one whole module file, kept for the life of the reader that
/// opened it; pointers into `Data()` are valid as long as the object lives.
///
/// Should another program cut the file short meanwhile, reads past its new end see zeros (see
/// TReadOnlyFileMapping): readers copy what they read out of the mapping through Read, ReadAt or CopyAt,
/// which check the copy (CheckRead) before anyone uses it, and ask Changed() when what they read turned
/// out damaged, so that the user learns that the file changed rather than that it is damaged.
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
    /// Asks the mark alone, never the system: a read whose bytes are known is checked with CheckRead.
    void CheckUnchanged() const
    {
        if (CutShort())
            RaiseChanged();
    }
    /// True when the `bytes` bytes at `at`, a range of the mapping just copied out, are the file's, not
    /// zeros that a cut left past its new end (see TReadOnlyFileMapping::Intact: a read below the last
    /// page touches it, a read of the last page asks the system for the file's size).
    bool Intact(const std::uint8_t* at, std::size_t bytes) const { return FMapping.Intact(at, bytes); }
    /// Raises Exception ChangedFileMessage unless Intact(at, bytes).
    void CheckRead(const std::uint8_t* at, std::size_t bytes) const
    {
        if (!Intact(at, bytes))
            RaiseChanged();
    }
    /// CheckRead over the whole file, for a reader that has read all over it (as an open does).
    void CheckWholeFile() const { CheckRead(Data(), FFileSize); }
    [[noreturn]] void RaiseChanged() const;

    /// The record (or plain integer) of type T at `offset`, copied out of the mapping and then checked
    /// (CheckRead); nothing when it does not lie inside the file.
    template <class T> std::optional<T> Read(std::uint64_t offset) const
    {
        const std::optional<T> value = View().Read<T>(offset);
        if (value)
            CheckRead(Data() + offset, sizeof(T));
        else
            CheckUnchanged();
        return value;
    }
    /// The record of type T at `at`, a place in the mapping that the caller has checked to hold one,
    /// copied out and then checked.
    template <class T> T ReadAt(const std::uint8_t* at) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, at, sizeof(T));
        CheckRead(at, sizeof(T));
        return value;
    }
    /// Copies `bytes` bytes from `at`, a range of the mapping that the caller has checked, to `to`,
    /// then checks.
    void CopyAt(void* to, const std::uint8_t* at, std::size_t bytes) const
    {
        if (bytes == 0) {
            CheckUnchanged();
            return;
        }
        std::memcpy(to, at, bytes);
        CheckRead(at, bytes);
    }

private:
    QString FFileName;
    bool FExclusive;
    std::uint32_t FFileSize = 0;
    TDateTime FFileModifyTime = 0;
    TReadOnlyFileMapping FMapping;
};
