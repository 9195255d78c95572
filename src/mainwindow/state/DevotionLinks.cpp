/*
 * Turns the raw bytes of the devotional links file into a sorted list of lines. The bytes are read
 * with a size limit, decoded by their byte-order mark, then split at line ends.
 */
#include "mainwindow/state/DevotionLinks.h"

#include "platform/FileKind.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace {

/// Most bytes of the devotional links file: a few thousand short lines.
constexpr qint64 kMaxDevotionLinksFileSize = 4 * 1024 * 1024;

// The mark is cut off before decoding, three bytes for UTF-8 and two for UTF-16; left in, it could
// become part of the first line and spoil its sort position.
QString DecodeText(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    if (data.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(data.mid(2));
    }
    if (data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(data.mid(2));
    }
    return DecodeWindows1252(data.constData(), data.size());
}

} // namespace

TStringList DevotionLinksFromBytes(const QByteArray& data)
{
    TStringList list;
    list.SetSorted(true);
    list.SetCaseSensitive(false);
    const QString text = DecodeText(data);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        if (end > start)
            list.Add(text.mid(start, end - start));
        // CR LF counts as one line end. In "a\r\nb" the first line ends at 1, this moves end to 2,
        // and the next line starts at 3.
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return list;
}

TStringList LoadDevotionLinks(const QString& FileName)
{
    const TRegularFileRead read = ReadRegularFile(FileName, kMaxDevotionLinksFileSize);
    // A missing file is normal and passes silently; other failures are reported, and the start
    // goes on with the list built below.
    if (!read && read.Result != TRegularFileRead::TResult::rfMissing)
        WarnFileNotRead(QStringLiteral("devotional links file"), FileName, read.Why);
    return DevotionLinksFromBytes(read.Bytes);
}
