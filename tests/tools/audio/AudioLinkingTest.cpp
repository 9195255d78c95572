// The linking run over folders of empty chapter files named after the canon test Bible's books, the
// check of the chosen folder, the verification report and the error message of a failed run.

#include "tools/audio/AudioLinking.h"

#include "fixtures/CanonBible.h"
#include "tools/audio/AudioLinkFile.h"
#include "tools/audio/AudioTestSupport.h"
#include "tools/audio/QVChapterAudioData.h"
#include "tools/audio/CanonChapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CanonChapters::Bible;

/// Answers one length for every file and counts the files it measured.
class TCountingLengthPlayer final : public TAudioLengthPlayer
{
public:
    // The path is ignored and nothing is opened, so empty chapter files are enough for a linking
    // run.
    std::int64_t MeasureLengthMs(const QString&) override
    {
        ++Measured;
        return 1000;
    }
    int Measured = 0;
};

class AudioLinking : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no case builds paths on a
    // temporary folder that was not created.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    /// An empty file "<long book name> <chapter>.mp3" for every chapter of the Bible in `Folder`.
    static int WriteChapterFiles(const QString& Folder)
    {
        // Creates missing parents too: a caller may pass "audio/disc" before "audio" exists.
        QDir().mkpath(Folder);
        int count = 0;
        // Books and chapters count from 1 and both upper bounds are included.
        for (int book = 1; book <= Bible().NumberOfBooks(); ++book)
            for (int chapter = 1; chapter <= Bible().GetMaxChapter(book); ++chapter) {
                // Opening for writing creates the empty file, and the end of each pass closes it,
                // so the handles do not pile up over more than a thousand files.
                QFile file(Folder + QStringLiteral("/%1 %2.mp3").arg(Bible().BookName(book, true)).arg(chapter));
                // EXPECT, because a fatal ASSERT cannot be used in a function that returns a
                // value. The count rises even if the open failed, but the test has then failed
                // already.
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                ++count;
            }
        return count;
    }

    TAudioLinkResult Link(const QString& Folder, const std::function<bool()>& Stop = {})
    {
        // Status lines are appended, never cleared, so a test that links twice finds those of both
        // runs in Statuses.
        return LinkAudioFiles(Folder, Bible(), Player, Stop, [this](const QString& s) { Statuses << s; });
    }

    // Deleted with its contents when the fixture goes; each test gets its own.
    QTemporaryDir Dir;
    TCountingLengthPlayer Player;
    QStringList Statuses;
};

TEST_F(AudioLinking, EveryChapterLinkedAndSavedThenFifteenMissingFilesVerified)
{
    const QString folder = Dir.filePath(QStringLiteral("Audio Bible"));
    ASSERT_EQ(WriteChapterFiles(folder), 1189);
    const TAudioLinkResult result = Link(folder);
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    // Must be fatal: the lines below dereference Files, which is unset after a failed run.
    ASSERT_TRUE(result.Files);
    EXPECT_EQ(result.Files->size(), 1189u);
    EXPECT_EQ(result.TimingType, TQVVerseAudioOffsetType::aotNone); // the built-in sets have no data
    // The folder was passed without a trailing slash; the status shows it with one.
    EXPECT_TRUE(Statuses.contains(QStringLiteral("Scanning ") + folder + QLatin1Char('/')));

    // Kept beside the audio folder, not in it, so the second linking run below does not come
    // across it.
    const QString links = Dir.filePath(QStringLiteral("audiolinks"));
    SaveAudioLinkData(*result.Files, result.TimingType, links);
    // Loaded once and used for both reports: the links stay the same while files are removed from
    // the disk.
    const TQVChapterAudioData data(links);
    // Asks the disk at each call, so the second report sees the removals.
    const auto exists = [](const QString& path) { return QFileInfo(path).isFile(); };
    const QStringList verified = VerifyAudioLinksReport(&data, Bible(), exists);
    EXPECT_EQ(verified.first(), QStringLiteral("All file links verified. Bible audio should function normally."));
    EXPECT_EQ(verified.last(), QStringLiteral("Audio base folder is \"%1/\"").arg(folder));

    // Fifteen files go: the count, the first ten of them and the advice.
    const QString psalms = Bible().BookName(19, true);
    // The file names carry the long book name, while reports and errors name chapters by this
    // short one.
    const QString psa = Bible().BookName(19, false);
    for (int chapter = 1; chapter <= 15; ++chapter)
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/%1 %2.mp3").arg(psalms).arg(chapter)));
    const QStringList report = VerifyAudioLinksReport(&data, Bible(), exists);
    // One headline, ten listed files and two closing lines: 13 in all, although 15 files are
    // missing.
    ASSERT_EQ(report.size(), 1 + 10 + 2);
    EXPECT_EQ(report[0], QStringLiteral("15 files are missing (up to 10 listed below):"));
    EXPECT_EQ(report[1], QStringLiteral("%1 1: \"%2/%3 1.mp3\"").arg(psa, folder, psalms));
    EXPECT_TRUE(report.last().startsWith(QStringLiteral("You should click \"Link Audio Files\"")));

    // Linking that folder again names every missing chapter.
    const TAudioLinkResult incomplete = Link(folder);
    // Linking is all or nothing: 1174 of the 1189 chapters are still there, yet no map is
    // returned.
    EXPECT_FALSE(incomplete.Files);
    EXPECT_TRUE(incomplete.Error.startsWith(QStringLiteral("Missing chapter audio for: %1 1; %1 2; ").arg(psa)));
    // One semicolon follows each missing chapter, the last included; separators only between the
    // names would give 14.
    EXPECT_EQ(incomplete.Error.count(QLatin1Char(';')), 15);
}

TEST_F(AudioLinking, RunsThatEndWithoutLinks)
{
    const QString full = Dir.filePath(QStringLiteral("full"));
    WriteChapterFiles(full);
    const QString quoted = Dir.filePath(QStringLiteral("the \"best\" reading"));
    WriteChapterFiles(quoted);
    const QString twice = Dir.filePath(QStringLiteral("twice"));
    WriteChapterFiles(twice);
    // The copy gives Genesis 1 a second file under the short book name and an underscore, which
    // has to be recognised as the same chapter for the clash to arise.
    QFile(twice + QStringLiteral("/Genesis 1.mp3")).copy(twice + QStringLiteral("/Gen_1.mp3"));
    QDir().mkpath(Dir.filePath(QStringLiteral("empty")));

    struct Case
    {
        const char* Name;
        QString Folder;
        bool Stop;
        QString ErrorStart;
    };
    // The "aborted" case uses a complete folder, so only the stop request can end that run.
    const Case cases[] = {
        {"no folder", Dir.filePath(QStringLiteral("absent")), false, QStringLiteral("Invalid search path.")},
        {"no files", Dir.filePath(QStringLiteral("empty")), false, QStringLiteral("No chapter audio files found.")},
        {"aborted", full, true, QStringLiteral("Aborted.")},
        // The link file cannot hold a double quote: the file is named, never silently dropped.
        {"double quote", quoted, false, QStringLiteral("The file \"%1/").arg(quoted)},
        {"two files for a chapter", twice, false, QStringLiteral("Files \"")},
    };
    for (const Case& c : cases) {
        // With Stop set the callback answers true from the first time it is asked.
        const TAudioLinkResult result = Link(c.Folder, [&] { return c.Stop; });
        EXPECT_FALSE(result.Files) << c.Name;
        EXPECT_TRUE(result.Error.startsWith(c.ErrorStart)) << c.Name << ": " << result.Error.toStdString();
    }
}

TEST_F(AudioLinking, LinkLoopsAndUnreadableFoldersAreSkipped)
{
    const QString folder = Dir.filePath(QStringLiteral("audio"));
    // The files lie one level down, so the count of 1189 at the end also shows that subfolders are
    // searched.
    WriteChapterFiles(folder + QStringLiteral("/disc"));
    // A link back up the tree would find every file again as a second file for its chapter.
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/disc/back up")));
    QDir().mkpath(folder + QStringLiteral("/locked"));
    // No permissions at all, so an ordinary user cannot list the folder. It is empty, so the
    // expected result is the same for root, whom permissions do not hold back.
    QFile::setPermissions(folder + QStringLiteral("/locked"), QFileDevice::Permissions());
    const TAudioLinkResult result = Link(folder);
    // Restored before the assertions: a fatal one would leave the test early, with a locked folder
    // for the temporary directory's cleanup.
    QFile::setPermissions(folder + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    ASSERT_TRUE(result.Files);
    EXPECT_EQ(result.Files->size(), 1189u);
}

TEST(AudioLinkFolder, OnlyExistingFoldersBelowTheRoot)
{
    QTemporaryDir dir;
    // An empty answer means that the folder is accepted; otherwise the answer is the message to
    // show.
    EXPECT_EQ(CheckAudioFolder(dir.path()), QString());
    // The root exists and is a folder, yet it is refused, with a different message from that for a
    // missing folder.
    EXPECT_EQ(CheckAudioFolder(QStringLiteral("/")),
              QStringLiteral("Please select the folder on your computer containing Bible audio files."));
    for (const QString& bad : {QString(), dir.filePath(QStringLiteral("absent"))})
        EXPECT_EQ(CheckAudioFolder(bad), QStringLiteral("You must select a folder from a drive on your computer."));
}

TEST(AudioLinkFolder, LongErrorsAreCut)
{
    const QString prefix = QStringLiteral("Unable to link audio files due to the following error:\n\n");
    EXPECT_EQ(AudioLinkErrorMessage(QStringLiteral("Aborted.")), prefix + QStringLiteral("Aborted."));
    // The limit applies to the error alone, not to the prefix: of 600 characters 500 remain,
    // followed by the truncation note. The short error above passes unchanged.
    EXPECT_EQ(AudioLinkErrorMessage(QString(600, QLatin1Char('x'))),
              prefix + QString(500, QLatin1Char('x')) + QStringLiteral("...\n(error truncated)"));
}

} // namespace
