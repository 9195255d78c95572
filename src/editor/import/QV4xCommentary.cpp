/*
 * Reads a commentary's header, entry-offset table and titles once at opening, then inflates single
 * entries on request by 0-based verse.
 */
#include "editor/import/QV4xCommentary.h"

#include "platform/Windows1252.h"

TQV4xCommentaryModule::TQV4xCommentaryModule(const QString& QVCommentFile) : TQV4xModuleFile(QVCommentFile)
{
    ReadHeader(THeaderLayout{kHeaderSize, 74, 82, 95, 9, "QVCOMMENT"});
    // Read as signed, so a stored 0xFFFFFFFF becomes -1 and is refused.
    const std::int32_t count = std::int32_t(HeaderUInt32(QV4xHeader::kNumberOfEntries));
    if (count < 0)
        RaiseDamaged(QStringLiteral("the header counts %1 entries").arg(count));
    SetEntryTable(std::int32_t(HeaderUInt32(QV4xHeader::kEntryTextOffsets)), count);
    FEntryCount = count;
    FEntryTitles = ReadTitleBlock(std::int32_t(HeaderUInt32(QV4xHeader::kEntryTitlesOffset)));
}

bool TQV4xCommentaryModule::HasEntry(int Index0) const
{
    // The range test must come first, because EntryOffset reads the table without checking Index0.
    return Index0 >= 0 && Index0 < FEntryCount && EntryOffset(Index0) >= 0;
}

QByteArray TQV4xCommentaryModule::GetEntryText(int Index0) const
{
    if (!HasEntry(Index0))
        return QByteArray("No ") + EncodeWindows1252(ShortTitle()) + QByteArray(" text on this verse.");
    return ReadEntryAt(EntryOffset(Index0), Index0);
}
