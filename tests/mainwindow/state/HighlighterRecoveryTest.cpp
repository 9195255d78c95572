#include "mainwindow/state/HighlighterRecovery.h"

#include "render/highlighter/BibleHighlighter.h"
#include "render/highlighter/HighlighterFile.h"

#include "fixtures/ResourceFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using ResourceFixture::ReadFileBytes;
using ResourceFixture::WriteFileBytes;

class HighlighterRecovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FFileName = FDir.path() + QStringLiteral("/Highlighting.qv6hilite");
        FHighlighter.SetFileName(FFileName);
    }
    THighlighterLoad Load()
    {
        return LoadUserHighlights(FHighlighter, [this](const QString& text) { FMessages << text; });
    }

    QTemporaryDir FDir;
    QString FFileName;
    TBibleHighlighter FHighlighter{QStringLiteral("Default Highlighter")};
    QStringList FMessages;
};

} // namespace

TEST_F(HighlighterRecovery, NoFileStartsEmptyWithoutAMessage)
{
    EXPECT_EQ(Load(), THighlighterLoad::hlNoFile);
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(HighlighterRecovery, GoodFileIsLoaded)
{
    TBibleHighlighter writer(QStringLiteral("Default Highlighter"));
    writer.WriteToFile(FFileName);
    EXPECT_EQ(Load(), THighlighterLoad::hlLoaded);
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(FFileName));
}

// Setting a damaged file aside never deletes one set aside before: the copies are numbered.
TEST_F(HighlighterRecovery, CorruptFileIsSetAsideBesideOlderOnesWithTheMessage)
{
    const QByteArray garbage("not a highlighter file at all");
    WriteFileBytes(FFileName, garbage);
    WriteFileBytes(FFileName + QStringLiteral(".corrupt"), "older");
    EXPECT_EQ(Load(), THighlighterLoad::hlSetAside);
    EXPECT_FALSE(QFileInfo::exists(FFileName));
    EXPECT_EQ(ReadFileBytes(FFileName + QStringLiteral(".corrupt")), QByteArray("older"));
    EXPECT_EQ(ReadFileBytes(FFileName + QStringLiteral(".corrupt.1")), garbage);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0],
              QStringLiteral("The highlighting data file appears to be corrupt. To avoid further "
                             "problems, this file has been renamed to \"") +
                  FFileName + QStringLiteral(".corrupt.1\", and the highlighter has been reset."));
    EXPECT_FALSE(FHighlighter.MarkupExists());
}

TEST_F(HighlighterRecovery, FileThatCannotBeSetAsideIsLeftAsItIs)
{
    // A name so long that no ".corrupt" name fits beside it (also as root).
    FFileName = FDir.path() + QLatin1Char('/') + QString(250, QLatin1Char('h'));
    FHighlighter.SetFileName(FFileName);
    const QByteArray garbage("damaged");
    WriteFileBytes(FFileName, garbage);
    EXPECT_EQ(Load(), THighlighterLoad::hlSetAsideFailed);
    EXPECT_TRUE(HighlightsStayOff(THighlighterLoad::hlSetAsideFailed));
    EXPECT_EQ(ReadFileBytes(FFileName), garbage);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(FFileName));
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("Highlighting is switched off")));
}

// A file that cannot be opened was called corrupt and moved away: it is named and left where it is.
TEST_F(HighlighterRecovery, UnreadableFileStaysWhereItIs)
{
    // A folder in the file's place cannot be opened, also as root.
    ASSERT_TRUE(QDir().mkpath(FFileName + QStringLiteral("/inside")));
    EXPECT_EQ(Load(), THighlighterLoad::hlUnreadable);
    EXPECT_TRUE(HighlightsStayOff(THighlighterLoad::hlUnreadable));
    EXPECT_TRUE(QFileInfo(FFileName + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(FFileName + QStringLiteral(".corrupt")));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith(
        QStringLiteral("The highlighting data file \"%1\" cannot be read (").arg(FFileName)))
        << FMessages[0].toStdString();
}

// A named pipe at the file held the start for good, and a link to /dev/zero was read until the system
// killed the program: what is no regular file, or too large to be a highlighter file, is named with
// the reason and left where it is.
TEST_F(HighlighterRecovery, SpecialOrHugeFilesAreNamedAndLeftAlone)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Put;
        const char* Reason;
    };
    const Case cases[] = {
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(FFileName).constData(), 0600), 0); },
         "it is a named pipe (FIFO), not a file"},
        {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), FFileName)); },
         "it is a character device, not a file"},
        // Sparse: large on paper, nothing on the disk.
        {"too large",
         [&] {
             QFile file(FFileName);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(kMaxHighlighterFileSize + 1));
         },
         "it is larger than 128 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(FFileName);
        FMessages.clear();
        c.Put();
        EXPECT_EQ(Load(), THighlighterLoad::hlUnreadable);
        ASSERT_EQ(FMessages.size(), 1);
        EXPECT_EQ(FMessages[0], HighlighterUnreadableMessage(FFileName, QLatin1String(c.Reason)));
        EXPECT_TRUE(QFileInfo(FFileName).isSymLink() || QFileInfo::exists(FFileName)) << "left where it is";
        EXPECT_FALSE(QFileInfo::exists(FFileName + QStringLiteral(".corrupt")));
    }
}
