#include "modules/resource/ModuleFileSwap.h"

#include "modules/common/FileWriting.h"
#include "modules/common/TempFileProbe.h"
#include "modules/common/TryFileAccessRoutines.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Gives module file `fileName` the second name `backup`, which keeps the old content whatever
/// happens to the first: a hard link (nothing copied), or a copy where the file system has none.
void MakeBackupName(const QString& fileName, const QString& backup)
{
    if (::link(QFile::encodeName(fileName).constData(), QFile::encodeName(backup).constData()) == 0)
        return;
    QFile source(fileName);
    if (!source.copy(backup))
        throw Exception(QStringLiteral("Unable to keep a backup of %1 as %2 (%3).")
                            .arg(fileName, backup, FileErrorText(source)));
}

using TClock = std::chrono::system_clock;

/// Leftovers are removed with one try: the next save tries again.
const TRetryPolicy kOneTry{1, {}, {}};

/// Text as NewGuidText writes it: 32 upper-case hexadecimal digits, the form WriteFileAtomically's
/// own new files are named in.
bool IsGuidText(QStringView text)
{
    return IsAtomicWriteTempName(text);
}

/// The last modification of what `path` names when it is of file type `type` (S_IFREG, S_IFDIR),
/// links not followed; none otherwise.
std::optional<TClock::time_point> ModifiedTimeOf(const QString& path, mode_t type)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || (status.st_mode & S_IFMT) != type)
        return std::nullopt;
    const auto sinceEpoch =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return TClock::time_point(std::chrono::duration_cast<TClock::duration>(sinceEpoch));
}

} // namespace

TModuleFileSwap::TModuleFileSwap(TQVDictionaryModule& Module)
    : FModule(Module), FFileName(QFileInfo(Module.FileName()).absoluteFilePath()),
      FRebuildFolder(QFileInfo(FFileName).absoluteDir().filePath(kRebuildFolderName)),
      FRebuiltFile(QDir(FRebuildFolder)
                       .filePath(Module.ShortTitle() + ResourceModuleExtension(Module.IsCommentary(), 5))),
      FStarted(TClock::now())
{
}

void TModuleFileSwap::Rewrite(const TResourceModuleContent& Content)
{
    SwapIn(WriteResourceModuleTempFile(FModule.FileName(), Content, nullptr), FModule.FileName());
}

void TModuleFileSwap::RewriteHeader(const TQVResourceInfo& Header, const QString& TargetName)
{
    SwapIn(CopyWithHeader(Header), TargetName);
}

QString TModuleFileSwap::CopyWithHeader(const TQVResourceInfo& Header) const
{
    const QString temp = GetUniqueTempFileName(QFileInfo(FFileName).absolutePath());
    try {
        QFile source(FFileName);
        if (!source.copy(temp))
            throw Exception(
                QStringLiteral("Unable to copy %1 to %2 (%3).").arg(FFileName, temp, FileErrorText(source)));
        ReachModuleSaveStep(TModuleSaveStep::mssTempCreated);
        QFile copy(temp);
        if (!copy.open(QIODevice::ReadWrite))
            throw Exception(QStringLiteral("Unable to write %1: %2").arg(temp, FileErrorText(copy)));
        if (const QString error = WriteWholly(copy, reinterpret_cast<const char*>(&Header), sizeof(Header));
            !error.isEmpty())
            throw Exception(QStringLiteral("Unable to write %1: %2").arg(temp, error));
        ReachModuleSaveStep(TModuleSaveStep::mssTempWritten);
        CommitTempModuleFile(copy, FFileName);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    return temp;
}

void TModuleFileSwap::SwapIn(const QString& NewFile, const QString& TargetName)
{
    const QString oldName = FModule.FileName();
    const bool sameName = QFileInfo(TargetName).absoluteFilePath() == QFileInfo(oldName).absoluteFilePath();
    QString backup;
    bool released = false;
    // A library search running on its worker reads this module: the file is released only after it.
    const TModuleChangeLock noSearch(ModuleSearchMutex());
    try {
        // The user's permissions on the module file stay with the module.
        QFile::setPermissions(NewFile, QFile::permissions(oldName));
        if (sameName) {
            backup = oldName + QLatin1Char('.') + NewGuidText();
            MakeBackupName(oldName, backup);
        }
        ReachModuleSaveStep(TModuleSaveStep::mssBackupMade);
        FModule.SetModifying(true);
        FModule.CloseModuleFile();
        released = true;
        ReachModuleSaveStep(TModuleSaveStep::mssModuleReleased);
        PlaceModuleFile(NewFile, TargetName,
                        sameName ? TExistingModuleFile::emfReplace : TExistingModuleFile::emfKeep);
        FModule.OpenModuleFile(TargetName, true);
        ReachModuleSaveStep(TModuleSaveStep::mssReopened);
    } catch (...) {
        // Put the old module back under its name (it never left it unless the new file was placed).
        bool keepBackup = false;
        if (QFileInfo::exists(NewFile)) {
            QFile::remove(NewFile);
        } else if (sameName) {
            // One atomic step back; should it fail, the new file stays and the backup keeps the old.
            keepBackup = std::rename(QFile::encodeName(backup).constData(),
                                     QFile::encodeName(oldName).constData()) != 0;
        } else {
            ::unlink(QFile::encodeName(TargetName).constData());
        }
        try {
            SyncFolderOf(oldName);
            if (released)
                FModule.OpenModuleFile(oldName, true);
        } catch (...) {
            // The original failure is the one to report; without a mapping every read raises.
        }
        FModule.SetModifying(false);
        if (!backup.isEmpty() && !keepBackup)
            QFile::remove(backup);
        throw;
    }
    FModule.SetModifying(false);
    if (sameName) {
        RetryDeleteFile(backup);
    } else {
        // The new file holds all the data; a leftover old file loses nothing.
        RetryDeleteFile(oldName);
        try {
            SyncFolderOf(oldName);
        } catch (const Exception&) {
        }
    }
    RemoveLeftovers();
}

void TModuleFileSwap::RemoveLeftovers() const
{
    const TClock::time_point before = FStarted - kLeftoverMinimumAge;
    const QFileInfo module(FFileName);
    const QString backupPrefix = module.fileName() + QLatin1Char('.');
    RemoveOldFiles(
        module.absolutePath(),
        [&backupPrefix](const QString& name) {
            return IsGuidText(name) || IsTempFileProbeName(name) ||
                   (name.startsWith(backupPrefix) && IsGuidText(QStringView(name).mid(backupPrefix.size())));
        },
        before);

    // Read before its leftovers go, which changes it.
    const std::optional<TClock::time_point> folderModified = ModifiedTimeOf(FRebuildFolder, S_IFDIR);
    if (!folderModified)
        return;
    // An abbreviation read from the file that is no plain name names no file of the folder.
    const QFileInfo rebuilt(FRebuiltFile);
    const QString built = rebuilt.absolutePath() == FRebuildFolder ? rebuilt.fileName() : QString();
    RemoveOldFiles(
        FRebuildFolder, [&built](const QString& name) { return IsGuidText(name) || name == built; }, before);
    if (*folderModified < before)
        RetryRemoveDir(FRebuildFolder, kOneTry);
}

void RemoveModuleLeftovers(TQVDictionaryModule& Module)
{
    if (!Module.IsReadOnly())
        TModuleFileSwap(Module).RemoveLeftovers();
}
