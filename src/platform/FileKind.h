#pragma once

// What a path names, in words for the messages about files that are no regular files: a path from a
// settings or link file may name a directory, a device or a named pipe, which must never be opened
// as a file (a pipe's open waits for a writer, a device never ends).

#include <QString>

/// The kind of what `Path` names, links followed: "a regular file", "a directory", "a character
/// device", "a block device", "a named pipe (FIFO)", "a socket", "a special file" for anything else;
/// empty when nothing is there (or it cannot be looked at). Opens nothing.
QString FileKindText(const QString& Path);

/// True when `Path` names a regular file (links followed).
bool IsRegularFile(const QString& Path);
