/*
 * Replaces a file by way of a temporary one, so that the target name changes hands in a single
 * rename. WriteFileAtomically has WriteTempFile create, fill, sync and close the new file, renames
 * it, then syncs the folder. Each finished step is reported through Reach to an optional hook
 * shared by the whole process, and a failed step ends in an exception.
 */
#include "render/highlighter/AtomicFileWrite.h"

#include "modules/common/FileWriting.h"
#include "modules/common/TryFileAccessRoutines.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// A function-local static is built on first use, so the hook can be set during static
// initialisation too.
TAtomicWriteStepHook& StepHook()
{
    static TAtomicWriteStepHook hook;
    return hook;
}

void Reach(TAtomicWriteStep step)
{
    if (const TAtomicWriteStepHook& hook = StepHook())
        hook(step);
}

[[noreturn]] void FailWrite(const QString& fileName, const QString& why)
{
    throw EAtomicWriteError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, why));
}

/// Writes, flushes to the disk and closes the new file; raises naming `fileName`.
void WriteTempFile(const QString& tempFileName, const QString& fileName, const QByteArray& contents)
{
    QFile file(tempFileName);
    // NewOnly makes the open fail if the name already exists, so no other file's contents are
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FailWrite(fileName, file.errorString());
    Reach(TAtomicWriteStep::awsTempCreated);
    if (const QString why = WriteWholly(file, contents); !why.isEmpty())
        FailWrite(fileName, why);
    if (const QString why = FlushWholly(file); !why.isEmpty())
        FailWrite(fileName, why);
    Reach(TAtomicWriteStep::awsTempWritten);
    // fsync covers only what has left QFile's own buffer, hence the flush before it, and it needs
    // the handle, hence the close after it.
    if (::fsync(file.handle()) != 0)
        FailWrite(fileName, SystemErrorText(errno));
    file.close();
    if (file.error() != QFileDevice::NoError)
        FailWrite(fileName, file.errorString());
    Reach(TAtomicWriteStep::awsTempSynced);
}

} // namespace

void WriteFileAtomically(
    const QString& fileName, const QByteArray& contents,
    const std::function<QString(const QString&, const QString&, const QString&)>& renameFailedMessage)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    // In the target's folder, so that the rename stays on one file system and is atomic.
    const QString tempFileName = GetUniqueTempFileName(folder);
    try {
        WriteTempFile(tempFileName, fileName, contents);
    } catch (...) {
        // Reached as well when the step hook throws.
        QFile::remove(tempFileName);
        throw;
    }
    if (std::rename(QFile::encodeName(tempFileName).constData(), QFile::encodeName(fileName).constData()) !=
        0) {
        // Read before the message is built, since later calls may overwrite errno.
        const QString why = SystemErrorText(errno);
        throw EAtomicWriteError(
            renameFailedMessage
                ? renameFailedMessage(tempFileName, fileName, why)
                : QStringLiteral("Cannot move the new file %1 to %2: %3").arg(tempFileName, fileName, why));
    }
    Reach(TAtomicWriteStep::awsPlaced);
    // A failure from here on leaves the new contents under the target name.
    SyncFolderOf(fileName);
    Reach(TAtomicWriteStep::awsFolderSynced);
}

void SetAtomicWriteStepHook(TAtomicWriteStepHook hook)
{
    StepHook() = std::move(hook);
}
