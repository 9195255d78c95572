/*
 * Reads and writes the file that links chapters to audio files. Loading goes from cheap checks to
 * costly ones: the kind and size of the file, the header, the sizes the header claims, then
 * inflating, decoding UTF-16 and matching records. The caller's variables are set only after all
 * of that has succeeded. A file whose header is not one of this format gives false, while one that
 * has the right header but fails later raises an exception; both are named on standard error.
 * Saving builds the same layout and hands it over in one piece to be written atomically.
 */
#include "tools/audio/AudioLinkFile.h"

#include "modules/common/QVZlib.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "platform/Regex.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr std::uint32_t kHeaderSize = 20;
constexpr std::uint32_t kFormatMark = 610;

// The fields stand in file order, 4 bytes each at offsets 0, 4, 8, 12 and 16. They are decoded one
// at a time rather than copied over the struct, so the host's byte order does not matter.
struct THeader
{
    std::uint32_t HeaderSize;
    std::uint32_t FormatMark;
    std::uint32_t TimingType;
    std::uint32_t CompressedSize;
    std::uint32_t UncompressedSize;
};

/// Names on standard error an audio link file that is not read: at the start, which reads it, no box
/// shows the error.
void WarnNotRead(const QString& fileName, const QString& why)
{
    WarnFileNotRead(QStringLiteral("audio link file"), fileName, why);
}

// Never returns, so callers go on after the check as if the tested condition held.
[[noreturn]] void Damaged(const QString& fileName, const QString& what)
{
    WarnNotRead(fileName, QStringLiteral("it is damaged: %1").arg(what));
    throw Exception(QStringLiteral("The audio link file %1 is damaged: %2.").arg(fileName, what));
}

/// Inflates `input`, which must hold exactly `size` bytes of output. The output buffer is never
/// larger than `size`, which the caller has capped, so a hostile stream costs no more than that.
QByteArray InflateExactly(const QByteArray& input, std::uint32_t size)
{
    QByteArray output(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw EZDecompressionError(ZLibErrorText(Z_MEM_ERROR));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    int result = inflate(&stream, Z_FINISH);
    Bytef probe = 0;
    if (result == Z_BUF_ERROR && stream.avail_out == 0) {
        // Full: one byte more tells a stream that ends here from one that holds more.
        stream.next_out = &probe;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
    }
    // The total covers both inflate calls, the probe byte included. With a size of 10, a stream of
    // 11 bytes gives 11 here and may still finish with Z_STREAM_END, so the size has to be
    // compared before the result code.
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (produced > size)
        throw EZDecompressionError(QStringLiteral("more data than the header says"));
    if (result != Z_STREAM_END) // a cut stream stops with Z_BUF_ERROR (or Z_OK), "buffer error"
        throw EZDecompressionError(ZLibErrorText(result == Z_OK ? Z_BUF_ERROR : result));
    if (produced != size)
        throw EZDecompressionError(QStringLiteral("less data than the header says"));
    return output;
}

// The raw number is compared with the two known values before the cast, so Set is never asked for
// a type made from some other number in the file.
TQVVerseAudioOffsetType OffsetTypeOf(std::uint32_t stored, const TVerseTimingTables& tables)
{
    using enum TQVVerseAudioOffsetType;
    if (stored != std::uint32_t(aotAMG) && stored != std::uint32_t(aotOLB_AB))
        return aotNone;
    const auto type = TQVVerseAudioOffsetType(stored);
    return tables.Set(type)->HasData() ? type : aotNone;
}

} // namespace

bool LoadAudioLinkData(const QString& FileName, TChapterFiles& ChapterFiles,
                       TQVVerseAudioOffsetType& OffsetType, const TVerseTimingTables& Tables)
{
    QFile file(FileName);
    if (!file.exists())
        return false;
    // Opening a named pipe would wait for a writer, and a device never ends. Named on standard error
    // too: at the start no message box shows the error.
    if (!IsRegularFile(FileName)) {
        const QString kind = FileKindText(FileName);
        WarnNotRead(FileName, QStringLiteral("it is %1, not a file").arg(kind));
        throw Exception(QStringLiteral("Cannot open file \"%1\". It is %2, not a file of audio links.")
                            .arg(FileName, kind));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        WarnNotRead(FileName, file.errorString());
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    }
    // Nothing larger can hold the most text a link file may, however poorly it compresses.
    const std::int64_t maxSize =
        std::int64_t(kHeaderSize) + std::int64_t(compressBound(uLong(kMaxAudioLinkTextBytes)));
    if (file.size() > maxSize)
        Damaged(FileName,
                QStringLiteral("it is larger than any link file can be (%1 bytes)").arg(file.size()));
    const QByteArray headerBytes = file.read(kHeaderSize);
    if (headerBytes.size() != qsizetype(kHeaderSize))
        Damaged(FileName, QStringLiteral("its header is cut short"));
    THeader header;
    const auto* raw = reinterpret_cast<const uchar*>(headerBytes.constData());
    header.HeaderSize = qFromLittleEndian<std::uint32_t>(raw);
    header.FormatMark = qFromLittleEndian<std::uint32_t>(raw + 4);
    header.TimingType = qFromLittleEndian<std::uint32_t>(raw + 8);
    header.CompressedSize = qFromLittleEndian<std::uint32_t>(raw + 12);
    header.UncompressedSize = qFromLittleEndian<std::uint32_t>(raw + 16);
    // A mismatch here means some other kind of file, which is reported as "no links" and not as
    // damage. A compressed size of 0 is treated the same way.
    if (header.HeaderSize != kHeaderSize || header.FormatMark != kFormatMark || header.CompressedSize == 0) {
        WarnNotRead(FileName, QStringLiteral("it is no audio link file (its header is not one)"));
        return false;
    }

    // Compared in 64 bits, and only for too little data: in a file of 120 bytes a compressed size
    // of 100 passes and 101 does not. Bytes after the stated data are ignored.
    if (std::int64_t(header.CompressedSize) > file.size() - std::int64_t(kHeaderSize))
        Damaged(FileName, QStringLiteral("its data is shorter than its header says"));
    // Must come before inflating, because InflateExactly allocates the whole size the header
    // claims.
    if (header.UncompressedSize > kMaxAudioLinkTextBytes)
        Damaged(FileName, QStringLiteral("its text would be larger than any link file's"));
    // The text is UTF-16 with two bytes to a unit; an odd size would leave half a unit at the end.
    if (header.UncompressedSize % 2 != 0)
        Damaged(FileName, QStringLiteral("its text size is odd"));
    const QByteArray compressed = file.read(header.CompressedSize);
    if (compressed.size() != qsizetype(header.CompressedSize))
        Damaged(FileName, QStringLiteral("its data cannot be read"));
    QByteArray bytes;
    // Caught only to name the file on standard error; the same exception then goes on to the
    // caller.
    try {
        bytes = InflateExactly(compressed, header.UncompressedSize);
    } catch (const EZDecompressionError& e) {
        WarnNotRead(FileName, QStringLiteral("its links do not inflate (%1)").arg(e.Message()));
        throw;
    }

    // Eight bytes make four units. Each is read as little-endian, whatever the order of the host.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<char16_t>(bytes.constData() + 2 * i));

    // Matches records such as <1,"/audio/gen1.mp3">. The path ends at the first double quote, so
    // it cannot hold one.
    static const TRegex record(QStringLiteral("<([0-9]+),\"([^\"]+)\">"));
    TChapterFiles files;
    for (const TRegexMatch& m : record.MatchAll(text)) {
        bool number = false;
        const int key = m.Captured(1).toInt(&number);
        // The pattern lets only digits through, so the conversion fails just for a number beyond
        // the range of int, such as 2147483648.
        if (!number)
            Damaged(FileName, QStringLiteral("a chapter number is too large"));
        // When a key occurs twice, the later record wins.
        files.insert_or_assign(key, m.Captured(2));
    }
    // Nothing from here on rejects the file. Every earlier exit, by false or by exception, has
    // left both of the caller's variables as they were.
    ChapterFiles = std::move(files);
    OffsetType = OffsetTypeOf(header.TimingType, Tables);
    return true;
}

bool SaveAudioLinkData(const TChapterFiles& ChapterFiles, TQVVerseAudioOffsetType OffsetType,
                       const QString& FileName)
{
    // A path goes in unescaped, and the reader would cut it at a double quote; LinkAudioFiles
    // refuses paths that hold one. The key is filled in before the path, so a percent sign in a
    // path is not taken for a place marker.
    QString text;
    for (const auto& [key, path] : ChapterFiles)
        text += QStringLiteral("<%1,\"%2\">").arg(key).arg(path);
    int uncompressed = 0;
    const QByteArray compressed = CompressEntryText(text, uncompressed, true);

    QByteArray header(qsizetype(kHeaderSize), Qt::Uninitialized);
    auto* raw = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<std::uint32_t>(kHeaderSize, raw);
    qToLittleEndian<std::uint32_t>(kFormatMark, raw + 4);
    qToLittleEndian<std::uint32_t>(std::uint32_t(OffsetType), raw + 8);
    qToLittleEndian<std::uint32_t>(std::uint32_t(compressed.size()), raw + 12);
    qToLittleEndian<std::uint32_t>(std::uint32_t(uncompressed), raw + 16);

    // Header and data go out in a single write, so the sizes in the header always belong to the
    // stream behind them.
    WriteFileAtomically(FileName, header + compressed);
    return true;
}
