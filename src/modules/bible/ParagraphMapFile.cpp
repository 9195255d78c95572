#include "modules/bible/ParagraphMapFile.h"

#include "platform/Exception.h"

#include <QFile>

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
    CheckParagraphMapSize(fileName, data.size());
    TParagraphMap map{};
    for (int i = 0; i < kStandardVerseCount; ++i)
        map[std::size_t(i)] = data.at(i) != 0;
    return map;
}

TParagraphMap ReadParagraphMap(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the paragraph map %1.").arg(fileName));
    // The message gives the file's own size; no more than a map is read.
    CheckParagraphMapSize(fileName, file.size());
    return ParagraphMapFromBytes(fileName, file.read(kStandardVerseCount + 1));
}
