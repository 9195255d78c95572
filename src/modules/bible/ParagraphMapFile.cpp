/*
 * Turns a paragraph map file into one flag per verse, applying the same exact size check to a file
 * read from disk and to bytes already in memory.
 */
#include "modules/bible/ParagraphMapFile.h"

#include "platform/Exception.h"
#include "platform/FileKind.h"

#include <QFileInfo>

#include <algorithm>

namespace {

void CheckParagraphMapSize(const QString& fileName, qint64 size)
{
    if (size != kStandardVerseCount)
        throw Exception(QStringLiteral("The paragraph map %1 is %2 bytes long instead of %3.")
                            .arg(fileName)
                            .arg(size)
                            .arg(kStandardVerseCount));
}

} // namespace

TParagraphMap ParagraphMapFromBytes(const QString& fileName, const QByteArray& data)
{
    // Has to pass first, since the loop reads kStandardVerseCount bytes without looking at the
    // size of the data.
    CheckParagraphMapSize(fileName, data.size());
    TParagraphMap map{};
    for (int i = 0; i < kStandardVerseCount; ++i)
        map[std::size_t(i)] = data.at(i) != 0;
    return map;
}

TParagraphMap ReadParagraphMap(const QString& fileName)
{
    // No more than a map is read; the message about a larger file gives the file's own size.
    const TRegularFileRead read = ReadRegularFile(fileName, kStandardVerseCount);
    // The file may have shrunk since the read, so the size passed on is at least
    // kStandardVerseCount + 1 and the check throws whatever size is found now.
    if (read.Result == TRegularFileRead::TResult::rfTooLarge)
        CheckParagraphMapSize(fileName, std::max<qint64>(QFileInfo(fileName).size(), kStandardVerseCount + 1));
    if (!read)
        throw Exception(QStringLiteral("Cannot read the paragraph map %1: %2.").arg(fileName, read.Why));
    return ParagraphMapFromBytes(fileName, read.Bytes);
}
