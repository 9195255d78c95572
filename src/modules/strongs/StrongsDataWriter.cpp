/*
 * Packs lists of Strong's entries into one byte image and writes it to disk. BuildStrongsDataFile
 * checks the highest numbers and list sizes, turns each non-empty list into UTF-16LE text,
 * compresses it and notes its offset, packed size and inflated size in a fixed header placed
 * before the streams. WriteStrongsDataFile builds the complete image before it writes, so content
 * that fails a check raises an Exception without the target file being touched.
 */
#include "modules/strongs/StrongsDataWriter.h"

#include "modules/common/FileWriting.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVZlib.h"
#include "platform/Exception.h"

#include <cstring>
#include <limits>

namespace {

/// The list's text as the reader's stream holds it: UTF-16LE, every entry followed by CR LF.
QByteArray ListText(const QStringList& list, int index)
{
    QString text;
    for (const QString& entry : list) {
        // CR LF is the only separator between entries, so a break inside one would shift all later
        // entries to the wrong number.
        if (entry.contains(QLatin1Char('\r')) || entry.contains(QLatin1Char('\n')))
            throw Exception(
                QStringLiteral("Strong's data list %1 has an entry with a line break").arg(index + 1));
        text += entry;
        text += QStringLiteral("\r\n");
    }
    // size() counts UTF-16 units of two bytes each. The units are copied in the machine's own byte
    // order, which is UTF-16LE on a little-endian host.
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

    // Value-initialised, because a list skipped in the loop never gets its stream entry assigned.
    TStrongsDataHeader header{};
    QByteArray body;
    std::uint64_t inflated = 0;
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
        // The cap is measured on the uncompressed text, so a list that packs well can still be
        // refused.
        if (text.size() > qsizetype(kStrongsListCap))
            throw Exception(
                QStringLiteral("Strong's data list %1 takes %2 bytes, more than the %3 a list may hold")
                    .arg(list + 1)
                    .arg(text.size())
                    .arg(kStrongsListCap));
        inflated += std::uint64_t(text.size());
        const QByteArray packed = CompressBuffer(text, kModuleCompressionLevel);
        // Offsets count from the start of the file, not of the body: with 500 bytes packed so far,
        // the next stream starts at the header's size plus 500.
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
    // The inflate budget depends on the size of the finished file, so it can be checked only once
    // header and body are joined.
    file += body;
    // The reader refuses a file whose lists inflate to more than its budget.
    if (inflated > ModuleInflateBudget(std::uint64_t(file.size())))
        throw Exception(
            QStringLiteral("Strong's data: the lists would inflate to more than %1 times the file's size")
                .arg(kModuleInflateRatio));
    return file;
}

void WriteStrongsDataFile(const QString& fileName, const TStrongsDataContent& content)
{
    WriteFileInOneStep(fileName, BuildStrongsDataFile(content));
}
