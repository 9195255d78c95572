#include "modules/common/ModuleStreamReader.h"

#include "modules/common/QVZlib.h"
#include "platform/Exception.h"

#include <zlib.h>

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

} // namespace

QString DamagedModuleMessage(const QString& kind, const QString& fileName, const QString& what)
{
    return QStringLiteral("The %1 %2 is damaged: %3.").arg(kind, fileName, what);
}

TModuleStreamReader::TModuleStreamReader(QString kind, QString fileName, TByteView file, TRaise raise)
    : FKind(std::move(kind)), FFileName(std::move(fileName)), FFile(file),
      FRaise(raise ? raise : RaiseException), FBudget(ModuleInflateBudget(file.Size()))
{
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
                                        std::uint32_t storedLength, const QString& what) const
{
    {
        const std::lock_guard<std::mutex> lock(FKeptLock);
        for (const TKept& kept : FKept) {
            if (!kept.Used || kept.Offset != offset || kept.CompressedLength != compressedLength ||
                kept.StoredLength != storedLength)
                continue;
            if (!kept.Failure.isEmpty())
                RaiseKept(kept);
            return kept.Bytes;
        }
    }
    // Inflated outside the lock: another thread may inflate the same stream meanwhile, which only
    // costs the time.
    TKept result;
    result.Offset = offset;
    result.CompressedLength = compressedLength;
    result.StoredLength = storedLength;
    result.Used = true;
    const QByteArray bytes = InflateNew(offset, compressedLength, storedLength, what, result);
    {
        const std::lock_guard<std::mutex> lock(FKeptLock);
        FKept[FNextKept] = result;
        FNextKept = (FNextKept + 1) % FKept.size();
    }
    if (!result.Failure.isEmpty())
        RaiseKept(result);
    return bytes;
}

QByteArray TModuleStreamReader::InflateNew(std::uint32_t offset, std::uint32_t compressedLength,
                                           std::uint32_t storedLength, const QString& what,
                                           TKept& result) const
{
    const QString where = QStringLiteral("%1 at offset %2").arg(what).arg(offset);
    const std::optional<TByteView> stream = FFile.Range(offset, compressedLength);
    if (!stream) {
        result.Failure =
            DamagedModuleMessage(FKind, FFileName, where + QStringLiteral(" lies outside the file"));
        result.StructuralFailure = true;
        return QByteArray();
    }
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
        result.Failure = DamagedModuleMessage(FKind, FFileName, where + QLatin1Char(' ') + failure);
    }
    return result.Bytes;
}

void TModuleStreamReader::RaiseKept(const TKept& kept) const
{
    if (kept.StructuralFailure) {
        FRaise(kept.Failure);
        throw Exception(kept.Failure);
    }
    throw EZDecompressionError(kept.Failure);
}
