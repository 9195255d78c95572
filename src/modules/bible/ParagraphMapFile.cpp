#include "modules/bible/ParagraphMapFile.h"

#include "platform/Exception.h"

#include <QFile>

TParagraphMap ParagraphMapFromBytes(const QString& fileName, const QByteArray& data)
{
    if (data.size() != kStandardVerseCount)
        throw Exception(QStringLiteral("The paragraph map %1 is %2 bytes long instead of %3.")
                            .arg(fileName)
                            .arg(data.size())
                            .arg(kStandardVerseCount));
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
    // One byte more than a map holds is enough to tell a longer file apart.
    return ParagraphMapFromBytes(fileName, file.read(kStandardVerseCount + 1));
}
