#pragma once

#include "platform/Exception.h"

#include <QString>

#include <chrono>
#include <functional>

/// Raised by GetUniqueTempFileName when the folder cannot take a new file.
ORRINDEL_DECLARE_EXCEPTION(ETempFileError, Exception)

/// How often, and how far apart, an operation that may fail for a moment is tried. `Sleep` waits
/// between tries (empty: block the calling thread); tests pass one that only records the waits.
struct TRetryPolicy
{
    int Tries = 8;
    std::chrono::milliseconds Delay{250};
    std::function<void(std::chrono::milliseconds)> Sleep;
};

/// Deletions and renames of files that a virus scanner, a backup tool or another view of the
/// folder may hold open for a moment: 8 tries, 250 ms apart.
inline TRetryPolicy FileRetryPolicy()
{
    return TRetryPolicy{};
}

/// Runs `attempt` until it answers true, at most `policy.Tries` times, waiting `policy.Delay` after
/// every failed try but the last. True when one try succeeded.
bool RetryOperation(const TRetryPolicy& policy, const std::function<bool()>& attempt);

/// Deletes a file, retrying; a path that is a link to a folder loses the link, never the folder it
/// points to. False at once when nothing exists at the path, false after the last failed try.
bool RetryDeleteFile(const QString& fileName, const TRetryPolicy& policy = FileRetryPolicy());
/// Renames (moves) a file, retrying. It never replaces an existing file: with `newFileName` taken,
/// every try fails. False at once when `oldFileName` does not exist.
bool RetryRenameFile(const QString& oldFileName, const QString& newFileName,
                     const TRetryPolicy& policy = FileRetryPolicy());
/// Removes an empty folder, retrying. False at once when the folder does not exist.
bool RetryRemoveDir(const QString& path, const TRetryPolicy& policy = FileRetryPolicy());

/// The system's text for the last failed try of RetryDeleteFile, RetryRenameFile or RetryRemoveDir
/// on this thread, for callers that must raise it where the operation may not fail.
QString LastFileOperationError();

/// True when a new file can be created in `folder` (a file with the prefix "qvt" is created there
/// and deleted again).
bool CanCreateTempFileIn(const QString& folder);
/// The system's temporary folder (absolute, links resolved) when it exists and takes new files;
/// empty otherwise.
QString GetUsableTempFolder();
/// A new GUID as 32 upper-case hexadecimal digits: a name part no other file has.
QString NewGuidText();
/// A new file name in `folder`: the folder, "/", and NewGuidText().
/// The name lies in the folder of the file it is meant to replace, so that the final rename stays on
/// one file system and is atomic. Raises ETempFileError "Unable to create a temporary file in "
/// + folder + " (" + the reason in the system's words + ")" when the folder cannot take a new file.
QString GetUniqueTempFileName(const QString& folder);
