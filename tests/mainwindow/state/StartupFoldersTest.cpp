/*
 * Drives the startup helpers with real temporary folders, raw byte strings and the process clock.
 * The folder tests pass in a base path, compare the returned text and then look at the disk,
 * because choosing a folder may also create it. The link tests turn bytes into a sorted list, and
 * the look-up depends on that order. The tests share no state: those that touch the disk own a
 * temporary folder, which is deleted when the test ends.
 */
#include "platform/StartupFolders.h"
#include "mainwindow/state/DevotionLinks.h"
#include "mainwindow/state/StartupLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// --- the settings and user folders

TEST(StartupFolders, KeepsAnEarlierVersionsFolderAndCreatesNothingBeside)
{
    QTemporaryDir appData;
    ASSERT_TRUE(QDir(appData.path()).mkdir(QStringLiteral("Orrindel 5")));
    EXPECT_EQ(ChooseSettingsFolder(appData.path(), QStringLiteral("/opt/orrindel/")),
              appData.path() + QStringLiteral("/Orrindel 5/"));
    EXPECT_FALSE(QFileInfo::exists(appData.path() + QStringLiteral("/Orrindel")));
}

TEST(StartupFolders, CreatesItsOwnFolderWithItsParents)
{
    QTemporaryDir root;
    // Neither "deep" nor "share" exists yet, so creating only the last level would fail.
    const QString appData = root.path() + QStringLiteral("/deep/share");
    const QString folder = ChooseSettingsFolder(appData, QStringLiteral("/opt/orrindel/"));
    EXPECT_EQ(folder, appData + QStringLiteral("/Orrindel/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(StartupFolders, WithoutADataFolderUsesTheProgramFolder)
{
    // A null path stands for having no data folder. The program folder comes without its final
    // slash here and must come back with one.
    EXPECT_EQ(ChooseSettingsFolder(QString(), QStringLiteral("/opt/orrindel")),
              QStringLiteral("/opt/orrindel/"));
}

TEST(StartupFolders, UserFolderIsMadeInTheDocumentsFolder)
{
    QTemporaryDir documents;
    // The slash is already there, and the expected path shows that it must not be doubled.
    const QString folder = MakeUserFolder(documents.path() + QLatin1Char('/'));
    EXPECT_EQ(folder, documents.path() + QStringLiteral("/Orrindel User Modules/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// --- the devotional links

TEST(DevotionLinks, ReadsLinesInEveryEncodingSorted)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Each line has 13 characters and CR LF adds 2, so there are 28 units of 2 bytes. The length
    // is passed because the zero bytes in UTF-16 would end a C string early. The cast keeps the
    // machine's byte order, which agrees with the FF FE mark on a little-endian one.
    const QByteArray utf16le =
        QByteArray("\xFF\xFE", 2) +
        QByteArray(reinterpret_cast<const char*>(u"01/02/AM/0001\r\n01/01/PM/0002"), 2 * 28);
    const Case cases[] = {
        {"windows-1252, CR LF", QByteArray("01/02/AM/0001\r\n01/01/PM/0002\r\n")},
        {"UTF-8 with mark, LF", QByteArray("\xEF\xBB\xBF"
                                           "01/02/AM/0001\n01/01/PM/0002")},
        {"UTF-16 LE with mark", utf16le},
        {"lone CR, blank lines", QByteArray("01/02/AM/0001\r\r01/01/PM/0002\r")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TStringList list = DevotionLinksFromBytes(c.bytes);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list[0], QStringLiteral("01/01/PM/0002"));
        EXPECT_EQ(list[1], QStringLiteral("01/02/AM/0001"));
    }
}

TEST(DevotionLinks, LookUpFindsTheFirstLineAtOrAfterTheKey)
{
    // The readers search the sorted list for "MM/DD/AM/0000" and take the line at or after it.
    const TStringList list = DevotionLinksFromBytes("12/31/PM/7A1B\r\n12/31/am/0C2D\r\n");
    int index = -1;
    // With case counted, "am" would sort after "PM" and the search would stop at the PM line.
    // Without case, 0C2D is the first line after 0000.
    list.Find(QStringLiteral("12/31/AM/0000"), index);
    ASSERT_LT(index, list.Count());
    EXPECT_EQ(list[index], QStringLiteral("12/31/am/0C2D"));
}

TEST(DevotionLinks, MissingFileGivesAnEmptyList)
{
    QTemporaryDir dir;
    EXPECT_TRUE(LoadDevotionLinks(dir.path() + QStringLiteral("/devotion.dys")).IsEmpty());
}

// --- the milestone log

TEST(StartupLog, ProcessStartLiesBeforeNowOnTheMonotonicClock)
{
    const std::int64_t start = ProcessStartMilliseconds();
    const std::int64_t now = MonotonicMilliseconds();
    EXPECT_LE(start, now);
    // A test process is seconds old, not hours: a wrong field or clock would show here.
    EXPECT_LT(now - start, 10 * 60 * 1000);
    // The time passed in is absolute on the monotonic clock; the text subtracts the process start
    // from it, so start + 250 reads as 250 ms.
    EXPECT_EQ(StartupMilestoneText(kMilestoneWindowShown, start + 250),
              QStringLiteral("milestone window shown at %1 ms, 250 ms after process start").arg(start + 250));
}
