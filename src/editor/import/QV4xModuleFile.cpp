/*
 * Maps an old module file and turns its bytes into header fields, titles and entry text, checking
 * bounds before following offsets taken from the file. A derived constructor must call ReadHeader
 * first, since the header reads rely on its size check, and then SetEntryTable, on which
 * EntryOffset relies. Entry text is inflated anew on each request, from the offset that
 * EntryOffset returns. Because a file cut short under its mapping can read as zeros, results are
 * given out only after CheckImportFileUnchanged, and failures pass through a change check before
 * they are called damage.
 */
#include "editor/import/QV4xModuleFile.h"

#include "editor/import/QV4xCommentary.h"
#include "editor/import/QV4xDictionary.h"
#include "modules/common/QVZlib.h"
#include "platform/Windows1252.h"

#include <QFileInfo>

namespace {

/// Offsets of the fields both headers hold at the same place.
constexpr int kTitleOffset = 0, kTitleLength = 50;
// The title field takes one length byte and 50 characters, bytes 0 to 50, so the next field starts
// at 51.
constexpr int kShortTitleOffset = 51, kShortTitleLength = 10;
constexpr int kInternalIDLength = 7;

} // namespace

QString DamagedImportFileMessage(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Damaged module file: %1 (%2)").arg(fileName, reason);
}

void RaiseDamagedImportFile(const QString& fileName, const QString& reason)
{
    throw ECreateError(DamagedImportFileMessage(fileName, reason));
}

void CheckImportFileUnchanged(const TMappedFile& File)
{
    if (File.CutShort())
        throw ECreateError(ChangedFileMessage(File.FileName()));
}

void CheckImportFileChanged(const TMappedFile& File)
{
    if (File.Changed())
        throw ECreateError(ChangedFileMessage(File.FileName()));
}

TQV4xModuleFile::TQV4xModuleFile(const QString& FileName) : FFullPath(FileName)
{
    try {
        FMappedFile = std::make_unique<TMappedFile>(FileName);
    } catch (const Exception&) {
        throw ECreateError(QStringLiteral("File mapping failed on ") + FileName);
    }
    FView = FMappedFile->View();
}

std::unique_ptr<TQV4xModuleFile> TQV4xModuleFile::Open(const QString& FileName)
{
    const QString suffix = FileName.right(4).toLower();
    if (suffix == QLatin1String(".qvk"))
        return std::make_unique<TQV4xDictionaryModule>(FileName);
    if (suffix == QLatin1String(".qvc"))
        return std::make_unique<TQV4xCommentaryModule>(FileName);
    return nullptr;
}

void TQV4xModuleFile::RaiseDamaged(const QString& Reason) const
{
    CheckImportFileChanged(*FMappedFile);
    RaiseDamagedImportFile(FFullPath, Reason);
}

void TQV4xModuleFile::CheckUnchanged() const
{
    CheckImportFileChanged(*FMappedFile);
}

QString TQV4xModuleFile::HeaderString(int Offset, int Length, const char* Field) const
{
    // The byte at Offset holds the length and the characters start one byte later. A length above
    // the field's capacity would read into the following fields, so it is refused rather than
    // shortened.
    const std::uint8_t length = FView.Data()[Offset];
    if (length > Length)
        RaiseDamaged(QStringLiteral("the %1 claims %2 characters in a field of %3")
                         .arg(QLatin1String(Field))
                         .arg(length)
                         .arg(Length));
    return DecodeWindows1252(reinterpret_cast<const char*>(FView.Data()) + Offset + 1, length);
}

std::uint32_t TQV4xModuleFile::HeaderUInt32(int Offset) const
{
    // Dereferenced without a test, so this may be called only after ReadHeader has found the whole
    // header inside the file.
    return *FView.Read<std::uint32_t>(std::uint64_t(Offset));
}

void TQV4xModuleFile::ReadHeader(const THeaderLayout& Layout)
{
    if (!FView.Contains(0, std::uint64_t(Layout.HeaderSize)))
        RaiseDamaged(QStringLiteral("the file is shorter than its header"));
    // The id decides first whether this is a module of the kind at all.
    const std::uint8_t idLength = FView.Data()[Layout.QVidOffset];
    // The length is limited to the field because this text also goes into the error message. For a
    // book the field ends at 104 + 1 + 6 = 111, exactly the header's size, so a longer read could
    // leave the checked bytes.
    const QString id = DecodeWindows1252(reinterpret_cast<const char*>(FView.Data()) + Layout.QVidOffset + 1,
                                         std::min<int>(idLength, Layout.QVidLength));
    // The length needs its own test: a length byte of 200 before "QVDICT" is cut to 6 above and
    // would then compare equal.
    if (idLength > Layout.QVidLength || id != QLatin1String(Layout.QVid)) {
        CheckImportFileChanged(*FMappedFile);
        throw ECreateError(QStringLiteral("File header invalid: ") + id);
    }
    FTitle = HeaderString(kTitleOffset, kTitleLength, "title");
    FShortTitle = HeaderString(kShortTitleOffset, kShortTitleLength, "short title");
    FInternalID = HeaderString(Layout.InternalIDOffset, kInternalIDLength, "internal identifier");
    FReadOnly = FView.Data()[Layout.ReadOnlyOffset] != 0;
    CheckImportFileUnchanged(*FMappedFile);
}

TStringList TQV4xModuleFile::ReadTitleBlock(std::int64_t Offset) const
{
    const std::optional<std::int32_t> size = FView.Read<std::int32_t>(std::uint64_t(Offset));
    if (Offset < 0 || !size)
        RaiseDamaged(QStringLiteral("the entry titles lie outside the file"));
    TStringList titles;
    if (*size == 0)
        return titles;
    // The stream starts after the 4-byte size. Going through uint32 keeps a negative size from
    // widening to 64 bits, so -1 asks for 4294967295 bytes; the sign itself is tested below.
    const std::optional<TByteView> block =
        FView.Range(std::uint64_t(Offset) + 4, std::uint64_t(std::uint32_t(*size)));
    if (*size < 0 || !block)
        RaiseDamaged(QStringLiteral("the entry titles lie outside the file"));
    QByteArray text;
    try {
        text = DecompressBuffer(block->Data(), std::int64_t(block->Size()), 0, k4xTitleBlockCap);
    } catch (const EZOutputLimitError&) {
        RaiseDamaged(
            QStringLiteral("the entry titles inflate to more than %1 MB").arg(k4xTitleBlockCap >> 20));
    } catch (const EZDecompressionError& e) {
        RaiseDamaged(QStringLiteral("the entry titles do not inflate: %1").arg(e.Message()));
    }
    CheckImportFileUnchanged(*FMappedFile);
    titles.SetText(DecodeWindows1252(text));
    return titles;
}

void TQV4xModuleFile::SetEntryTable(std::int64_t Offset, std::int64_t Count)
{
    // The sign tests stand before the casts, which would turn a negative value into a huge
    // unsigned one.
    if (Offset < 0 || Count < 0 || !FView.ArrayAt<std::int32_t>(std::uint64_t(Offset), std::uint64_t(Count)))
        RaiseDamaged(QStringLiteral("the table of %1 entry offsets lies outside the file").arg(Count));
    FEntryTableOffset = std::uint64_t(Offset);
}

std::int32_t TQV4xModuleFile::EntryOffset(int Index0) const
{
    // Entry 3 of a table at 200 is read at 200 + 4 * 3 = 212. Index0 is not checked here, so
    // callers must keep it below the count given to SetEntryTable.
    const std::int32_t offset = *FView.Read<std::int32_t>(FEntryTableOffset + 4 * std::uint64_t(Index0));
    CheckImportFileUnchanged(*FMappedFile);
    return offset;
}

QByteArray TQV4xModuleFile::ReadEntryAt(std::int64_t Offset, int Index0) const
{
    const std::optional<std::uint16_t> size =
        Offset < 0 ? std::nullopt : FView.Read<std::uint16_t>(std::uint64_t(Offset));
    // For an entry at 1000 with size 300, the stream covers bytes 1002 to 1301. A negative offset,
    // an unreadable size and a stream running past the end all leave this empty and share one
    // error.
    const std::optional<TByteView> stream =
        size ? FView.Range(std::uint64_t(Offset) + 2, *size) : std::nullopt;
    if (!stream)
        RaiseDamaged(QStringLiteral("entry %1 lies outside the file").arg(Index0 + 1));
    // A size of 0 is an entry without text, not damage, but a file cut short can show the same
    // zero, hence the check before returning.
    if (stream->Size() == 0) {
        CheckImportFileUnchanged(*FMappedFile);
        return QByteArray();
    }
    try {
        QByteArray text = DecompressBuffer(stream->Data(), std::int64_t(stream->Size()), 0, k4xEntryTextCap);
        // The ECreateError raised here passes both handlers below, which take only inflation
        // errors.
        CheckImportFileUnchanged(*FMappedFile);
        return text;
    } catch (const EZOutputLimitError&) {
        RaiseDamaged(QStringLiteral("entry %1 inflates to more than %2 MB")
                         .arg(Index0 + 1)
                         .arg(k4xEntryTextCap >> 20));
    } catch (const EZDecompressionError& e) {
        RaiseDamaged(QStringLiteral("entry %1 does not inflate: %2").arg(Index0 + 1).arg(e.Message()));
    }
}
