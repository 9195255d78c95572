#include "editor/import/QV3xNoteSet.h"

#include "editor/import/QV4xModuleFile.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/TextTrim.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

QString TQV3xNoteSetModule::FindNMDFile(const QString& NMIFileName)
{
    const QString derived = NMIFileName.left(NMIFileName.size() - 4) + QStringLiteral(".NMD");
    if (QFileInfo::exists(derived))
        return derived;
    // Linux file names differ in case: "notes.nmi" and "notes.nmd" belong together too.
    const QFileInfo info(derived);
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    return derived;
}

TQV3xNoteSetModule::TQV3xNoteSetModule(const QString& NMIFileName)
    : FNMIFileName(NMIFileName), FNMDFileName(FindNMDFile(NMIFileName))
{
    for (const QString& file : {FNMIFileName, FNMDFileName})
        if (!QFileInfo(file).isFile())
            throw ECreateError(QStringLiteral("%1 not found").arg(file));
    if (QFileInfo(FNMIFileName).size() != kNoteSetIndexSize)
        throw ECreateError(QStringLiteral("%1 is an invalid size.").arg(FNMIFileName));
    {
        std::unique_ptr<TMappedFile> index;
        try {
            index = std::make_unique<TMappedFile>(FNMIFileName);
        } catch (const Exception& e) {
            throw ECreateError(e.Message());
        }
        // The file may have changed since its size was asked.
        if (index->FileSize() != kNoteSetIndexSize)
            throw ECreateError(QStringLiteral("%1 is an invalid size.").arg(FNMIFileName));
        FOffsets.resize(kStandardVerseCount);
        std::memcpy(FOffsets.data(), index->Data(), kNoteSetIndexSize);
        CheckImportFileUnchanged(*index);
    }
    if (QFileInfo(FNMDFileName).size() > 0) {
        try {
            MappedFile = std::make_unique<TMappedFile>(FNMDFileName);
        } catch (const Exception& e) {
            throw ECreateError(e.Message());
        }
    }
    const std::uint32_t size = MappedFile ? MappedFile->FileSize() : 0;

    // Each note runs to the next NUL. The verses are visited in the order of their offsets, so that
    // one search serves every note before the NUL it finds and the file is read once in all.
    std::vector<int> order;
    for (int k = 0; k < kStandardVerseCount; ++k)
        if (FOffsets[std::size_t(k)] >= 0 && std::uint32_t(FOffsets[std::size_t(k)]) < size)
            order.push_back(k);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return FOffsets[a] < FOffsets[b]; });
    FNoteEnds.assign(std::size_t(kStandardVerseCount), 0);
    std::int64_t nul = -1; // the NUL (or the file's end) after the last note looked at
    std::int64_t total = 0;
    for (int k : order) {
        const std::int64_t offset = FOffsets[std::size_t(k)];
        if (offset > nul) {
            const auto* start = MappedFile->Data() + offset;
            const void* found = std::memchr(start, 0, std::size_t(size - offset));
            nul = found ? offset + (static_cast<const std::uint8_t*>(found) - start) : std::int64_t(size);
        }
        if (nul - offset > kNoteSetNoteCap)
            RaiseDamagedImportFile(FNMDFileName,
                                   QStringLiteral("the note of verse %1 has no end within %2 MB")
                                       .arg(k + 1)
                                       .arg(kNoteSetNoteCap >> 20));
        total += nul - offset;
        if (total > kImportTextCap)
            RaiseDamagedImportFile(
                FNMDFileName,
                QStringLiteral("the notes hold more than %1 MB of text").arg(kImportTextCap >> 20));
        FNoteEnds[std::size_t(k)] = std::uint32_t(nul);
    }
    // A file cut short meanwhile read as zeros, which end every note early.
    if (MappedFile)
        CheckImportFileUnchanged(*MappedFile);
}

TQV3xNoteSetModule::~TQV3xNoteSetModule() = default;

QString TQV3xNoteSetModule::GetEntryText(int Verse) const
{
    if (Verse < 1 || Verse > kStandardVerseCount)
        return QString();
    const std::int32_t offset = FOffsets[std::size_t(Verse - 1)];
    const std::uint32_t end = FNoteEnds[std::size_t(Verse - 1)];
    if (offset < 0 || end <= std::uint32_t(offset))
        return QString();
    const QString note = DecodeWindows1252(reinterpret_cast<const char*>(MappedFile->Data()) + offset,
                                           qsizetype(end - offset));
    // A note read after the file was cut short under the mapping is zeros, which read as no note.
    CheckImportFileUnchanged(*MappedFile);
    return TrimBlanksAndControls(note);
}

void TQV3xNoteSetModule::CheckUnchanged() const
{
    if (MappedFile)
        CheckImportFileChanged(*MappedFile);
}
