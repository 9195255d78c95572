// Chapter audio files found by their names, on the canon test Bible (usual English book names,
// short names such as "Jdg", "Son", "Jud"): the key of single names, then scans of folder trees of
// empty files.
#include "tools/audio/ChapterAudioScan.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"
#include "tools/audio/AudioTestSupport.h"
#include "tools/audio/CanonChapters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CanonChapters::Bible;
using CanonChapters::Key;

struct NameCase
{
    const char* Name;
    int Book; ///< 0: the name gives no chapter
    int Chapter;
};

// clang-format off
const NameCase kNames[] = {
    {"Jud5.mp3", 7, 5},           // Judges, not the one-chapter Jude
    {"jud12.WMA", 7, 12},
    {"Jude.mp3", 65, 1},
    {"Jude1.mp3", 65, 1},
    {"01Genesis.mp3", 1, 1},      // a book alone is its first chapter
    {"01 Genesis 01.mp3", 1, 1},
    {"02Exodus_03.mp3", 2, 3},
    {"Genesis_1.wma", 1, 1},
    {"Song_of_Songs_3.mp3", 22, 3},
    {"Song of Soloman 3.mp3", 22, 3},
    {"SONG OF SONGS 8.wav", 22, 8},
    {"1 Corinthians 13.mp3", 46, 13},
    {"Psalm 119.mp3", 19, 119},
    {"Psalm 151.mp3", 0, 0},      // out-of-range chapters fail
    {"John 3 and Romans 8.mp3", 45, 8}, // the last reference names the chapter
    {"Track 07.mp3", 0, 0},
    {"readme", 0, 0},
};
// clang-format on

TEST(ChapterAudioKey, OfFileNames)
{
    for (const NameCase& c : kNames) {
        const int expected = c.Book == 0 ? 0 : Key(c.Book, c.Chapter);
        EXPECT_EQ(ChapterAudioKeyOfFileName(QString::fromUtf8(c.Name), Bible()), expected) << c.Name;
    }
}

class ChapterAudioScan : public ::testing::Test
{
protected:
    /// Creates the empty files `paths` (relative, "/"-separated) under the scan root.
    void Make(const QStringList& paths)
    {
        for (const QString& path : paths) {
            const QString full = Root() + path;
            ASSERT_TRUE(QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/')))));
            QFile file(full);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString Root() const { return Dir.path() + QStringLiteral("/"); }
    TChapterFiles Scan(int maxDepth = 5, const TShouldContinue& shouldContinue = {})
    {
        return FindChapterAudioFiles(Dir.path(), Bible(), maxDepth, shouldContinue);
    }
    QTemporaryDir Dir;
};

TEST_F(ChapterAudioScan, TakesTheFirstExtensionThatGivesChapters)
{
    struct Case
    {
        const char* Name;
        QStringList Files;
        TChapterFiles Expected; ///< relative paths
    };
    const Case cases[] = {
        {"Mp3First", {"01 Genesis 01.mp3", "Genesis_2.wma"}, {{Key(1, 1), "01 Genesis 01.mp3"}}},
        {"WmaWhenNoMp3Chapter",
         {"notes.mp3", "Genesis_1.wma", "Exodus 2.WAV"},
         {{Key(1, 1), "Genesis_1.wma"}}},
        {"WavLast",
         {"Exodus 2.WAV", "x/Exodus 3.wav"},
         {{Key(2, 2), "Exodus 2.WAV"}, {Key(2, 3), "x/Exodus 3.wav"}}},
        {"ExtensionCaseBlind", {"Exodus 2.Mp3", "Exodus 3.mp3x"}, {{Key(2, 2), "Exodus 2.Mp3"}}},
        {"NothingFound", {"cover.jpg", "Track 1.mp3"}, {}},
    };
    for (const Case& c : cases) {
        Dir.remove();
        Dir = QTemporaryDir();
        Make(c.Files);
        TChapterFiles expected;
        for (const auto& [key, path] : c.Expected)
            expected[key] = Root() + path;
        EXPECT_EQ(Scan(), expected) << c.Name;
        EXPECT_EQ(GetChapterAudioLastError(), QString()) << c.Name;
    }
}

TEST_F(ChapterAudioScan, KeepsTheFirstOfTwoFilesForOneChapter)
{
    // Name order: "Song of Soloman" sorts before "Song_of_Songs" (blank before underscore); folder
    // "a" before "B" before "c" whatever the letter case.
    Make({"Song_of_Songs_3.mp3", "Song of Soloman 3.mp3", "c/Gen 2.mp3", "a/Genesis 2.mp3", "B/Gen 2.mp3"});
    QStringList statuses;
    const TChapterFiles files = Scan(5, [&statuses](const QString& status) {
        if (!status.isEmpty())
            statuses << status;
        return true;
    });
    const TChapterFiles expected = {{Key(22, 3), Root() + "Song of Soloman 3.mp3"},
                                    {Key(1, 2), Root() + "a/Genesis 2.mp3"}};
    EXPECT_EQ(files, expected);
    // The last duplicate found is the one reported.
    EXPECT_EQ(GetChapterAudioLastError(),
              QStringLiteral("Files \"%1a/Genesis 2.mp3\" and \"%1c/Gen 2.mp3\" appear "
                             "to match the same chapter (Gen 2).")
                  .arg(Root()));
    EXPECT_EQ(statuses, (QStringList{"Scanning " + Root(), "Scanning " + Root() + "a/",
                                     "Scanning " + Root() + "B/", "Scanning " + Root() + "c/"}));
}

TEST_F(ChapterAudioScan, DuplicateMessageAndStopOnRequest)
{
    Make({"Song_of_Songs_3.mp3", "Song of Soloman 3.mp3", "Exodus 5.mp3", "Zechariah 1.mp3"});
    // The linking thread stops as soon as an error is set.
    const auto untilError = [](const QString&) { return GetChapterAudioLastError().isEmpty(); };
    const TChapterFiles files = Scan(5, untilError);
    EXPECT_EQ(
        GetChapterAudioLastError(),
        QStringLiteral("Files \"%1Song of Soloman 3.mp3\" and \"%1Song_of_Songs_3.mp3\" appear to match the "
                       "same chapter (Son 3).")
            .arg(Root()));
    // "Exodus 5" sorts first and was taken; nothing after the duplicate was.
    EXPECT_EQ(files, (TChapterFiles{{Key(2, 5), Root() + "Exodus 5.mp3"},
                                    {Key(22, 3), Root() + "Song of Soloman 3.mp3"}}));
    EXPECT_EQ(Scan(5, untilError), files) << "a new scan clears the last error first";
}

TEST_F(ChapterAudioScan, VisitsNoFolderDeeperThanMaxDepth)
{
    Make({"1/2/3/4/5/Genesis 5.mp3", "1/2/3/4/5/6/Genesis 6.mp3", "Genesis 1.mp3"});
    EXPECT_EQ(Scan(5), (TChapterFiles{{Key(1, 1), Root() + "Genesis 1.mp3"},
                                      {Key(1, 5), Root() + "1/2/3/4/5/Genesis 5.mp3"}}));
    EXPECT_EQ(Scan(0), (TChapterFiles{{Key(1, 1), Root() + "Genesis 1.mp3"}}));
}

TEST_F(ChapterAudioScan, InvalidSearchPath)
{
    Make({"Genesis 1.mp3"});
    for (const QString& path : {QString(), Root() + "absent", Root() + "Genesis 1.mp3"}) {
        EXPECT_TRUE(FindChapterAudioFiles(path, Bible(), 5, {}).empty()) << path.toStdString();
        EXPECT_EQ(GetChapterAudioLastError(), QStringLiteral("Invalid search path."));
    }
    ClearChapterAudioLastError();
    EXPECT_EQ(GetChapterAudioLastError(), QString());
}

TEST_F(ChapterAudioScan, StopsWhenAsked)
{
    Make({"Genesis 1.mp3", "Genesis 2.mp3", "a/Genesis 3.mp3"});
    int polls = 0;
    const TChapterFiles files =
        Scan(5, [&polls](const QString& status) { return !status.isEmpty() || ++polls < 2; });
    EXPECT_EQ(files, (TChapterFiles{{Key(1, 1), Root() + "Genesis 1.mp3"}}));
}

} // namespace
