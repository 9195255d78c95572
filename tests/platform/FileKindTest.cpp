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
    // Holds every entry made below and deletes them with itself when the test ends, failed
    // assertions included.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("chapter.mp3"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    // mkfifo takes a byte path, so the name goes through the encoding QFile itself uses for file
    // names. Opening this pipe for reading would block, as nothing ever writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toFile = dir.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(file, toFile));
    const QString toDevice = dir.filePath(QStringLiteral("zero.mp3"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toDevice));
    const QString dangling = dir.filePath(QStringLiteral("gone.mp3"));
    // A symbolic link can be made without its target; nothing is ever created under that name.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nothing")), dangling));

    struct Case
    {
        const char* Name;
        QString Path;
        // Expected text, empty when the path leads to no existing entry.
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
        // The expected answer comes from the same column, so the dangling link, the absent name
        // and the empty path must all give false.
        EXPECT_EQ(IsRegularFile(c.Path), QLatin1String(c.Kind) == QLatin1String("a regular file")) << c.Name;
    }
}

// A named pipe held the reader until someone wrote into it, and a link to /dev/zero was read until the
// memory ran out: only regular files are read, and only up to the size given, whatever size the system
// reports (a file of /proc reports none).
TEST(FileKind, ReadsOnlyRegularFilesWithinTheSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Exactly 100 bytes, so that the limits 100 and 99 in the table fall on either side of the
    // size.
    const QByteArray text(100, 'x');
    const QString file = dir.filePath(QStringLiteral("words.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // QFile buffers the write; the end of this block closes the file and flushes it, without
        // which the reads below could find it empty.
        f.write(text);
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toDevice = dir.filePath(QStringLiteral("zero.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toDevice));
    const QString toSelf = dir.filePath(QStringLiteral("self.txt"));
    // Following this link leads back to itself, so the system gives up with an error instead of
    // reaching a file.
    ASSERT_TRUE(QFile::link(toSelf, toSelf));
    const QString toFile = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, toFile));

    using R = TRegularFileRead::TResult;
    struct Case
    {
        const char* Name;
        QString Path;
        // Largest size still accepted: the 100-byte file is read with 100 and refused with 99.
        qint64 MaxSize;
        R Result;
        const char* Why; ///< its start, or empty
    };
    const Case cases[] = {
        {"regular file", file, 100, R::rfRead, ""},
        {"link to a regular file", toFile, 1024, R::rfRead, ""},
        {"one byte too many", file, 99, R::rfTooLarge, "it is larger than 99 bytes"},
        {"named pipe", fifo, 1024, R::rfNotAFile, "it is a named pipe (FIFO), not a file"},
        {"link to a device", toDevice, 1024, R::rfNotAFile, "it is a character device, not a file"},
        {"folder", dir.path(), 1024, R::rfNotAFile, "it is a directory, not a file"},
        {"link to itself", toSelf, 1024, R::rfFailed, "Too many levels of symbolic links"},
        {"nothing there", dir.filePath(QStringLiteral("absent.txt")), 1024, R::rfMissing, "No such file"},
        // The system reports no size for it, and it holds more than 16 bytes.
        {"file of /proc", QStringLiteral("/proc/self/status"), 16, R::rfTooLarge, "it is larger than 16 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRegularFileRead read = ReadRegularFile(c.Path, c.MaxSize);
        EXPECT_EQ(int(read.Result), int(c.Result)) << read.Why.toStdString();
        // Every string starts with the empty string, so a row that expects no reason needs its own
        // check; startsWith would pass whatever the text.
        if (*c.Why == 0) {
            EXPECT_TRUE(read.Why.isEmpty()) << read.Why.toStdString();
        } else {
            // Only the start is compared, as the system's wording may go on: "No such file" also
            // matches "No such file or directory".
            EXPECT_TRUE(read.Why.startsWith(QLatin1String(c.Why))) << read.Why.toStdString();
        }
        // Both readable rows lead to the same 100 bytes. Any other result must leave Bytes empty,
        // so a file over the limit hands back no partial content.
        EXPECT_EQ(read.Bytes, c.Result == R::rfRead ? text : QByteArray());
        // The refusal text is compared for these two results only: empty for a file that can be
        // read, the same sentence for something that is not a file.
        if (c.Result == R::rfRead || c.Result == R::rfNotAFile) {
            EXPECT_EQ(RegularFileRefusal(c.Path, c.MaxSize), read.Why) << "the check agrees";
        }
    }
    // Units are steps of 1024: 16 * 1024 * 1024 is 16777216 bytes and gives 16 MB, while 65536
    // bytes stay below one MB and give 64 KB.
    EXPECT_EQ(FileSizeText(16 * 1024 * 1024), QStringLiteral("16 MB"));
    EXPECT_EQ(FileSizeText(64 * 1024), QStringLiteral("64 KB"));
}

} // namespace
