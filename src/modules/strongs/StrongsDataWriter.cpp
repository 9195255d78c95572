#include "modules/strongs/StrongsDataWriter.h"

#include "modules/common/QVZlib.h"
#include "platform/Exception.h"

#include <QSaveFile>

#include <cstring>
#include <limits>

namespace {

/// The list's text as the reader's stream holds it: UTF-16LE, every entry followed by CR LF.
QByteArray ListText(const QStringList& list, int index)
{
    QString text;
    for (const QString& entry : list) {
        if (entry.contains(QLatin1Char('\r')) || entry.contains(QLatin1Char('\n')))
            throw Exception(
                QStringLiteral("Strong's data list %1 has an entry with a line break").arg(index + 1));
        text += entry;
        text += QStringLiteral("\r\n");
    }
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

QByteArray BuildStrongsDataFile(const TStrongsDataContent& content)
{
    for (const std::int32_t max : {content.MaxGreekNumber, content.MaxHebrewNumber}) {
        if (max < 0 || max > kMaxStrongsNumber)
            throw Exception(QStringLiteral("Strong's data: highest number %1 outside 0..%2")
                                .arg(max)
                                .arg(kMaxStrongsNumber));
    }

    TStrongsDataHeader header{};
    QByteArray body;
    for (int list = 0; list < kStrongsListCount; ++list) {
        const QStringList& entries = content.Lists[list];
        const std::int32_t expected =
            IsGreekStrongsList(list) ? content.MaxGreekNumber : content.MaxHebrewNumber;
        if (entries.size() != expected)
            throw Exception(QStringLiteral("Strong's data list %1 has %2 entries for %3 numbers")
                                .arg(list + 1)
                                .arg(entries.size())
                                .arg(expected));
        if (entries.isEmpty())
            continue; // an absent stream: the reader's empty list
        const QByteArray text = ListText(entries, list);
        const QByteArray packed = CompressBuffer(text, 3);
        const qint64 offset = qint64(sizeof(TStrongsDataHeader)) + body.size();
        if (offset + packed.size() > qint64(std::numeric_limits<std::uint32_t>::max()))
            throw Exception(QStringLiteral("Strong's data does not fit the file's 32-bit offsets"));
        header.Streams[list] = {std::uint32_t(offset), std::uint32_t(packed.size()),
                                std::uint32_t(text.size())};
        body += packed;
    }
    header.MaxGreekNumber = content.MaxGreekNumber;
    header.MaxHebrewNumber = content.MaxHebrewNumber;
    header.IdLength = sizeof(header.Id);
    std::memcpy(header.Id, kStrongsDataId, sizeof(header.Id));

    QByteArray file(reinterpret_cast<const char*>(&header), sizeof(header));
    file += body;
    return file;
}

void WriteStrongsDataFile(const QString& fileName, const TStrongsDataContent& content)
{
    const QByteArray bytes = BuildStrongsDataFile(content);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}
