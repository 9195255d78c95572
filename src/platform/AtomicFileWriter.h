#pragma once

// The one writer of files the user would miss (settings, layouts, highlights, modules, exports).
// Qt's file objects report no reason for a write or a flush that the disk took only in part (a full
// disk then reads "Unknown error"), and a save file may even report success for it; these helpers
// check every step and fail with the system's own text ("No space left on device").

#include "platform/Exception.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>

class QFileDevice;

/// Raised by WriteFileAtomically when the file could not be replaced; the message names the file.
ORRINDEL_DECLARE_EXCEPTION(EAtomicWriteError, Exception)

/// Why the last operation on `file` failed, in the words of the system or of Qt.
QString FileErrorText(const QFileDevice& file);

/// Writes all `size` bytes at `data` to `file`, going on after a partial write. Empty on success,
/// otherwise why the write stopped. With a buffered file some bytes may still wait in its buffer:
/// FlushWholly writes them.
QString WriteWholly(QFileDevice& file, const char* data, qint64 size);
inline QString WriteWholly(QFileDevice& file, const QByteArray& bytes)
{
    return WriteWholly(file, bytes.constData(), bytes.size());
}

/// Hands everything `file` buffers to the system. Empty on success, otherwise why it failed.
QString FlushWholly(QFileDevice& file);

/// Hands everything `file` buffers to the system, flushes the file to the disk (fsync) and closes it,
/// so that its contents survive a crash once a name points at them. Empty on success, otherwise why it
/// failed (the file is closed or not, as the failure left it).
QString CommitToDisk(QFileDevice& file);

/// How RenameToFreeName ended.
enum class TFreeRename
{
    frDone,  ///< `To` names the file, `From` is gone
    frTaken, ///< `To` exists already; nothing changed
    frFailed ///< the system refused; nothing changed
};

/// Gives the file `From` the name `To` only when no file has that name: a hard link takes the new
/// name only when it is free and then the old name goes, so no other file can take the name in
/// between and nothing is ever replaced. File systems without hard links get a rename after a check
/// of the name. `Error` (may be null) gets the system's reason when it fails.
TFreeRename RenameToFreeName(const QString& From, const QString& To, QString* Error);

/// Flushes the folder that holds `FileName` (its entries: creations, renames, deletions) to the
/// disk. Raises Exception naming the folder, with the system's reason, on failure.
void SyncFolderOf(const QString& FileName);

/// How WriteFileAtomically names its new file and words a failed rename; empty members take the
/// defaults.
struct TAtomicWriteOptions
{
    /// The new file's name in `folder` (may raise when the folder takes no file). Default: the
    /// folder, "/" and a new GUID of 32 upper-case hexadecimal digits.
    std::function<QString(const QString& folder)> TempFileName;
    /// The message of a failed rename. When set, the new file is kept (it then holds the only copy
    /// of the new contents on disk) and the message should name it; by default the new file is
    /// removed and the message is "Cannot write <file>: <reason>".
    std::function<QString(const QString& tempFileName, const QString& fileName, const QString& error)>
        RenameFailedMessage;
};

/// Replaces the file `fileName` by `contents` so that at every moment the name holds the whole old
/// file (or none, when there was none) or the whole new one, with the old file's permissions: the contents go
/// to a new file in the same folder (so that the rename stays on one file system), every write checked, which
/// is flushed to the disk and closed, then takes the name in one atomic rename; finally the folder is flushed
/// so that the rename survives a crash.
///
/// Failures raise EAtomicWriteError "Cannot write <file>: <reason in the system's words>" and leave
/// the old file (or none) and no new file, except as TAtomicWriteOptions::RenameFailedMessage says;
/// a failed folder flush raises after the rename, with the new file in place.
void WriteFileAtomically(const QString& fileName, const QByteArray& contents,
                         const TAtomicWriteOptions& options = {});

/// Writes `contents` as a new file, as WriteFileAtomically does (a new file in the folder, every write
/// checked, flushed to the disk, then named in one step, the folder flushed), under the first free name
/// of `Name(0)`, `Name(1)`, ... (all in one folder): a file that exists is never replaced. Returns the
/// name taken. Raises EAtomicWriteError "Cannot write <Name(0)>: <reason>" and leaves no new file.
QString WriteNewFileAtomically(const std::function<QString(int n)>& Name, const QByteArray& contents);

/// Renames `FileName` to the first free name of `FileName` + `Suffix`, then + `Suffix` + ".1", ".2",
/// ..., so that a file set aside earlier is never replaced. Returns the new name; empty with `Error`
/// set (the system's words) when the file could not be renamed.
QString SetFileAside(const QString& FileName, const QString& Suffix, QString* Error);

/// The permissions a new file of the user gets: reading and writing for whom the user's file-creation
/// mask (umask) lets have them. Files that another component creates with a narrower mode of its own
/// are given these.
QFileDevice::Permissions UsualNewFilePermissions();

/// True when `Name` is a name WriteFileAtomically gives its new files by default: 32 upper-case
/// hexadecimal digits.
bool IsAtomicWriteTempName(QStringView Name);

/// How long before a sweep a leftover must have been changed last to be removed: a file that a write
/// running now (maybe in another process) still uses was changed since, and file time stamps may lag
/// the system's clock (coarse stamps, file servers).
inline constexpr std::chrono::minutes kAtomicWriteLeftoverAge{1};

/// Removes the regular files (never links or folders) directly in `Folder` whose names `Ours` accepts
/// and that were last changed before `Before`. One try each; a file that cannot be removed is left for
/// the next sweep.
void RemoveOldFiles(const QString& Folder, const std::function<bool(const QString& Name)>& Ours,
                    std::chrono::system_clock::time_point Before);

/// Removes what writes killed before their rename left in `Folder`: the regular files (never links or
/// folders) directly in it named as IsAtomicWriteTempName accepts and last changed before `Before`.
/// One try each; a file that cannot be removed is left for the next sweep.
void RemoveAtomicWriteLeftovers(const QString& Folder, std::chrono::system_clock::time_point Before);

/// The steps of WriteFileAtomically, in the order they happen.
enum class TAtomicWriteStep
{
    awsTempCreated, ///< the new file exists, empty
    awsTempWritten, ///< the contents are written
    awsTempSynced,  ///< the new file is flushed to the disk and closed
    awsPlaced,      ///< the new file has the target's name
    awsFolderSynced ///< the folder is flushed
};

/// Test seam: called at every step of every WriteFileAtomically with the step just done; an
/// exception from it fails the write at that point, as a crash or a full disk would (the new file is
/// removed when the failure comes before the rename). Empty in the program. Set it only while no
/// write runs.
using TAtomicWriteStepHook = std::function<void(TAtomicWriteStep)>;
void SetAtomicWriteStepHook(TAtomicWriteStepHook hook);
