// The image store folder and deleting to the trash. The trash tests point HOME and XDG_DATA_HOME into
// a temporary folder, so the user's own trash is never touched.
#include "mainwindow/state/MainFileHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(GetImageStoreDir, NamesTheImagesFolderBesideTheProgram)
{
    EXPECT_EQ(GetImageStoreDir(QStringLiteral("/opt/orrindel/"), false),
              QStringLiteral("/opt/orrindel/Images/"));
    EXPECT_EQ(GetImageStoreDir(QStringLiteral("/opt/orrindel/"), true),
              QStringLiteral("/opt/orrindel/Images"));
    // A folder written with backslashes reads with slashes in page markup.
    EXPECT_EQ(GetImageStoreDir(QStringLiteral("C:\\Program Files\\X\\"), true),
              QStringLiteral("C:/Program Files/X/Images"));
}

class DeleteFileToRecycleBinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FOldHome = qgetenv("HOME");
        FOldData = qgetenv("XDG_DATA_HOME");
        QDir(FDir.path()).mkpath(QStringLiteral("home/data"));
        QDir(FDir.path()).mkpath(QStringLiteral("files"));
        qputenv("HOME", QFile::encodeName(Path("home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path("home/data")));
    }
    void TearDown() override
    {
        qputenv("HOME", FOldHome);
        if (FOldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", FOldData);
    }

    QString Path(const char* relative) const { return FDir.filePath(QString::fromLatin1(relative)); }

    void Write(const char* relative) const
    {
        QFile f(Path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    /// Names of the files in the trash's files folder.
    QStringList Trashed() const
    {
        return QDir(Path("home/data/Trash/files")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir FDir;
    QByteArray FOldHome;
    QByteArray FOldData;
};

TEST_F(DeleteFileToRecycleBinTest, MovesExactlyTheOneFileNamed)
{
    Write("files/Notes.qv5book");
    Write("files/Notes.qv5cmty");
    Write("files/Other.qv5book");
    ASSERT_TRUE(DeleteFileToRecycleBin(Path("files/Notes.qv5book")));
    EXPECT_FALSE(QFile::exists(Path("files/Notes.qv5book")));
    EXPECT_TRUE(QFile::exists(Path("files/Notes.qv5cmty")));
    EXPECT_TRUE(QFile::exists(Path("files/Other.qv5book")));
    EXPECT_EQ(Trashed(), QStringList{QStringLiteral("Notes.qv5book")});
}

TEST_F(DeleteFileToRecycleBinTest, RefusesWhatIsNotOneFile)
{
    Write("files/a.txt");
    Write("files/b.txt");
    QDir(FDir.path()).mkpath(QStringLiteral("files/sub"));
    const QString refused[] = {
        QString(), Path("files/missing.txt"),
        Path("files/*.txt"), // a pattern names no file here
        Path("files/sub"),   // a folder would take its contents along
    };
    for (const QString& name : refused)
        EXPECT_FALSE(DeleteFileToRecycleBin(name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(Path("files/a.txt")));
    EXPECT_TRUE(QFile::exists(Path("files/b.txt")));
    EXPECT_TRUE(QDir(Path("files/sub")).exists());
    EXPECT_TRUE(Trashed().isEmpty());
}

} // namespace
