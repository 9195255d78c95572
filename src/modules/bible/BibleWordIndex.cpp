#include "modules/bible/BibleWordIndex.h"

#include "modules/common/ModuleStreamReader.h"
#include "platform/AsciiChars.h"
#include "platform/Exception.h"

#include <algorithm>

namespace {

/// Orders two words as their ASCII lower-case forms order, code unit by code unit.
int CompareAsciiLowered(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t x = AsciiLower(a[k].unicode()), y = AsciiLower(b[k].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

void TBibleWordIndex::RaiseDamaged(const QString& what) const
{
    // What looks damaged may be a file cut short or replaced since it was opened.
    if (FFile->Changed())
        FFile->RaiseChanged();
    throw Exception(DamagedModuleMessage(FKind, FFile->FileName(), what));
}

void TBibleWordIndex::Assign(const TMappedFile& file, const QString& kind, std::unique_ptr<TStringList> list,
                             std::uint32_t entries, std::uint32_t recordsOffset, const QString& what,
                             std::vector<TFileTable> tables)
{
    FFile = &file;
    FKind = kind;
    // The header counts the entries of the list, and the record table holds one record per non-empty
    // entry: a list of another length would pair words with records past the table or with another
    // word's records.
    if (std::uint32_t(list->Count()) != entries)
        RaiseDamaged(QStringLiteral("%1 has %2 entries where the header says %3")
                         .arg(what)
                         .arg(list->Count())
                         .arg(entries));
    std::vector<int> recordOfEntry(std::size_t(list->Count()), -1);
    int records = 0;
    for (int i = 0; i < list->Count(); ++i)
        if (!(*list)[i].isEmpty())
            recordOfEntry[std::size_t(i)] = records++;
    const std::uint8_t* table =
        file.View().ArrayAt<TIndexOffsetAndCount>(recordsOffset, std::uint64_t(records));
    if (!table)
        RaiseDamaged(
            QStringLiteral("the index records at offset %1 lie outside the file").arg(recordsOffset));
    tables.emplace_back(recordsOffset, std::uint64_t(records) * sizeof(TIndexOffsetAndCount));
    FTables = std::move(tables);
    FRecordOfEntry = std::move(recordOfEntry);
    FRecords = table;
    FRecordCount = records;
    FChecked = std::make_unique<std::atomic<bool>[]>(std::size_t(records));
    FList = std::move(list);
}

int TBibleWordIndex::RecordOfEntry(int entry) const
{
    if (entry < 0 || std::size_t(entry) >= FRecordOfEntry.size())
        return -1;
    return FRecordOfEntry[std::size_t(entry)];
}

std::vector<int> TBibleWordIndex::EntriesIgnoringAsciiCase(const QString& lowerWord) const
{
    if (!FList)
        return {};
    const TStringList& list = *FList;
    std::call_once(FLowerOnce, [&] {
        FAsciiByLower.reserve(std::size_t(list.Count()));
        for (int i = 0; i < list.Count(); ++i) {
            const QString& word = list[i];
            if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; }))
                FAsciiByLower.push_back(i);
            else
                FNonAscii.push_back(i);
        }
        // Sorted by the lower case of each word, compared as it is read: no lower-case copies.
        std::stable_sort(FAsciiByLower.begin(), FAsciiByLower.end(),
                         [&](int a, int b) { return CompareAsciiLowered(list[a], list[b]) < 0; });
    });
    std::vector<int> entries;
    // A word with a capital matches no lower-case form.
    const bool lower = std::none_of(lowerWord.begin(), lowerWord.end(),
                                    [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; });
    auto found = !lower ? FAsciiByLower.end()
                        : std::lower_bound(FAsciiByLower.begin(), FAsciiByLower.end(), lowerWord,
                                           [&](int entry, const QString& word) {
                                               return CompareAsciiLowered(list[entry], word) < 0;
                                           });
    for (; found != FAsciiByLower.end() && CompareAsciiLowered(list[*found], lowerWord) == 0; ++found)
        entries.push_back(*found);
    if (!FNonAscii.empty()) {
        const auto middle = entries.insert(entries.end(), FNonAscii.begin(), FNonAscii.end());
        std::inplace_merge(entries.begin(), middle, entries.end());
    }
    return entries;
}

TIndexOffsetAndCount TBibleWordIndex::Record(int record) const
{
    if (record < 0 || record >= FRecordCount)
        throw Exception(QStringLiteral("Index record %1 out of range (%2)")
                            .arg(record)
                            .arg(FFile ? FFile->FileName() : QString()));
    return FFile->ReadAt<TIndexOffsetAndCount>(FRecords + std::size_t(record) * sizeof(TIndexOffsetAndCount));
}

TIndexVerses TBibleWordIndex::Verses(int record) const
{
    const TIndexOffsetAndCount r = Record(record);
    const std::uint8_t* verses = FFile->View().ArrayAt<std::uint16_t>(r.Offset, r.Count);
    if (!verses)
        RaiseDamaged(QStringLiteral("the verses of index record %1 lie outside the file").arg(record));
    if (r.Count == 0)
        return TIndexVerses();
    const TIndexVerses found(*FFile, verses, r.Count);
    // A record checked once stays sound while the file is as it was mapped; each read of its verse
    // numbers (TIndexVerses) checks that it still is.
    std::atomic<bool>& checked = FChecked[std::size_t(record)];
    if (checked.load(std::memory_order_relaxed))
        return found;
    // A count that runs past the record's own verse numbers reads whatever follows them: the header,
    // the verse records or the index's record table, or the verse numbers of the next record, which
    // start again below the last verse and so break the ascending order.
    const std::uint64_t first = r.Offset;
    const std::uint64_t end = first + std::uint64_t(r.Count) * 2;
    for (const auto& [from, size] : FTables)
        if (first < from + size && from < end)
            RaiseDamaged(
                QStringLiteral("the verses of index record %1 run into a table of the file").arg(record));
    for (int i = 1; i < found.Count(); ++i)
        if (found[i] <= found[i - 1])
            RaiseDamaged(
                QStringLiteral("the verses of index record %1 are not in ascending order").arg(record));
    checked.store(true, std::memory_order_relaxed);
    return found;
}
