#pragma once

// The file that a fuzz target of a file reader hands its inputs in: one per fuzzing process,
// rewritten for every input and removed when the process ends.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

class TFuzzScratchFile
{
public:
    /// The file "orrindel-fuzz-<kind>-<process id>.<extension>" in the temporary folder.
    TFuzzScratchFile(const char* kind, const char* extension)
        : FPath(QDir::temp().filePath(QStringLiteral("orrindel-fuzz-%1-%2.%3")
                                          .arg(QLatin1String(kind))
                                          .arg(::getpid())
                                          .arg(QLatin1String(extension))))
    {
    }
    ~TFuzzScratchFile() { QFile::remove(FPath); }
    TFuzzScratchFile(const TFuzzScratchFile&) = delete;
    TFuzzScratchFile& operator=(const TFuzzScratchFile&) = delete;

    const QString& Path() const { return FPath; }

    /// Replaces the file's contents with `bytes`; traps when it cannot (the run would test nothing).
    const QString& Write(const QByteArray& bytes) const
    {
        QFile file(FPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            __builtin_trap();
        return FPath;
    }

private:
    QString FPath;
};
