/*
 * Checks the retrying file operations without really waiting: the policy's sleep function is
 * replaced by one that records each delay. The number of recorded delays then shows how an
 * operation ended: none when it succeeded or gave up at once, seven when all eight tries failed.
 * Real files, folders and links in a temporary folder show what is deleted or renamed and what
 * must stay untouched. The last test covers the choice of temporary names and folders.
 */
#include "modules/common/TryFileAccessRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

/// A retry policy whose waits are only counted.
struct RecordedWaits
{
    std::vector<std::chrono::milliseconds> Waits;

    // Starts from FileRetryPolicy, so the number of tries and the delay are the ones the program
    // gets by default. The sleep function keeps a pointer to this object, which must therefore
    // outlive the policy and stay in place.
    TRetryPolicy Policy()
    {
        TRetryPolicy policy = FileRetryPolicy();
        policy.Sleep = [this](std::chrono::milliseconds delay) { Waits.push_back(delay); };
        return policy;
    }
};

class FileRetryTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }

    // A failed ASSERT leaves only this helper, not the test that called it. The content is on disk
    // once `file` goes out of scope and closes.
    void MakeFile(const QString& fileName, const QByteArray& content = "x")
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir FDir;
    // Collects the delays of all calls in one test, so a test that counts per call must clear it
    // in between.
    RecordedWaits FWaits;
};

TEST_F(FileRetryTest, RetryStopsAtTheFirstSuccess)
{
    struct Case
    {
        int FailuresBeforeSuccess;
        bool Result;
        int Attempts;
        int Waits;
    };
    // Seven failures still leave the eighth try to succeed; with eight there is no try left. No
    // wait follows the last try, hence 8 attempts but 7 waits.
    const Case cases[] = {
        {0, true, 1, 0}, {3, true, 4, 3}, {7, true, 8, 7}, {8, false, 8, 7}, {100, false, 8, 7}};
    for (const Case& c : cases) {
        RecordedWaits waits;
        int attempts = 0;
        // With 3 failures wanted, attempts 1 to 3 answer false and attempt 4 answers true.
        const bool result =
            RetryOperation(waits.Policy(), [&] { return ++attempts > c.FailuresBeforeSuccess; });
        EXPECT_EQ(result, c.Result) << c.FailuresBeforeSuccess;
        EXPECT_EQ(attempts, c.Attempts) << c.FailuresBeforeSuccess;
        // Compares the length of each delay as well as their number: a full run asks for seven
        // times 250 ms, 1.75 seconds in all.
        EXPECT_EQ(waits.Waits, std::vector<std::chrono::milliseconds>(c.Waits, 250ms))
            << c.FailuresBeforeSuccess;
    }
}

TEST_F(FileRetryTest, MissingPathsFailAtOnce)
{
    EXPECT_FALSE(RetryDeleteFile(Path(QStringLiteral("missing")), FWaits.Policy()));
    EXPECT_FALSE(
        RetryRenameFile(Path(QStringLiteral("missing")), Path(QStringLiteral("new")), FWaits.Policy()));
    EXPECT_FALSE(RetryRemoveDir(Path(QStringLiteral("missing")), FWaits.Policy()));
    EXPECT_TRUE(FWaits.Waits.empty()) << "no waiting for something that is not there";
}

TEST_F(FileRetryTest, OperationsThatKeepFailingGiveUpAfterEightTries)
{
    // A folder that is not empty cannot be removed, and a file delete must not remove a folder:
    // both fail on every try, whoever runs the test.
    const QString folder = Path(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    MakeFile(folder + QStringLiteral("/inside"));

    EXPECT_FALSE(RetryRemoveDir(folder, FWaits.Policy()));
    EXPECT_EQ(FWaits.Waits.size(), 7u);
    EXPECT_FALSE(LastFileOperationError().isEmpty());
    // Without this the next count would be 14.
    FWaits.Waits.clear();
    EXPECT_FALSE(RetryDeleteFile(folder, FWaits.Policy()));
    EXPECT_EQ(FWaits.Waits.size(), 7u);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/inside")));
}

TEST_F(FileRetryTest, DeleteRemovesFilesAndFolderLinksOnly)
{
    const QString file = Path(QStringLiteral("file"));
    MakeFile(file);
    EXPECT_TRUE(RetryDeleteFile(file, FWaits.Policy()));
    EXPECT_FALSE(QFileInfo::exists(file));

    const QString target = Path(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    MakeFile(target + QStringLiteral("/kept"));
    const QString link = Path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(RetryDeleteFile(link, FWaits.Policy()));
    // isSymLink looks at the entry itself, while QFileInfo::exists would follow the link to its
    // target.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/kept"))) << "the linked folder is untouched";

    // A dangling link exists as an entry and is deleted too.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("nowhere")), link));
    // QFileInfo::exists answers false for a link without a target, yet the delete must not take
    // the path for a missing one.
    EXPECT_TRUE(RetryDeleteFile(link, FWaits.Policy()));
    // The file and both links went at the first try.
    EXPECT_TRUE(FWaits.Waits.empty());
}

TEST_F(FileRetryTest, RenameNeverReplacesAnExistingFile)
{
    const QString oldName = Path(QStringLiteral("old"));
    const QString newName = Path(QStringLiteral("new"));
    MakeFile(oldName, "old content");
    MakeFile(newName, "precious");
    EXPECT_FALSE(RetryRenameFile(oldName, newName, FWaits.Policy()));
    QFile kept(newName);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "precious");
    // Closed before the remove below, which some platforms refuse for an open file.
    kept.close();

    ASSERT_TRUE(QFile::remove(newName));
    // The same call now succeeds, so it was the existing target that stopped it before.
    EXPECT_TRUE(RetryRenameFile(oldName, newName, FWaits.Policy()));
    EXPECT_FALSE(QFileInfo::exists(oldName));
    EXPECT_TRUE(QFileInfo::exists(newName));
}

TEST_F(FileRetryTest, TemporaryNamesLieInTheTargetFolder)
{
    const QString name = GetUniqueTempFileName(FDir.path());
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(FDir.path()).absoluteFilePath());
    // 32 uppercase hexadecimal digits and no extension.
    EXPECT_TRUE(QFileInfo(name).fileName().contains(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))))
        << qPrintable(name);
    // The first name is not taken on disk, so the names must differ by themselves.
    EXPECT_NE(GetUniqueTempFileName(FDir.path()), name);
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList()) << "the probe file is deleted again";

    EXPECT_TRUE(CanCreateTempFileIn(FDir.path()));
    const QString missing = Path(QStringLiteral("no/such/folder"));
    EXPECT_FALSE(CanCreateTempFileIn(missing));
    try {
        GetUniqueTempFileName(missing);
        // Reached only when no exception came; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const ETempFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to create a temporary file in ") +
                                   QDir::toNativeSeparators(missing) +
                                   QStringLiteral(" (No such file or directory)"));
    }
    const QString systemTemp = GetUsableTempFolder();
    // An empty answer is accepted, but a folder that is named must exist.
    EXPECT_TRUE(systemTemp.isEmpty() || QFileInfo(systemTemp).isDir());
}

} // namespace
