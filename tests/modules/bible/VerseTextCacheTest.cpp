// Verse texts kept for scans: tables that hold exactly what verse-by-verse reading gives, built
// only for scans that read much of a Bible, kept within their limit, whole for a scan that holds one
// when the module drops them, shared with a module open on the same file, and never built past a
// damaged verse.
#include "fixtures/BibleFixture.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVZlib.h"
#include "modules/strongs/QVStrongsDataModule.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace BibleFixture;

namespace {

class VerseTextCache : public ::testing::Test
{
protected:
    QString Write(const TBibleModuleSource& source, const QString& name = QStringLiteral("Small.qv6bible"))
    {
        return WriteBible(FDir.path(), source, name);
    }

    QTemporaryDir FDir;
};

void UpperCase(QString& text, std::uint32_t)
{
    text = text.toUpper();
}

/// A table of `count` verses of `chars` characters each.
std::shared_ptr<const TVerseTextTable> TableOf(int count, int chars)
{
    return std::make_shared<const TVerseTextTable>(
        std::vector<QString>(std::size_t(count), QString(chars, u'x')));
}

TEST_F(VerseTextCache, TablesHoldWhatReadingVerseByVerseGives)
{
    const TQVBibleModule bible(Write(SmallBibleSource()));
    struct Case
    {
        const char* Name;
        TVerseTextKey Key;
    };
    const Case cases[] = {
        {"markup removed", {}},
        {"words of Christ", {{false, false, true, false, false, false}, KeepWordsOfChrist, 0}},
        {"Strong's numbers and footnotes", {{true, true, false, true, false, false}, nullptr, 0}},
        {"pre-scripts stripped, upper case", {{false, false, false, false, false, true}, UpperCase, 0}},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<const TVerseTextTable> table = bible.VerseTextsForScan(c.Key, kVerseCount);
        ASSERT_NE(table, nullptr) << c.Name;
        ASSERT_EQ(table->Count(), kVerseCount);
        for (int v = 1; v <= kVerseCount; ++v)
            EXPECT_EQ(table->Text(v), bible.ScanVerseText(v, c.Key)) << c.Name << " verse " << v;
    }
    // Verse by verse is the reader's text with the preparation; a verse the module lacks is empty
    // ("-" is no text to search).
    const TVerseTextKey upper = cases[3].Key;
    EXPECT_EQ(bible.ScanVerseText(7, upper), QStringLiteral("AND ON THE SEVENTH DAY GOD ENDED HIS WORK."));
    EXPECT_EQ(bible.ScanVerseText(14, cases[1].Key), QStringLiteral("Mercy unto you,"));
    EXPECT_EQ(bible.ScanVerseText(1, cases[2].Key),
              bible.GetVerseText(1, true, true, false, true, false, false));
    EXPECT_EQ(bible.GetVerseText(9, false, false, false, false, false, false), QStringLiteral("-"));
    EXPECT_TRUE(bible.ScanVerseText(9, {}).isEmpty());
    EXPECT_THROW(bible.ScanVerseText(kVerseCount + 1, {}), Exception);
}

// Tables keep a verse in one byte a character where its chunk's codes allow, else in UTF-16: every
// form reads back exactly, into one string reused from verse to verse as a scan reuses it.
TEST(VerseTextTable, EveryFormOfKeptTextReadsBackExactly)
{
    // More characters above ASCII than a chunk has codes: the verses holding the rarest of them are
    // kept in UTF-16.
    QString manyLetters;
    for (char16_t c = 0x4e00; c < 0x4e00 + 200; ++c)
        manyLetters += QChar(c);
    const std::vector<QString> verses = {
        QStringLiteral("In the beginning God created the heaven and the earth."),
        QString(),
        QStringLiteral("caf\u00e9 na\u00efve \u2014 \u201cquoted\u201d"),
        QStringLiteral(
            "in the beginning \u05e8\u05d0\u05e9\u05c1\u05d9\u05ea god \u03b2\u03af\u03b2\u03bb\u03bf\u03c2"),
        QStringLiteral("a clef \U0001D11E and a lone high surrogate ") + QChar(0xd834),
        manyLetters,
        manyLetters.left(10) + QStringLiteral(" the frequent ones again"),
        QString(1, QChar(0x7f)) + QString(1, QChar(0x80)) + QString(1, QChar(0xff)) +
            QString(1, QChar(0x100)),
        QStringLiteral("x"),
        QStringLiteral("nul ") + QChar(0) + QStringLiteral("e ") + QChar(0) + QChar(0) + QStringLiteral(" ee"),
        QStringLiteral("ee"),
    };
    // Twice over, so that some chunks start in the middle of the list.
    std::vector<QString> all = verses;
    all.insert(all.end(), verses.begin(), verses.end());
    for (int repeat = 0; repeat < 300; ++repeat)
        all.push_back(QStringLiteral("filler verse %1").arg(repeat));
    all.push_back(manyLetters);

    const TVerseTextTable table(all);
    ASSERT_EQ(table.Count(), int(all.size()));
    QString read = QStringLiteral("a text longer than some verses, left from before");
    const auto isAscii = [](const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    for (int v = 1; v <= table.Count(); ++v) {
        const QString& kept = all[std::size_t(v - 1)];
        const bool saysAscii = table.ReadText(v, read);
        EXPECT_EQ(read, kept) << "verse " << v;
        EXPECT_EQ(table.Text(v), kept) << "verse " << v;
        // A text said to be ASCII is; the English ones are said to be (the scans' quick path).
        EXPECT_TRUE(!saysAscii || isAscii(kept)) << "verse " << v;
        if (kept.startsWith(QLatin1String("filler")) || kept.startsWith(QLatin1String("In the")))
            EXPECT_TRUE(saysAscii) << "verse " << v;
    }
    // The texts of the verses above hold less than twice their characters in bytes.
    std::size_t chars = 0;
    for (const QString& text : all)
        chars += std::size_t(text.size());
    EXPECT_LT(table.Bytes(), chars * 2);
}

TEST(VerseWordTable, ChunksOfEitherWidthReadBackInTheTablesWidth)
{
    // A build keeps each chunk's numbers in 16 bits when they fit; the table then takes the width its
    // vocabulary needs: 16 bits for a small one, 32 for one of more than 65536 words.
    for (const int words : {3, 0x10000 + 5}) {
        std::vector<QString> vocabulary;
        for (int w = 0; w < words; ++w)
            vocabulary.push_back(QStringLiteral("w%1").arg(w));
        const auto shared = std::make_shared<const TVerseVocabulary>(TWordIdMap(vocabulary));
        const std::uint32_t high = std::uint32_t(words - 1);
        // Two verses a chunk: the first chunk came narrow, the second wide (it holds the highest number).
        std::vector<TVerseWordTable::TChunk> chunks(2);
        chunks[0].NarrowIds = {0, 1, 2};
        chunks[0].Starts = {0, 2, 3};
        chunks[1].Ids = {high, 1};
        chunks[1].Starts = {0, 0, 2};
        const TVerseWordTable table(shared, std::move(chunks), 2, 4);
        const std::vector<std::vector<std::uint32_t>> expected = {{0, 1}, {2}, {}, {high, 1}};
        for (int v = 1; v <= 4; ++v) {
            const std::vector<std::uint32_t> read = table.WithWords(v, [](auto ids) {
                return std::vector<std::uint32_t>(ids.begin(), ids.end());
            });
            EXPECT_EQ(read, expected[std::size_t(v - 1)]) << words << " words, verse " << v;
        }
    }
}

TEST_F(VerseTextCache, OnlyScansOfMuchOfTheBibleBuildATable)
{
    const TQVBibleModule bible(Write(SmallBibleSource()));
    // An eighth of 18 verses is 2.25.
    EXPECT_EQ(bible.VerseTextsForScan({}, 2), nullptr);
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 0);
    const std::shared_ptr<const TVerseTextTable> built = bible.VerseTextsForScan({}, 3);
    ASSERT_NE(built, nullptr);
    // Once kept, a scan of any length reads it; another key has its own table.
    EXPECT_EQ(bible.VerseTextsForScan({}, 1), built);
    const TVerseTextKey red{{false, false, true, false, false, false}, KeepWordsOfChrist, 0};
    EXPECT_EQ(bible.VerseTextsForScan(red, 1), nullptr);
    EXPECT_NE(bible.VerseTextsForScan(red, kVerseCount), built);
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 2);
}

TEST_F(VerseTextCache, TheCacheKeepsTheTablesUsedLastWithinItsLimit)
{
    const std::size_t tableBytes = TableOf(100, 100)->Bytes();
    TVerseTextCache cache(tableBytes * 5 / 2); // room for two tables
    const TVerseTextKey keys[] = {{},
                                  {{true, false, false, false, false, false}, nullptr, 0},
                                  {{false, true, false, false, false, false}, nullptr, 0}};
    const auto a = TableOf(100, 100), b = TableOf(100, 100), c = TableOf(100, 100);
    cache.Keep(keys[0], nullptr, a);
    cache.Keep(keys[1], nullptr, b);
    EXPECT_EQ(cache.Find(keys[0], nullptr), a); // a is now used after b
    cache.Keep(keys[2], nullptr, c);
    EXPECT_EQ(cache.Find(keys[1], nullptr), nullptr) << "the table used least recently goes";
    EXPECT_EQ(cache.Find(keys[0], nullptr), a);
    EXPECT_EQ(cache.Find(keys[2], nullptr), c);
    EXPECT_EQ(cache.KeptBytes(), 2 * tableBytes);

    // A key kept again replaces its table; Strong's words of other data are another table.
    const auto a2 = TableOf(100, 100);
    cache.Keep(keys[0], nullptr, a2);
    EXPECT_EQ(cache.Find(keys[0], nullptr), a2);
    EXPECT_EQ(cache.KeptCount(), 2);
    int strongsData = 0;
    EXPECT_EQ(cache.Find(keys[0], &strongsData), nullptr);

    // A table larger than the limit is never kept, and pushes nothing out.
    cache.Keep(keys[1], nullptr, TableOf(100, 400));
    EXPECT_EQ(cache.Find(keys[1], nullptr), nullptr);
    EXPECT_EQ(cache.KeptCount(), 2);
    cache.Clear();
    EXPECT_EQ(cache.KeptCount(), 0);
    EXPECT_EQ(cache.KeptBytes(), 0u);
}

// A module whose file is about to change drops its tables while a library search may still scan
// one on a worker: the scan must end on whole texts (the sanitizer run catches a freed one).
TEST_F(VerseTextCache, ADroppedTableStaysWholeForTheScansThatHoldIt)
{
    const TQVBibleModule bible(Write(SmallBibleSource()));
    std::shared_ptr<const TVerseTextTable> held = bible.VerseTextsForScan({}, kVerseCount);
    ASSERT_NE(held, nullptr);
    bible.DropVerseTexts();
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 0);
    EXPECT_EQ(held->Text(3), QStringLiteral("And God said, Let there be light: and there was light."));

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::jthread scanner([&] {
        for (int round = 0; round < 300; ++round) {
            const TVerseTextScan texts(bible, {}, kVerseCount);
            for (int v = 1; v <= kVerseCount; ++v)
                if (texts.Text(v) != held->Text(v))
                    ++wrong;
        }
        done = true;
    });
    while (!done)
        bible.DropVerseTexts();
    scanner.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(VerseTextCache, AModuleOnTheSameFileSharesVocabularyAndTexts)
{
    TBibleModuleSource source = SmallBibleSource();
    source.ShortTitle = QStringLiteral("KJV"); // sorts its vocabulary on a thread of its own
    const QString path = Write(source, QStringLiteral("KJV.qv6bible"));
    const TQVBibleModule bible(path);
    const TQVBibleModule twin(path, &bible);
    EXPECT_EQ(twin.WordList(), bible.WordList());
    EXPECT_EQ(&twin.KeptVerseTexts(), &bible.KeptVerseTexts());
    ASSERT_NE(twin.VerseTextsForScan({}, kVerseCount), nullptr);
    EXPECT_EQ(bible.VerseTextsForScan({}, 1), twin.VerseTextsForScan({}, 1));

    // A module on another file (here one with another title in its header) has its own.
    source.ShortTitle = QStringLiteral("STB");
    const TQVBibleModule other(Write(source), &bible);
    EXPECT_NE(other.WordList(), bible.WordList());
    EXPECT_NE(&other.KeptVerseTexts(), &bible.KeptVerseTexts());
}

// Whoever asks for the vocabulary while it is sorted at open waits for all of it.
TEST_F(VerseTextCache, TheVocabularySortedAtOpenIsNeverSeenHalfBuilt)
{
    TBibleModuleSource source = SmallBibleSource();
    source.ShortTitle = QStringLiteral("KJV");
    const QString path = Write(source, QStringLiteral("KJV.qv6bible"));
    const QStringList expected = TQVBibleModule(Write(SmallBibleSource())).WordList()->ToQStringList();
    ASSERT_FALSE(expected.isEmpty());
    for (int round = 0; round < 20; ++round) {
        const TQVBibleModule bible(path);
        std::atomic<int> whole{0};
        {
            std::vector<std::jthread> readers;
            for (int t = 0; t < 4; ++t)
                readers.emplace_back([&] {
                    if (bible.WordList()->ToQStringList() == expected)
                        ++whole;
                });
        }
        EXPECT_EQ(whole.load(), 4) << "round " << round;
    }
}

// A scan that reads the whole Bible of a module with one damaged verse text builds no table: the
// scans then read verse by verse, and only those that reach the damaged verse fail.
TEST_F(VerseTextCache, ADamagedVerseKeepsScansReadingVerseByVerse)
{
    QByteArray bytes = BuildBibleModule(SmallBibleSource());
    TQVBInfo info{};
    std::memcpy(&info, bytes.constData(), sizeof(info));
    TQVBibleVerseData record{};
    std::memcpy(&record, bytes.constData() + info.OffsetVerseDataArray + 13 * sizeof(TQVBibleVerseData),
                sizeof(record));
    bytes[qsizetype(record.TextOffset)] = char(0xFF); // verse 14: no zlib header
    const TQVBibleModule bible(WriteBytes(FDir.path(), bytes));

    EXPECT_EQ(bible.VerseTextsForScan({}, kVerseCount), nullptr);
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 0);
    const TVerseTextScan texts(bible, {}, kVerseCount);
    EXPECT_EQ(texts.Text(13), QStringLiteral("Jude, the servant of Jesus Christ."));
    EXPECT_THROW(texts.Text(14), EZDecompressionError);
}

// Strong's words come from the Strong's data loaded at the time: a table read before it was loaded
// must not answer once it is.
TEST_F(VerseTextCache, StrongsWordsAreReadFromTheDataLoadedNow)
{
    const QString strongsFile = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QStringLiteral("/stgdat.qv6");
    if (!QFileInfo::exists(strongsFile))
        GTEST_SKIP() << "no Strong's data (build the target orrindel_default_library)";
    const TQVBibleModule bible(Write(SmallBibleSource()));
    const TVerseTextKey words{{false, false, false, false, true, false}, nullptr, 0};
    ASSERT_EQ(SharedStrongsData, nullptr);
    const auto without = bible.VerseTextsForScan(words, kVerseCount);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->Text(1), QStringLiteral("In the beginning God created [the] heaven."));

    TQVStrongsDataModule strongs(strongsFile);
    SharedStrongsData = &strongs;
    const auto with = bible.VerseTextsForScan(words, kVerseCount);
    const QString expected = bible.GetVerseText(1, false, false, false, false, true, false);
    SharedStrongsData = nullptr;
    ASSERT_NE(with, nullptr);
    EXPECT_NE(with, without);
    EXPECT_EQ(with->Text(1), expected);
    EXPECT_NE(expected, without->Text(1));
}

} // namespace
