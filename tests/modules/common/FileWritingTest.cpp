// Writes that the disk takes only in part report the system's reason, never Qt's "Unknown error",
// and a file written in one step is either the new one whole or the old one untouched.
#include "modules/common/FileWriting.h"
#include "fixtures/FileSizeLimit.h"
#include "support/ExceptionMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileWriting, WritesTheDiskTakesInPartGiveTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    const QByteArray bytes(10000, 'x');
    struct Case
    {
        const char* Name;
        QIODevice::OpenMode Mode;
        /// Writes `bytes` to the open file, answering why it failed.
        std::function<QString(QFile&)> Write;
    };
    const Case cases[] = {
        {"unbuffered write", QIODevice::Unbuffered, [&](QFile& f) { return WriteWholly(f, bytes); }},
        // The bytes fit the file's buffer: the disk refuses them only when the buffer is flushed.
        {"buffered write, then flush", QIODevice::NotOpen,
         [&](QFile& f) {
             const QString why = WriteWholly(f, bytes);
             return why.isEmpty() ? FlushWholly(f) : why;
         }},
        {"buffered write larger than the buffer", QIODevice::NotOpen,
         [&](QFile& f) {
             const QString why = WriteWholly(f, QByteArray(100000, 'y'));
             return why.isEmpty() ? FlushWholly(f) : why;
         }},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | c.Mode)) << c.Name;
        const TFileSizeLimit limit(4096);
        EXPECT_EQ(c.Write(file).toStdString(), "File too large") << c.Name;
    }

    // Without a limit the same writes succeed.
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(WriteWholly(file, bytes), QString());
    EXPECT_EQ(FlushWholly(file), QString());
    file.close();
    EXPECT_EQ(ReadAll(path), bytes);
}

TEST(FileWriting, AFileWrittenInOneStepIsWholeOrTheOldOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("module.bin"));
    const QByteArray old("the old content");
    WriteFileInOneStep(path, old);
    EXPECT_EQ(ReadAll(path), old);

    {
        const TFileSizeLimit limit(4096);
        EXPECT_EQ(MessageOf([&] { WriteFileInOneStep(path, QByteArray(10000, 'n')); }),
                  QStringLiteral("Cannot write %1: File too large").arg(path));
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("module.bin")})
        << "the partly written new file is removed";

    const QByteArray fresh(10000, 'n');
    WriteFileInOneStep(path, fresh);
    EXPECT_EQ(ReadAll(path), fresh);

    const QString noFolder = dir.filePath(QStringLiteral("missing/module.bin"));
    EXPECT_EQ(MessageOf([&] { WriteFileInOneStep(noFolder, old); }),
              QStringLiteral("Cannot write %1: No such file or directory").arg(noFolder));
}

} // namespace
