#pragma once

// The single-file user modules of the program's version 4: a commentary (".qvc") or a book (".qvk"),
// read only so that they can be converted into current modules. Both kinds open with a packed
// little-endian header of fixed-length strings and byte offsets into the file, followed by a zlib
// block of entry titles, a table of entry offsets and the entries, each a zlib stream of ANSI HTML
// behind its 16-bit compressed size. Every offset, size and length byte read from the file is
// checked against the file before it is used; a file that fails a check is refused whole with
// ECreateError "Damaged module file: " + path + the reason in parentheses.

#include "modules/common/MappedFile.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

/// Byte offsets in the header that 4.x commentaries and books share: the entry count, the offset of
/// the entry-title block and the offset of the entry-offset table.
namespace QV4xHeader {
constexpr int kNumberOfEntries = 62, kEntryTitlesOffset = 66, kEntryTextOffsets = 70;
} // namespace QV4xHeader

/// Raised when a 4.x module (or a 3.x note set) cannot be opened or read.
ORRINDEL_DECLARE_EXCEPTION(ECreateError, Exception)

/// Most bytes one 4.x entry may inflate to. The 16-bit compressed size lets an entry hold at most
/// 64 KB of zlib data, which real entries of personal notes inflate to a few times that; a stream
/// that claims more is damaged or hostile.
inline constexpr std::int64_t k4xEntryTextCap = 4 << 20;
/// Most bytes the entry-title block may inflate to (65,535 titles of 250 bytes fit well).
inline constexpr std::int64_t k4xTitleBlockCap = 16 << 20;
/// Most text one import may read from the old files in all, entries together: offsets may point
/// many entries at one stream, and the work must stay in proportion to the file.
inline constexpr std::int64_t kImportTextCap = 64 << 20;

/// "Damaged module file: " + `fileName` + " (" + `reason` + ")".
QString DamagedImportFileMessage(const QString& fileName, const QString& reason);
[[noreturn]] void RaiseDamagedImportFile(const QString& fileName, const QString& reason);

/// Raises ECreateError ChangedFileMessage once `File` was found cut short under its mapping: what was
/// read since may be zeros. Cheap: asked after every read of an old module's bytes.
void CheckImportFileUnchanged(const TMappedFile& File);
/// The same, and also when the file's size or time is no longer what was mapped (asks the system):
/// asked once an import has read everything, before it writes, since a file cut within its last page
/// reads zeros there without any mark.
void CheckImportFileChanged(const TMappedFile& File);

/// What the two 4.x readers share: the mapped file, the header's strings and flags, the entry offset
/// table and the reading of zlib blocks.
class TQV4xModuleFile
{
public:
    virtual ~TQV4xModuleFile() = default;
    TQV4xModuleFile(const TQV4xModuleFile&) = delete;
    TQV4xModuleFile& operator=(const TQV4xModuleFile&) = delete;

    virtual bool IsCommentary() const = 0;
    const QString& Title() const { return FTitle; }
    const QString& ShortTitle() const { return FShortTitle; }
    const QString& InternalID() const { return FInternalID; }
    bool IsReadOnly() const { return FReadOnly; }
    const TStringList& EntryTitles() const { return FEntryTitles; }
    /// The header's entry count; never negative (a negative one is damage).
    int EntryCount() const { return FEntryCount; }
    const QString& FileName() const { return FFullPath; }
    /// The stored offset of entry `Index0` (0 <= Index0 < EntryCount()); -1 for an entry without text.
    std::int32_t EntryOffset(int Index0) const;

    /// The inflated bytes of the entry at file offset `Offset`: a uint16 compressed size, then the
    /// zlib stream. Raises the damaged-file error when it lies outside the file, does not inflate,
    /// or inflates to more than k4xEntryTextCap, and ChangedFileMessage when the file was found cut
    /// short under its mapping (what was read may be zeros).
    QByteArray ReadEntryAt(std::int64_t Offset, int Index0) const;
    /// CheckImportFileChanged on the module's file.
    void CheckUnchanged() const;

    /// Opens `FileName` as a commentary (".qvc") or a book (".qvk"), by its extension in any letter
    /// case; null for another extension.
    static std::unique_ptr<TQV4xModuleFile> Open(const QString& FileName);

protected:
    /// Maps the file; raises ECreateError "File mapping failed on " + path when it cannot.
    explicit TQV4xModuleFile(const QString& FileName);

    /// Reads the header's common parts. `HeaderSize` is the packed header's size; the other
    /// arguments are the header offsets of the fields named.
    struct THeaderLayout
    {
        int HeaderSize;
        int InternalIDOffset;
        int ReadOnlyOffset;
        int QVidOffset;
        int QVidLength;
        const char* QVid;
    };
    void ReadHeader(const THeaderLayout& Layout);
    /// The length-prefixed ANSI string field String[`Length`] at `Offset` of the header.
    QString HeaderString(int Offset, int Length, const char* Field) const;
    std::uint32_t HeaderUInt32(int Offset) const;
    /// The entry-title block at `Offset` (an int32 compressed size, then the zlib stream), split
    /// into lines; empty for a compressed size of 0.
    TStringList ReadTitleBlock(std::int64_t Offset) const;
    /// Checks that the table of `Count` int32 offsets at `Offset` lies inside the file.
    void SetEntryTable(std::int64_t Offset, std::int64_t Count);
    /// The damaged-file error, or ChangedFileMessage when the file changed since it was mapped: what
    /// looks damaged may be a file cut short under the mapping.
    [[noreturn]] void RaiseDamaged(const QString& Reason) const;

    QString FFullPath;
    std::unique_ptr<TMappedFile> FMappedFile;
    TByteView FView;
    QString FTitle, FShortTitle, FInternalID;
    bool FReadOnly = false;
    int FEntryCount = 0;
    TStringList FEntryTitles;
    std::uint64_t FEntryTableOffset = 0;
};
