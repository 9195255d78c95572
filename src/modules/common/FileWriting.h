#pragma once

// Writing files so that a failure says why in the system's words. Qt's file objects report no
// reason for a write or a flush that the disk took only in part (a full disk then reads "Unknown
// error"), and a save file may even report success for it; these helpers go on with the rest, which
// fails with the system's own text ("No space left on device").

#include <QByteArray>
#include <QString>

class QFileDevice;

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

/// Flushes the folder that holds `FileName` (its entries: creations, renames, deletions) to the
/// disk. Raises Exception naming the folder, with the system's reason, on failure.
void SyncFolderOf(const QString& FileName);

/// Writes `bytes` as the file `fileName` in one step: into a new file in the same folder, flushed
/// to the disk, which then takes the name (replacing an existing file), the folder flushed after.
/// A failure at any point leaves the old file (or none), never part of the new one. Raises Exception
/// "Cannot write <file>: <reason>" with the system's words for the reason.
void WriteFileInOneStep(const QString& fileName, const QByteArray& bytes);
