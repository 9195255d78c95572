// The timing look-ups on a small injected table and on the program's own (empty) tables, timing
// detection with a fake player, and the estimated verse starts of recordings without timing.
#include "fixtures/BibleFixture.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"
#include "support/ExceptionMessage.h"
#include "tools/audio/AudioLinkFile.h"
#include "tools/audio/AudioTestSupport.h"
#include "tools/audio/QVChapterAudioData.h"
#include "tools/audio/VerseStartFractions.h"
#include "tools/audio/VerseTimingTables.h"
#include "tools/audio/CanonChapters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using enum TQVVerseAudioOffsetType;

using CanonChapters::Bible;
using CanonChapters::Key;

// The lengths follow the formula of SmallTables: book 1 gives 100000 + 1000 = 101000 for AMG, book
// 66 gives 100000 + 66000 + 5000 = 171000 for OLB_AB. A look-up that finds nothing answers -1 for
// a length but 0 for trailing silence, so callers must not treat the two alike.
TEST(VerseTimingLookUps, ChapterOneLengthAndTrailingSilence)
{
    const TVerseTimingTables tables = AudioTest::SmallTables();
    EXPECT_EQ(ChapterOneLengthMs(1, aotAMG, tables), 101000);
    EXPECT_EQ(ChapterOneLengthMs(66, aotOLB_AB, tables), 171000);
    // Books count from 1 to 66; a number just outside either end must give -1 and not index the
    // table.
    for (const int book : {0, 67, -1})
        EXPECT_EQ(ChapterOneLengthMs(book, aotAMG, tables), -1) << book;
    EXPECT_EQ(ChapterOneLengthMs(1, aotNone, tables), -1);
    // Without a tables argument the look-ups use the program's own sets, so a valid book and type
    // can still give -1.
    EXPECT_EQ(ChapterOneLengthMs(1, aotAMG), -1) << "the program's sets have no data";
    EXPECT_EQ(ChapterOneLengthMs(19, aotOLB_AB), -1);

    // 400 ms of the silence stay with the verse: 5135 - 400 = 4735. The entry for verse 60 has
    // only 300 ms, which gives 0 and not -100, and verse 31 has no entry at all.
    EXPECT_EQ(AMGChapterTrailingMs(30, tables), 4735);
    EXPECT_EQ(AMGChapterTrailingMs(60, tables), 0) << "400 ms or less gives 0";
    EXPECT_EQ(AMGChapterTrailingMs(31, tables), 0);
    EXPECT_EQ(AMGChapterTrailingMs(30), 0);
}

class ChapterAudioData : public ::testing::Test
{
protected:
    // Goes through a real link file, because the timing type reaches the object only by way of
    // that file, while the tables are handed in directly. Genesis 1 and 2 are linked and Genesis 3
    // is left out for the tests of a missing chapter. Each call writes the same path, so a later
    // call replaces the earlier file.
    TQVChapterAudioData Loaded(TQVVerseAudioOffsetType type, const TVerseTimingTables& tables)
    {
        const QString path = QDir(Dir.path()).filePath(QStringLiteral("audiolinks"));
        EXPECT_TRUE(SaveAudioLinkData(
            {{Key(1, 1), QStringLiteral("/a/Gen1.mp3")}, {Key(1, 2), QStringLiteral("/a/Gen2.mp3")}}, type,
            path));
        return TQVChapterAudioData(path, tables);
    }
    QTemporaryDir Dir;
    // Covers 60 verses, exactly Genesis 1 and 2 of the canon Bible, so Genesis 3:1 is verse 61 and
    // the first one past the table.
    const TVerseTimingTables Tables = AudioTest::SmallTables();
};

TEST_F(ChapterAudioData, VerseFileByChapter)
{
    const TQVChapterAudioData data = Loaded(aotNone, Tables);
    // Links are keyed by a chapter's first verse, so verse 17 has to be traced back to Genesis 1:1
    // before its file is found.
    EXPECT_EQ(data.GetVerseAudioFile(Bible().GetVerseNum(1, 1, 17), Bible()), QStringLiteral("/a/Gen1.mp3"));
    EXPECT_EQ(data.GetVerseAudioFile(Bible().GetVerseNum(1, 2, 1), Bible()), QStringLiteral("/a/Gen2.mp3"));
    EXPECT_EQ(data.GetVerseAudioFile(Bible().GetVerseNum(1, 3, 1), Bible()), QString());
    // Verse numbers run from 1 to NumberOfVerses(); one step outside either end gives an empty
    // name, the same answer as a chapter without a link.
    EXPECT_EQ(data.GetVerseAudioFile(0, Bible()), QString());
    EXPECT_EQ(data.GetVerseAudioFile(Bible().NumberOfVerses() + 1, Bible()), QString());
}

TEST_F(ChapterAudioData, VerseStartsAndVerseAtPositionWithTiming)
{
    // Genesis 1 and 2 of the canon Bible have 30 verses each; verse v of the table starts at
    // 1000 (v - 1) ms (AMG) or 1500 (v - 1) ms (OLB_AB).
    const TQVChapterAudioData amg = Loaded(aotAMG, Tables);
    ASSERT_EQ(amg.VerseTimingOffsetType(), aotAMG);
    EXPECT_TRUE(amg.HasVerseTiming());
    EXPECT_EQ(amg.GetVerseStartMs(1), 0);
    EXPECT_EQ(amg.GetVerseStartMs(2), 1000);
    EXPECT_EQ(amg.GetVerseStartMs(61), 0) << "past the table";
    EXPECT_EQ(amg.GetVerseStartMs(0), 0);

    struct Case
    {
        int Chapter, Milliseconds, Verse;
    };
    // The answer is the last verse of the chapter that starts strictly before the position, or
    // verse 1 if none does. The table counts verses through the whole Bible, not per chapter: in
    // Genesis 2, 30500 ms lies after verse 31 (30000 ms) and before verse 32 (31000 ms), so it
    // gives 2:1. A position beyond the chapter, such as 999999 in Genesis 1, stays at its last
    // verse.
    const Case cases[] = {
        {1, 0, 1},     {1, 1000, 1}, // verse 2 starts at 1000: not before it, so still verse 1
        {1, 1001, 2},  {1, 29000, 29}, {1, 29001, 30}, {1, 999999, 30},
        {2, 0, 1},     {2, 30500, 1},  {2, 31001, 2}, // Genesis 2:2 is table verse 32 (31000 ms)
        {3, 5000, 30}, // past the table every verse starts at 0, before any later position
    };
    for (const Case& c : cases)
        EXPECT_EQ(amg.GetVerseForMillisecondsOffset(c.Milliseconds, 1, c.Chapter, Bible()), c.Verse)
            << c.Chapter << " " << c.Milliseconds;

    const TQVChapterAudioData olb = Loaded(aotOLB_AB, Tables);
    EXPECT_EQ(olb.GetVerseStartMs(3), 3000);
    EXPECT_EQ(olb.GetVerseForMillisecondsOffset(3001, 1, 1, Bible()), 3);
}

TEST_F(ChapterAudioData, WithoutTimingEverythingIsChapterStart)
{
    // Timing is absent in two ways: the links name no set although the tables are full, or they
    // name AMG but the tables are empty. With the small AMG table, 25000 ms would give verse 25;
    // here it must give verse 1.
    for (const TQVChapterAudioData& data :
         {Loaded(aotNone, Tables), Loaded(aotAMG, BuiltInVerseTimingTables())}) {
        EXPECT_FALSE(data.HasVerseTiming());
        EXPECT_EQ(data.GetVerseStartMs(2), 0);
        EXPECT_EQ(data.GetVerseForMillisecondsOffset(25000, 1, 1, Bible()), 1);
    }
}

/// Reports lengths from a table by file name, counting what it measured; raises for "bad".
class TFakePlayer : public TAudioLengthPlayer
{
public:
    std::int64_t MeasureLengthMs(const QString& FileName) override
    {
        // Recorded before the throw, so a file that fails to open counts as measured too.
        Measured << FileName;
        if (FileName == QLatin1String("bad"))
            throw Exception(QStringLiteral("The device cannot open the file."));
        return Lengths.value(FileName, 0);
    }
    QHash<QString, std::int64_t> Lengths;
    QStringList Measured;
};

/// Chapter one of every book linked to "b<book>", measured as `length(book)`.
struct TRecording
{
    TChapterFiles Files;
    TFakePlayer Player;
    // Files and lengths are joined only by the name, so a test can drop or redirect one link
    // afterwards without touching the measured lengths.
    template <class F> explicit TRecording(F length)
    {
        for (int b = 1; b <= 66; ++b) {
            const QString name = QStringLiteral("b%1").arg(b);
            Files[Key(b, 1)] = name;
            Player.Lengths[name] = length(b);
        }
    }
};

TEST(VerseTimingDetection, FindsTheSetThatMatchesEveryBook)
{
    const TVerseTimingTables tables = AudioTest::SmallTables();
    const auto amg = [](int b) { return 100000 + 1000 * b; };
    struct Case
    {
        const char* Name;
        std::function<std::int64_t(int)> Length;
        TQVVerseAudioOffsetType Expected;
        int Measured; ///< books measured before the answer
    };
    // A book matches a set when it is less than 600 ms off: 599 either way passes, 600 fails.
    // Checking ends at the first book that rules out both sets, which is why the deviation in
    // Psalms stops after 19 measurements and a length 2500 ms from both sets stops after one.
    const Case cases[] = {
        {"ExactlyAMG", amg, aotAMG, 66},
        {"Within599", [&](int b) { return amg(b) + (b % 2 ? 599 : -599); }, aotAMG, 66},
        {"Psalms600Off", [&](int b) { return amg(b) + (b == 19 ? 600 : 599); }, aotNone, 19},
        {"OLB", [&](int b) { return amg(b) + 5000; }, aotOLB_AB, 66},
        {"BetweenTheSets", [&](int b) { return amg(b) + 2500; }, aotNone, 1},
        {"NeitherFirstBook", [](int) { return 1; }, aotNone, 1},
    };
    for (const Case& c : cases) {
        // A new recording for each case keeps the count in Measured from carrying over.
        TRecording recording(c.Length);
        EXPECT_EQ(DetectVerseTimingType(recording.Files, Bible(), recording.Player, {}, tables), c.Expected)
            << c.Name;
        EXPECT_EQ(recording.Player.Measured.size(), c.Measured) << c.Name;
    }
}

TEST(VerseTimingDetection, TieAndTotalsDecideBetweenQualifyingSets)
{
    // Sets 1000 ms apart so a length between them matches both.
    TVerseTimingTables tables = AudioTest::SmallTables();
    for (int b = 1; b <= 66; ++b)
        tables.OLB_AB.ChapterOneLengthMs[std::size_t(b - 1)] = 100000 + 1000 * b + 1000;
    struct Case
    {
        const char* Name;
        int Offset; ///< from the AMG length
        TQVVerseAudioOffsetType Expected;
    };
    // At 400 the length is 400 ms from AMG and 600 from OLB_AB, so AMG wins. At 500 both are
    // equally far, and the tie goes to OLB_AB. At 501 the distances are 501 and 499 in each book,
    // which over 66 books add up to 33066 and 32934, so the smaller total picks OLB_AB.
    const Case cases[] = {
        {"CloserToAMG", 400, aotAMG}, {"Halfway", 500, aotOLB_AB}, {"CloserToOLB", 501, aotOLB_AB}};
    for (const Case& c : cases) {
        TRecording recording([&](int b) { return 100000 + 1000 * b + c.Offset; });
        EXPECT_EQ(DetectVerseTimingType(recording.Files, Bible(), recording.Player, {}, tables), c.Expected)
            << c.Name;
    }
}

TEST(VerseTimingDetection, StopsWithoutAnswer)
{
    const TVerseTimingTables tables = AudioTest::SmallTables();
    const auto amg = [](int b) -> std::int64_t { return 100000 + 1000 * b; };
    {
        TRecording recording(amg);
        // With the first chapter of book 5 unlinked, books 1 to 4 are measured and then the check
        // gives up, since a set has to match all 66 books.
        recording.Files.erase(Key(5, 1));
        EXPECT_EQ(DetectVerseTimingType(recording.Files, Bible(), recording.Player, {}, tables), aotNone);
        EXPECT_EQ(recording.Player.Measured.size(), 4) << "a book without chapter one ends the check";
    }
    {
        TRecording recording(amg);
        QStringList statuses;
        // The status is reported before its book is measured. Refusing the second one therefore
        // leaves Genesis as the only book measured.
        const auto stopAtExodus = [&](const QString& status) {
            statuses << status;
            return statuses.size() < 2;
        };
        EXPECT_EQ(DetectVerseTimingType(recording.Files, Bible(), recording.Player, stopAtExodus, tables),
                  aotNone);
        EXPECT_EQ(statuses, (QStringList{"Checking timing... (Genesis)", "Checking timing... (Exodus)"}));
        EXPECT_EQ(recording.Player.Measured.size(), 1);
    }
    {
        TRecording recording(amg);
        EXPECT_EQ(DetectVerseTimingType(recording.Files, Bible(), recording.Player, {}), aotNone)
            << "the program's sets have no data and never match";
        EXPECT_EQ(recording.Player.Measured.size(), 1);
    }
    {
        TRecording recording(amg);
        // An error of the player passes through to the caller and is not turned into aotNone, so
        // callers have to be ready for the exception.
        recording.Files[Key(3, 1)] = QStringLiteral("bad");
        EXPECT_EQ(
            MessageOf([&] { DetectVerseTimingType(recording.Files, Bible(), recording.Player, {}, tables); }),
            QStringLiteral("The device cannot open the file."));
    }
}

TEST(VerseStartFractions, ShareOfChapterCharactersBetweenLeadAndTail)
{
    // Genesis 1: verses of 4, 2 (a footnote does not count) and 6 characters, the rest without
    // text; Genesis 2 without any text; Exodus 1: 3 and 1 characters.
    TBibleModuleSource source = CanonBible::Source(2);
    // Needed for the braces in Genesis 1:2 to be read as a footnote; only "xy" is then counted.
    source.HasFootnotes = true;
    const std::map<std::pair<int, int>, QString> texts = {{{1, 1}, QStringLiteral("abcd")},
                                                          {{1, 2}, QStringLiteral("xy{a note}")},
                                                          {{1, 3}, QStringLiteral(" abcdef ")}};
    for (TBibleVerseSource& verse : source.Verses) {
        const auto found = texts.find({verse.Chapter, verse.Verse});
        // The map is keyed by chapter and verse alone, so the book check keeps these texts out of
        // Exodus 1.
        if (verse.Book == 1 && found != texts.end()) {
            verse.Text = found->second;
            verse.HasText = true;
        }
        if (verse.Book == 2 && verse.Chapter == 1 && verse.Verse <= 2) {
            verse.Text = verse.Verse == 1 ? QStringLiteral("abc") : QStringLiteral("d");
            verse.HasText = true;
        }
    }
    QTemporaryDir dir;
    // The directory is declared before the Bible read from it and so is removed only after the
    // Bible is gone.
    const TQVBibleModule bible(BibleFixture::WriteBible(dir.path(), source));
    const TVerseStartFractions fractions(bible);

    const double spoken = 1.0 - kAudioLeadFraction - kAudioTailFraction;
    struct Case
    {
        int Book, Chapter, Verse;
        double Expected;
    };
    // A verse starts after the share of characters before it. Genesis 1 has 4 + 2 + 6 = 12, the
    // blanks around "abcdef" not counting, so verse 3 starts at 6/12 of the spoken part. Verses 4
    // to 30 have no text and all start where the spoken part ends. Genesis 2 has no characters to
    // divide by, so its 30 verses are spread evenly and verse 16 starts at 15/30.
    const Case cases[] = {
        {1, 1, 1, kAudioLeadFraction},
        {1, 1, 2, kAudioLeadFraction + spoken * 4 / 12},
        {1, 1, 3, kAudioLeadFraction + spoken * 6 / 12},
        {1, 1, 4, kAudioLeadFraction + spoken},
        {1, 1, 30, kAudioLeadFraction + spoken},
        {1, 2, 1, kAudioLeadFraction}, // a chapter without text: evenly spread
        {1, 2, 16, kAudioLeadFraction + spoken * 15 / 30},
        {2, 1, 2, kAudioLeadFraction + spoken * 3 / 4},
        {2, 1, 3, kAudioLeadFraction + spoken},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fractions.StartFraction(bible.GetVerseNum(c.Book, c.Chapter, c.Verse)), c.Expected, 1e-6)
            << c.Book << " " << c.Chapter << ":" << c.Verse;
    // Numbers outside the Bible give exactly 0, which differs from a chapter's first verse, whose
    // start is the lead fraction.
    EXPECT_EQ(fractions.StartFraction(0), 0.0f);
    EXPECT_EQ(fractions.StartFraction(bible.NumberOfVerses() + 1), 0.0f);
}

} // namespace
