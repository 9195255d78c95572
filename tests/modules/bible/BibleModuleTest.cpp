// The Bible module reader over files made by the module writer: round trips, verse text flags,
// encodings, validation messages, damaged files, word lists and directives.
#include "fixtures/BibleFixture.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ZlibBomb.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVZlib.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <thread>

using namespace BibleFixture;

namespace {

// Gives each test its own temporary directory and the short path from a module source to an open
// reader. The tests build a small Bible from SmallBibleSource, change the source or the finished
// bytes, write the result under FDir and then check what TQVBibleModule returns or which message
// it raises. Calls that leave out the name write to the same file name, so a test that needs two
// files at once has to pass names of its own.
class BibleModule : public ::testing::Test
{
protected:
    // Goes through the writer, so it suits sources the writer accepts. Damaged content has to be
    // built first, changed as bytes and stored with WriteRaw. The returned path is what the
    // reader's messages are compared with.
    QString Write(const TBibleModuleSource& source, const QString& name = QStringLiteral("Small.qv6bible"))
    {
        return WriteBible(FDir.path(), source, name);
    }
    // Stores the bytes as they are, with no check or hash update, which lets a test put a file on
    // disk that the writer would not produce.
    QString WriteRaw(const QByteArray& bytes, const QString& name = QStringLiteral("Raw.qv6bible"))
    {
        return WriteBytes(FDir.path(), bytes, name);
    }
    // Writes under the default name, so a second call in the same test targets the same file.
    // Loops that call it keep the module local to the loop body, which closes one module before
    // the next is written.
    std::unique_ptr<TQVBibleModule> Open(const TBibleModuleSource& source)
    {
        return std::make_unique<TQVBibleModule>(Write(source));
    }

    // Deletes the directory with its files when the fixture is destroyed. Modules are locals of
    // the test bodies and so are gone by then.
    QTemporaryDir FDir;
};

// Reads a verse with its markup kept: the first three flags keep Strong's markers, footnotes and
// red-letter markers, the last three switch the conversions and the stripping off. The result can
// therefore be compared directly with the source text, or with "-" for a verse that has none.
QString Raw(const TQVBibleModule& m, int verse)
{
    return m.GetVerseText(verse, true, true, true, false, false, false);
}

// Writes the small Bible and compares each header value, each verse text and each book, chapter
// and verse number with the source they came from. Later tests change one thing in this same
// source, so a failure here makes their results hard to read.
TEST_F(BibleModule, RoundTripKeepsHeaderBooksAndEveryVerse)
{
    const TBibleModuleSource source = SmallBibleSource();
    const QString path = FDir.filePath(QStringLiteral("RoundTrip.qv6bible"));
    WriteBibleModule(path, source);
    const TQVBibleModule m(path);

    EXPECT_EQ(m.FileName(), path);
    EXPECT_EQ(m.Title(), source.Title);
    EXPECT_EQ(m.ShortTitle(), source.ShortTitle);
    EXPECT_EQ(m.NumberOfBooks(), 4);
    EXPECT_EQ(m.NumberOfVerses(), kVerseCount);
    EXPECT_EQ(m.LongBookList().ToQStringList(), source.LongBookNames);
    EXPECT_EQ(m.ShortBookList().ToQStringList(), source.ShortBookNames);
    EXPECT_EQ(m.AuthorDetail(), source.AuthorDetail);
    EXPECT_TRUE(m.StrongsAvailable());
    EXPECT_TRUE(m.HasRedletters());
    EXPECT_TRUE(m.HasItalics());
    EXPECT_TRUE(m.HasFootnotes());
    EXPECT_FALSE(m.UsesSpecialFont());
    EXPECT_FALSE(m.UTF8());
    EXPECT_TRUE(m.Version6Module());
    EXPECT_EQ(m.ModuleBuildType(), TModuleBuildType::mbtOfficial);
    EXPECT_TRUE(m.ShowTab());
    EXPECT_FALSE(m.ShowStrongs());
    EXPECT_DOUBLE_EQ(m.MinimumSharpness(), 0.94);
    EXPECT_EQ(m.NumberOfWords(), source.Words.size());
    EXPECT_EQ(m.NumberOfStrongsNumbers(), source.StrongsNumbers.size());
    EXPECT_EQ(m.NumberOfFootnoteWords(), source.FootnoteWords.size());
    EXPECT_EQ(QByteArray(m.Info().Notice), source.Notice.toLatin1());

    // Verse numbers start at 1 while the source vector starts at 0, hence v - 1.
    for (int v = 1; v <= kVerseCount; ++v) {
        const TBibleVerseSource& s = source.Verses[std::size_t(v - 1)];
        // A verse marked as having no text reads as "-". That differs from a verse whose text is
        // empty, which reads as an empty string in the encoding test.
        EXPECT_EQ(Raw(m, v), s.HasText ? s.Text : QStringLiteral("-")) << v;
        const PQVBibleVerseData r = m.GetVerseData(v);
        EXPECT_EQ(std::tuple(int(r->Book), int(r->Chapter), int(r->Verse)),
                  std::tuple(s.Book, s.Chapter, s.Verse));
    }

    // The hash is Adler-32 arithmetic over the 614 header bytes from the seed it was written with.
    EXPECT_EQ(m.ComputeHeaderHash(kHashSeedOfficial), m.StoredHeaderHash());
    // Seed 1 is the usual start value of Adler-32, so zlib's own function over the same 614 bytes
    // gives an independent result to compare with.
    EXPECT_EQ(m.ComputeHeaderHash(1), adler32(1, reinterpret_cast<const Bytef*>(&m.Info()), 614));
    // The build time is compared in UTC, so the result doesn't depend on the time zone of the
    // machine. Both values count days, which makes 1.0 / 86400 a tolerance of one second.
    const QDateTime written = QFileInfo(path).lastModified().toUTC();
    EXPECT_NEAR(m.BuildTime(), DateTimeFromQDateTime(written), 1.0 / 86400);
}

// Covers the header values that differ from the defaults of the small source: an older version, a
// user build, a special font, an overlong title and an absent author detail.
TEST_F(BibleModule, HeaderOptionsRoundTrip)
{
    TBibleModuleSource source = SmallBibleSource();
    // Any effect of the version shows in Version6Module, which was true for the unchanged source
    // and has to be false here.
    source.Version = 5;
    source.BuildType = TModuleBuildType::mbtUserBuild;
    source.UsesSpecialFont = true;
    source.SpecialFont = QStringLiteral("Ezra SIL");
    source.Title = QString(70, QLatin1Char('T')); // cut to the field's 60 bytes
    source.AuthorDetail.clear();
    const auto m = Open(source);
    EXPECT_FALSE(m->Version6Module());
    EXPECT_EQ(m->ModuleBuildType(), TModuleBuildType::mbtUserBuild);
    // The stored hash depends on the build type: a user build matches with kHashSeedUserBuild,
    // where the official build of the round-trip test matches with kHashSeedOfficial.
    EXPECT_EQ(m->ComputeHeaderHash(kHashSeedUserBuild), m->StoredHeaderHash());
    EXPECT_TRUE(m->UsesSpecialFont());
    EXPECT_EQ(m->SpecialFontName(), QStringLiteral("Ezra SIL"));
    EXPECT_EQ(m->Title(), QString(60, QLatin1Char('T')));
    EXPECT_EQ(m->AuthorDetail(), QString());
    EXPECT_EQ(std::uint32_t(m->Info().CSLAuthorDetail.Offset), 0u) << "an empty field is written absent";
}

// Runs one verse through several flag combinations, because the steps affect each other: what an
// earlier step removes, a later one no longer sees. The blanks in the expected texts count too, as
// the removal steps leave or trim them in different ways.
TEST_F(BibleModule, GetVerseTextAppliesItsFlagStepsInOrder)
{
    const auto m = Open(SmallBibleSource());
    // The character with code 2 marks a Strong's number inside a verse. It stands directly after
    // the word and is followed by five digits, as in "God", the marker, "00430".
    const QString H(QChar(char16_t(2)));
    struct Case
    {
        int Verse;
        bool WantStrongsMarkers, WantFootnotes, WantRedletterMarkers, StrongsAsNums, StrongsAsWords,
            StripPScripts;
        QString Expected;
    };
    // Asking for numbers wins over asking for markers and over asking for words: verse 1 gives the
    // same text in all three of those rows. The number 00430 becomes H430, with its zeros dropped
    // and a blank in front. Verse 1 gets the prefix H and verse 13 the prefix G, the usual letters
    // for Hebrew and Greek numbers.
    const Case cases[] = {
        {1, false, false, false, false, false, false, "In the beginning God created [the] heaven."},
        {1, true, false, false, false, false, false,
         "In the beginning" + H + "07225 God" + H + "00430 created" + H + "01254 [the] heaven."},
        // Numbers without leading zeros, each after a blank.
        {1, false, false, false, true, false, false,
         "In the beginning H7225 God H430 created H1254 [the] heaven."},
        {1, true, false, false, true, false, false,
         "In the beginning H7225 God H430 created H1254 [the] heaven."},
        {1, false, false, false, true, true, false,
         "In the beginning H7225 God H430 created H1254 [the] heaven."},
        // Words asked for while no Strong's data is loaded: the markers just go.
        {1, false, false, false, false, true, false, "In the beginning God created [the] heaven."},
        {13, false, false, false, true, false, false, "Jude, the servant G1401 of Jesus Christ."},
        // A removed footnote leaves the blanks on both of its sides.
        {2, false, false, false, false, false, false, "And the earth was without form  and void."},
        {2, false, true, false, false, false, false, "And the earth was without form {Or, waste} and void."},
        // An unclosed footnote runs to the end; the blank before it is trimmed.
        {17, false, false, false, false, false, false, "Who bare record"},
        {17, false, true, false, false, false, false, "Who bare record {of the word."},
        {14, false, false, false, false, false, false, "Mercy unto you, and peace."},
        {14, false, false, true, false, false, false, "+r/Mercy unto you,-r/ and peace."},
        // Red-letter markers go before footnotes are looked at, also inside a kept footnote.
        {15, false, false, false, false, false, false, "Beloved,  when I gave all diligence."},
        {15, false, true, false, false, false, false,
         "Beloved, {a note with red words} when I gave all diligence."},
        {15, false, true, true, false, false, false,
         "Beloved, {a note with +r/red-r/ words} when I gave all diligence."},
        {7, false, false, false, false, false, false,
         "<<A psalm.>> And on the seventh day God ended his work."},
        {7, false, false, false, false, false, true, "And on the seventh day God ended his work."},
        // A verse without text is "-" whatever the flags.
        {9, false, false, false, false, false, false, "-"},
        {9, true, true, true, true, true, true, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->GetVerseText(c.Verse, c.WantStrongsMarkers, c.WantFootnotes, c.WantRedletterMarkers,
                                  c.StrongsAsNums, c.StrongsAsWords, c.StripPScripts),
                  c.Expected)
            << "verse " << c.Verse << " flags " << c.WantStrongsMarkers << c.WantFootnotes
            << c.WantRedletterMarkers << c.StrongsAsNums << c.StrongsAsWords << c.StripPScripts;

    // Tests both ends of the valid range, 1 to kVerseCount: zero, a negative number and the first
    // number past the end. Each has to raise the message with the number that was asked for.
    for (int bad : {0, -1, kVerseCount + 1})
        EXPECT_EQ(MessageOf([&] { (void)Raw(*m, bad); }),
                  QStringLiteral("GetVerseText verse number (%1) out of range.").arg(bad));
}

// The removal and conversion steps depend on the header flags. With the three flags off, the same
// characters are plain text and have to come through unchanged, even though the call asks for no
// markup and for Strong's numbers and words.
TEST_F(BibleModule, MarkupTheHeaderDoesNotDeclareStaysInTheText)
{
    TBibleModuleSource source = SmallBibleSource();
    source.StrongsAvailable = false;
    source.RedLetter = false;
    source.HasFootnotes = false;
    const auto m = Open(source);
    // These verses carry the markup in question: Strong's numbers in 1, footnotes in 2, 15 and 17,
    // red letters in 14 and 15.
    for (int v : {1, 2, 14, 15, 17})
        EXPECT_EQ(m->GetVerseText(v, false, false, false, true, true, false),
                  source.Verses[std::size_t(v - 1)].Text)
            << v;
}

// Each encoding gets a text chosen for it, which also goes into the author detail, so verse texts
// and header fields are both decoded. The other verses stay plain and show that the encoding holds
// for the whole module.
TEST_F(BibleModule, EncodingsRoundTripVerseTextAndHeaderFields)
{
    struct Case
    {
        const char* Name;
        TBibleTextEncoding Encoding;
        QString Text;
    };
    // The code page 1252 text uses only characters that page has, such as curly quotes and the
    // dash. The UTF-16 text includes U+1F54A, which lies above U+FFFF and so takes two 16-bit
    // units, a surrogate pair.
    const Case cases[] = {
        {"cp1252", TBibleTextEncoding::Windows1252,
         QStringLiteral("Caf\u00e9 \u201cquoted\u201d \u2014 \u00bd")},
        {"utf8-flag", TBibleTextEncoding::Utf8Flag,
         QStringLiteral("\u1f18\u03bd \u1f00\u03c1\u03c7\u1fc7 \u05d1\u05e8")},
        {"utf8-bom", TBibleTextEncoding::Utf8ByteOrderMark,
         QStringLiteral("\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9\u05ea")},
        {"utf16", TBibleTextEncoding::Utf16, QStringLiteral("\u1f18\u03bd \U0001F54A \u00e9")},
    };
    for (const Case& c : cases) {
        TBibleModuleSource source = SmallBibleSource();
        source.Encoding = c.Encoding;
        source.Verses[0].Text = c.Text;
        source.Verses[1].Text.clear(); // an empty text is "" (and no byte-order mark alone)
        // The comma and the quotes would break a book list that were split at commas without
        // regard to quoting, and the accented letter checks that the list is decoded like the
        // verses.
        source.LongBookNames[0] = QStringLiteral("G\u00e9nesis, \"the first\"");
        source.AuthorDetail = c.Text;
        const auto m = Open(source);
        // UTF8() reports the header flag and not the way the text is decoded: the module with
        // byte-order marks reads as UTF-8 and still returns false here.
        EXPECT_EQ(m->UTF8(), c.Encoding == TBibleTextEncoding::Utf8Flag) << c.Name;
        EXPECT_EQ(Raw(*m, 1), c.Text) << c.Name;
        EXPECT_EQ(Raw(*m, 2), QString()) << c.Name;
        EXPECT_EQ(Raw(*m, 3), source.Verses[2].Text) << c.Name;
        EXPECT_EQ(m->LongBookList()[0], source.LongBookNames[0]) << c.Name;
        EXPECT_EQ(m->AuthorDetail(), c.Text) << c.Name;
        ASSERT_NE(m->CaseSenstiveWordList(), nullptr);
        // The quote and the comma belong to the word itself, so they have to survive the storing
        // of the list in every encoding.
        EXPECT_EQ(m->CaseSenstiveWordList()->Strings(6), QStringLiteral("\"Behold,")) << c.Name;
    }

    // An unknown encoding value would read every text as empty: the file is damaged.
    QByteArray bytes = BuildBibleModule(SmallBibleSource());
    // EditHeader has to leave a hash that fits the changed header. Otherwise the open would stop
    // at the hash message and not reach the check of the encoding.
    EditHeader(bytes, [](TQVBInfo& info) { info.Encoding = 2; });
    const QString path = WriteRaw(bytes);
    EXPECT_EQ(MessageOf([&] { TQVBibleModule m(path); }),
              QStringLiteral("The Bible module %1 is damaged: its text encoding 2 is unknown.").arg(path));
}

// Shows which of the two signs makes 8-bit text UTF-8 by clearing the header flag in two files:
// one whose text has a byte-order mark and one that relied on the flag alone.
TEST_F(BibleModule, ByteOrderMarkOrFlagSelectUtf8)
{
    // 8-bit text is UTF-8 when it starts with a byte-order mark or the header flag is set; else 1252.
    TBibleModuleSource source = SmallBibleSource();
    // This letter is the two bytes C3 A9 in UTF-8. Read as code page 1252, the same bytes are two
    // characters, so the result tells which decoding was used.
    const QString text = QStringLiteral("\u00e9");
    source.Encoding = TBibleTextEncoding::Utf8ByteOrderMark;
    source.Verses[0].Text = text;
    QByteArray withMark = BuildBibleModule(source);
    // Clearing the flag byte changes nothing: the mark alone decides.
    EditHeader(withMark, [](TQVBInfo& info) { info.EncodeUTF8 = 0; });
    EXPECT_EQ(Raw(TQVBibleModule(WriteRaw(withMark)), 1), text);
    // Without the flag there is nothing left to mark this text as UTF-8, so the reader falls back
    // to code page 1252 and returns two characters for the one that was written.
    source.Encoding = TBibleTextEncoding::Utf8Flag;
    QByteArray flagged = BuildBibleModule(source);
    EditHeader(flagged, [](TQVBInfo& info) { info.EncodeUTF8 = 0; });
    EXPECT_EQ(Raw(TQVBibleModule(WriteRaw(flagged, QStringLiteral("f.qv6bible"))), 1),
              QStringLiteral("\u00c3\u00a9"))
        << "UTF-8 bytes read as code page 1252";
}

// Follows the first checks of an open: the file exists, it can be mapped, its id is that of a
// Bible module and its hash fits. Each failure has its own message.
TEST_F(BibleModule, OpenRejectsMissingEmptyForeignAndUnhashedFiles)
{
    const QString missing = FDir.filePath(QStringLiteral("none.qv6bible"));
    EXPECT_EQ(MessageOf([&] { TQVBibleModule m(missing); }), missing + QStringLiteral(" does not exist."));

    // An empty file exists but has nothing to map. Only the start of the message is compared,
    // because the text in the brackets is the reason for the failure and may differ between
    // systems.
    const QString empty = WriteRaw(QByteArray(), QStringLiteral("empty.qv6bible"));
    EXPECT_TRUE(
        MessageOf([&] { TQVBibleModule m(empty); }).startsWith("File mapping failed on " + empty + " ("));

    struct Case
    {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
        QString Message;
    };
    // The id cases go through EditHeader, so the id is what the reader objects to. The title and
    // hash cases write to the bytes directly: 201 lies within the 614 hashed bytes, and 617 lies
    // behind them, in the stored hash. A file cut to 100 bytes holds no id, so the brackets in its
    // message are empty.
    const Case cases[] = {
        {"foreign id",
         [](QByteArray& b) { EditHeader(b, [](TQVBInfo& i) { i.QVid.Assign(QStringLiteral("QV7BIB")); }); },
         QStringLiteral("Invalid Bible module file header (QV7BIB).")},
        {"book id",
         [](QByteArray& b) { EditHeader(b, [](TQVBInfo& i) { i.QVid.Assign(QStringLiteral("QV6BOK")); }); },
         QStringLiteral("Invalid Bible module file header (QV6BOK).")},
        {"changed title", [](QByteArray& b) { b[201] = 'X'; },
         QStringLiteral("Module file has invalid or corrupt hash.")},
        {"changed hash", [](QByteArray& b) { b[617] = char(b[617] ^ 1); },
         QStringLiteral("Module file has invalid or corrupt hash.")},
        // Bible modules never carry the seed of user-editable modules.
        {"user-module seed",
         [](QByteArray& b) {
             // The edit itself changes nothing. Only the build type passed along differs, so the
             // header is intact and carries a hash made from a seed that a Bible module may not
             // have.
             EditHeader(
                 b, [](TQVBInfo&) {}, TModuleBuildType::mbtUserModule);
         },
         QStringLiteral("Module file has invalid or corrupt hash.")},
        {"too short for an id", [](QByteArray& b) { b.truncate(100); },
         QStringLiteral("Invalid Bible module file header ().")},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that the damage of one case does not carry over to the
        // next.
        QByteArray bytes = BuildBibleModule(SmallBibleSource());
        c.Damage(bytes);
        const QString path = WriteRaw(bytes);
        EXPECT_EQ(MessageOf([&] { TQVBibleModule m(path); }), c.Message) << c.Name;
    }
}

TEST_F(BibleModule, DamagedOffsetsGiveAMessageNamingTheFile)
{
    // Each case damages one offset or length the reader follows; opening or reading must raise an
    // exception that names the file, never read outside the mapping.
    const QByteArray good = BuildBibleModule(SmallBibleSource());
    // A copy of the undamaged header. The cases take table positions from it, so it has to stay
    // unchanged while each case edits its own copy of the bytes.
    TQVBInfo info{};
    std::memcpy(&info, good.constData(), sizeof(info));
    const std::uint32_t size = std::uint32_t(good.size());
    // Gives the file position of a verse's record. Records are 11 bytes long and verses count from
    // 1, so the record of verse 3 starts 22 bytes into the table. Its first four bytes are the
    // offset of the text.
    auto record = [&](int verse) { return qsizetype(info.OffsetVerseDataArray) + (verse - 1) * 11; };
    // Copies the bytes with memcpy because a position in the file need not be aligned for a 32-bit
    // value; with 11-byte records most are not.
    auto patch32 = [](QByteArray& b, qsizetype at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    auto patch16 = [](QByteArray& b, qsizetype at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    struct Case
    {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
        // Left null where the open itself has to fail. Damage in the word indexes is noticed only
        // when they are used, so those cases supply the read that needs them.
        std::function<void(const TQVBibleModule&)> Read; ///< after a successful open
    };
    // Some values leave room for a part of a table: size - 20 holds one 11-byte verse record and 9
    // bytes of the next, so checking the start alone is not enough. Values near 4 GiB test the
    // sums: 0xFFFFFFF0 plus 16 is 0 in 32 bits, and an end computed that way would seem to lie
    // inside the file. The book table holds 16-bit verse numbers, so + 2 is the entry of the
    // second book.
    const Case cases[] = {
        {"header cut short after the id", [](QByteArray& b) { b.truncate(616); }, nullptr},
        {"verse records past the end",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.OffsetVerseDataArray = size - 20; }); },
         nullptr},
        {"verse records at 4 GiB",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.OffsetVerseDataArray = 0xFFFFFFF0u; }); },
         nullptr},
        {"book table past the end",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.OffsetBookVerseIndexTable = size - 1; }); },
         nullptr},
        {"chapter table past the end",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.OffsetMaxChapterTable = size; }); },
         nullptr},
        {"book starting at verse 0",
         [&](QByteArray& b) { patch16(b, info.OffsetBookVerseIndexTable + 2, 0); }, nullptr},
        {"book starting after the last verse",
         [&](QByteArray& b) { patch16(b, info.OffsetBookVerseIndexTable, 19); }, nullptr},
        {"Strong's numbers declared without their list",
         [&](QByteArray& b) {
             // Both values are set together, since the contradiction is the damage: the header
             // promises Strong's markup and at the same time says that the list has no entries.
             EditHeader(b, [&](TQVBInfo& i) {
                 i.StrongsAvailable = 1;
                 i.NumberOfStrongsNumbers = 0;
             });
         },
         nullptr},
        {"book names past the end",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.CSLBooksLong.Offset = size - 2; }); },
         nullptr},
        {"book names longer than the file",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.CSLBooksShort.CompressedLength = size; }); },
         nullptr},
        // A verse text outside the file fails the open, so that the scan leaves the Bible out rather
        // than the first page that shows the verse failing.
        {"verse text past the end", [&](QByteArray& b) { patch32(b, record(3), size - 4); }, nullptr},
        {"verse text at 4 GiB", [&](QByteArray& b) { patch32(b, record(3), 0xFFFFFFFFu); }, nullptr},
        {"file cut before the last verse text", [&](QByteArray& b) { b.truncate(b.size() - 3); }, nullptr},
        {"word index past the end",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.OffsetWordListIndexData = size - 6; }); },
         [](const TQVBibleModule& m) { (void)m.CaseSenstiveWordList(); }},
        {"word index record pointing past the end",
         [&](QByteArray& b) { patch32(b, info.OffsetWordListIndexData, size - 1); },
         [](const TQVBibleModule& m) { (void)m.IndexVerses(TBibleIndex::biWords, 0); }},
        {"word index record naming verse 0",
         [&](QByteArray& b) {
             // Follows index record 0 to its list of verses and overwrites the first one with 0.
             // Verse numbers start at 1, so counting verses with this list has to fail and not use
             // 0 as a position.
             TIndexOffsetAndCount r;
             std::memcpy(&r, b.constData() + info.OffsetWordListIndexData, 6);
             patch16(b, r.Offset, 0);
         },
         [](const TQVBibleModule& m) {
             TStringList words{QStringLiteral("in")};
             m.AssignVerseCountsToWords(words);
         }},
        {"Strong's index past the end",
         [&](QByteArray& b) { EditHeader(b, [&](TQVBInfo& i) { i.OffsetStrongsListIndexData = size; }); },
         [](const TQVBibleModule& m) { (void)m.IndexedStrongsNumbersList(); }},
        {"footnote index past the end",
         [&](QByteArray& b) {
             // Leaves 7 bytes, room for one 6-byte record where the footnote words need more.
             EditHeader(b, [&](TQVBInfo& i) { i.OffsetFootnotesWordListIndexData = size - 7; });
         },
         [](const TQVBibleModule& m) { (void)m.IndexedFootnotesWordList(); }},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.Damage(bytes);
        const QString path = WriteRaw(bytes);
        // MessageOf returns the text of the exception. If a file opens although its case has no
        // Read, the assertion fails and leaves only this lambda, and the loop goes on with the
        // next case.
        const QString message = MessageOf([&] {
            TQVBibleModule m(path);
            ASSERT_TRUE(c.Read) << c.Name << ": opened";
            c.Read(m);
        });
        EXPECT_TRUE(message.contains(path)) << c.Name << ": " << message.toStdString();
    }
}

// Damages the compressed text and not its position. Opening checks where the texts lie but doesn't
// inflate them, so the module opens and the error appears when the verse is read.
TEST_F(BibleModule, CorruptStreamsRaiseTheDecompressionError)
{
    const QByteArray good = BuildBibleModule(SmallBibleSource());
    TQVBInfo info{};
    std::memcpy(&info, good.constData(), sizeof(info));
    // The offset of the text is the first field of a verse record, and verse 1 has the first
    // record, so the four bytes at the start of the table are enough.
    std::uint32_t text;
    std::memcpy(&text, good.constData() + info.OffsetVerseDataArray, 4);
    QByteArray bytes = good;
    // The low four bits of the first zlib byte name the method, which is 8 for deflate. 0xFF gives
    // 15 there, so zlib reports a data error at once.
    bytes[text] = char(0xFF); // no zlib header
    const TQVBibleModule m(WriteRaw(bytes));
    EXPECT_EQ(MessageOf([&] { (void)Raw(m, 1); }),
              QStringLiteral(
                  "The Bible module %1 is damaged: the text of verse 1 at offset %2 is corrupt (data error).")
                  .arg(m.FileName())
                  .arg(text));
    // The message alone doesn't show the type of the exception, so the read is repeated to check
    // it. It also shows that a failed read leaves nothing behind that would make the next one
    // succeed.
    EXPECT_THROW((void)Raw(m, 1), EZDecompressionError);
    EXPECT_EQ(Raw(m, 3), SmallBibleSource().Verses[2].Text) << "other verses stay readable";
}

TEST_F(BibleModule, DecompressionBombsFailFastAsDamage)
{
    // One stream of 60 MiB of zeros (62 KB, so that a verse record can point at all of it) behind the
    // file; header fields or verse records point at it. Each case fails before inflating more than a
    // stored length: a reader that trusted the stream would take seconds and gigabytes.
    const int pieces = 60;
    const QByteArray bomb = ZlibBomb::Stream(pieces);
    // The compressed length in a verse record has 16 bits. A longer stream could not be named in
    // full there, and the verse case would fail for another reason than the one tested.
    ASSERT_LE(bomb.size(), 0xFFFF);
    QByteArray base = BuildBibleModule(SmallBibleSource());
    // Taken before the stream is appended, so it is the position at which the stream will start.
    const auto at = std::uint32_t(base.size());
    base += bomb;
    TQVBInfo info{};
    std::memcpy(&info, base.constData(), sizeof(info));
    const auto field = [&](std::uint32_t stored) {
        return TCompressedStringData{at, std::uint32_t(bomb.size()), stored};
    };
    // Returns a function that points all seven compressed header fields at the stream. The stored
    // length is captured by value because the parameter is gone when the function runs; the other
    // captures are locals of the test and outlive it.
    const auto everyField = [&](std::uint32_t stored) {
        return [&, stored](QByteArray& b) {
            EditHeader(b, [&](TQVBInfo& i) {
                for (TCompressedStringData* f :
                     {&i.CSLBooksLong, &i.CSLBooksShort, &i.CSLAuthorDetail, &i.CSLDirectives, &i.CSLWordList,
                      &i.CSLStrongsList, &i.CSLFootnotesWordList})
                    *f = field(stored);
            });
        };
    };
    const QString path = FDir.filePath(QStringLiteral("Bomb.qv6bible"));
    const QString damaged = QStringLiteral("The Bible module %1 is damaged: ").arg(path);
    struct Case
    {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
        /// Reads after a successful open (none: opening fails).
        std::function<void(const TQVBibleModule&)> Read;
        QString Message;
        bool Decompression; ///< raised as EZDecompressionError
    };
    // The limits apply at different moments. A stored length of 60 MiB is refused against the cap
    // of 65536 before any inflating, so it is not a decompression error. A stored length of 100
    // passes the cap, and inflating stops once the output exceeds it. The lists are within their
    // caps one by one and fail on their sum. The verse texts pass the open, which doesn't inflate
    // them, and fail when read.
    const Case cases[] = {
        {"every header field, stored as what it holds",
         everyField(std::uint32_t(ZlibBomb::InflatedSize(pieces))), nullptr,
         damaged +
             QStringLiteral("the book-name list would inflate to %1 bytes, more than the 65536 it may hold.")
                 .arg(ZlibBomb::InflatedSize(pieces)),
         false},
        {"every header field, stored as little", everyField(100), nullptr,
         damaged +
             QStringLiteral("the book-name list at offset %1 inflates to more than its stored 100 bytes.")
                 .arg(at),
         true},
        // Each list within its cap, together far past what a file of this size may hold.
        {"the three word lists at their caps",
         [&](QByteArray& b) {
             EditHeader(b, [&](TQVBInfo& i) {
                 for (TCompressedStringData* f : {&i.CSLWordList, &i.CSLStrongsList, &i.CSLFootnotesWordList})
                     *f = field(kBibleIndexListCap);
             });
         },
         nullptr,
         damaged + QStringLiteral("its texts would inflate to more than %1 bytes, 64 times its size.")
                       .arg(ModuleInflateBudget(std::uint64_t(base.size()))),
         false},
        {"every verse text, stored as long as a verse may be",
         [&](QByteArray& b) {
             // Copies each record out, changes it and copies it back, since the 11-byte records
             // are not aligned. Book, chapter and verse keep their values, so the text is the only
             // thing wrong.
             for (int v = 0; v < kVerseCount; ++v) {
                 TQVBibleVerseData r;
                 char* record = b.data() + info.OffsetVerseDataArray + v * sizeof(r);
                 std::memcpy(&r, record, sizeof(r));
                 r.TextOffset = at;
                 r.TextCompressedLength = std::uint16_t(bomb.size());
                 // The largest length that the 16-bit field can hold, so this is the most a verse
                 // may inflate to before the reader has to stop.
                 r.TextUncompressedLength = 0xFFFF;
                 std::memcpy(record, &r, sizeof(r));
             }
         },
         [](const TQVBibleModule& m) { (void)m.GetVerseText(5, false, false, false, false, false, false); },
         damaged +
             QStringLiteral("the text of verse 5 at offset %1 inflates to more than its stored 65535 bytes.")
                 .arg(at),
         true},
    };
    for (const Case& c : cases) {
        QByteArray bytes = base;
        c.Damage(bytes);
        WriteRaw(bytes, QStringLiteral("Bomb.qv6bible"));
        // Opens and reads in one step, because the error may come from either. It is run a second
        // time for the cases that also check the exception type.
        const auto attempt = [&] {
            const TQVBibleModule m(path);
            ASSERT_TRUE(c.Read) << c.Name << ": opened";
            c.Read(m);
        };
        EXPECT_EQ(MessageOf(attempt).toStdString(), c.Message.toStdString()) << c.Name;
        if (c.Decompression) {
            EXPECT_THROW(attempt(), EZDecompressionError) << c.Name;
        }
    }
}

// These index lists stay inside the file, so a check against its size finds nothing. They are
// wrong in relation to the other data: they run into the next list or a table, or their number
// differs from the header's.
TEST_F(BibleModule, IndexListsThatRunPastTheirOwnVersesAreDamage)
{
    const QByteArray good = BuildBibleModule(SmallBibleSource());
    TQVBInfo info{};
    std::memcpy(&info, good.constData(), sizeof(info));
    // Index records count from 0 and take 6 bytes: a 32-bit offset to the verses, then a 16-bit
    // count. Adding 4 to the position of a record therefore reaches its count.
    const auto record = [&](int r) { return qsizetype(info.OffsetWordListIndexData) + r * 6; };
    // The type of the value decides how many bytes are written, so the casts in the cases matter:
    // a plain int written to a count would also overwrite the start of the next record.
    const auto patch = [](QByteArray& b, qsizetype at, auto value) {
        std::memcpy(b.data() + at, &value, sizeof(value));
    };
    const QString path = FDir.filePath(QStringLiteral("Runs.qv6bible"));
    const QString damaged = QStringLiteral("The Bible module %1 is damaged: ").arg(path);
    struct Case
    {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
        std::function<void(const TQVBibleModule&)> Read;
        QString Message;
    };
    // The verse lists lie one after the other. With a count of 5, record 1 reads 2 3 4 5 and then
    // the 2 that starts the next list, which breaks the ascending order.
    const Case cases[] = {
        // Record 1 ("And": 2 3 4 5) is followed by the verses of "and" (2 3 6 7 14).
        {"a count one too high", [&](QByteArray& b) { patch(b, record(1) + 4, std::uint16_t(5)); },
         [](const TQVBibleModule& m) { (void)m.IndexVerses(TBibleIndex::biWords, 1); },
         damaged + QStringLiteral("the verses of index record 1 are not in ascending order.")},
        {"verses reaching into the record table",
         [&](QByteArray& b) {
             // The list starts 2 bytes before the record table and has two verses of 2 bytes each.
             // The first still fits, and the second lies on the first two bytes of the table.
             patch(b, record(0), std::uint32_t(info.OffsetWordListIndexData - 2));
             patch(b, record(0) + 4, std::uint16_t(2));
         },
         [](const TQVBibleModule& m) { (void)m.IndexVerses(TBibleIndex::biWords, 0); },
         damaged + QStringLiteral("the verses of index record 0 run into a table of the file.")},
        {"verses in the header",
         [&](QByteArray& b) {
             // Position 272 lies within the 614 header bytes that are hashed, so a single verse
             // there is already a read from the header.
             patch(b, record(0), std::uint32_t(272));
             patch(b, record(0) + 4, std::uint16_t(1));
         },
         [](const TQVBibleModule& m) { (void)m.IndexVerses(TBibleIndex::biWords, 0); },
         damaged + QStringLiteral("the verses of index record 0 run into a table of the file.")},
        // A list longer than the header says pairs its last words with records past the table.
        {"more words than the header says",
         [](QByteArray& b) { EditHeader(b, [](TQVBInfo& i) { i.NumberOfWords -= 1; }); },
         [](const TQVBibleModule& m) { (void)m.CaseSenstiveWordList(); },
         damaged + QStringLiteral("the word list has 9 entries where the header says 8.")},
        {"fewer Strong's numbers than the header says",
         [](QByteArray& b) { EditHeader(b, [](TQVBInfo& i) { i.NumberOfStrongsNumbers += 1; }); },
         [](const TQVBibleModule& m) { (void)m.IndexedStrongsNumbersList(); },
         damaged + QStringLiteral("the Strong's number list has 4 entries where the header says 5.")},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.Damage(bytes);
        WriteRaw(bytes, QStringLiteral("Runs.qv6bible"));
        // Opened outside MessageOf on purpose: these modules have to open without an error, and
        // the damage may show only in the read that follows.
        const TQVBibleModule m(path);
        EXPECT_EQ(MessageOf([&] { c.Read(m); }).toStdString(), c.Message.toStdString()) << c.Name;
    }
}

// A failed write must not cost the user the module that was there before. The test limits the file
// size, lets a larger module fail under the same name and then opens the old one.
TEST_F(BibleModule, WritingToADiskThatRefusesDataKeepsTheOldFile)
{
    const QString path = FDir.filePath(QStringLiteral("Kept.qv6bible"));
    WriteBibleModule(path, SmallBibleSource());
    // A module far larger than the old one: the disk takes the first part of it only.
    TBibleModuleSource larger = SmallBibleSource();
    for (std::size_t i = 0; i < larger.Verses.size(); ++i)
        larger.Verses[i].Text += QStringLiteral(" and a longer text, number %1").arg(i).repeated(40);
    {
        // The limit lies a little above the size of the old file, so the write begins and fails on
        // the way. The braces end the limit before the file is opened again.
        const TFileSizeLimit limit(QFileInfo(path).size() + 100);
        EXPECT_EQ(MessageOf([&] { WriteBibleModule(path, larger); }),
                  QStringLiteral("Cannot write %1: File too large").arg(path));
    }
    // Opening checks the id, the hash and the offsets, so a file that was partly overwritten would
    // fail here. The author detail then shows that the content is the old one.
    EXPECT_EQ(TQVBibleModule(path).AuthorDetail(), SmallBibleSource().AuthorDetail);
}

// The header strings have a length byte that can name more characters than the field holds. The
// reader has to stop at the field's size, here 10 and 50, and not read on into the next field.
TEST_F(BibleModule, OverlongStringLengthBytesAreCappedToTheirFields)
{
    QByteArray bytes = BuildBibleModule(SmallBibleSource());
    EditHeader(bytes, [](TQVBInfo& i) {
        i.ShortTitle.Length = 255;
        i.SpecialFont.Length = 200;
    });
    const TQVBibleModule m(WriteRaw(bytes));
    EXPECT_EQ(m.ShortTitle().size(), 10);
    // Only the start is compared, because the characters behind "STB" are whatever fills the rest
    // of the field.
    EXPECT_TRUE(m.ShortTitle().startsWith(QStringLiteral("STB")));
    EXPECT_EQ(m.SpecialFontName().size(), 50);
}

// Checks the link between the entries of a list and the index records that hold their verses. The
// empty entry has no record, so entry and record numbers differ from there on, and callers have to
// go through IndexRecordOfEntry.
TEST_F(BibleModule, WordListsPairEntriesWithTheirIndexRecords)
{
    const TBibleModuleSource source = SmallBibleSource();
    const auto m = Open(source);

    const TStringList* words = m->CaseSenstiveWordList();
    ASSERT_NE(words, nullptr);
    // The same object under two names, so the pointers are compared and not the contents.
    EXPECT_EQ(m->IndexedWordList(), words);
    QStringList expected;
    for (const TBibleIndexEntry& e : source.Words)
        expected << e.Word;
    EXPECT_EQ(words->ToQStringList(), expected) << "file order, case kept, quotes and empty entry intact";
    EXPECT_EQ(m->IndexRecordCount(TBibleIndex::biWords), int(source.Words.size()) - 1);
    // Entries after the empty one pair with the record before their own position.
    EXPECT_EQ(m->IndexRecordOfEntry(TBibleIndex::biWords, 3), -1);
    // Entry 3 is the empty one. Entries 0 to 2 have the records of the same number, and entry 4
    // has record 3.
    EXPECT_EQ(m->IndexRecordOfEntry(TBibleIndex::biWords, 4), 3);
    for (int i = 0; i < words->Count(); ++i) {
        const int record = m->IndexRecordOfEntry(TBibleIndex::biWords, i);
        // Skips the empty entry, whose record number is -1 and can't be passed to IndexVerses.
        if (record < 0)
            continue;
        const TIndexVerses verses = m->IndexVerses(TBibleIndex::biWords, record);
        std::vector<std::uint16_t> got;
        for (int k = 0; k < verses.Count(); ++k)
            got.push_back(verses[k]);
        EXPECT_EQ(got, source.Words[std::size_t(i)].Verses) << (*words)[i].toStdString();
    }
    // Record numbers start at 0, so the count itself is the first invalid one.
    EXPECT_THROW((void)m->IndexRecord(TBibleIndex::biWords, m->IndexRecordCount(TBibleIndex::biWords)),
                 Exception);

    // Written sorted, kept sorted: the lookup by bisection finds the right record.
    const TStringList* strongs = m->IndexedStrongsNumbersList();
    ASSERT_NE(strongs, nullptr);
    EXPECT_EQ(strongs->ToQStringList(), (QStringList{"G1401", "H1254", "H430", "H7225"}));
    // The lookup ignores case. The order is that of text and not of numbers, so H1254 stands
    // before H430 and the entry is found at position 2, which is also the number of its record.
    const int h430 = strongs->IndexOf(QStringLiteral("h430"));
    ASSERT_EQ(h430, 2);
    EXPECT_EQ(m->IndexVerses(TBibleIndex::biStrongsNumbers, h430)[0], 1);
    EXPECT_EQ(m->IndexVerses(TBibleIndex::biStrongsNumbers, 0)[0], 13);

    ASSERT_NE(m->IndexedFootnotesWordList(), nullptr);
    EXPECT_EQ(m->IndexedFootnotesWordList()->ToQStringList(), (QStringList{"Or", "waste", "note", "word"}));

    // The vocabulary: lower-cased, sorted, no duplicates, no words starting with a digit or quote.
    ASSERT_NE(m->WordList(), nullptr);
    // "And" and "and" become one entry, and the entry that starts with a quote is left out, so
    // this list is shorter than the indexed one and its positions don't match the index records.
    EXPECT_EQ(m->WordList()->ToQStringList(), (QStringList{"and", "christ", "god", "in", "light"}));
}

// Without words the lists are null and not empty, so callers have to test the pointer. Asking for
// the count of a single word raises an exception, while filling in the counts of a whole list
// gives 0.
TEST_F(BibleModule, ModulesWithoutIndexesHaveNoLists)
{
    TBibleModuleSource source = SmallBibleSource();
    source.Words.clear();
    source.StrongsNumbers.clear();
    source.FootnoteWords.clear();
    source.Indexing = TBibleIndexing::Explicit;
    // The %1 in the title has to come out unchanged in the message. If title and word were filled
    // in by chained arg calls, the word would replace the %1 that came with the title.
    source.Title = QStringLiteral("No %1 Index");
    const auto m = Open(source);
    EXPECT_EQ(m->CaseSenstiveWordList(), nullptr);
    EXPECT_EQ(m->IndexedStrongsNumbersList(), nullptr);
    EXPECT_EQ(m->IndexedFootnotesWordList(), nullptr);
    EXPECT_EQ(m->WordList(), nullptr);
    EXPECT_EQ(m->IndexRecordCount(TBibleIndex::biWords), 0);
    EXPECT_EQ(MessageOf([&] { (void)m->GetVerseCountForWord(QStringLiteral("light"), false); }),
              QStringLiteral("IndexList nil (No %1 Index, light)"));
    TStringList counts{QStringLiteral("light")};
    m->AssignVerseCountsToWords(counts);
    EXPECT_EQ(counts.Objects(0).toInt(), 0);
}

// The two ways of counting differ on purpose. GetVerseCountForWord adds the counts of the case
// forms, AssignVerseCountsToWords merges their verses. "And" has 2 3 4 5 and "and" has 2 3 6 7 14,
// which gives 4 + 5 = 9 for the first and the seven verses 2 3 4 5 6 7 14 for the second.
TEST_F(BibleModule, VerseCountsForWordsAddCaseFormsOrMergeThem)
{
    const auto m = Open(SmallBibleSource());
    struct Case
    {
        const char* Text;
        bool MatchCase;
        int Expected;
    };
    // With matching case only the exact form counts, so "AND" gives 0 although both other forms
    // exist. A word that is not in the index gives 0 as well and raises no exception.
    const Case cases[] = {
        {"AND", false, 9}, // "And" (4) + "and" (5): a verse with both forms counts twice
        {"And", true, 4},  {"and", true, 5}, {"AND", true, 0}, {"light", false, 3}, {"darkness", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->GetVerseCountForWord(QString::fromUtf8(c.Text), c.MatchCase), c.Expected) << c.Text;

    TStringList list;
    // The list sorts the words as they are added, so the positions differ from the order of the
    // loop and each one is looked up with IndexOf.
    list.SetSorted(true);
    for (const char* w : {"and", "god", "zzz", "christ"})
        list.Add(QString::fromUtf8(w));
    // Stores the count of each word as the object of its entry, which is why the results are read
    // with Objects and toInt.
    m->AssignVerseCountsToWords(list);
    EXPECT_EQ(list.Objects(list.IndexOf("and")).toInt(), 7) << "distinct verses of And and and";
    EXPECT_EQ(list.Objects(list.IndexOf("god")).toInt(), 5);
    EXPECT_EQ(list.Objects(list.IndexOf("christ")).toInt(), 2);
    EXPECT_EQ(list.Objects(list.IndexOf("zzz")).toInt(), 0);
}

TEST_F(BibleModule, ReferenceBibleBuildsItsVocabularyAtOpen)
{
    // A damaged word index goes unnoticed at open unless the vocabulary is built then, as it is
    // for the module titled "KJV".
    TBibleModuleSource source = SmallBibleSource();
    for (const char* title : {"STB", "KJV"}) {
        source.ShortTitle = QString::fromLatin1(title);
        QByteArray bytes = BuildBibleModule(source);
        // An offset equal to the file size leaves no byte for the table, so building the
        // vocabulary has to fail. The two modules differ only in their short title.
        EditHeader(bytes, [&](TQVBInfo& i) { i.OffsetWordListIndexData = std::uint32_t(bytes.size()); });
        const QString path = WriteRaw(bytes, QString::fromLatin1(title));
        const QString message = MessageOf([&] { TQVBibleModule m(path); });
        // The reference Bible has to report the damage at the open. The other module opens, and
        // MessageOf then returns its text for the case that nothing was thrown.
        if (source.ShortTitle == QLatin1String("KJV"))
            EXPECT_TRUE(message.contains(path)) << message.toStdString();
        else
            EXPECT_EQ(message, QStringLiteral("<no exception>"));
    }
}

// Four threads ask for lists that don't exist yet, two for each list, and also for the verse
// counts of the books. Equal pointers at the end show that each list was built once and that the
// pointer handed out stays valid.
TEST_F(BibleModule, ListsAreBuiltOnceWhicheverThreadAsksFirst)
{
    const auto m = Open(SmallBibleSource());
    std::atomic<const TStringList*> seen[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Odd threads ask for the vocabulary and even ones for the Strong's numbers, so both
            // lists have two callers competing for the first build. The number t is captured by
            // value because the loop goes on changing it.
            seen[t] = t % 2 ? m->WordList() : m->IndexedStrongsNumbersList();
            (void)m->GetBookVerseCount(1 + t);
        });
    // All threads have to end before the results are compared, so that each slot has been filled.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen[1].load(), m->WordList());
    EXPECT_EQ(seen[3].load(), m->WordList());
    EXPECT_EQ(seen[0].load(), m->IndexedStrongsNumbersList());
    EXPECT_EQ(seen[2].load(), m->IndexedStrongsNumbersList());
}

TEST_F(BibleModule, DirectivesChooseRightToLeftAndHebrew)
{
    struct Case
    {
        const char* Directives;
        bool OldTestamentRTL, NewTestamentRTL, HasHebrew;
    };
    // The direction and the Hebrew property are separate: [RightToLeft] turns both testaments
    // without making the text Hebrew, while [HebrewOldTestament] does both for the first testament
    // only. In the last row the directives stand between other characters and are still found, and
    // their effects add up.
    const Case cases[] = {
        {"", false, false, false},
        {"[HebrewOldTestament]", true, false, true},
        {"[RightToLeft]", true, true, false},
        {"[AllHebrew]", true, true, true},
        {"font [hebrewoldtestament]", false, false, false}, // the tests are case-sensitive
        {"x[RightToLeft]y[HebrewOldTestament]", true, true, true},
    };
    for (const Case& c : cases) {
        TBibleModuleSource source = SmallBibleSource();
        source.Directives = QString::fromLatin1(c.Directives);
        const auto m = Open(source);
        // The last verse before the New Testament and the first one in it, the two sides of the
        // border at which the direction may change.
        EXPECT_EQ(m->DisplayVerseRTL(kFirstNewTestamentVerse - 1), c.OldTestamentRTL) << c.Directives;
        EXPECT_EQ(m->DisplayVerseRTL(kFirstNewTestamentVerse), c.NewTestamentRTL) << c.Directives;
        EXPECT_EQ(m->HasHebrew(), c.HasHebrew) << c.Directives;
    }
}

// Each case breaks one rule in a source that is otherwise accepted, so the exception can only come
// from that rule. BuildBibleModule works in memory, so no file is involved.
TEST_F(BibleModule, WriterRefusesWhatAModuleCannotHold)
{
    struct Case
    {
        const char* Name;
        std::function<void(TBibleModuleSource&)> Change;
    };
    const Case cases[] = {
        {"verses out of order", [](TBibleModuleSource& s) { std::swap(s.Verses[0], s.Verses[1]); }},
        {"book outside the names", [](TBibleModuleSource& s) { s.Verses.back().Book = 5; }},
        {"chapter 0", [](TBibleModuleSource& s) { s.Verses[0].Chapter = 0; }},
        {"book without verses",
         [](TBibleModuleSource& s) {
             // Both name lists get the extra book, which keeps them equally long. What is left to
             // refuse is a book for which there are no verses.
             s.LongBookNames << "Extra";
             s.ShortBookNames << "Ex";
         }},
        {"short names missing", [](TBibleModuleSource& s) { s.ShortBookNames.removeLast(); }},
        {"Strong's number twice",
         [](TBibleModuleSource& s) {
             // The list already has H430, and the numbers are compared without regard to case, so
             // this is a duplicate although it is spelled differently.
             s.StrongsNumbers.push_back({"h430", {2}});
         }},
        {"index names a missing verse",
         [](TBibleModuleSource& s) { s.Words[0].Verses.push_back(kVerseCount + 1); }},
        // Readers take index lists out of order for damage.
        {"index verses out of order",
         [](TBibleModuleSource& s) { std::swap(s.Words[1].Verses[0], s.Words[1].Verses[1]); }},
        {"index verse twice",
         [](TBibleModuleSource& s) { s.Words[1].Verses.push_back(s.Words[1].Verses.back()); }},
        {"author detail over its cap",
         [](TBibleModuleSource& s) {
             // One character more than allowed, to test the limit itself and not just some large
             // value.
             s.AuthorDetail = QString(kBibleAuthorDetailCap + 1, QLatin1Char('a'));
         }},
        {"verse text over 64 KiB",
         [](TBibleModuleSource& s) { s.Verses[0].Text = QString(70000, QLatin1Char('a')); }},
    };
    for (const Case& c : cases) {
        // A new source for each case, so that the changes do not add up.
        TBibleModuleSource source = SmallBibleSource();
        c.Change(source);
        EXPECT_THROW(BuildBibleModule(source), Exception) << c.Name;
    }
}

} // namespace
