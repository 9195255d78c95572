/*
 * Tests how resource modules are written, opened and read back, above all how they answer damaged
 * or oversized content. Helpers write real files into the test's folder; the damage tests copy a
 * good file's bytes, overwrite chosen fields and open the result under another name. Opening
 * already rejects a bad header, title list or entry record, while a bad verse or word list, or an
 * entry that inflates past its stored length, shows only when it is read. Later tests cover text
 * decoding, title and verse lookups, read-only state, the asset folder, and the order of
 * SetModifying, CloseModuleFile and OpenModuleFile. Expected numbers and messages depend on the
 * three entries of BuildGoodBook, so they must change together.
 */
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ResourceFixture.h"
#include "fixtures/ZlibBomb.h"

#include "modules/common/QVZlib.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

// The byte edits in these tests rely on two record layouts. An entry record is 12 bytes: text
// offset, compressed length and inflated length, 32 bits each. A verse or word index record is 6
// bytes: the 32-bit offset of a list of 16-bit entry numbers, then the list's 16-bit count. If
// either layout changes, the literal 4, 6, 8 and 12 below must follow.
class ResourceModule : public ::testing::Test, public TResourceTestBase
{
protected:
    /// A user-editable book "Good" with three entries; Beta and Gamma refer to verse 1.
    QString BuildGoodBook()
    {
        // Verse numbers in the links count from 1, while the lookups count from 0. So vrl:1 puts
        // Beta under verse 0, and vrl:1+1 puts Gamma under verses 0 and 1.
        return BuildResourceModule(
            false,
            Entries({{QStringLiteral("Alpha"), QStringLiteral("first")},
                     {QStringLiteral("Beta"), QStringLiteral("<vrl:1>Gen 1:1</vrl>")},
                     {QStringLiteral("Gamma"), QStringLiteral("<vrl:1+1>Gen 1:1-2</vrl>")}}),
            QStringLiteral("Good Book"), QStringLiteral("Good"), QStringLiteral("USER"),
            QStringLiteral("detail"), true, kHashSeedUserModule, Folder(), Bible.get(), nullptr, 5);
    }

    /// A book whose entries store exactly `streams` (raw bytes, compressed here).
    QString WriteRawBook(const QList<QByteArray>& texts, const QString& shortTitle = QStringLiteral("Raw"))
    {
        TResourceModuleContent content;
        content.Title = QStringLiteral("Raw texts");
        content.ShortTitle = shortTitle;
        // The official seed is what makes these books read-only whatever the file permission,
        // which ReadOnlyComesFromTheFilePermission relies on.
        content.HashSeed = kHashSeedOfficial;
        content.EntryCount = int(texts.size());
        // The lambda holds a reference to the caller's list, so the content must be used up before
        // this method returns. The second field is the size before compression, the length the
        // reader checks the inflated text against.
        content.EntryText = [&texts](int i) {
            return TCompressedText{CompressBuffer(texts[i]), std::uint32_t(texts[i].size())};
        };
        // One title is needed per text, as a file whose entry and title counts differ is refused.
        // Titles are the indexes, so entry i of the file is texts[i].
        for (int i = 0; i < texts.size(); ++i)
            content.EntryTitles.Add(QString::number(i));
        const QString path = PathOf(shortTitle + QStringLiteral(".qv5book"));
        // Replacing is allowed because a test may write the same short title twice, as the
        // full-disk test does with "Kept".
        WriteResourceModuleFile(path, content, nullptr, TExistingModuleFile::emfReplace);
        return path;
    }

    static TQVResourceInfo HeaderOf(const QByteArray& module)
    {
        // The header is copied out rather than cast in place, so the alignment of the byte array
        // does not matter. The caller must pass at least sizeof(info) bytes, as no length is
        // checked here.
        TQVResourceInfo info;
        std::memcpy(&info, module.constData(), sizeof(info));
        return info;
    }

    /// Where entry `entry`'s text starts, as its record says.
    static std::uint32_t EntryOffset(const QByteArray& module, const TQVResourceInfo& info, int entry)
    {
        // The offset is the first field of a 12-byte record, so entry 1's is read 12 bytes after
        // the start of the table.
        std::uint32_t offset;
        std::memcpy(&offset, module.constData() + info.OffsetEntryDataArray + entry * 12, 4);
        return offset;
    }

    static void PutU16(QByteArray& bytes, std::uint32_t offset, std::uint16_t value)
    {
        // Calling data() on a non-const QByteArray detaches it, so a copy that still shares its
        // bytes with the good file is separated before the write. The offset must leave two bytes
        // inside the array.
        std::memcpy(bytes.data() + offset, &value, 2);
    }
};

TEST_F(ResourceModule, BadFilesGiveClearMessages)
{
    const QByteArray good = ReadFileBytes(BuildGoodBook());
    // Taken from the undamaged file, so the offsets stay right whatever a case does to its copy.
    // The damage functions capture them by reference and must run before this test returns.
    const TQVResourceInfo info = HeaderOf(good);
    const QString path = PathOf(QStringLiteral("Bad.qv5book"));
    const QString damaged = QStringLiteral("The resource module %1 is damaged: ").arg(path);
    // Verse 0's record sits at the start of the table. Its first four bytes say where its list of
    // entry numbers lies, and verse1Items is that place; verse 1's record follows 6 bytes later.
    const std::uint32_t verse1 = info.OffsetVerseIndexData;
    std::uint32_t verse1Items;
    std::memcpy(&verse1Items, good.constData() + verse1, 4);
    const std::uint32_t word0 = info.OffsetWordListIndexData;

    struct Case
    {
        const char* name;
        // Works on the case's own copy. A direct change to the header fails the hash check, as the
        // "hash" case shows, so cases aimed at a later check change header fields through
        // EditHeader.
        std::function<void(QByteArray&)> damage;
        QString message;
        /// Reads that must raise `message` after a successful open (none: opening raises).
        std::function<void(const TQVDictionaryModule&)> read = nullptr;
    };
    // Byte 507 is the third letter of the six-letter id, hence QV7RSC in the message. For the
    // overlong lists: verse 0 holds entries 1, 2 and verse 1 holds entry 2. With a count of 3,
    // verse 0 reads on into verse 1's list and gets 1, 2, 2, which no longer ascends. With a count
    // of 2, verse 1 reads on into the verse records themselves.
    const std::vector<Case> cases = {
        {"empty file", [](QByteArray& b) { b.clear(); },
         QStringLiteral("File mapping failed on %1").arg(path)},
        {"unknown id", [](QByteArray& b) { b[507] = '7'; },
         QStringLiteral("Invalid resource module file header (QV7RSC).")},
        {"shorter than the id", [](QByteArray& b) { b.truncate(100); },
         QStringLiteral("Invalid resource module file header ().")},
        {"hash", [](QByteArray& b) { b[5] = char(b[5] ^ 1); },
         QStringLiteral("Module file has invalid or corrupt hash.")},
        {"header only", [](QByteArray& b) { b.truncate(515); },
         damaged + "the entry records lie outside the file."},
        {"word count",
         [](QByteArray& b) { EditHeader(b, [](TQVResourceInfo& i) { i.NumberOfWords = 0x40000000; }); },
         damaged + "the word index lies outside the file."},
        {"verse index offset",
         [](QByteArray& b) {
             // One 6-byte record would still fit here, but not the whole table, so the check has
             // to cover the table's end and not just its start.
             EditHeader(b, [&](TQVResourceInfo& i) { i.OffsetVerseIndexData = std::uint32_t(b.size()) - 6; });
         },
         damaged + "the verse index lies outside the file."},
        {"titles and entries differ",
         [](QByteArray& b) { EditHeader(b, [](TQVResourceInfo& i) { i.NumberOfEntries = 2; }); },
         damaged + "it has 2 entries but 3 titles."},
        {"title text outside",
         [](QByteArray& b) {
             // The file's size is the first offset past its last byte. The size does not change,
             // so the message can use good.size().
             EditHeader(b,
                        [&](TQVResourceInfo& i) { i.CSLEntryTitlesList.Offset = std::uint32_t(b.size()); });
         },
         damaged + QStringLiteral("the title list at offset %1 lies outside the file.").arg(good.size())},
        {"truncated title stream",
         [](QByteArray& b) {
             // The bytes are all still in the file; only the recorded length ends four bytes
             // early. The range check therefore passes and it is the inflating that runs out of
             // input.
             EditHeader(b, [](TQVResourceInfo& i) { i.CSLEntryTitlesList.CompressedLength -= 4; });
         },
         damaged + QStringLiteral("the title list at offset %1 is cut short (buffer error).")
                       .arg(info.CSLEntryTitlesList.Offset)},
        {"verse index names a missing entry", [&](QByteArray& b) { PutU16(b, verse1Items, 3); },
         damaged + "the verse index names entry 3 of 3 entries.",
         [](const TQVDictionaryModule& m) { m.GetEntriesForVerse(0); }},
        {"verse list outside",
         [&](QByteArray& b) {
             // The list's start is still inside the file, but its two 16-bit entries need four
             // bytes and only one is left.
             const std::uint32_t nearEnd = std::uint32_t(b.size()) - 1;
             std::memcpy(b.data() + verse1, &nearEnd, 4);
         },
         damaged + "a list of the verse index lies outside the file.",
         [](const TQVDictionaryModule& m) {
             // Three bits, one for each entry: with fewer, MarkVerseLinks marks nothing, as
             // VerseLookups shows, and the damaged list would not be reported.
             QBitArray bits(3);
             m.MarkVerseLinks(0, bits);
         }},
        {"word list outside", [&](QByteArray& b) { std::memset(b.data() + word0, 0x7F, 4); },
         damaged + "a list of the word index lies outside the file.",
         [](const TQVDictionaryModule& m) { m.WordIndexEntries(0); }},
        // Lists whose count runs past their own entries: into the next list (which starts below the
        // last entry), into the verse records, into the word records.
        {"verse list one entry too long", [&](QByteArray& b) { PutU16(b, verse1 + 4, 3); },
         damaged + "a list of the verse index is not in ascending order.",
         [](const TQVDictionaryModule& m) { m.GetEntriesForVerse(0); }},
        {"last verse list running into the verse records",
         [&](QByteArray& b) { PutU16(b, verse1 + 6 + 4, 2); },
         damaged + "a list of the verse index runs into a table of the file.",
         [](const TQVDictionaryModule& m) { m.GetEntriesForVerse(1); }},
        {"last word list running into the word records",
         [&](QByteArray& b) {
             // Records are 6 bytes, so the last one starts (NumberOfWords - 1) * 6 after the
             // first. Raising its count by one makes the list take in one entry number too many.
             const std::uint32_t last = word0 + (info.NumberOfWords - 1) * 6;
             std::uint16_t count;
             std::memcpy(&count, b.constData() + last + 4, 2);
             PutU16(b, last + 4, std::uint16_t(count + 1));
         },
         damaged + "a list of the word index runs into a table of the file.",
         [&](const TQVDictionaryModule& m) { m.WordIndexEntries(int(info.NumberOfWords) - 1); }},
        // A damaged entry record fails the open, as an oversized stored length does, so that the scan
        // leaves the module out instead of whatever shows that entry first failing (at every start).
        {"entry text outside",
         [&](QByteArray& b) { std::memset(b.data() + info.OffsetEntryDataArray + 12, 0x7F, 4); },
         damaged + QStringLiteral("the text of entry 1 at offset %1 lies outside the file.").arg(0x7F7F7F7F)},
        {"entry text at 4 GiB",
         [&](QByteArray& b) { std::memset(b.data() + info.OffsetEntryDataArray, 0xFF, 4); },
         damaged + QStringLiteral("the text of entry 0 at offset 4294967295 lies outside the file.")},
        {"entry text longer than the file",
         [&](QByteArray& b) { std::memset(b.data() + info.OffsetEntryDataArray + 4, 0xFF, 4); },
         damaged + QStringLiteral("the text of entry 0 at offset %1 lies outside the file.")
                       .arg(EntryOffset(good, info, 0))},
        {"entry text stored longer than an entry may hold",
         [&](QByteArray& b) { std::memset(b.data() + info.OffsetEntryDataArray + 8, 0xFF, 4); },
         damaged + QStringLiteral(
                       "the text of entry 0 would inflate to 4294967295 bytes, more than the %1 it may hold.")
                       .arg(kResourceEntryTextCap)},
        {"word list outside the file",
         [](QByteArray& b) {
             // Close to the top of the 32-bit range: adding a length of 16 or more in 32 bits
             // would wrap round to a small number and seem to lie inside the file.
             EditHeader(b, [&](TQVResourceInfo& i) { i.CSLWordList.Offset = 0xFFFFFFF0u; });
         },
         damaged + QStringLiteral("the word list at offset %1 lies outside the file.").arg(0xFFFFFFF0u)},
    };
    for (const Case& c : cases) {
        // Each case starts from the good bytes again, so damage never adds up from one case to the
        // next.
        QByteArray bytes = good;
        c.damage(bytes);
        WriteFileBytes(path, bytes);
        // Opening and reading share one call, so the message may come from either; the check on
        // c.read below tells the two apart.
        const QString message = MessageOf([&] {
            const TQVDictionaryModule module(path);
            if (c.read)
                c.read(module);
        });
        // The mapping failure may carry further text after the path, so only its start is
        // compared.
        if (c.message.startsWith(QStringLiteral("File mapping failed")))
            EXPECT_TRUE(message.startsWith(c.message)) << c.name << ": " << message.toStdString();
        else
            EXPECT_EQ(message.toStdString(), c.message.toStdString()) << c.name;
        if (c.read) { // the damage lies behind the header: opening alone succeeds
            // The braces matter: as a statement, TQVDictionaryModule(path) would declare a
            // variable named path instead of opening the file.
            EXPECT_NO_THROW(TQVDictionaryModule{path}) << c.name;
        }
    }

    EXPECT_EQ(MessageOf([&] { TQVDictionaryModule{PathOf("Missing.qv5book")}; }),
              PathOf("Missing.qv5book") + QStringLiteral(" does not exist."));
    // The book written at the start of this test is still in the folder, and opening it as a
    // commentary must be refused.
    EXPECT_EQ(MessageOf([&] { TQVCommentaryModule{PathOf("Good.qv5book")}; }),
              QStringLiteral("Module Good initialized as commentary does not have commentary flag set."));
}

TEST_F(ResourceModule, DecompressionBombsFailFastAsDamage)
{
    // One stream of 64 MiB of zeros (65 KB) behind the file; entry records or the title list point
    // at it. Each case fails before inflating more than a stored length.
    const int pieces = 64;
    const QByteArray bomb = ZlibBomb::Stream(pieces);
    QByteArray base = ReadFileBytes(BuildGoodBook());
    // The size before the bomb is appended is also the offset at which the bomb starts.
    const auto at = std::uint32_t(base.size());
    base += bomb;
    const TQVResourceInfo info = HeaderOf(base);
    // Gives a damage function that points each entry record at the bomb with the inflated length
    // `stored`. That value is captured by copy because the parameter is gone by the time the
    // function runs; the rest are locals of the test.
    const auto everyEntry = [&](std::uint32_t stored) {
        return [&, stored](QByteArray& b) {
            for (int e = 0; e < info.NumberOfEntries; ++e) {
                const TCompressedStringData record{at, std::uint32_t(bomb.size()), stored};
                std::memcpy(b.data() + info.OffsetEntryDataArray + e * sizeof(record), &record,
                            sizeof(record));
            }
        };
    };
    const QString path = PathOf(QStringLiteral("Bomb.qv5book"));
    const QString damaged = QStringLiteral("The resource module %1 is damaged: ").arg(path);
    struct Case
    {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
        /// Reads after a successful open (none: opening fails).
        std::function<void(const TQVDictionaryModule&)> Read;
        QString Message;
        bool Decompression; ///< raised as EZDecompressionError
    };
    // The second case needs a small file: three entries at 16777216 bytes claim 50331648, which
    // passes 64 times the file's size only while the file is under 786432 bytes. The last two
    // cases store small lengths that pass those checks, so only the inflating itself can notice.
    const Case cases[] = {
        {"every entry, stored as what it holds", everyEntry(std::uint32_t(ZlibBomb::InflatedSize(pieces))),
         nullptr,
         damaged + QStringLiteral(
                       "the text of entry 0 would inflate to %1 bytes, more than the 16777216 it may hold.")
                       .arg(ZlibBomb::InflatedSize(pieces)),
         false},
        // Each entry within its cap, together far past what a file of this size may hold.
        {"every entry at its cap", everyEntry(kResourceEntryTextCap), nullptr,
         damaged + QStringLiteral("its texts would inflate to more than %1 bytes, 64 times its size.")
                       .arg(ModuleInflateBudget(std::uint64_t(base.size()))),
         false},
        {"every entry, stored as little", everyEntry(1000),
         [](const TQVDictionaryModule& m) { m.GetEntryText(1); },
         damaged +
             QStringLiteral("the text of entry 1 at offset %1 inflates to more than its stored 1000 bytes.")
                 .arg(at),
         true},
        {"title list, stored as little",
         [&](QByteArray& b) {
             // The title list is inflated while the module opens, so this case has no read and
             // still raises the decompression error.
             EditHeader(b, [&](TQVResourceInfo& i) {
                 i.CSLEntryTitlesList = {at, std::uint32_t(bomb.size()), 100};
             });
         },
         nullptr,
         damaged + QStringLiteral("the title list at offset %1 inflates to more than its stored 100 bytes.")
                       .arg(at),
         true},
    };
    for (const Case& c : cases) {
        QByteArray bytes = base;
        c.Damage(bytes);
        WriteFileBytes(path, bytes);
        // A failed ASSERT_TRUE only leaves this lambda, so a module that opens against expectation
        // is also reported by the message comparison below.
        const auto attempt = [&] {
            const TQVDictionaryModule m(path);
            ASSERT_TRUE(c.Read) << c.Name << ": opened";
            c.Read(m);
        };
        EXPECT_EQ(MessageOf(attempt).toStdString(), c.Message.toStdString()) << c.Name;
        if (c.Decompression) {
            // MessageOf gives only the text, so the attempt runs a second time to check the
            // exception's type.
            EXPECT_THROW(attempt(), EZDecompressionError) << c.Name;
        }
    }
}

TEST_F(ResourceModule, WritingToADiskThatRefusesDataKeepsTheOldFile)
{
    const QString path = WriteRawBook({QByteArray("old text")}, QStringLiteral("Kept"));
    QList<QByteArray> larger;
    // Fifty entries need 49 more 12-byte records than the old book, 588 bytes, so the new file
    // passes the 100 spare bytes allowed below however well its texts compress.
    for (int i = 0; i < 50; ++i)
        larger << QByteArray("a new and longer text, number ") + QByteArray::number(i).repeated(200);
    {
        // The limit is held only within this block, so that the checks after it run without it. It
        // lies above the old size, so the write can begin and is refused part of the way.
        const TFileSizeLimit limit(QFileInfo(path).size() + 100);
        EXPECT_EQ(MessageOf([&] { WriteRawBook(larger, QStringLiteral("Kept")); }),
                  QStringLiteral("Cannot write the module file %1: File too large").arg(path));
    }
    EXPECT_EQ(TQVDictionaryModule(path).GetEntryText(0), QStringLiteral("old text"));
    EXPECT_EQ(FolderContents(Folder()).filter(QStringLiteral("Kept")),
              QStringList{QStringLiteral("Kept.qv5book")});
}

TEST_F(ResourceModule, EntryTextRangeAndTitles)
{
    const TQVDictionaryModule book(BuildGoodBook());
    // The two numbers just outside the valid range 0 to 2.
    for (int bad : {-1, 3})
        EXPECT_EQ(MessageOf([&] { book.GetEntryText(bad); }),
                  QStringLiteral("GetEntryText entry number (%1) out of range.").arg(bad));
    EXPECT_EQ(book.GetEntryText(0), QStringLiteral("first"));
    // Each title counts with two characters more than its own length: 7 + 6 + 7 = 20.
    EXPECT_EQ(book.EntryTitlesLength(), 5 + 2 + 4 + 2 + 5 + 2);
    EXPECT_NE(book.BuildTime(), 0.0);
}

TEST_F(ResourceModule, StoredTextsDecodeByTheirForm)
{
    struct Case
    {
        const char* name;
        QByteArray stored;
        QString text;
    };
    // The bytes C3 A9 show which way was taken: one é when read as UTF-8, two characters when read
    // as 8-bit text. UTF-8 needs either a byte-order mark with text after it, or an HTML start
    // that declares it. In the first row the mark is a literal of its own, because after \xBF the
    // letters c, a and f would be read as more hex digits.
    const Case cases[] = {
        {"byte-order mark",
         QByteArray("\xEF\xBB\xBF"
                    "caf\xC3\xA9"),
         QStringLiteral("caf\u00e9")},
        {"code page 1252", QByteArray("caf\xE9 \x80"), QStringLiteral("caf\u00e9 \u20ac")},
        {"HTML declaring UTF-8 after blanks",
         QByteArray(" \r\n\t<html><head><meta charset=utf-8></head>caf\xC3\xA9"),
         QStringLiteral("<html><head><meta charset=utf-8></head>caf\u00e9")},
        {"doctype in lower case", QByteArray("<!doctype html><meta CHARSET=UTF-8>\xC3\xA9"),
         QStringLiteral("<!doctype html><meta CHARSET=UTF-8>\u00e9")},
        {"HTML without the declaration", QByteArray("  <html><head></head>caf\xC3\xA9"),
         QStringLiteral("<html><head></head>caf\u00c3\u00a9")},
        {"declaration not in an HTML start", QByteArray("<p>charset=utf-8 \xC3\xA9</p>"),
         QStringLiteral("<p>charset=utf-8 \u00c3\u00a9</p>")},
        {"too short for the HTML test", QByteArray("<html>\xC3\xA9"), QStringLiteral("<html>\u00c3\u00a9")},
        {"blanks only keep the last", QByteArray("  \n"), QStringLiteral("\n")},
        {"byte-order mark alone is 8-bit", QByteArray("\xEF\xBB\xBF"), QStringLiteral("\u00ef\u00bb\u00bf")},
        {"empty", QByteArray(), QString()},
    };
    QList<QByteArray> stored;
    for (const Case& c : cases) {
        // The same bytes are checked twice: decoded directly here, then below through a written,
        // compressed and reopened book, where entry i is case i.
        EXPECT_EQ(DecodeResourceText(c.stored), c.text) << c.name;
        stored << c.stored;
    }
    const TQVDictionaryModule book(WriteRawBook(stored));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(book.GetEntryText(i), cases[i].text) << cases[i].name;
}

TEST_F(ResourceModule, BestMatchingEntry)
{
    const TQVDictionaryModule book(BuildResourceModule(false,
                                                       Entries({{QStringLiteral("Abraham"), std::nullopt},
                                                                {QStringLiteral("Isaac"), std::nullopt},
                                                                {QStringLiteral("Jacob"), std::nullopt}}),
                                                       QStringLiteral("Names"), QStringLiteral("Names"),
                                                       QString(), QString(), true, kHashSeedUserModule,
                                                       Folder(), nullptr, nullptr, 5));
    struct Case
    {
        const char* text;
        int entry;
    };
    // Without an exact match the next title in order is the usual answer: "Ib" falls between
    // Abraham and Isaac and gives 1. "Abrahamite" falls in the same gap but gives 0, because it
    // begins with the title before it.
    const Case cases[] = {
        {"Isaac", 1},      {"isaac", 1}, {"Isaacs", 1}, // the plural finds the singular
        {"Jac", 2},        {"Aaron", 0}, {"Zerah", 2},  // past the end: the last title
        {"Abrahamite", 0},                              // begins with the title before it
        {"Ib", 1},         {"s", 2},     {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.GetBestMatchingEntry(QString::fromLatin1(c.text)), c.entry) << c.text;

    // No entries are passed here and the answer is still 0, so a result of 0 does not prove that a
    // title matched.
    ASSERT_TRUE(CreateUserEditableBook(QStringLiteral("Empty"), QStringLiteral("Empty"), Folder(), nullptr));
    EXPECT_EQ(TQVDictionaryModule(PathOf("Empty.qv5book")).GetBestMatchingEntry(QStringLiteral("x")), 0);
}

TEST_F(ResourceModule, VerseLookups)
{
    const TQVDictionaryModule book(BuildGoodBook());
    EXPECT_EQ(book.GetEntriesForVerse(0), (TEntryIndexArray{1, 2}));
    EXPECT_EQ(book.GetEntriesForVerse(1), TEntryIndexArray{2});
    // Verses outside the index give an empty answer, unlike entry numbers out of range, which
    // raise. 31102 is the first index past the last verse.
    for (int outside : {-1, 31102}) {
        EXPECT_TRUE(book.GetEntriesForVerse(outside).empty());
        EXPECT_FALSE(book.HasVerseIndexEntry(outside));
    }
    EXPECT_TRUE(book.HasVerseIndexEntry(1));
    EXPECT_FALSE(book.HasVerseIndexEntry(2));

    // Two bits cannot hold entry 2, and the array is then left untouched: even entry 1, which
    // would fit, is not marked.
    QBitArray tooSmall(2);
    book.MarkVerseLinks(0, tooSmall);
    EXPECT_EQ(tooSmall.count(true), 0);
    QBitArray bits(5);
    // Marks add up over calls: verse 0 sets bits 1 and 2, and verse 1 sets bit 2 without clearing
    // bit 1. That leaves binary 110, the 0x06 expected below. An array larger than the number of
    // entries is accepted.
    book.MarkVerseLinks(0, bits);
    book.MarkVerseLinks(1, bits);
    EXPECT_EQ(bits, QBitArray::fromBits("\x06", 5));

    // A book without references has no verse index at all.
    const TQVDictionaryModule plain(WriteRawBook({QByteArray("x")}));
    EXPECT_FALSE(plain.HasVerseIndexes());
    EXPECT_TRUE(plain.GetEntriesForVerse(0).empty());
}

TEST_F(ResourceModule, ReadOnlyComesFromTheFilePermission)
{
    const QString path = BuildGoodBook();
    EXPECT_FALSE(TQVDictionaryModule(path).IsReadOnly());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    const TQVDictionaryModule locked(path);
    EXPECT_TRUE(locked.IsReadOnly());
    // True only for a user module whose file is locked; the official book below is read-only too
    // but answers false.
    EXPECT_TRUE(locked.IsUserEditableReadOnlyFile());
    // Official modules are read-only whatever the file allows.
    const TQVDictionaryModule official(WriteRawBook({QByteArray("x")}));
    EXPECT_TRUE(official.IsReadOnly());
    EXPECT_FALSE(official.IsUserEditableReadOnlyFile());
}

TEST_F(ResourceModule, AssetPathOnlyBesideTheModule)
{
    const QString path = BuildGoodBook();
    // Without the folder the path is empty. Once the folder exists, a newly opened module gives
    // its path with a closing slash.
    EXPECT_EQ(TQVDictionaryModule(path).AssetPath(), QString());
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("Good-Assets")));
    EXPECT_EQ(TQVDictionaryModule(path).AssetPath(), PathOf(QStringLiteral("Good-Assets/")));

    // An abbreviation from a hostile file must not lead out of the module's folder.
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("sub/x-Assets")));
    QByteArray bytes = ReadFileBytes(path);
    // The folder sub/x-Assets was made beforehand, so the empty answer below comes from the short
    // title itself and not from a folder that is not there.
    EditHeader(bytes, [](TQVResourceInfo& i) { i.ShortTitle.AssignBytes("sub/x"); });
    const QString hostile = PathOf(QStringLiteral("Hostile.qv5book"));
    WriteFileBytes(hostile, bytes);
    EXPECT_EQ(TQVDictionaryModule(hostile).AssetPath(), QString());
}

TEST_F(ResourceModule, ModifyingStateAnswersEmptyOrRaises)
{
    TQVDictionaryModule book(BuildGoodBook());
    // The lambda creates the file before the constructor opens it. It uses EXPECT_TRUE because
    // ASSERT_TRUE returns without a value and cannot stand in a function that returns one.
    TQVCommentaryModule cmty([&] {
        EXPECT_TRUE(
            CreateUserEditableCommentary(QStringLiteral("C"), QStringLiteral("C"), Folder(), nullptr));
        return PathOf(QStringLiteral("C.qv5cmty"));
    }());
    const QString updating = QStringLiteral("Attempt to access module while being updated.");
    book.SetModifying(true);
    cmty.SetModifying(true);
    // While a module is being updated, a book gives an empty text for a valid entry but a
    // commentary raises. The range check comes first, so entry 3 still gets the range message.
    EXPECT_EQ(book.GetEntryText(0), QString());
    EXPECT_EQ(MessageOf([&] { book.GetEntryText(3); }),
              QStringLiteral("GetEntryText entry number (3) out of range."));
    EXPECT_EQ(MessageOf([&] { cmty.GetEntryText(0); }), updating);
    EXPECT_EQ(MessageOf([&] { book.GetBestMatchingEntry(QStringLiteral("Beta")); }), updating);
    EXPECT_EQ(MessageOf([&] { book.WordIndexEntries(0); }), updating);
    // Callers must allow for a null word list while the module is being updated.
    EXPECT_EQ(book.IndexedWordList(), nullptr);
    EXPECT_TRUE(book.GetEntriesForVerse(0).empty());
    EXPECT_FALSE(book.HasVerseIndexEntry(0));
    EXPECT_FALSE(cmty.EntryExists(0));
    EXPECT_EQ(cmty.RealEntryCount(), 0);

    // A released mapping is no crash either; reopening brings everything back.
    book.CloseModuleFile();
    // With the flag cleared, the closed file alone must raise the same message. Opening it again
    // is what makes the texts and the word list readable.
    book.SetModifying(false);
    EXPECT_EQ(MessageOf([&] { book.GetEntryText(0); }), updating);
    book.OpenModuleFile(book.FileName(), true);
    EXPECT_EQ(book.GetEntryText(0), QStringLiteral("first"));
    // ASSERT stops the test here on a null list, which the next line would dereference.
    ASSERT_TRUE(book.IndexedWordList());
    EXPECT_TRUE(book.IndexedWordList()->ToQStringList().contains(QStringLiteral("first")));
}

TEST_F(ResourceModule, ReopeningAMissingFileRetriesThenFails)
{
    TQVDictionaryModule book(BuildGoodBook());
    // The object still holds the file open; removing the name affects only the attempt to open it
    // again.
    QFile::remove(book.FileName());
    EXPECT_EQ(MessageOf([&] { book.OpenModuleFile(book.FileName(), true); }),
              book.FileName() + QStringLiteral(" does not exist."));
    // A file that cannot be mapped is tried as often as the policy says.
    const QString empty = PathOf(QStringLiteral("Empty.qv5book"));
    WriteFileBytes(empty, QByteArray());
    int waits = 0;
    TRetryPolicy policy;
    // Counts the waits instead of sleeping, so the test takes no real time. The other settings
    // keep their defaults, and the 7 expected below follows from them.
    policy.Sleep = [&](std::chrono::milliseconds) { ++waits; };
    EXPECT_TRUE(MessageOf([&] {
                    book.OpenModuleFile(empty, true, policy);
                }).startsWith(QStringLiteral("File mapping failed")));
    EXPECT_EQ(waits, 7);
}

} // namespace
