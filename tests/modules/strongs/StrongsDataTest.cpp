/*
 * Checks the Strong's data file from both ends: content goes through the writer and comes back
 * through the module's lookups, and damaged files must fail with an exact message. A file is a
 * packed header of nine stream records followed by nine compressed UTF-16 texts, one line per
 * number. Most damage is made by patching the header of a good file in memory; damage to the line
 * structure is built from raw texts instead, since the writer would refuse it. The sample content
 * is shared by most tests, and some expected byte counts depend on its words.
 */
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ZlibBomb.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVZlib.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/strongs/StrongsDataWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

/// Three Greek and two Hebrew numbers; Greek 2 and the last Hebrew number have empty entries, as
/// numbers that the dictionaries skip do.
TStrongsDataContent SampleContent()
{
    // Each Greek list holds MaxGreekNumber entries and each Hebrew list MaxHebrewNumber, with
    // number n at index n - 1. Changing a word here can also change the byte counts expected by
    // the damage test: the Greek words are 5 + 0 + 5 units plus three two-unit line breaks, 16
    // units or 32 bytes.
    TStrongsDataContent c;
    c.MaxGreekNumber = 3;
    c.MaxHebrewNumber = 2;
    c.Lists[slGreekWordsU] = {QStringLiteral("Ἀαρών"), QString(), QStringLiteral("ἀγάπη")};
    c.Lists[slGreekWords7bit] = {QStringLiteral("*)AARW/N"), QString(), QStringLiteral("A)GA/PH")};
    c.Lists[slGreekTranslit] = {QStringLiteral("Aarṓn"), QString(), QStringLiteral("agápē")};
    c.Lists[slGreekPron] = {QStringLiteral("ah-ar-ohn'"), QString(), QStringLiteral("ag-ah'-pay")};
    c.Lists[slHebrewWordsU] = {QStringLiteral("רֵאשִׁית"), QString()};
    c.Lists[slHebrewWordsU_NoPoints] = {QStringLiteral("ראשית"), QString()};
    c.Lists[slHebrewWords7bit] = {QStringLiteral("rE)$iyt"), QString()};
    c.Lists[slHebrewTransit] = {QStringLiteral("rê'shîyth"), QString()};
    c.Lists[slHebrewPron] = {QStringLiteral("ray-sheeth'"), QString()};
    return c;
}

using TLookup = QString (TQVStrongsDataModule::*)(int) const;
// Indexed by the same list constants as TStrongsDataContent::Lists, so the order must follow them.
// A swapped pair would compare one list's entries with another list's lookup.
const TLookup kLookups[kStrongsListCount] = {
    &TQVStrongsDataModule::GreekWordU,     &TQVStrongsDataModule::GreekWord7bit,
    &TQVStrongsDataModule::GreekTranslit,  &TQVStrongsDataModule::GreekPron,
    &TQVStrongsDataModule::HebrewWordU,    &TQVStrongsDataModule::HebrewWordU_NoPoints,
    &TQVStrongsDataModule::HebrewWord7bit, &TQVStrongsDataModule::HebrewTranslit,
    &TQVStrongsDataModule::HebrewPron,
};

/// A file written field by field, for damage the writer would refuse to make: each list is given
/// as the raw stream text.
QByteArray RawFile(std::int32_t maxGreek, std::int32_t maxHebrew,
                   const std::array<QString, kStrongsListCount>& texts)
{
    // Zeroed first, then filled in the loop and below it; the header is put in front of the body
    // only once all offsets are known.
    TStrongsDataHeader header{};
    QByteArray body;
    for (int i = 0; i < kStrongsListCount; ++i) {
        // Lengths in the header count bytes, and a UTF-16 unit takes two, hence the doubled size.
        // No line break is added, so the caller's text decides exactly how many lines the stream
        // has.
        const QByteArray text(reinterpret_cast<const char*>(texts[i].utf16()), texts[i].size() * 2);
        const QByteArray packed = CompressBuffer(text);
        // Offsets count from the start of the file, so the header size is added. This has to run
        // before the body grows: the first stream starts right behind the header, and each later
        // one where the previous ended.
        header.Streams[i] = {std::uint32_t(sizeof(header) + body.size()), std::uint32_t(packed.size()),
                             std::uint32_t(text.size())};
        body += packed;
    }
    header.MaxGreekNumber = maxGreek;
    header.MaxHebrewNumber = maxHebrew;
    // The id is a length followed by nine characters. Only those nine are copied, without the
    // terminating zero of the literal.
    header.IdLength = 9;
    std::memcpy(header.Id, "QV6STGDTA", 9);
    return QByteArray(reinterpret_cast<const char*>(&header), sizeof(header)) + body;
}

// Gives direct access to the header at the front of the bytes, so a test can patch one field. The
// non-const data() detaches a shared QByteArray first, so patching a copy leaves the original as
// it was. The reference holds only while the array keeps its buffer, and the array must be at
// least as long as the header.
TStrongsDataHeader& HeaderOf(QByteArray& file)
{
    return *reinterpret_cast<TStrongsDataHeader*>(file.data());
}

// Parses bytes in memory under the fixed name memory.qv6, which the expected messages repeat. The
// view only borrows the bytes, so `file` has to stay alive during the call.
TQVStrongsDataModule Read(const QByteArray& file)
{
    return TQVStrongsDataModule(
        QStringLiteral("memory.qv6"),
        TByteView(reinterpret_cast<const std::uint8_t*>(file.constData()), file.size()));
}

/// The message of what `f` raised, prefixed with the exception's kind.
QString Failure(const std::function<void()>& f)
{
    // The two specific kinds are caught before the general one, so the prefix tells which was
    // raised. Anything that is not one of these three types passes through to the test framework.
    try {
        f();
    } catch (const ESCreateError& e) {
        return QStringLiteral("ESCreateError: ") + e.Message();
    } catch (const EZDecompressionError& e) {
        return QStringLiteral("EZDecompressionError: ") + e.Message();
    } catch (const Exception& e) {
        return QStringLiteral("Exception: ") + e.Message();
    }
    // A plain text instead of a failure here, so that a case that wrongly succeeds shows up as a
    // mismatch in the caller's comparison.
    return QStringLiteral("<no exception>");
}

TEST(StrongsData, WrittenFileReadsBackEntryForEntry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(kStrongsDataFileName));
    const TStrongsDataContent content = SampleContent();
    // Goes through a real file, so the constructor that takes a path is covered as well as the
    // format.
    WriteStrongsDataFile(path, content);

    const TQVStrongsDataModule data(path);
    EXPECT_EQ(data.MaxGreekNumber(), 3);
    EXPECT_EQ(data.MaxHebrewNumber(), 2);
    // Numbers start at 1 while list indexes start at 0, hence entries[n - 1]. The empty entries
    // are compared too and must come back empty, not as "Not used".
    for (int list = 0; list < kStrongsListCount; ++list) {
        const QStringList& entries = content.Lists[list];
        for (int n = 1; n <= entries.size(); ++n)
            EXPECT_EQ((data.*kLookups[list])(n), entries[n - 1]) << "list " << list << " number " << n;
    }
}

TEST(StrongsData, LookupsOutsideTheNumbersGiveNotUsed)
{
    const TQVStrongsDataModule data = Read(BuildStrongsDataFile(SampleContent()));
    struct TCase
    {
        int List;
        int Number;
        const char* Expected;
    };
    // The sample ends at Greek 3 and Hebrew 2, so 0, -1, Greek 4 and Hebrew 3 are outside. Greek 2
    // and Hebrew 2 are inside but empty, and must give an empty text so that the two cases stay
    // distinct.
    const TCase cases[] = {
        {slGreekWordsU, 0, "Not used"},  {slGreekWordsU, 1, "Ἀαρών"},
        {slGreekWordsU, 3, "ἀγάπη"},     {slGreekPron, 4, "Not used"},
        {slGreekPron, -1, "Not used"},   {slHebrewPron, 1, "ray-sheeth'"},
        {slHebrewPron, 2, ""},           {slHebrewPron, 3, "Not used"},
        {slHebrewWordsU, 0, "Not used"}, {slHebrewWords7bit, 3, "Not used"},
        {slGreekTranslit, 2, ""},        {slHebrewTransit, 1, "rê'shîyth"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ((data.*kLookups[c.List])(c.Number), QString::fromUtf8(c.Expected))
            << c.List << " " << c.Number;
}

TEST(StrongsData, EmptyListsNeedHighestNumberZero)
{
    // The Greek lists stay empty, so their streams hold no text at all. That differs from one
    // empty entry, which still takes a line break and counts as a number.
    TStrongsDataContent content;
    content.MaxHebrewNumber = 1;
    for (int list = slHebrewWordsU; list < kStrongsListCount; ++list)
        content.Lists[list] = {QString()}; // one number, empty entry: a stream of one line break
    QByteArray file = BuildStrongsDataFile(content);
    EXPECT_EQ(HeaderOf(file).Streams[slGreekWordsU].UncompressedLength, 0u);
    const TQVStrongsDataModule data = Read(file);
    EXPECT_EQ(data.GreekWordU(1), QStringLiteral("Not used"));
    EXPECT_EQ(data.HebrewWordU(1), QString());
}

TEST(StrongsData, StreamsSplitAtEveryLineEnd)
{
    // CR LF, LF and CR all end a line; a final line break starts no empty entry, but a blank line
    // before it is an entry of its own.
    std::array<QString, kStrongsListCount> texts;
    // Three entries with three different line ends, to match the highest Greek number 3. The
    // Hebrew text is "x" and a blank line, two entries for the highest number 2.
    texts.fill(QStringLiteral("a\r\nb\nc\r"));
    for (int list = slHebrewWordsU; list < kStrongsListCount; ++list)
        texts[list] = QStringLiteral("x\r\n\r\n");
    const TQVStrongsDataModule data = Read(RawFile(3, 2, texts));
    EXPECT_EQ(data.GreekPron(1), QStringLiteral("a"));
    EXPECT_EQ(data.GreekPron(2), QStringLiteral("b"));
    EXPECT_EQ(data.GreekPron(3), QStringLiteral("c"));
    EXPECT_EQ(data.HebrewPron(1), QStringLiteral("x"));
    EXPECT_EQ(data.HebrewPron(2), QString());
}

TEST(StrongsData, DamagedFilesRaiseTheirMessages)
{
    const QByteArray good = BuildStrongsDataFile(SampleContent());
    struct TCase
    {
        const char* Name;
        std::function<QByteArray()> File;
        const char* Expected;
    };
    // Turns a patch into a function that builds the damaged file on demand. `change` is captured
    // by value because the returned function outlives this call, while `good` lives as long as the
    // cases do. Each call patches its own copy, so no case sees another's damage.
    const auto changed = [&good](const std::function<void(QByteArray&)>& change) {
        return [&good, change] {
            QByteArray file = good;
            change(file);
            return file;
        };
    };
    // Three lines for each Greek list and two for each Hebrew one, matching the numbers 3 and 2
    // given to RawFile. A case then replaces a single list, so that list alone causes the
    // mismatch.
    std::array<QString, kStrongsListCount> sampleTexts;
    sampleTexts.fill(QStringLiteral("a\r\nb\r\nc\r\n"));
    for (int list = slHebrewWordsU; list < kStrongsListCount; ++list)
        sampleTexts[list] = QStringLiteral("x\r\ny\r\n");
    // The header takes 126 bytes, so 125 is one byte short and index 125 is the last character of
    // the id. Lengths near the 32-bit limit test for overflow: offset 1000 plus 0xFFFFFFF0 would
    // wrap to 984 and seem to lie inside the file. That value is also even, so as a text length it
    // gets past the odd-length check and reaches the size cap. For the Greek words, 32 bytes plus
    // 2 gives the stored 34; for the Hebrew words, 24 less 2 gives 22.
    const TCase cases[] = {
        {"shorter than the header", [&good] { return good.left(125); },
         "ESCreateError: Invalid Strong's Data File Header in memory.qv6"},
        {"wrong id", changed([](QByteArray& f) { f[125] = 'B'; }),
         "ESCreateError: Invalid Strong's Data File Header in memory.qv6"},
        {"wrong id length", changed([](QByteArray& f) { HeaderOf(f).IdLength = 8; }),
         "ESCreateError: Invalid Strong's Data File Header in memory.qv6"},
        {"Greek pronunciations lack the last line",
         [&] {
             auto texts = sampleTexts;
             texts[slGreekPron] = QStringLiteral("a\r\nb\r\n");
             return RawFile(3, 2, texts);
         },
         "ESCreateError: Strong's count mismatch"},
        {"an extra empty line",
         [&] {
             auto texts = sampleTexts;
             texts[slHebrewTransit] = QStringLiteral("x\r\ny\r\n\r\n");
             return RawFile(3, 2, texts);
         },
         "ESCreateError: Strong's count mismatch"},
        {"empty stream for a language with numbers",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slHebrewPron].UncompressedLength = 0; }),
         "ESCreateError: Strong's count mismatch"},
        {"negative highest number", changed([](QByteArray& f) { HeaderOf(f).MaxGreekNumber = -3; }),
         "ESCreateError: Strong's count mismatch"},
        {"highest number above five digits",
         changed([](QByteArray& f) { HeaderOf(f).MaxHebrewNumber = 100000; }),
         "ESCreateError: The Strong's data file memory.qv6 is damaged: its highest Hebrew number 100000 is "
         "above "
         "99999."},
        {"stream offset past the end",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slGreekPron].Offset = std::uint32_t(f.size()); }),
         "ESCreateError: The Strong's data file memory.qv6 is damaged: the Greek pronunciation list at "
         "offset # "
         "lies outside the file."},
        {"stream length past the end",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slHebrewPron].CompressedLength = 0xFFFFFFF0u; }),
         "ESCreateError: The Strong's data file memory.qv6 is damaged: the Hebrew pronunciation list at "
         "offset # "
         "lies outside the file."},
        {"odd text length",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slGreekWordsU].UncompressedLength += 1; }),
         "ESCreateError: The Strong's data file memory.qv6 is damaged: the Greek word list is not UTF-16 "
         "text (odd "
         "length)."},
        {"stored length larger than the text",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slGreekWordsU].UncompressedLength = 0xFFFFFFF0u; }),
         "ESCreateError: The Strong's data file memory.qv6 is damaged: the Greek word list would inflate to "
         "4294967280 bytes, more than the 16777216 it may hold."},
        {"stored length a little larger than the text",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slGreekWordsU].UncompressedLength += 2; }),
         "EZDecompressionError: The Strong's data file memory.qv6 is damaged: the Greek word list at offset "
         "# "
         "inflates to 32 bytes, not its stored 34."},
        {"stored length smaller than the text",
         changed([](QByteArray& f) { HeaderOf(f).Streams[slHebrewWordsU].UncompressedLength -= 2; }),
         "EZDecompressionError: The Strong's data file memory.qv6 is damaged: the Hebrew word list at offset "
         "# "
         "inflates to more than its stored 22 bytes."},
        {"corrupt stream", changed([](QByteArray& f) { f[HeaderOf(f).Streams[slGreekTranslit].Offset] = 0; }),
         "EZDecompressionError: The Strong's data file memory.qv6 is damaged: the Greek transliteration list "
         "at "
         "offset # is corrupt (data error)."},
    };
    for (const TCase& c : cases) {
        const QByteArray file = c.File();
        // Offsets depend on the compressed sizes: the messages are compared without them.
        const QString message = Failure([&file] { Read(file); });
        // replace() edits in place, so it works on a copy of the constant message. The expected
        // texts carry "offset #" to match.
        EXPECT_EQ(QString(message)
                      .replace(QRegularExpression(QStringLiteral("offset \\d+")), QStringLiteral("offset #"))
                      .toStdString(),
                  std::string(c.Expected))
            << c.Name;
    }
}

TEST(StrongsData, DecompressionBombsFailFastAsDamage)
{
    // The nine streams share one stream of 64 MiB of zeros (65 KB) behind the header. Each case fails
    // before inflating more than a stored length.
    const int pieces = 64;
    // Compressed once and used by all nine records, which keeps the file small although it claims
    // nine large texts.
    const QByteArray bomb = ZlibBomb::Stream(pieces);
    const auto file = [&](std::uint32_t stored) {
        // All records point at the same offset, directly behind the header, which is why the last
        // case can name offset 126 outright. Both highest numbers are within the limit of 99999,
        // so the stored lengths decide how a case fails.
        TStrongsDataHeader header{};
        for (TCompressedStringData& stream : header.Streams)
            stream = {std::uint32_t(sizeof(header)), std::uint32_t(bomb.size()), stored};
        header.MaxGreekNumber = 5624;
        header.MaxHebrewNumber = 8674;
        header.IdLength = 9;
        std::memcpy(header.Id, "QV6STGDTA", 9);
        return QByteArray(reinterpret_cast<const char*>(&header), sizeof(header)) + bomb;
    };
    const std::string damaged = "The Strong's data file memory.qv6 is damaged: ";
    struct TCase
    {
        const char* Name;
        std::uint32_t Stored;
        std::string Expected;
    };
    // The cases pass one check more each time. 64 MiB is 67108864 bytes, above the cap for one
    // list. A quarter of 16777216 is 4194304, which one list may hold, but nine make 37748736,
    // while 64 times a file of about 65 KB is only some 4 million. Nine times 1000 passes both
    // limits, so only inflating the first stream shows that its stored length is wrong. file(0)
    // serves just for its size, which doesn't depend on the stored length.
    const TCase cases[] = {
        {"stored as what they hold", std::uint32_t(ZlibBomb::InflatedSize(pieces)),
         "ESCreateError: " + damaged + "the Greek word list would inflate to " +
             std::to_string(ZlibBomb::InflatedSize(pieces)) + " bytes, more than the 16777216 it may hold."},
        // Each list within its cap, together far past what a file of this size may hold.
        {"each at a quarter of its cap", kStrongsListCap / 4,
         "ESCreateError: " + damaged + "its texts would inflate to more than " +
             std::to_string(ModuleInflateBudget(std::uint64_t(file(0).size()))) +
             " bytes, 64 times its size."},
        {"stored as little", 1000,
         "EZDecompressionError: " + damaged +
             "the Greek word list at offset 126 inflates to more than its stored "
             "1000 bytes."},
    };
    for (const TCase& c : cases) {
        const QByteArray bytes = file(c.Stored);
        EXPECT_EQ(Failure([&] { Read(bytes); }).toStdString(), c.Expected) << c.Name;
    }
}

TEST(StrongsData, FilesThatCannotBeReadNameTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.qv6"));
    // Only the start of the message is compared; whatever follows the path is left open.
    EXPECT_TRUE(Failure([&] {
                    TQVStrongsDataModule data(missing);
                }).startsWith(QStringLiteral("Exception: Failed to open ") + missing));

    const QString empty = dir.filePath(QStringLiteral("empty.qv6"));
    // Opening for writing creates the file, and the temporary closes it at once with nothing in
    // it. It can be opened for reading but has no bytes to map, so it fails a step later than the
    // missing file.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Failure([&] {
                    TQVStrongsDataModule data(empty);
                }).startsWith(QStringLiteral("Exception: File mapping failed on ") + empty));

    const QString shortFile = dir.filePath(QStringLiteral("short.qv6"));
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 100 bytes is less than the 126-byte header, so the file maps but its header is refused, here
    // with the real path in the message.
    file.write(BuildStrongsDataFile(SampleContent()).left(100));
    // QFile buffers its writes, so the bytes must be flushed by closing before the module opens
    // the file.
    file.close();
    EXPECT_EQ(Failure([&] { TQVStrongsDataModule data(shortFile); }),
              QStringLiteral("ESCreateError: Invalid Strong's Data File Header in %1").arg(shortFile));
}

TEST(StrongsDataWriter, RefusesContentThatWouldNotReadBack)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TStrongsDataContent&)> Change;
    };
    // Each case breaks one rule in a fresh sample: as many entries as the highest number, no line
    // break inside an entry, and a highest number from 0 to 99999. An embedded line break would be
    // read back as an extra entry and shift every number after it.
    const TCase cases[] = {
        {"a list one entry short", [](TStrongsDataContent& c) { c.Lists[slGreekPron].removeLast(); }},
        {"a list one entry long", [](TStrongsDataContent& c) { c.Lists[slHebrewPron].append(QString()); }},
        {"an entry with a line break",
         [](TStrongsDataContent& c) { c.Lists[slGreekTranslit][0] = QStringLiteral("a\nb"); }},
        {"an entry with a carriage return",
         [](TStrongsDataContent& c) { c.Lists[slHebrewWordsU][1] = QStringLiteral("\r"); }},
        {"a negative highest number", [](TStrongsDataContent& c) { c.MaxGreekNumber = -1; }},
        {"a highest number above 99999", [](TStrongsDataContent& c) { c.MaxHebrewNumber = 100000; }},
    };
    for (const TCase& c : cases) {
        TStrongsDataContent content = SampleContent();
        c.Change(content);
        EXPECT_THROW(BuildStrongsDataFile(content), Exception) << c.Name;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is never created, so the write fails before there is any file.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/stgdat.qv6"));
    EXPECT_EQ(Failure([&] { WriteStrongsDataFile(path, SampleContent()); }),
              QStringLiteral("Exception: Cannot write %1: No such file or directory").arg(path));

    // A disk that takes only part of the file: the old file stays, and the message says why.
    const QString kept = dir.filePath(QStringLiteral("stgdat.qv6"));
    WriteStrongsDataFile(kept, SampleContent());
    TStrongsDataContent larger = SampleContent();
    // The counter makes every entry different, and thirty repeats make it long, so that the new
    // file outgrows the old one by more than the 100 bytes allowed below even after compression.
    int n = 0;
    for (QStringList& list : larger.Lists)
        for (QString& entry : list)
            entry += QStringLiteral(" a longer entry %1").arg(++n).repeated(30);
    {
        // The limit is set from the size of the file already on disk. It lives only in this block,
        // so it is gone before the file is read again.
        const TFileSizeLimit limit(QFileInfo(kept).size() + 100);
        EXPECT_EQ(Failure([&] { WriteStrongsDataFile(kept, larger); }),
                  QStringLiteral("Exception: Cannot write %1: File too large").arg(kept));
    }
    // The larger content would end this entry with the added text, so getting the plain sample
    // word back proves that the failed write left the first file whole.
    EXPECT_EQ(TQVStrongsDataModule(kept).GreekPron(3), SampleContent().Lists[slGreekPron][2]);
}

} // namespace
