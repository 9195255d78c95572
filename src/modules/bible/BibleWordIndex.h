#pragma once

#include "modules/common/MappedFile.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/StringList.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

/// The verse numbers (1-based, u16) of one index record, read in place from the file mapping. The
/// whole array has been checked to lie inside the file; it is valid while the module lives. Each read
/// is checked: once another program has cut the file short, a read raises the changed-file message
/// rather than give a zero.
class TIndexVerses
{
public:
    TIndexVerses() = default;
    TIndexVerses(const TMappedFile& file, const std::uint8_t* data, int count)
        : FFile(&file), FData(data), FCount(count)
    {
    }

    int Count() const { return FCount; }
    /// Verse number `i`, 0 <= i < Count(). The values are the file's: callers check them against
    /// the range they work on.
    std::uint16_t operator[](int i) const { return FFile->ReadAt<std::uint16_t>(FData + std::size_t(i) * 2); }

private:
    const TMappedFile* FFile = nullptr;
    const std::uint8_t* FData = nullptr;
    int FCount = 0;
};

/// One word index of a Bible module: a word list (comma text in the file, decoded by the module) with
/// one index record per non-empty entry, in list order, each pointing at the ascending verse numbers
/// of its word. The records and verse numbers stay in the module's file mapping; every read of them
/// is checked against the file being cut short. Built once by the module (Assign); read from any
/// thread after that.
class TBibleWordIndex
{
public:
    /// A range of the file (offset, length) that verse numbers never overlap.
    using TFileTable = std::pair<std::uint64_t, std::uint64_t>;

    /// Takes `list`, whose `entries` entries the header announces, with its record table at
    /// `recordsOffset` of `file`. `what` names the list and `kind` the module in the damaged-file
    /// messages; `tables` are the file's tables that a record's verse numbers must not run into
    /// (the index's own record table is added). Raises the damaged-file error for a list of another
    /// length or a record table outside the file.
    void Assign(const TMappedFile& file, const QString& kind, std::unique_ptr<TStringList> list,
                std::uint32_t entries, std::uint32_t recordsOffset, const QString& what,
                std::vector<TFileTable> tables);

    /// The list in file order (sorted for the Strong's numbers); null without this index.
    const TStringList* List() const { return FList.get(); }
    /// Index record of list entry `entry`, -1 for an empty entry (which has no record) or one outside
    /// the list.
    int RecordOfEntry(int entry) const;
    /// The entries (ascending) that may equal `lowerWord` without regard to case: those all in ASCII
    /// whose ASCII lower case is `lowerWord`, and every entry with a character outside ASCII.
    std::vector<int> EntriesIgnoringAsciiCase(const QString& lowerWord) const;
    /// Number of index records (the non-empty entries).
    int RecordCount() const { return FRecordCount; }
    /// Record `record`: the verse count and where the verse numbers are. Raises "Index record %d out of
    /// range (%s)" outside 0..RecordCount()-1.
    TIndexOffsetAndCount Record(int record) const;
    /// The verse numbers of record `record`, strictly ascending; see TQVBibleModule::IndexVerses.
    TIndexVerses Verses(int record) const;

private:
    [[noreturn]] void RaiseDamaged(const QString& what) const;

    const TMappedFile* FFile = nullptr;
    QString FKind;
    std::unique_ptr<TStringList> FList;
    std::vector<int> FRecordOfEntry;
    const std::uint8_t* FRecords = nullptr;
    int FRecordCount = 0;
    std::vector<TFileTable> FTables;
    /// The ASCII entries sorted by their ASCII lower case (entries ascending among equals), and the
    /// entries with a character outside ASCII; built on first look-up.
    mutable std::once_flag FLowerOnce;
    mutable std::vector<int> FAsciiByLower;
    mutable std::vector<int> FNonAscii;
    /// Per record: its verse numbers have been checked (Verses), which a common word's thousands of
    /// verses would otherwise cost on every search.
    std::unique_ptr<std::atomic<bool>[]> FChecked;
};
