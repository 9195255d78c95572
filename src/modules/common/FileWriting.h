#pragma once

// The module writers reach the program's one atomic writer through this header.

#include "platform/AtomicFileWriter.h"

/// Writes `bytes` as the file `fileName` in one step (WriteFileAtomically): a failure at any point
/// leaves the old file (or none), never part of the new one, and raises "Cannot write <file>:
/// <reason>" with the system's words for the reason.
inline void WriteFileInOneStep(const QString& fileName, const QByteArray& bytes)
{
    WriteFileAtomically(fileName, bytes);
}
