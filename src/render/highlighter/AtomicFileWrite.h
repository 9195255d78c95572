#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>

#include <functional>

/// Raised by WriteFileAtomically when the file could not be replaced; the message names the file.
ORRINDEL_DECLARE_EXCEPTION(EAtomicWriteError, Exception)

/// Replaces the file `fileName` by `contents` so that at every moment the name holds the whole old
/// file (or none, when there was none) or the whole new one: the contents go to a new file in the
/// same folder (named by GetUniqueTempFileName), which is flushed to the disk and closed, then takes
/// the name in one atomic rename; finally the folder is flushed so that the rename survives a crash.
///
/// Failures: a folder that takes no new file raises ETempFileError ("Unable to create a temporary
/// file in " + folder); a failed write, flush or close raises EAtomicWriteError and removes the new
/// file; a failed rename raises EAtomicWriteError with the message from `renameFailedMessage`
/// (temporary path, target path, system error) and keeps the new file, which then holds the only
/// copy of the new contents on disk; a failed folder flush raises EAtomicWriteError after the rename.
void WriteFileAtomically(const QString& fileName, const QByteArray& contents,
                         const std::function<QString(const QString& tempFileName, const QString& fileName,
                                                     const QString& error)>& renameFailedMessage = {});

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
