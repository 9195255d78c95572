#pragma once

// What a path names, in words for the messages about files that are no regular files: a path from a
// settings or link file may name a directory, a device or a named pipe, which must never be opened
// as a file (a pipe's open waits for a writer, a device never ends). And the one way to read a whole
// file that a user or another program can put in place: only a regular file, only up to a size.

#include <QByteArray>
#include <QString>

#include <QtGlobal>

/// The kind of what `Path` names, links followed: "a regular file", "a directory", "a character
/// device", "a block device", "a named pipe (FIFO)", "a socket", "a special file" for anything else;
/// empty when nothing is there (or it cannot be looked at). Opens nothing.
QString FileKindText(const QString& Path);

/// True when `Path` names a regular file (links followed).
bool IsRegularFile(const QString& Path);

/// What became of ReadRegularFile.
struct TRegularFileRead
{
    enum class TResult
    {
        rfRead,     ///< `Bytes` holds the whole file
        rfMissing,  ///< nothing is at the path (a link that leads nowhere counts as nothing)
        rfNotAFile, ///< a folder, device, named pipe or socket is there; nothing was read from it
        rfTooLarge, ///< the file holds more than the size allowed; nothing of it is kept
        rfFailed,   ///< the system refused to open or read it
    };
    TResult Result = TResult::rfFailed;
    QByteArray Bytes;
    /// Empty when read; otherwise the reason, in words that follow the file's name: "it is a named
    /// pipe (FIFO), not a file", "it is larger than 16 MB", or the system's words.
    QString Why;

    explicit operator bool() const { return Result == TResult::rfRead; }
};

/// Reads the whole of `Path` (links followed) when it is a regular file of at most `MaxSize` bytes.
/// The kind is checked on the opened file without waiting (a named pipe is never waited on, a device
/// never read), and at most `MaxSize` bytes are read whatever size the system reports, so a file that
/// grows meanwhile (or one of /proc, which reports none) cannot make it read without end.
TRegularFileRead ReadRegularFile(const QString& Path, qint64 MaxSize);

/// The first `Count` bytes of `Path` (all of it when it is shorter), on the terms of ReadRegularFile:
/// only a regular file of at most `MaxSize` bytes, opened without waiting. For files of which only a
/// head is wanted (a line that names what the file holds).
TRegularFileRead ReadRegularFileStart(const QString& Path, qint64 MaxSize, qint64 Count);

/// Why `Path` is not a regular file of at most `MaxSize` bytes (links followed), in the words of
/// `TRegularFileRead::Why`; empty when it is one. For files that another library opens itself.
QString RegularFileRefusal(const QString& Path, qint64 MaxSize);

/// Names on standard error a file the program leaves unread because of `Why` (in the words of
/// `TRegularFileRead::Why`): "Orrindel: the `What` `Path` is not read: `Why`", `What` saying what the
/// file is for ("spelling file"). For files read where no message box may show (during the start).
void WarnFileNotRead(const QString& What, const QString& Path, const QString& Why);

/// "`Size` bytes" in the largest whole unit: "16 MB", "64 KB", "100 bytes".
QString FileSizeText(qint64 Size);
