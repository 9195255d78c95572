/*
 * Reads a book's header, offset table and titles at opening, insisting on one title per entry,
 * then inflates single entries on request.
 */
#include "editor/import/QV4xDictionary.h"

#include "modules/resource/ResourceModuleFormat.h"

TQV4xDictionaryModule::TQV4xDictionaryModule(const QString& QVDictFile) : TQV4xModuleFile(QVDictFile)
{
    ReadHeader(THeaderLayout{kHeaderSize, 82, 101, 104, 6, "QVDICT"});
    const std::uint32_t count = HeaderUInt32(QV4xHeader::kNumberOfEntries);
    SetEntryTable(HeaderUInt32(QV4xHeader::kEntryTextOffsets), count);
    // Checked before the titles inflate: the new module could not hold them anyway.
    if (count > std::uint32_t(kMaxResourceEntries))
        throw ECreateError(QStringLiteral("A module can hold at most %1 entries, not %2.")
                               .arg(kMaxResourceEntries)
                               .arg(count));
    FEntryCount = int(count);
    // A book without entries is complete here, so its title offset is never followed.
    if (count == 0)
        return;
    FEntryTitles = ReadTitleBlock(HeaderUInt32(QV4xHeader::kEntryTitlesOffset));
    FEntryTitles.SetCaseSensitive(false);
    if (FEntryTitles.Count() != FEntryCount)
        throw ECreateError(QStringLiteral("EntryTitle count mismatch."));
}

QByteArray TQV4xDictionaryModule::GetEntryText(int Index0) const
{
    // Only -1 means an entry without text. Another negative offset, such as -2, goes on to
    // ReadEntryAt, which refuses it as damage.
    if (Index0 < 0 || Index0 >= FEntryCount || EntryOffset(Index0) == -1)
        return QByteArray();
    return ReadEntryAt(EntryOffset(Index0), Index0);
}
