#include "modules/common/ModuleStreamReader.h"

#include "modules/common/QVZlib.h"
#include "platform/Exception.h"

#include <zlib.h>

#include <array>
#include <atomic>
#include <utility>

namespace {

/// Output room that lets zlib decode a short stream in its fast loop from start to end; the
/// buffer is cut to what the stream holds.
constexpr std::int64_t kInflateFastRoom = 258;

[[noreturn]] void RaiseException(const QString& message)
{
    throw Exception(message);
}

/// zlib's text for a stream that fails to inflate, with what it means.
QString InflateFailureWords(const QString& zlibText)
{
    if (zlibText == ZLibErrorText(Z_DATA_ERROR))
        return QStringLiteral("is corrupt (%1)").arg(zlibText);
    if (zlibText == ZLibErrorText(Z_BUF_ERROR))
        return QStringLiteral("is cut short (%1)").arg(zlibText);
    return QStringLiteral("cannot be inflated (%1)").arg(zlibText);
}

/// Serial numbers of readers; 0 marks an empty kept slot.
std::atomic<std::uint64_t> ReaderSerials{0};

} // namespace

/// One stream inflated lately on a thread: its reader, its record, and its bytes or the message it
/// failed with.
struct TModuleStreamReader::TKept
{
    std::uint64_t Reader = 0;
    std::uint32_t Offset = 0;
    std::uint32_t CompressedLength = 0;
    std::uint32_t StoredLength = 0;
    QByteArray Bytes;
    QString Failure;
    bool StructuralFailure = false;
};

namespace {

/// The streams the calling thread inflated last, of any reader.
struct TThreadKeptStreams
{
    std::array<TModuleStreamReader::TKept, 8> Streams;
    std::size_t Next = 0;
};
thread_local TThreadKeptStreams ThreadKept;

} // namespace

QString TStreamName::Text() const
{
    return FPattern ? QString::fromLatin1(FPattern).arg(FNumber) : FPhrase;
}

QString DamagedModuleMessage(const QString& kind, const QString& fileName, const QString& what)
{
    return QStringLiteral("The %1 %2 is damaged: %3.").arg(kind, fileName, what);
}

TModuleStreamReader::TModuleStreamReader(QString kind, QString fileName, TByteView file, TRaise raise)
    : FKind(std::move(kind)), FFileName(std::move(fileName)), FFile(file),
      FRaise(raise ? raise : RaiseException), FBudget(ModuleInflateBudget(file.Size())),
      FSerial(++ReaderSerials)
{
}

TModuleStreamReader::TModuleStreamReader(QString kind, const TMappedFile& file, TRaise raise)
    : TModuleStreamReader(std::move(kind), file.FileName(), file.View(), raise)
{
    FMapped = &file;
}

void TModuleStreamReader::RaiseDamaged(const QString& what) const
{
    FRaise(DamagedModuleMessage(FKind, FFileName, what));
    // A raise function returns only by mistake; the caller must not go on.
    throw Exception(DamagedModuleMessage(FKind, FFileName, what));
}

void TModuleStreamReader::ClaimText(std::uint64_t storedLength, std::uint64_t cap, const QString& what)
{
    CheckCap(storedLength, cap, what);
    ClaimTexts(storedLength);
}

void TModuleStreamReader::CheckCap(std::uint64_t storedLength, std::uint64_t cap, const QString& what) const
{
    if (storedLength > cap)
        RaiseDamaged(QStringLiteral("%1 would inflate to %2 bytes, more than the %3 it may hold")
                         .arg(what)
                         .arg(storedLength)
                         .arg(cap));
}

void TModuleStreamReader::ClaimTexts(std::uint64_t storedLengths)
{
    FClaimed += storedLengths;
    if (FClaimed > FBudget)
        RaiseDamaged(QStringLiteral("its texts would inflate to more than %1 bytes, %2 times its size")
                         .arg(FBudget)
                         .arg(kModuleInflateRatio));
}

QByteArray TModuleStreamReader::Inflate(std::uint32_t offset, std::uint32_t compressedLength,
                                        std::uint32_t storedLength, const TStreamName& what) const
{
    if (FMapped && FMapped->CutShort()) {
        FRaise(ChangedFileMessage(FFileName));
        FMapped->RaiseChanged();
    }
    for (const TKept& kept : ThreadKept.Streams) {
        if (kept.Reader != FSerial || kept.Offset != offset || kept.CompressedLength != compressedLength ||
            kept.StoredLength != storedLength)
            continue;
        if (!kept.Failure.isEmpty())
            RaiseKept(kept);
        return kept.Bytes;
    }
    TKept& result = ThreadKept.Streams[ThreadKept.Next];
    ThreadKept.Next = (ThreadKept.Next + 1) % ThreadKept.Streams.size();
    result = TKept{FSerial, offset, compressedLength, storedLength, {}, {}, false};
    InflateNew(what, result);
    if (!result.Failure.isEmpty())
        RaiseKept(result);
    return result.Bytes;
}

void TModuleStreamReader::CheckInside(std::uint32_t offset, std::uint32_t compressedLength,
                                      const TStreamName& what) const
{
    if (!FFile.Contains(offset, compressedLength))
        RaiseDamaged(OutsideWords(what, offset));
}

QString TModuleStreamReader::OutsideWords(const TStreamName& what, std::uint32_t offset)
{
    return QStringLiteral("%1 at offset %2 lies outside the file").arg(what.Text()).arg(offset);
}

void TModuleStreamReader::InflateNew(const TStreamName& what, TKept& result) const
{
    const auto where = [&] { return QStringLiteral("%1 at offset %2").arg(what.Text()).arg(result.Offset); };
    const std::optional<TByteView> stream = FFile.Range(result.Offset, result.CompressedLength);
    if (!stream) {
        result.Failure = DamagedModuleMessage(FKind, FFileName, OutsideWords(what, result.Offset));
        result.StructuralFailure = true;
        return;
    }
    const std::uint32_t storedLength = result.StoredLength;
    QString failure;
    try {
        result.Bytes = DecompressBuffer(stream->Data(), std::int64_t(stream->Size()),
                                        std::int64_t(storedLength) + kInflateFastRoom, storedLength);
        if (std::uint64_t(result.Bytes.size()) != storedLength)
            failure = QStringLiteral("inflates to %1 bytes, not its stored %2")
                          .arg(result.Bytes.size())
                          .arg(storedLength);
    } catch (const EZOutputLimitError&) {
        failure = QStringLiteral("inflates to more than its stored %1 bytes").arg(storedLength);
    } catch (const EZDecompressionError& e) {
        failure = InflateFailureWords(e.Message());
    }
    if (!failure.isEmpty()) {
        result.Bytes.clear();
        result.Failure = DamagedModuleMessage(FKind, FFileName, where() + QLatin1Char(' ') + failure);
    }
    // Bytes read after the file was cut short are zeros, not the text (a stream in the page of the new
    // end may inflate from them without an error); a stream that failed may have failed because the file
    // changed.
    if (FMapped &&
        (!FMapped->Intact(stream->Data(), stream->Size()) || (!failure.isEmpty() && FMapped->Changed()))) {
        result.Bytes.clear();
        result.Failure = ChangedFileMessage(FFileName);
        result.StructuralFailure = true;
    }
}

void TModuleStreamReader::RaiseKept(const TKept& kept) const
{
    if (kept.StructuralFailure) {
        FRaise(kept.Failure);
        throw Exception(kept.Failure);
    }
    throw EZDecompressionError(kept.Failure);
}
