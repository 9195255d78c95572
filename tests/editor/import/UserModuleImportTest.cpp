// The importers of earlier versions' user modules over the default library's KJV and the shared
// reference parser: the 3.x note-set reader and the 4.x commentary and book readers on files of our
// own writer (fixtures/OldUserModuleFixture), the conversions of their markup, the name proposals,
// and the modules built from them, read back with the program's own module reader.
#include "editor/import/UserModuleImport.h"
#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xCommentary.h"
#include "editor/import/QV4xDictionary.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/OldUserModuleFixture.h"
#include "fixtures/ZlibBomb.h"
#include "modules/references/ReferenceParser.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/links/LinkConversion.h"
#include "support/ExceptionMessage.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>

#include <unistd.h>

namespace {

using namespace OldUserModuleFixture;

// Checks the conversion of old user modules from end to end: a case writes an old file from a
// small in-memory description, opens it with its reader, imports it into a separate user folder
// and reads the built module back. Text conversion and name proposals are also called directly
// with tables of inputs and results. Failing cases compare the exception's message and then look
// into the user folder, because a refused, failed or cancelled import must leave no module there.
// Verse numbers count from 1 in the old readers and in tags, while entry indexes of built modules
// and of 4.x files count from 0, hence the many "- 1". The temporary directory belongs to one
// test, so file names can repeat between tests.
class UserModuleImport : public DefaultLibraryTest
{
protected:
    // The base set-up runs first because the tests take the KJV from it. Old files are written
    // beside the "user" folder, not into it, so that UserFiles() lists just what an import has
    // left there. A directory that could not be created ends the set-up with a fatal failure, and
    // the test body does not run.
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        ASSERT_TRUE(FDir.isValid());
        QDir(FDir.path()).mkdir(QStringLiteral("user"));
    }

    QString Path(const QString& name) const { return QDir(FDir.path()).filePath(name); }
    QString UserFolder() const { return Path(QStringLiteral("user")); }
    // Hidden files are listed too, so a temporary file left under a dotted name would also fail
    // the checks for an empty folder. Sorting ignores case to give a fixed order: "notes.qv5book"
    // comes before "OK.qv5book", which a plain comparison would turn round, as capitals have the
    // lower codes.
    QStringList UserFiles() const
    {
        return QDir(UserFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    }

    // Gives a complete request, of which a test changes just the part it is about. The Bible is a
    // plain pointer into the fixture's own object, so a target must not outlive the test. Progress
    // and Cancel are not set here; the tests that need them add them.
    TUserModuleImportTarget Target(const QString& abbreviation = QStringLiteral("NOTES")) const
    {
        TUserModuleImportTarget target;
        target.Title = QStringLiteral("My Notes");
        target.Abbreviation = abbreviation;
        target.ModuleNote = QStringLiteral("User module converted from Orrindel 3 on today.");
        target.Folder = UserFolder();
        target.Bible = FKJV.get();
        return target;
    }

    // Builds the expected tag with the program's own tag builder, so the expectations state which
    // verses are linked and not how a tag is spelled. Both ends belong to the span: Tag(1, 3)
    // names three verses.
    static QString Tag(int first, int last) { return BuildVrlTag({{first, last}}, *FKJV); }
    static QString Tag(int verse) { return Tag(verse, verse); }

    QTemporaryDir FDir;
};

/// The readers alone, without the KJV: these cases run in every build, the sanitizers' included.
class OldModuleReaders : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return QDir(FDir.path()).filePath(name); }

    QTemporaryDir FDir;
};

/// Opens the book `file` and reads every entry, as the import does.
void ReadBook(const QString& file)
{
    const TQV4xDictionaryModule module(file);
    for (int i = 0; i < module.EntryCount(); ++i)
        (void)module.GetEntryText(i);
}

TEST_F(UserModuleImport, NoteLinesEscapeAndTurnReferencesIntoTags)
{
    const int john316 = V(kJohn, 3, 16);
    struct Case
    {
        const char16_t* line;
        QString expected;
    };
    // A "#" turns into a tag only where a reference follows it directly; otherwise it stays in the
    // text. In "##Joh 3:16" the first "#" has no reference behind it and is kept, while the second
    // one starts the link. Each line gets its "<br>" even when nothing in it was converted.
    const Case cases[] = {
        // A separator and a blank read with the reference go back to the text.
        {u"#Joh 3:16, see also", Tag(john316) + QStringLiteral(", see also<br>")},
        {u"see #Gen 1:1", QStringLiteral("see ") + Tag(V(kGenesis, 1, 1)) + QStringLiteral("<br>")},
        {u"#1 priority", QStringLiteral("#1 priority<br>")},
        {u"a # b #", QStringLiteral("a # b #<br>")},
        {u"<b>bold</b>", QStringLiteral("&lt;b&gt;bold&lt;/b&gt;<br>")},
        // The note's own entity stays text: "&" is escaped before "<" and ">".
        {u"x &lt; y & z", QStringLiteral("x &amp;lt; y &amp; z<br>")},
        {u"##Joh 3:16", QStringLiteral("#") + Tag(john316) + QStringLiteral("<br>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        EXPECT_EQ(ConvertNoteLine3x(QString::fromUtf16(c.line), *FKJV, ReferenceParser()), c.expected);
    }
}

TEST_F(UserModuleImport, EmbeddedVerseLinkBlocksBecomeTags)
{
    // The digits start at the character "0", so "10" is 1 * 205 + 0 = 205. The last verse, 31102,
    // is 151 * 205 + 147 and needs two digits whose bytes lie above 127, so the round trip also
    // fails if bytes are read as signed characters.
    EXPECT_EQ(DecodeBase205Number(QByteArray("10")), 205);
    EXPECT_EQ(DecodeBase205Number(QByteArray("")), 0);
    // Bytes below "0" wrap around in unsigned 32-bit arithmetic.
    EXPECT_EQ(DecodeBase205Number(QByteArray("/")), -1);
    EXPECT_EQ(DecodeBase205Number(Base205(31102)), 31102);

    // Two verses before the last one, 31102. With "+5" the span would end at 31105, so it falls
    // back to its first verse instead of being cut at 31102.
    const QByteArray last = Base205(31100);
    struct Case
    {
        const char* name;
        QByteArray text;
        QString expected;
    };
    // The number after "+" counts the verses that follow the first: "1+2" is verses 1 to 3. At
    // most four digits of it are read, so "1+00002" has the count 0000 and stays at verse 1. Items
    // outside 1 to 31102 are dropped one by one, and the rest of the list still counts. The
    // literal with the lone start byte is split in two because "\x05" followed directly by "1b"
    // would be read as one longer hexadecimal escape.
    const Case cases[] = {
        {"one verse", "a" + VerseBlock("1") + "b", "a" + Tag(1) + "b"},
        {"a span", VerseBlock("1+2"), Tag(1, 3)},
        {"two items", VerseBlock("1," + Base205(205)), BuildVrlTag({{1, 1}, {205, 205}}, *FKJV)},
        {"zero and past the end dropped", VerseBlock("0," + Base205(31103) + ",5"), Tag(5)},
        {"none used", VerseBlock(",0"), BuildVrlTag({}, *FKJV)},
        {"a span past the end is its first verse", VerseBlock(last + "+5"), Tag(31100)},
        {"the count takes at most four digits", VerseBlock("1+00002"), Tag(1, 1)},
        {"ANSI text around it", "\x93q\x94" + VerseBlock("1"), QStringLiteral(u"\u201Cq\u201D") + Tag(1)},
        {"a start without end is dropped",
         "a\x05"
         "1b",
         "a1b"},
        // Each start looked for its end to the text's end: a few MB of them would never finish.
        {"many starts without end", QByteArray(4 << 20, '\x05') + "x", "x"},
        {"a block's list ends at its end", VerseBlock("1") + "+2,3", Tag(1) + "+2,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertEmbeddedVerseLinks4x(c.text, *FKJV), c.expected);
    }
}

TEST_F(UserModuleImport, ProposesNamesThatFitTheHeader)
{
    // The list holds titles and abbreviations already in use and compares without case. So "taken
    // name" collides with "Taken Name" and yields an empty title, while its initials "tn" are free
    // and are proposed in the case they were written in.
    TStringList all;
    all.SetCaseSensitive(false);
    all.Add(QStringLiteral("KJV"));
    all.Add(QStringLiteral("Taken Name"));
    struct Case
    {
        const char16_t* old;
        const char16_t* title;
        const char16_t* abbreviation;
    };
    // A name that is taken gives an empty proposal, but one that is too long is cut. Eight
    // initials are cut to seven letters. The accented letters take two bytes each, so the title
    // stops at 30 letters (60 bytes), and the seven initials, 14 bytes, stop at five letters (10
    // bytes).
    const Case cases[] = {
        {u"My Study Notes", u"My Study Notes", u"MSN"},
        {u"A B C D E F G H", u"A B C D E F G H", u"ABCDEFG"},
        {u"taken name", u"", u"tn"},
        {u"Kings Journal Vows", u"Kings Journal Vows", u""}, // "KJV" is taken
        // 31 two-byte letters: 62 bytes, more than the header's 60; the abbreviation's 7 take 14.
        {u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
         u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 "
         u"\u00E9 \u00E9 \u00E9 \u00E9 \u00E9 \u00E9",
         nullptr, u"\u00E9\u00E9\u00E9\u00E9\u00E9"},
    };
    for (const Case& c : cases) {
        QString title, abbreviation;
        ProposeNoteSetNames(QString::fromUtf16(c.old), all, title, abbreviation);
        // A null title stands for the cut one, 30 accented letters, which is easier to state as a
        // count than as a literal. An empty string could not serve as the mark, since it is the
        // expected result for a taken title.
        if (c.title)
            EXPECT_EQ(title, QString::fromUtf16(c.title));
        else
            EXPECT_EQ(title, QString(30, QChar(0xE9)));
        EXPECT_EQ(abbreviation, QString::fromUtf16(c.abbreviation));
    }
    EXPECT_EQ(NoteSetOldName(QStringLiteral("/x/My Notes.NMI")), QStringLiteral("My Notes"));
}

TEST_F(UserModuleImport, NoteSetRoundTrip)
{
    const int john316 = V(kJohn, 3, 16), gen11 = V(kGenesis, 1, 1), rev2221 = 31102;
    // Each note covers one rule: blanks around a text are trimmed, a line break inside it is kept,
    // bytes 0x93 and 0x94 are read as curly quotes, and a note of blanks alone counts as no note.
    // The last verse is there to test the upper end of the index.
    std::map<int, QByteArray> notes = {
        {gen11, "  In the beginning\r\nsecond line #Joh 3:16  "},
        {john316, "For God so loved \x93the world\x94"},
        {V(kJohn, 3, 17), " \t "},
        {rev2221, "The end; see #Gen 1:1."},
    };
    // The index is a row of four-byte offsets, one for each verse, so verse v is at (v - 1) * 4.
    // One offset is set to the text's size, which is one past its last byte, and the other is
    // negative. Both must read as "no note" and must not stop the file from opening.
    TNoteSetBytes bytes = NoteSetBytes(notes);
    PutInt32(bytes.Index, (V(kPsalms, 23, 1) - 1) * 4, std::int32_t(bytes.Text.size())); // at the end
    PutInt32(bytes.Index, (V(kPsalms, 23, 2) - 1) * 4, -7);
    // Linux names differ in case: the text file is found whatever its case.
    const QString nmi = WriteNoteSet(FDir.path(), QStringLiteral("Study"), bytes, QStringLiteral(".nmi"),
                                     QStringLiteral(".nmd"));
    const TQV3xNoteSetModule noteSet(nmi);
    EXPECT_EQ(noteSet.NMDFileName(), Path(QStringLiteral("Study.nmd")));
    EXPECT_EQ(noteSet.GetEntryText(john316), QStringLiteral(u"For God so loved \u201Cthe world\u201D"));
    EXPECT_EQ(noteSet.GetEntryText(gen11), QStringLiteral("In the beginning\r\nsecond line #Joh 3:16"));
    // Numbers outside the Bible, the two unusable offsets, the blank note and a verse without a
    // note all give the same empty text, and none of them throws.
    for (int verse : {0, 31103, V(kPsalms, 23, 1), V(kPsalms, 23, 2), V(kJohn, 3, 17), V(kJohn, 3, 18)})
        EXPECT_EQ(noteSet.GetEntryText(verse), QString()) << verse;

    TUserModuleImportResult result;
    ASSERT_TRUE(ImportNoteSet3x(noteSet, Target(), result));
    EXPECT_EQ(result.FileName, QDir(UserFolder()).filePath(QStringLiteral("NOTES.qv5cmty")));
    EXPECT_EQ(UserFiles(), QStringList{QStringLiteral("NOTES.qv5cmty")});
    const TQVCommentaryModule built(result.FileName);
    EXPECT_EQ(built.Title(), QStringLiteral("My Notes"));
    EXPECT_EQ(built.ShortTitle(), QStringLiteral("NOTES"));
    EXPECT_EQ(built.InternalID(), QStringLiteral("USER"));
    // Four notes went in, but the blank one on John 3:17 gets no entry. The two unusable offsets
    // add none either.
    EXPECT_EQ(built.RealEntryCount(), 3);
    // Each line of a note is converted by itself and ends in "<br>" and a line break, the last
    // line included. The built module counts entries from 0, so verse v is read as v - 1.
    EXPECT_EQ(built.GetEntryText(gen11 - 1), QStringLiteral("In the beginning<br>\r\nsecond line ") +
                                                 Tag(john316) + QStringLiteral("<br>\r\n"));
    EXPECT_EQ(built.GetEntryText(john316 - 1),
              QStringLiteral(u"For God so loved \u201Cthe world\u201D<br>\r\n"));
    EXPECT_EQ(built.GetEntryText(rev2221 - 1),
              QStringLiteral("The end; see ") + Tag(gen11) + QStringLiteral(".<br>\r\n"));
    // The links reach the new module's verse index.
    const TEntryIndexArray referring = built.GetEntriesForVerse(john316 - 1);
    EXPECT_NE(std::find(referring.begin(), referring.end(), gen11 - 1), referring.end());
}

TEST_F(OldModuleReaders, NoteSetOpenFailuresNameTheFile)
{
    const TNoteSetBytes good = NoteSetBytes({{1, "note"}});
    struct Case
    {
        const char* name;
        int indexSize;
        QByteArray text;
        std::vector<std::pair<int, std::int32_t>> offsets;
        const char* message; // %1 the index, %2 the text file
    };
    const QByteArray noNul(1536 * 1024, 'x');
    // Each note here is 16 bytes short of 1 MB and passes the limit for a single note. With 70
    // verses pointing at it the sum is nearly 70 MB, over the limit of 64 MB. This shows that the
    // text is counted once for each verse, although the file stores it once.
    const QByteArray nearCap((1 << 20) - 16, 'y');
    std::vector<std::pair<int, std::int32_t>> sameNote;
    for (int v = 1; v <= 70; ++v)
        sameNote.emplace_back(v, 0);
    const Case cases[] = {
        {"index a byte short", 124407, "note", {}, "%1 is an invalid size."},
        {"index a byte long", 124409, "note", {}, "%1 is an invalid size."},
        {"text without NUL",
         124408,
         noNul,
         {{1, 0}},
         "Damaged module file: %2 (the note of verse 1 has no end within 1 MB)"},
        {"offsets repeating one long note", 124408, nearCap, sameNote,
         "Damaged module file: %2 (the notes hold more than 64 MB of text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNoteSetBytes bytes = good;
        bytes.Text = c.text;
        for (const auto& [verse, offset] : c.offsets)
            PutInt32(bytes.Index, (verse - 1) * 4, offset);
        // The index is resized after the offsets are written, so that those writes find it at its
        // full length. The right size is 31102 * 4 = 124408 bytes; one byte less or more is
        // refused.
        bytes.Index.resize(c.indexSize);
        const QString nmi = WriteNoteSet(FDir.path(), QStringLiteral("Damaged"), bytes);
        // The markers are filled with replace() because a message may name only one of the files.
        // QString::arg() fills the lowest marker present, so in a message holding just "%2" the
        // index's name would land where the text file's belongs.
        EXPECT_EQ(MessageOf([&] { TQV3xNoteSetModule set(nmi); }),
                  QString::fromLatin1(c.message)
                      .replace(QStringLiteral("%1"), nmi)
                      .replace(QStringLiteral("%2"), Path(QStringLiteral("Damaged.NMD"))));
    }
    // An index without its text file reports the text file as missing, not the index that was
    // opened. When the index itself is absent, the message names the index.
    const QString lonely = WriteFile(Path(QStringLiteral("Lonely.NMI")), good.Index);
    EXPECT_EQ(MessageOf([&] { TQV3xNoteSetModule set(lonely); }),
              Path(QStringLiteral("Lonely.NMD")) + QStringLiteral(" not found"));
    EXPECT_EQ(MessageOf([&] { TQV3xNoteSetModule set(Path(QStringLiteral("None.NMI"))); }),
              Path(QStringLiteral("None.NMI")) + QStringLiteral(" not found"));
    // An empty text file holds no notes.
    WriteFile(Path(QStringLiteral("Lonely.NMD")), QByteArray());
    const TQV3xNoteSetModule empty(lonely);
    EXPECT_EQ(empty.GetEntryText(1), QString());
}

TEST_F(UserModuleImport, CommentaryRoundTrip)
{
    const int john316 = V(kJohn, 3, 16);
    TModule4x source;
    source.Commentary = true;
    source.Entries.resize(std::size_t(kStandardVerseCount));
    // The block starts at John 3:16 and adds two verses, so the link covers 3:16 to 3:18. Entry 0
    // belongs to verse 1.
    source.Entries[0] =
        QByteArray("<p>Creation</p>\nsee ") + VerseBlock(Base205(std::uint32_t(john316)) + "+2");
    source.Entries[std::size_t(john316 - 1)] = QByteArray("Love");
    source.Entries[5] = QByteArray(); // stored, but empty
    const QString file = WriteFile(Path(QStringLiteral("old.qvc")), ModuleBytes4x(source));

    // Open() picks the reader by the file name's extension. The cast below is valid only after
    // IsCommentary() has confirmed the kind, which is why that check is a fatal one.
    const auto opened = TQV4xModuleFile::Open(file);
    ASSERT_TRUE(opened && opened->IsCommentary());
    const auto& module = static_cast<const TQV4xCommentaryModule&>(*opened);
    EXPECT_EQ(module.Title(), QStringLiteral("Old Notes"));
    EXPECT_EQ(module.ShortTitle(), QStringLiteral("ON"));
    EXPECT_FALSE(module.HasEntry(1));
    // For a verse without an entry the old reader returns a placeholder sentence, not an empty
    // text. The import must not take it for a note: the built module holds two entries, and
    // neither the placeholder nor the stored but empty entry is among them.
    EXPECT_EQ(module.GetEntryText(1), QByteArray("No ON text on this verse."));

    TUserModuleImportResult result;
    ASSERT_TRUE(ImportUserModule4x(module, Target(), result));
    EXPECT_EQ(result.Notice, QString());
    const TQVCommentaryModule built(result.FileName);
    EXPECT_EQ(built.RealEntryCount(), 2);
    EXPECT_EQ(built.GetEntryText(0),
              QStringLiteral("<p>Creation</p>\r\nsee ") + Tag(john316, john316 + 2) + QStringLiteral("\r\n"));
    EXPECT_EQ(built.GetEntryText(john316 - 1), QStringLiteral("Love\r\n"));
    // Counted from 0 this is John 3:17, the middle verse of the linked span. Finding entry 0 here
    // shows that the index covers the verses inside a span and not just the one it starts with.
    const TEntryIndexArray referring = built.GetEntriesForVerse(john316);
    EXPECT_NE(std::find(referring.begin(), referring.end(), 0), referring.end());
}

TEST_F(UserModuleImport, BookRoundTripSortsByTitle)
{
    TModule4x source;
    // The titles are out of order on purpose, and the second has no text. After sorting, the texts
    // must have moved with their titles: "Abiding" comes first and stays empty, and "Zeal" brings
    // its link along. The curly quote sorts behind the letters.
    source.EntryTitles = {"Zeal", "Abiding", "\x93Quoted\x94"};
    // A block none of whose items is used still builds (its tag names no verse).
    source.Entries = {QByteArray("z text ") + VerseBlock("1"), std::nullopt,
                      QByteArray("q") + VerseBlock("0")};
    // The extension is read in any letter case.
    const QString file = WriteFile(Path(QStringLiteral("OLD.QVK")), ModuleBytes4x(source));
    const auto opened = TQV4xModuleFile::Open(file);
    ASSERT_TRUE(opened && !opened->IsCommentary());
    EXPECT_EQ(opened->EntryTitles().ToQStringList(),
              (QStringList{QStringLiteral("Zeal"), QStringLiteral("Abiding"),
                           QStringLiteral(u"\u201CQuoted\u201D")}));

    TUserModuleImportResult result;
    ASSERT_TRUE(ImportUserModule4x(*opened, Target(QStringLiteral("BK")), result));
    const TQVDictionaryModule built(result.FileName);
    EXPECT_FALSE(built.IsCommentary());
    EXPECT_EQ(built.EntryTitles().ToQStringList(),
              (QStringList{QStringLiteral("Abiding"), QStringLiteral("Zeal"),
                           QStringLiteral(u"\u201CQuoted\u201D")}));
    EXPECT_EQ(built.GetEntryText(0), QString());
    EXPECT_EQ(built.GetEntryText(1), QStringLiteral("z text ") + Tag(1) + QStringLiteral("\r\n"));
    EXPECT_EQ(built.GetEntryText(2), QStringLiteral("q") + BuildVrlTag({}, *FKJV) + QStringLiteral("\r\n"));

    // A book without entries becomes an empty book.
    const QString empty = WriteFile(Path(QStringLiteral("empty.qvk")), ModuleBytes4x(TModule4x{}));
    ASSERT_TRUE(ImportUserModule4x(*TQV4xModuleFile::Open(empty), Target(QStringLiteral("EMPTY")), result));
    EXPECT_EQ(TQVDictionaryModule(result.FileName).EntryCount(), 0);
    // No file of this name is written, yet the result is a null pointer and not an exception: an
    // extension the importer does not know is turned down before the file is read.
    EXPECT_EQ(TQV4xModuleFile::Open(Path(QStringLiteral("old.txt"))), nullptr);
}

TEST_F(UserModuleImport, CommentaryPastTheVersesKeepsTheFirstAndSaysSo)
{
    TModule4x source;
    source.Commentary = true;
    // Two entries too many, 31104 in all. The last one that belongs to a verse is at index 31101
    // and the first one past the verses at 31102, so an error of one in either direction changes
    // the entry count or the text checked below.
    source.Entries.resize(std::size_t(kStandardVerseCount + 2));
    source.Entries[std::size_t(kStandardVerseCount - 1)] = QByteArray("last verse");
    source.Entries[std::size_t(kStandardVerseCount)] = QByteArray("past the end");
    const QString file = WriteFile(Path(QStringLiteral("long.qvc")), ModuleBytes4x(source));
    TUserModuleImportResult result;
    ASSERT_TRUE(ImportUserModule4x(*TQV4xModuleFile::Open(file), Target(), result));
    EXPECT_EQ(result.Notice,
              file + QStringLiteral(" holds 31104 entries; a commentary holds one entry for each of "
                                    "the 31102 verses, so only its first 31102 entries were imported."));
    const TQVCommentaryModule built(result.FileName);
    EXPECT_EQ(built.RealEntryCount(), 1);
    EXPECT_EQ(built.GetEntryText(kStandardVerseCount - 1), QStringLiteral("last verse\r\n"));
}

TEST_F(UserModuleImport, RefusesModulesThatAreNotTheUsers)
{
    struct Case
    {
        const char* name;
        bool commentary;
        QByteArray id;
        bool readOnly;
        const char* message;
    };
    // The id must match in length as well as in its characters: "QVCOMMENTS" is refused although
    // its first nine are right. The message shows no more characters than the id of the expected
    // kind has, which is nine for a commentary and six for a book, so "QVCOMMENT" in a book
    // appears as "QVCOMM".
    const Case cases[] = {
        {"commentary id too long", true, "QVCOMMENTS", false, "File header invalid: QVCOMMENT"},
        {"book id too short", false, "QVDIC", false, "File header invalid: QVDIC"},
        {"wrong kind", false, "QVCOMMENT", false, "File header invalid: QVCOMM"},
        {"read-only", true, "", true, "ON is not a user module. Only user modules can be converted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TModule4x source;
        source.Commentary = c.commentary;
        source.QVid = c.id;
        source.ReadOnly = c.readOnly;
        const QString file = WriteFile(Path(c.commentary ? QStringLiteral("x.qvc") : QStringLiteral("x.qvk")),
                                       ModuleBytes4x(source));
        // Opening and importing share one call because the id is refused by the first and a
        // read-only module by the second.
        EXPECT_EQ(MessageOf([&] {
                      TUserModuleImportResult result;
                      ImportUserModule4x(*TQV4xModuleFile::Open(file), Target(), result);
                  }),
                  QString::fromLatin1(c.message));
    }
    EXPECT_TRUE(UserFiles().isEmpty());
}

/// Every damage refuses the whole file with the damaged-file message.
TEST_F(OldModuleReaders, DamagedFilesAreRefusedWhole)
{
    TModule4x book;
    book.EntryTitles = {"One", "Two"};
    book.Entries = {QByteArray("first"), QByteArray("second")};
    const QByteArray good = ModuleBytes4x(book);
    // These three positions are read from the intact file so that the damage below hits a known
    // field. The title block starts with a four-byte size and an entry with a two-byte size; the
    // compressed stream follows.
    const int titles = ReadInt32(good, kEntryTitlesOffset);
    const int table = ReadInt32(good, kEntryTextOffsets);
    const int entry = ReadInt32(good, table);
    // Works on a copy, so that a case holds exactly one damage and its message can come from
    // nothing else.
    const auto with = [&good](const std::function<void(QByteArray&)>& damage) {
        QByteArray bytes = good;
        damage(bytes);
        return bytes;
    };
    const QByteArray bomb = ZlibBomb::Stream(20);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Where the reason is null, the rest of the message is left open and only its start is
    // compared. The table case puts the table 4 bytes before the file's end, while two offsets
    // need 8. The two cases that must not inflate flip bits two bytes into the stream, just behind
    // zlib's two-byte header. Entries are counted from 1 in messages, so the table's first offset
    // is "entry 1".
    const Case cases[] = {
        {"shorter than the header", good.left(100), "the file is shorter than its header"},
        {"title length byte past its field", with([](QByteArray& b) { b[0] = char(51); }),
         "the title claims 51 characters in a field of 50"},
        {"short title length byte past its field", with([](QByteArray& b) { b[51] = char(200); }),
         "the short title claims 200 characters in a field of 10"},
        {"table past the end",
         with([&](QByteArray& b) { PutInt32(b, kEntryTextOffsets, int(b.size()) - 4); }),
         "the table of 2 entry offsets lies outside the file"},
        {"huge count", with([](QByteArray& b) { PutInt32(b, kNumberOfEntriesOffset, 0x7FFFFFFF); }),
         "the table of 2147483647 entry offsets lies outside the file"},
        {"titles past the end", with([&](QByteArray& b) { PutInt32(b, kEntryTitlesOffset, int(b.size())); }),
         "the entry titles lie outside the file"},
        {"title size past the end", with([&](QByteArray& b) { PutInt32(b, titles, 1 << 30); }),
         "the entry titles lie outside the file"},
        {"negative title size", with([&](QByteArray& b) { PutInt32(b, titles, -5); }),
         "the entry titles lie outside the file"},
        {"titles that do not inflate",
         with([&](QByteArray& b) { b[titles + 6] = char(b[titles + 6] ^ 0x55); }), nullptr},
        {"entry past the end", with([&](QByteArray& b) { PutInt32(b, table, int(b.size()) - 1); }),
         "entry 1 lies outside the file"},
        {"negative entry offset", with([&](QByteArray& b) { PutInt32(b, table, -2); }),
         "entry 1 lies outside the file"},
        {"entry size past the end", with([&](QByteArray& b) {
             // Both bytes of the size become 0xFF, which claims 65535 bytes, far more than this
             // small file holds.
             b[entry] = char(0xFF);
             b[entry + 1] = char(0xFF);
         }),
         "entry 1 lies outside the file"},
        {"entry that does not inflate",
         with([&](QByteArray& b) { b[entry + 4] = char(b[entry + 4] ^ 0x55); }), nullptr},
        {"entry bomb", with([&](QByteArray& b) {
             // The offset is taken from the size before anything is appended, so it points exactly
             // at the new entry. Adding the stream at the end leaves the other fields where they
             // were. Its size is stored in 16 bits, so the compressed stream must stay below 65536
             // bytes.
             PutInt32(b, table, int(b.size()));
             const std::uint16_t size = std::uint16_t(bomb.size());
             b.append(reinterpret_cast<const char*>(&size), 2);
             b += bomb;
         }),
         "entry 1 inflates to more than 4 MB"},
        {"title bomb", with([&](QByteArray& b) {
             // The order matters here too: first the offset, then the size and the stream. Titles
             // carry a four-byte size, unlike entries.
             PutInt32(b, kEntryTitlesOffset, int(b.size()));
             const QByteArray titleBomb = ZlibBomb::Stream(17);
             const std::int32_t size = std::int32_t(titleBomb.size());
             b.append(reinterpret_cast<const char*>(&size), 4);
             b += titleBomb;
         }),
         "the entry titles inflate to more than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteFile(Path(QStringLiteral("damaged.qvk")), c.bytes);
        const QString message = MessageOf([&] { ReadBook(file); });
        const QString prefix = QStringLiteral("Damaged module file: ") + file + QStringLiteral(" (");
        if (c.reason)
            EXPECT_EQ(message, prefix + QString::fromLatin1(c.reason) + QStringLiteral(")"));
        else
            EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    }
    // A negative count of a commentary.
    TModule4x commentary;
    commentary.Commentary = true;
    QByteArray bytes = ModuleBytes4x(commentary);
    PutInt32(bytes, kNumberOfEntriesOffset, -3);
    const QString file = WriteFile(Path(QStringLiteral("damaged.qvc")), bytes);
    EXPECT_EQ(MessageOf([&] { TQV4xCommentaryModule module(file); }),
              DamagedImportFileMessage(file, QStringLiteral("the header counts -3 entries")));
    // The count is put back to 0 so that the changed header byte is the one damage left. The
    // message then shows the right nine characters although the id is refused, as with the id that
    // is too long by one letter.
    PutInt32(bytes, kNumberOfEntriesOffset, 0);
    bytes[95] = char(10);
    WriteFile(file, bytes);
    EXPECT_EQ(MessageOf([&] { TQV4xCommentaryModule module(file); }),
              QStringLiteral("File header invalid: QVCOMMENT"));

    TModule4x mismatch = book;
    mismatch.EntryTitles.pop_back();
    WriteFile(Path(QStringLiteral("mismatch.qvk")), ModuleBytes4x(mismatch));
    EXPECT_EQ(MessageOf([&] { TQV4xDictionaryModule module(Path(QStringLiteral("mismatch.qvk"))); }),
              QStringLiteral("EntryTitle count mismatch."));
    // An empty file cannot be mapped, so it fails before its header is looked at and has a message
    // of its own. Only the start is compared, because what follows the path is not fixed here.
    WriteFile(Path(QStringLiteral("empty.qvk")), QByteArray());
    EXPECT_TRUE(MessageOf([&] {
                    TQV4xDictionaryModule module(Path(QStringLiteral("empty.qvk")));
                }).startsWith(QStringLiteral("File mapping failed on ") + Path(QStringLiteral("empty.qvk"))));
}

TEST_F(UserModuleImport, NeverReplacesAFileInTheUserFolder)
{
    TModule4x source;
    source.EntryTitles = {"One"};
    source.Entries = {QByteArray("text")};
    const auto module =
        TQV4xModuleFile::Open(WriteFile(Path(QStringLiteral("b.qvk")), ModuleBytes4x(source)));
    // A module file the program has not opened, named like the abbreviation in another case.
    const QString existing =
        WriteFile(QDir(UserFolder()).filePath(QStringLiteral("notes.qv5book")), "keep me");
    TUserModuleImportResult result;
    EXPECT_EQ(
        MessageOf([&] { ImportUserModule4x(*module, Target(QStringLiteral("NOTES")), result); }),
        QStringLiteral("The user folder %1 holds the module file notes.qv5book already. Please specify a "
                       "different abbreviation.")
            .arg(UserFolder()));
    // The message alone would not show that the file was spared, so its bytes are read back as
    // well.
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));

    // Names the header cannot hold are refused, never cut: the file name and the stored
    // abbreviation stay equal.
    TUserModuleImportTarget target = Target(QStringLiteral(u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"));
    EXPECT_TRUE(
        MessageOf([&] { ImportUserModule4x(*module, target, result); }).contains(QStringLiteral("10 bytes")));
    target = Target(QStringLiteral("OK"));
    target.Title = QString(31, QChar(0xE9));
    EXPECT_TRUE(
        MessageOf([&] { ImportUserModule4x(*module, target, result); }).contains(QStringLiteral("60 bytes")));
    target.Title = QString(30, QChar(0xE9));
    ASSERT_TRUE(ImportUserModule4x(*module, target, result));
    EXPECT_EQ(TQVDictionaryModule(result.FileName).Title(), target.Title);
    EXPECT_EQ(UserFiles(), (QStringList{QStringLiteral("notes.qv5book"), QStringLiteral("OK.qv5book")}));
}

TEST_F(UserModuleImport, ADamagedEntryBuildsNothing)
{
    TModule4x source;
    source.EntryTitles = {"One", "Two"};
    source.Entries = {QByteArray("first"), QByteArray("second")};
    QByteArray bytes = ModuleBytes4x(source);
    const int table = ReadInt32(bytes, kEntryTextOffsets);
    // The second offset, four bytes into the table, is moved 100 bytes past the end. The first
    // entry is intact, so an import that wrote entries as it read them could leave a partly filled
    // module behind.
    PutInt32(bytes, table + 4, int(bytes.size()) + 100);
    const QString file = WriteFile(Path(QStringLiteral("late.qvk")), bytes);
    TUserModuleImportResult result;
    EXPECT_EQ(MessageOf([&] { ImportUserModule4x(*TQV4xModuleFile::Open(file), Target(), result); }),
              DamagedImportFileMessage(file, QStringLiteral("entry 2 lies outside the file")));
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(UserModuleImport, AFailedWriteLeavesNothingInTheUserFolder)
{
    std::map<int, QByteArray> notes;
    for (int v = 1; v <= 2000; ++v)
        notes[v] = "A note of some length on verse " + QByteArray::number(v) + ", with words to index.";
    // The note set is written and opened before the size limit applies, since the limit would stop
    // the fixture's own writing as well. The 2000 notes hold over 100 KB of text against a limit
    // of 16 KB.
    const TQV3xNoteSetModule noteSet(WriteNoteSet(FDir.path(), QStringLiteral("Full"), NoteSetBytes(notes)));
    TUserModuleImportResult result;
    QString message;
    {
        // The inner block ends the limit as soon as the import is over, so that later writes, such
        // as a test report, are not cut off by it.
        const TFileSizeLimit diskFull(16 * 1024);
        message = MessageOf([&] { ImportNoteSet3x(noteSet, Target(), result); });
    }
    EXPECT_TRUE(message.contains(QStringLiteral("File too large"))) << message.toStdString();
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(UserModuleImport, CancellingBuildsNothing)
{
    const QString nmi = WriteNoteSet(FDir.path(), QStringLiteral("Set"), NoteSetBytes({{1, "a"}, {2, "b"}}));
    const TQV3xNoteSetModule noteSet(nmi);
    // The flag is already set when the import starts, so the outcome does not depend on timing.
    // Cancelling is reported by the return value false, not by an exception, and leaves the file
    // name empty.
    std::atomic<bool> cancel{true};
    TUserModuleImportTarget target = Target();
    target.Cancel = &cancel;
    TUserModuleImportResult result;
    EXPECT_FALSE(ImportNoteSet3x(noteSet, target, result));
    EXPECT_EQ(result.FileName, QString());
    EXPECT_TRUE(UserFiles().isEmpty());
}

/// A progress that cuts a file short when the conversion reaches an item: another program truncating
/// the old module while its records are read.
class TCuttingProgress : public TBuildProgress
{
public:
    TCuttingProgress(QString file, int at, qint64 size) : FFile(std::move(file)), FAt(at), FSize(size) {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetMeterBounds(int, int) override {}
    void UpdateMeterPos(int) override {}
    void MeterPosInc() override {}
    // Of the callbacks only this one acts, as it tells which item the conversion has reached. The
    // test is ">=" so that a skipped position still triggers the cut. Cut takes the result of the
    // resize: after a success the file is left alone, and after a failure the next call tries
    // again.
    void UpdateMeterPosAndProgCaption(int Pos, const QString&) override
    {
        if (Pos >= FAt && !Cut)
            Cut = QFile::resize(FFile, FSize);
    }
    void UpdatePass(const QString&) override {}
    void UpdateProg(const QString&) override {}
    bool Cut = false;

private:
    QString FFile;
    int FAt;
    qint64 FSize;
};

// A note set or 4.x module cut short by another program while the import read it was imported short
// or empty without a word: the records past the cut read as zeros, which read as no note or as entry
// offset 0. The import fails with the file's message and builds nothing. A cut at a page's start marks
// the mapping on the first read past it; one inside the last page reads zeros without a mark, which
// only the file's size tells.
TEST_F(UserModuleImport, AFileCutShortDuringTheImportFailsItAndBuildsNothing)
{
    // Text that zlib cannot shrink much, so that the entries lie on several pages.
    const auto text = [](int i) {
        // A generator seeded with the item's number gives the same 400 letters on each run and
        // other letters for another item. The letter comes from the upper bits because the low
        // bits of such a generator repeat after a short period. Letters alone also mean that no
        // zero byte can end a note early.
        QByteArray bytes;
        for (std::uint32_t n = std::uint32_t(i) * 2654435761u + 1; bytes.size() < 400;
             n = n * 1103515245u + 12345u)
            bytes += char('a' + (n >> 16) % 26);
        return bytes;
    };
    // Records on four pages and more.
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    // With pages of 4096 bytes this is 40 + 1 = 41 records, and 41 notes of more than 400 bytes
    // fill over 16384 bytes. Book entries are compressed, but 26 equally likely letters need about
    // 4.7 bits each, so an entry keeps some 235 bytes and the book still reaches its third page.
    const int count = int(4 * page / 400) + 1;
    std::map<int, QByteArray> notes;
    for (int v = 1; v <= count; ++v)
        notes[v] = "Note " + QByteArray::number(v) + ' ' + text(v);
    const QString nmi = WriteNoteSet(FDir.path(), QStringLiteral("Cut"), NoteSetBytes(notes));
    const QString nmd = Path(QStringLiteral("Cut.NMD"));

    TModule4x book;
    TModule4x commentary;
    commentary.Commentary = true;
    commentary.Entries.resize(std::size_t(kStandardVerseCount));
    for (int i = 0; i < count; ++i) {
        book.EntryTitles.push_back("Title " + QByteArray::number(i));
        book.Entries.push_back(text(i));
        // Using every 40th verse puts the offsets in use 160 bytes apart in the table, so they are
        // spread over more than one page of it and a cut after the first page removes some of
        // them.
        commentary.Entries[std::size_t(i * 40)] = text(i);
    }
    const QString qvk = WriteFile(Path(QStringLiteral("cut.qvk")), ModuleBytes4x(book));
    const QString qvc = WriteFile(Path(QStringLiteral("cut.qvc")), ModuleBytes4x(commentary));
    // A size inside the file's last page that cuts records away.
    const auto insideLastPage = [&](const QString& file) {
        const qint64 size = QFileInfo(file).size();
        // Subtracting 1 keeps a file that ends exactly on a page border from getting an empty last
        // page: 8192 bytes give 4096, not 8192. For 10000 bytes the last page starts at 8192 and
        // the cut falls at 8192 + 904 = 9096.
        const qint64 lastPage = (size - 1) / page * page;
        EXPECT_GT(size - lastPage, 64) << "the fixture ends too near a page's start";
        return lastPage + (size - lastPage) / 2;
    };

    struct Case
    {
        const char* name;
        QString opened, cut; // the file opened, the file cut
        int at;              // the progress position that cuts
        qint64 size;         // the size cut to
    };
    const Case cases[] = {
        {"note set at a page", nmi, nmd, 3, page},
        {"note set inside its last page", nmi, nmd, 3, insideLastPage(nmd)},
        {"book at a page", qvk, qvk, 3, page},
        {"book inside its last page", qvk, qvk, 3, insideLastPage(qvk)},
        // Most of the entry offset table lies on the pages cut away.
        {"commentary at a page", qvc, qvc, 2, page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case cuts its own copy.
        const QString folder = Path(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto copy = [&](const QString& file) {
            const QString to = QDir(folder).filePath(QFileInfo(file).fileName());
            EXPECT_TRUE(QFile::copy(file, to));
            return to;
        };
        const QString opened = copy(c.opened);
        // A book or commentary is one file, so its first copy is used again; QFile::copy() does
        // not overwrite, and a second copy to the same name would fail. A note set needs both
        // files in the folder, under their own names, because the reader looks for the text file
        // beside the index.
        const QString cut = c.cut == c.opened ? opened : copy(c.cut);
        TCuttingProgress progress(cut, c.at, c.size);
        TUserModuleImportTarget target = Target();
        target.Progress = &progress;
        TUserModuleImportResult result;
        // The file is still whole when it is opened, and the cut comes from the progress call
        // during the import. This way the failure tested is that of a file changing under an open
        // mapping, not that of a file already damaged.
        const QString message = MessageOf([&] {
            if (opened.endsWith(QStringLiteral(".NMI")))
                ImportNoteSet3x(TQV3xNoteSetModule(opened), target, result);
            else
                ImportUserModule4x(*TQV4xModuleFile::Open(opened), target, result);
        });
        // Without this check a case could not be told apart from one in which the position was not
        // reached or the resize failed. The message must name the file that was cut, which for a
        // note set is the text file and not the index that was opened.
        EXPECT_TRUE(progress.Cut);
        EXPECT_EQ(message, ChangedFileMessage(cut));
        EXPECT_EQ(result.FileName, QString());
        EXPECT_TRUE(UserFiles().isEmpty()) << UserFiles().join(u',').toStdString();
    }
}

} // namespace
