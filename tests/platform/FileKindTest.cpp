// What a path names, looked at without opening it: a named pipe must never be opened to find out.
#include "platform/FileKind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(FileKind, NamesEachKindAndFollowsLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("chapter.mp3"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toFile = dir.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(file, toFile));
    const QString toDevice = dir.filePath(QStringLiteral("zero.mp3"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toDevice));
    const QString dangling = dir.filePath(QStringLiteral("gone.mp3"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nothing")), dangling));

    struct Case
    {
        const char* Name;
        QString Path;
        const char* Kind;
    };
    const Case cases[] = {
        {"regular file", file, "a regular file"},
        {"link to a regular file", toFile, "a regular file"},
        {"directory", dir.path(), "a directory"},
        {"named pipe", fifo, "a named pipe (FIFO)"},
        {"character device", QStringLiteral("/dev/zero"), "a character device"},
        {"link to a device", toDevice, "a character device"},
        {"dangling link", dangling, ""},
        {"nothing there", dir.filePath(QStringLiteral("absent.mp3")), ""},
        {"empty path", QString(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileKindText(c.Path), QLatin1String(c.Kind)) << c.Name;
        EXPECT_EQ(IsRegularFile(c.Path), QLatin1String(c.Kind) == QLatin1String("a regular file")) << c.Name;
    }
}

} // namespace
