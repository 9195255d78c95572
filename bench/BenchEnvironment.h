#pragma once

// The start of the benchmark programs that run widgets or the browser engine offscreen over a
// library folder.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

#include <unistd.h>

/// The offscreen platform unless the environment names one, and the engine's sandbox off when the
/// program runs as root (the engine refuses to run it then). Called before the application object
/// is made.
inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

/// The library the benchmark reads: the folder ORRINDEL_LIBRARY names, else `BuildLibrary` (the
/// build's library folder).
inline QString BenchLibraryFolder(const char* BuildLibrary)
{
    const QString folder = qEnvironmentVariable("ORRINDEL_LIBRARY");
    return folder.isEmpty() ? QString::fromUtf8(BuildLibrary) : folder;
}

/// True when `Library` holds the KJV; otherwise says so, with the variable that names another folder.
inline bool BenchLibraryHoldsKJV(const QString& Library)
{
    if (QFile::exists(QDir(Library).filePath(QStringLiteral("Modules/KJV.qv5bible"))))
        return true;
    std::printf("No library at %s: set ORRINDEL_LIBRARY to a folder holding Modules/KJV.qv5bible.\n",
                qPrintable(Library));
    return false;
}

/// A program folder "program/" in `Home` whose files (the paragraph map, the Strong's data and every
/// module) are links into `Library`; its path, with a trailing slash.
inline QString LinkProgramFolder(const QString& Home, const QDir& Library)
{
    const QString program = Home + QStringLiteral("/program/");
    QDir().mkpath(program + QStringLiteral("Modules"));
    QStringList files = {QStringLiteral("pmap.dat"), QStringLiteral("stgdat.qv6")};
    for (const QString& module : QDir(Library.filePath(QStringLiteral("Modules"))).entryList(QDir::Files))
        files << QStringLiteral("Modules/") + module;
    for (const QString& file : files)
        QFile::link(Library.filePath(file), program + file);
    return program;
}
