/*
 * Drives a settings store through real files in a temporary folder and checks both what it answers
 * and what lies on the disk. Outside a batch a write changes the values in memory and then
 * replaces the whole file, so a second store opened on the same name shows what was really saved.
 * Inside a TSettingsUpdate the saving waits until the batch closes. Failures to read or save raise
 * ESettingsFileError, and a value that cannot be converted raises ESettingsValueError. The later
 * tests put damaged, oversized, read-only and non-regular files under the store to check that
 * nothing of the user's is lost.
 */
#include "platform/SettingsStore.h"
#include "fixtures/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own, which QTemporaryDir removes afterwards.
class SettingsStoreTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }

    // A missing file and an empty one both read as empty bytes; comparing with an empty array
    // therefore also serves to check that no copy was made.
    static QByteArray ReadFile(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, not
    // the test that called it. The file is flushed and closed when the helper returns, before a
    // store opens it.
    static void WriteFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir FDir;
};

TEST_F(SettingsStoreTest, TypedValuesReadBackFromTheFile)
{
    // Neither "sub" nor "folder" exists yet.
    const QString fileName = Path(QStringLiteral("sub/folder/Orrindel.ini"));
    {
        TSettingsStore store(fileName);
        store.WriteString(QStringLiteral("Misc"), QStringLiteral("Text"), QStringLiteral("Ünïcode ✓"));
        store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("Int"), -16777211);
        store.WriteBool(QStringLiteral("Misc"), QStringLiteral("Yes"), true);
        store.WriteBool(QStringLiteral("Misc"), QStringLiteral("No"), false);
        // The sum is 0.30000000000000004, not 0.3, so the exact comparison below holds only if the
        // file keeps all 17 significant digits.
        store.WriteFloat(QStringLiteral("Misc"), QStringLiteral("Float"), 0.1 + 0.2);
        store.WriteDate(QStringLiteral("Misc"), QStringLiteral("Date"), 45000.75);
        // The length is given because the first byte is zero and would end a plain C string at
        // once.
        store.WriteBinary(QStringLiteral("Misc"), QStringLiteral("Bin"), QByteArray("\x00\x01\xFE\xFF", 4));
        store.WriteBinary(QStringLiteral("Misc"), QStringLiteral("Empty"), QByteArray());
    }
    // The folder was created by the first write, and every write reached the file at once.
    const TSettingsStore store(fileName);
    EXPECT_EQ(store.ReadString(QStringLiteral("Misc"), QStringLiteral("Text"), {}),
              QStringLiteral("Ünïcode ✓"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Int"), 0), -16777211);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Misc"), QStringLiteral("Yes"), false));
    EXPECT_FALSE(store.ReadBool(QStringLiteral("Misc"), QStringLiteral("No"), true));
    EXPECT_EQ(store.ReadFloat(QStringLiteral("Misc"), QStringLiteral("Float"), 0), 0.1 + 0.2);
    // The written 45000.75 is six in the evening of day 45000; only the whole day is stored.
    EXPECT_EQ(store.ReadDate(QStringLiteral("Misc"), QStringLiteral("Date"), 0), 45000.0)
        << "time of day dropped";
    EXPECT_EQ(store.ReadBinary(QStringLiteral("Misc"), QStringLiteral("Bin")),
              QByteArray("\x00\x01\xFE\xFF", 4));
    // The default "x" shows that a stored empty value counts as present; a missing one would have
    // given "x".
    EXPECT_EQ(store.ReadBinary(QStringLiteral("Misc"), QStringLiteral("Empty"), "x"), QByteArray());
    // Missing values give the caller's default.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Nothing"), 42), 42);
    EXPECT_EQ(store.ReadString(QStringLiteral("None"), QStringLiteral("Text"), QStringLiteral("d")),
              QStringLiteral("d"));
    // A default is handed back as it is: 12.5 keeps the half day that a stored date would lose.
    EXPECT_EQ(store.ReadDate(QStringLiteral("Misc"), QStringLiteral("Nothing"), 12.5), 12.5);
}

TEST_F(SettingsStoreTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    const QString fileName = Path(QStringLiteral("case.ini"));
    TSettingsStore store(fileName);
    store.WriteInteger(QStringLiteral("Bible Text"), QStringLiteral("MainSize"), 11);
    // Finds the existing section and key despite the other case, so it changes 11 to 14 and adds
    // no second name.
    store.WriteInteger(QStringLiteral("BIBLE TEXT"), QStringLiteral("mainsize"), 14);
    EXPECT_EQ(store.ReadSections(), QStringList{QStringLiteral("Bible Text")});
    EXPECT_EQ(store.ReadSection(QStringLiteral("bible text")), QStringList{QStringLiteral("MainSize")});
    EXPECT_EQ(store.ReadInteger(QStringLiteral("bible TEXT"), QStringLiteral("MAINSIZE"), 0), 14);
    EXPECT_TRUE(store.ValueExists(QStringLiteral("Bible text"), QStringLiteral("mainSize")));
    EXPECT_TRUE(store.SectionExists(QStringLiteral("BIBLE text")));

    // The same holds for a file edited by hand.
    WriteFile(fileName, "[misc]\nglobalzoompct=150\n[MISC]\nGlobalZoomPct=90\n");
    // The file was rewritten behind the store's back; opening it again is what brings in the new
    // content. The two sections merge, and the second spelling of the key is ignored along with
    // its 90.
    store.Open(fileName);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("GlobalZoomPct"), 0), 150)
        << "one value per name: the first one wins";
}

TEST_F(SettingsStoreTest, AwkwardTextsReadBackExactly)
{
    // Comma texts with quotes, blanks (any white space) at either end, line breaks and escape characters must all
    // survive the file; a plain name=value line would lose them.
    const QString texts[] = {
        QStringLiteral("\"[Law (Pentateuch)] Ge-De\",\"a,b\",c"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("line1\r\nline2\nline3\ttab"),
        QStringLiteral("back\\slash \\n not a break"),
        QStringLiteral("\""),
        QStringLiteral("x=y;z[1]"),
        QStringLiteral(""),
        QString(QChar(0x01)) + QStringLiteral("ctl") + QChar(0x7F),
        QStringLiteral("no-break space at the end") + QChar(0x00A0),
        QString(QChar(0x2003)) + QStringLiteral("em space first"),
    };
    const QString fileName = Path(QStringLiteral("texts.ini"));
    {
        // The inner scope ends this store before the next one reads, so the texts can come only
        // from the file.
        TSettingsStore store(fileName);
        for (int i = 0; i < int(std::size(texts)); ++i)
            store.WriteString(QStringLiteral("Texts"), QStringLiteral("k%1").arg(i), texts[i]);
        // Names that a plain line could not hold either.
        store.WriteString(QStringLiteral("odd]section"), QStringLiteral("key=with;equals"),
                          QStringLiteral("v"));
        // A bare line starting with a bracket would look like a section header, and an equals sign
        // in a name would cut the name short.
        store.WriteString(QStringLiteral("odd]section"), QStringLiteral("[bracketed"), QStringLiteral("w"));
    }
    const TSettingsStore store(fileName);
    // The default "?" tells a lost value from the empty text at k6, which must come back empty.
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(
            store.ReadString(QStringLiteral("Texts"), QStringLiteral("k%1").arg(i), QStringLiteral("?")),
            texts[i])
            << i;
    EXPECT_EQ(store.ReadString(QStringLiteral("odd]section"), QStringLiteral("key=with;equals"), {}),
              QStringLiteral("v"));
    EXPECT_EQ(store.ReadString(QStringLiteral("odd]section"), QStringLiteral("[bracketed"), {}),
              QStringLiteral("w"));
    // Ordinary values stay readable in the file.
    EXPECT_TRUE(ReadFile(fileName).contains("k5=x=y;z[1]\n"));
}

TEST_F(SettingsStoreTest, DamagedValuesRaiseNamingTheKey)
{
    const QString fileName = Path(QStringLiteral("damaged.ini"));
    // Each value is well formed as a line, so the file itself loads; the trouble shows only when a
    // value is read as a given type.
    WriteFile(fileName, "[Misc]\nInt=12abc\nBool=maybe\nFloat=nan\nDate=31/12/2024\nBin=ABC\nBig=4294967296\n"
                        "Hex=$FF000005\nHex2=0x10\nTrue=TRUE\nSpaced= 7 \n");
    const TSettingsStore store(fileName, TSettingsFileFormat::sffStore);
    // A value that is present but unreadable raises instead of falling back on the default, which
    // is kept for missing values. Otherwise a damaged setting would pass for one never made.
    EXPECT_THROW(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Int"), 0), ESettingsValueError);
    EXPECT_THROW(store.ReadBool(QStringLiteral("Misc"), QStringLiteral("Bool"), false), ESettingsValueError);
    // Many number parsers accept "nan", so it has to be refused explicitly.
    EXPECT_THROW(store.ReadFloat(QStringLiteral("Misc"), QStringLiteral("Float"), 0), ESettingsValueError);
    EXPECT_THROW(store.ReadDate(QStringLiteral("Misc"), QStringLiteral("Date"), 0), ESettingsValueError);
    EXPECT_THROW(store.ReadBinary(QStringLiteral("Misc"), QStringLiteral("Bin")), ESettingsValueError);
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold; cutting it to 32 bits would
    // give 0 without a word.
    EXPECT_THROW(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Big"), 0), ESettingsValueError);
    // The same call was shown to throw above, so this block needs no failure branch; it only looks
    // at the text of the message.
    try {
        store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Int"), 0);
    } catch (const ESettingsValueError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Int\""))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Misc\""))) << e.what();
    }
    // The class library's integer forms.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Hex"), 0), -16777211);
    // Both the $ and the 0x prefix mean hexadecimal. An eight-digit value is taken as a signed
    // 32-bit pattern: $FF000005 is 4278190085, and less 4294967296 that is -16777211.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Hex2"), 0), 16);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Misc"), QStringLiteral("True"), false));
    // The blanks around the 7 do not count as damage.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Spaced"), 0), 7);
}

TEST_F(SettingsStoreTest, SectionsAndKeysCanBeErased)
{
    const QString fileName = Path(QStringLiteral("erase.ini"));
    TSettingsStore store(fileName);
    store.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    store.WriteString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
    // Erasing ignores case like reading does: "a" and "X" remove x from section A.
    store.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    store.EraseSection(QStringLiteral("b"));
    // Erasing a section that does not exist is no error.
    store.EraseSection(QStringLiteral("never there"));
    // Reads the file anew, so the checks below prove that the erasures were saved and not just
    // made in memory.
    const TSettingsStore reread(fileName);
    EXPECT_EQ(reread.ReadSections(), QStringList{QStringLiteral("A")});
    EXPECT_FALSE(reread.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_EQ(reread.ReadSectionValues(QStringLiteral("A")),
              (std::vector<std::pair<QString, QString>>{{QStringLiteral("y"), QStringLiteral("2")}}));
    EXPECT_FALSE(reread.SectionExists(QStringLiteral("B")));
}

TEST_F(SettingsStoreTest, ErasingKeepsEveryOtherNameReachable)
{
    // Erasing from the middle moves the later sections and keys up; each must still be found by
    // name, in any case, and a write to it must change it rather than add a second one.
    TSettingsStore store;
    // This store has no file name, so everything stays in memory. Each value is its section and
    // key joined, such as "Cy", which makes a lookup that lands on the wrong entry show up in the
    // result.
    for (const char* section : {"A", "B", "C"})
        for (const char* key : {"x", "y", "z"})
            store.WriteString(QLatin1String(section), QLatin1String(key),
                              QLatin1String(section) + QLatin1String(key));
    // C moves from third place to second. Deleting its x then moves y to first and z to second, so
    // any position remembered from before would now point at the wrong entry.
    store.EraseSection(QStringLiteral("b"));
    store.DeleteKey(QStringLiteral("c"), QStringLiteral("X"));
    store.WriteString(QStringLiteral("c"), QStringLiteral("Z"), QStringLiteral("new"));
    store.WriteString(QStringLiteral("B"), QStringLiteral("w"), QStringLiteral("again"));
    EXPECT_EQ(store.ReadString(QStringLiteral("C"), QStringLiteral("y"), {}), QStringLiteral("Cy"));
    EXPECT_EQ(store.ReadString(QStringLiteral("A"), QStringLiteral("z"), {}), QStringLiteral("Az"));
    EXPECT_FALSE(store.ValueExists(QStringLiteral("B"), QStringLiteral("x")));
    // The text also proves there are no duplicates: the write to "Z" changed z in place, and
    // section B holds only w, with none of its earlier keys.
    EXPECT_EQ(store.ToText(), QStringLiteral("[A]\nx=Ax\ny=Ay\nz=Az\n\n[C]\ny=Cy\nz=new\n\n[B]\nw=again\n"))
        << "a section erased and written again comes last";
}

TEST_F(SettingsStoreTest, RepeatedSectionsMergeIntoTheFirstInFileOrder)
{
    const QString fileName = Path(QStringLiteral("repeated.ini"));
    // The third header returns to A: z is added, while X=9 is dropped because x is already 1. The
    // fourth returns to B in the same way, dropping Y=8 and adding v.
    WriteFile(fileName, "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\nX=9\n[b]\nY=8\nv=4\n");
    TSettingsStore store(fileName);
    EXPECT_EQ(store.ToText(), QStringLiteral("[A]\nx=1\nz=3\n\n[B]\ny=2\nv=4\n"));
    // Unlike a repeated line in the file, where the first value wins, a write does replace the
    // value.
    store.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("5"));
    EXPECT_EQ(store.ReadSection(QStringLiteral("A")), (QStringList{QStringLiteral("x"), QStringLiteral("z")}))
        << "a write to a known key keeps its place and its first spelling";
    EXPECT_EQ(store.ReadString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("5"));
}

TEST_F(SettingsStoreTest, BatchWritesTheFileOnceWhenItCloses)
{
    const QString fileName = Path(QStringLiteral("batch.ini"));
    TSettingsStore store(fileName);
    {
        // While this object lives, writes change only the values in memory.
        TSettingsUpdate batch(store);
        store.WriteInteger(QStringLiteral("S"), QStringLiteral("a"), 1);
        EXPECT_FALSE(QFile::exists(fileName)) << "nothing written while the batch is open";
        batch.Commit();
    }
    // A separate store reads the value, since the first one would answer from memory whether or
    // not the file had been written.
    EXPECT_EQ(TSettingsStore(fileName).ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0), 1);
    // Atomic replacement leaves no temporary file behind.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("batch.ini")});
}

TEST_F(SettingsStoreTest, UnwritableFileRaisesNamingIt)
{
    // A folder standing where the file's folder should be: the write cannot succeed, even as root.
    WriteFile(Path(QStringLiteral("blocker")), "not a folder");
    // Opening raises nothing, as no settings file is there to read; the error comes with the first
    // write, which needs the folder.
    TSettingsStore store(Path(QStringLiteral("blocker/Orrindel.ini")));
    try {
        store.WriteInteger(QStringLiteral("S"), QStringLiteral("a"), 1);
        // FAIL records the failure and returns; it does not throw by default, so the handler below
        // cannot swallow it.
        FAIL() << "write reported as success";
    } catch (const ESettingsFileError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("blocker"))) << e.what();
    }
}

TEST_F(SettingsStoreTest, FullDiskKeepsTheOldFileAndSaysWhy)
{
    // A disk that takes only part of the file: the save fails loudly and the old file stays whole
    // (a save file committed over the failed write used to leave it empty or cut short).
    const QString fileName = Path(QStringLiteral("Orrindel.ini"));
    TSettingsStore store(fileName);
    {
        // Nothing calls Commit here: the batch also saves when it goes out of scope, as the size
        // check below confirms. Without the batch, the 310 writes would each replace the file.
        TSettingsUpdate batch(store);
        for (int s = 0; s < 31; ++s)
            for (int k = 0; k < 10; ++k)
                store.WriteString(QStringLiteral("Section%1").arg(s), QStringLiteral("Key%1").arg(k),
                                  QStringLiteral("value %1 %2").arg(s).arg(k));
    }
    const QByteArray old = ReadFile(fileName);
    // The file must be larger than the limit set below, or the next save would fit and nothing
    // would fail. The shortest value line has 15 bytes, so 310 of them already make 4650.
    ASSERT_GT(old.size(), 4096);
    {
        // The limit has to end with this scope, before the Flush further down, which needs room
        // for the whole file.
        const TFileSizeLimit limit(4096);
        try {
            store.WriteString(QStringLiteral("Section0"), QStringLiteral("Key0"), QStringLiteral("changed"));
            // Records the failure but goes on, so the checks on the old file still run.
            ADD_FAILURE() << "the write onto a full disk reported success";
        } catch (const ESettingsFileError& e) {
            // The message ends with the system's own text for the error, which tells the user more
            // than the file name alone.
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot write %1: File too large").arg(fileName));
        }
    }
    EXPECT_EQ(ReadFile(fileName), old) << "the old file is kept whole";
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Orrindel.ini")})
        << "the cut new file is removed";
    // The change is still pending and reaches the file once the disk takes it.
    store.Flush();
    // The failed write had already changed the value in memory, and Flush needed no second
    // WriteString to save it.
    EXPECT_EQ(TSettingsStore(fileName).ReadString(QStringLiteral("Section0"), QStringLiteral("Key0"), {}),
              QStringLiteral("changed"));
}

// A settings file that cannot be read whole is kept aside before the first write replaces it; one kept
// before is never replaced.
TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideBeforeItIsOverwritten)
{
    const QString fileName = Path(QStringLiteral("Orrindel.ini"));
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        bool Damaged;
    };
    // The first case gives its length, 14 bytes of text plus 4 binary ones, because a zero byte
    // among them would end a C string early.
    const Case cases[] = {
        {"binary bytes", QByteArray("[Misc]\nGood=1\n\x01\x02\x00\x7f", 18), true},
        {"a line that is no value", "[Misc]\nGood=1\nthis is no setting\n", true},
        {"a value before any section", "Stray=1\n[Misc]\nGood=1\n", true},
        {"sound", "; comment\n[Misc]\nGood=1\n\n[Other]\n\"quoted key\"=\" x \"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the case before left behind. A .corrupt file from it would push this case's
        // copy to a numbered name, and the check below would read the old one.
        for (const QString& name : QDir(FDir.path()).entryList(QDir::Files))
            QFile::remove(Path(name));
        WriteFile(fileName, c.Bytes);
        TSettingsStore store(fileName);
        EXPECT_EQ(store.Damaged(), c.Damaged);
        // Damage does not discard the readable part: Good is found even where the bad line comes
        // before its section.
        EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("Good"), 0), 1)
            << "what was read stays";
        // The first save is the moment the damaged file is set aside; opening alone only notes the
        // damage.
        store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 2);
        // The file on the disk is now one the store wrote itself, so the damage is over and later
        // saves make no further copy.
        EXPECT_FALSE(store.Damaged());
        // The copy must equal the damaged bytes exactly, including those the parser could not use.
        // For the sound file, empty bytes mean that no copy exists.
        EXPECT_EQ(ReadFile(fileName + QStringLiteral(".corrupt")), c.Damaged ? c.Bytes : QByteArray());
        EXPECT_EQ(TSettingsStore(fileName).ReadInteger(QStringLiteral("Misc"), QStringLiteral("New"), 0), 2);
    }
    // Damaged again with a copy kept before: that copy stays, the next one is numbered.
    WriteFile(fileName + QStringLiteral(".corrupt"), "older");
    WriteFile(fileName, "no settings at all");
    // The first free name is taken: .corrupt is in use, so the copy becomes .corrupt.1 and both
    // survive.
    TSettingsStore again(fileName);
    again.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 3);
    EXPECT_EQ(ReadFile(fileName + QStringLiteral(".corrupt.1")), QByteArray("no settings at all"));
    EXPECT_EQ(ReadFile(fileName + QStringLiteral(".corrupt")), QByteArray("older"));
}

// A file of hundreds of megabytes took seconds and gigabytes to read: beyond the bound it is damaged,
// nothing of it is read, and it is kept aside whole by the first write.
TEST_F(SettingsStoreTest, ATooLargeFileIsDamagedAndNotRead)
{
    const QString fileName = Path(QStringLiteral("Orrindel.ini"));
    WriteFile(fileName, "[Misc]\nGood=1\n");
    {
        QFile file(fileName);
        // One byte over the bound is the smallest size to be refused. Growing the file leaves its
        // valid first lines in place.
        ASSERT_TRUE(file.resize(kMaxSettingsFileSize + 1)); // sparse: nothing on the disk
    }
    TSettingsStore store(fileName);
    EXPECT_TRUE(store.Damaged());
    // Tells a file refused for its size from one whose content could not be parsed; Damaged holds
    // for both.
    EXPECT_TRUE(store.TooLarge());
    // Even the valid section at the start is left out, because the size is judged before any
    // content is used.
    EXPECT_TRUE(store.ReadSections().isEmpty()) << "the defaults are used";
    store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 2);
    // Only the size is compared, so the test need not load the large copy itself.
    EXPECT_EQ(QFileInfo(fileName + QStringLiteral(".corrupt")).size(), kMaxSettingsFileSize + 1);
    // Good is absent from the new file because it was never read; it survives only in the copy.
    EXPECT_EQ(ReadFile(fileName), QByteArray("[Misc]\nNew=2\n"));
}

// The file's mode is the user's: a replaced file keeps it, and a read-only file is never replaced
// (a rename would have put a writable one in its place); a file made read-only while the store is
// open is said once.
TEST_F(SettingsStoreTest, TheFilesModeIsKept)
{
    const QString fileName = Path(QStringLiteral("Orrindel.ini"));
    // Masks the file type out of st_mode and leaves the permission bits; 0 stands for a file that
    // cannot be examined.
    const auto mode = [&] {
        struct stat status = {};
        return ::stat(QFile::encodeName(fileName).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    WriteFile(fileName, "[Misc]\nGood=1\n");
    // Narrower than the mode a new file usually gets, so a replacement that did not carry the mode
    // over would show.
    ASSERT_EQ(::chmod(QFile::encodeName(fileName).constData(), 0600), 0);
    {
        TSettingsStore store(fileName);
        EXPECT_TRUE(store.Saving());
        store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 2);
        EXPECT_EQ(mode(), 0600u) << "a private file stays private";

        // Changed while the store is open, so the mode seen when it was opened no longer holds and
        // has to be looked at again before a save.
        ASSERT_EQ(::chmod(QFile::encodeName(fileName).constData(), 0444), 0);
        const QByteArray before = ReadFile(fileName);
        try {
            store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 3);
            ADD_FAILURE() << "a read-only file was replaced without a word";
        } catch (const ESettingsFileError& e) {
            EXPECT_EQ(e.Message(), ReadOnlySettingsFileText(fileName));
        }
        // The refusal switches saving off, which is why the next write raises nothing and leaves
        // the file alone.
        EXPECT_FALSE(store.Saving());
        store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 4); // said once only
        EXPECT_EQ(ReadFile(fileName), before);
    }
    TSettingsStore again(fileName);
    // This store finds the file read-only when it opens it, so saving is off from the start. The
    // write and the Flush below then pass without an exception, and the owner can ask ReadOnlyFile
    // to tell the user.
    EXPECT_TRUE(again.ReadOnlyFile());
    EXPECT_FALSE(again.Saving());
    // 2 is the last value that reached the file; 3 and 4 stayed in the memory of the earlier
    // store.
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Misc"), QStringLiteral("New"), 0), 2);
    again.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 5);
    again.Flush();
    EXPECT_EQ(mode(), 0444u);
    EXPECT_EQ(TSettingsStore(fileName).ReadInteger(QStringLiteral("Misc"), QStringLiteral("New"), 0), 2);
}

// Something at the name that is no file (a folder; a pipe would hold the reader until someone
// wrote into it) cannot be read; its owner stops the saving, and it stays as it was.
TEST_F(SettingsStoreTest, SomethingThatIsNoFileCannotBeRead)
{
    const QString folder = Path(QStringLiteral("Orrindel.ini"));
    const QString pipe = Path(QStringLiteral("pipe.ini"));
    // Makes a folder under the very name the settings file would have.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& fileName : {folder, pipe}) {
        SCOPED_TRACE(fileName.toStdString());
        // Built without a name and opened separately, so that the store outlives the exception and
        // can still be used after it.
        TSettingsStore store;
        try {
            store.Open(fileName);
            ADD_FAILURE() << "opened";
        } catch (const ESettingsFileError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot read the settings file ") + fileName))
                << e.what();
        }
        // The store does not have to be thrown away after a failed open: once saving is stopped,
        // it goes on working as a store in memory.
        store.StopSaving();
        store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("New"), 1);
        EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("New"), 0), 1) << "kept in memory";
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

TEST_F(SettingsStoreTest, PlainIniFilesReadAsWritten)
{
    // An old settings file: 8-bit text, quotes kept as they stand, lines without a name skipped.
    const QString fileName = Path(QStringLiteral("settings"));
    // \xE9 and \xE8 are é and è in Latin-1 and are not valid UTF-8 here, so this text has to be
    // read one byte per character.
    WriteFile(fileName,
              "; comment\r\n[Misc]\r\n  GlobalZoomPct = 150 \r\nQuoted=\"a\",b\r\n=nameless\r\nno equals\r\n"
              "Caf\xE9=cr\xE8me\r\n[Bible Text]\r\nMainFont=Tahoma\r\n");
    const TSettingsStore store(fileName, TSettingsFileFormat::sffPlainIni);
    EXPECT_EQ(store.ReadSections(), (QStringList{QStringLiteral("Misc"), QStringLiteral("Bible Text")}));
    // Blanks around the name and value of GlobalZoomPct are dropped, and the order of the file is
    // kept. The quotes of "a",b are part of the value, as this format has no quoting.
    EXPECT_EQ(
        store.ReadSectionValues(QStringLiteral("Misc")),
        (std::vector<std::pair<QString, QString>>{{QStringLiteral("GlobalZoomPct"), QStringLiteral("150")},
                                                  {QStringLiteral("Quoted"), QStringLiteral("\"a\",b")},
                                                  {QStringLiteral("Café"), QStringLiteral("crème")}}));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("misc"), QStringLiteral("globalzoompct"), 0), 150);
    // The plain format is for reading only: opening works, and the first write raises rather than
    // turn an old file into the store's own format.
    TSettingsStore writable(fileName, TSettingsFileFormat::sffPlainIni);
    EXPECT_THROW(writable.WriteString(QStringLiteral("Misc"), QStringLiteral("x"), QStringLiteral("y")),
                 ESettingsFileError);
}

TEST_F(SettingsStoreTest, EveryLineEndFormReadsTheSameSettings)
{
    // A file whose lines end with CR alone once read as one line, so every setting fell back to its
    // default. The escaped line break inside the quoted value is text, not a line end.
    const char* const lines[] = {"; comment",         "[Misc]",       "GlobalZoomPct=150", "",
                                 "Text=\"a\\r\\nb\"", "[Bible Text]", "MainFont=Tahoma"};
    const char* const lineEnds[] = {"\r", "\n", "\r\n"};
    // The lines, line i ended by lineEnd(i).
    const auto fileText = [&](auto lineEnd) {
        // The line end is asked for by index, so one builder makes both the uniform files and the
        // mixed one.
        QByteArray bytes;
        for (std::size_t i = 0; i < std::size(lines); ++i)
            bytes += QByteArray(lines[i]) + lineEnd(i);
        return bytes;
    };
    const auto each = [&](const char* end) { return fileText([end](std::size_t) { return end; }); };
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
    };
    // The mixed file goes through CR, LF and CR LF in turn, starting again at the fourth line.
    // Chopping one byte from the CR file leaves MainFont=Tahoma with no line end, and it must
    // still be read.
    const Case cases[] = {
        {"CR", each("\r")},
        {"LF", each("\n")},
        {"CR LF", each("\r\n")},
        {"mixed", fileText([&](std::size_t i) { return lineEnds[i % std::size(lineEnds)]; })},
        {"CR, none after the last line", each("\r").chopped(1)},
        // LF CR is two line ends (an empty line between), not one.
        {"LF CR", each("\n\r")},
    };
    const QString fileName = Path(QStringLiteral("line-ends.ini"));
    for (const Case& c : cases) {
        WriteFile(fileName, c.Bytes);
        // Both formats have to split lines alike, so each file is read once in each.
        for (const TSettingsFileFormat format :
             {TSettingsFileFormat::sffStore, TSettingsFileFormat::sffPlainIni}) {
            const TSettingsStore store(fileName, format);
            EXPECT_EQ(store.ReadSections(),
                      (QStringList{QStringLiteral("Misc"), QStringLiteral("Bible Text")}))
                << c.Name;
            EXPECT_EQ(store.ReadInteger(QStringLiteral("Misc"), QStringLiteral("GlobalZoomPct"), 0), 150)
                << c.Name;
            EXPECT_EQ(store.ReadString(QStringLiteral("Bible Text"), QStringLiteral("MainFont"), {}),
                      QStringLiteral("Tahoma"))
                << c.Name;
            // Checked for the store format only, since the plain one keeps the quotes and
            // backslashes as they stand.
            if (format == TSettingsFileFormat::sffStore)
                EXPECT_EQ(store.ReadString(QStringLiteral("Misc"), QStringLiteral("Text"), {}),
                          QStringLiteral("a\r\nb"))
                    << c.Name;
        }
    }
}

TEST(SettingsStoreLocations, UserFileLiesInTheConfigFolder)
{
    // Must come before the name is asked for: it points the standard folders at test locations
    // instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    const QString fileName = UserSettingsFileName();
    EXPECT_TRUE(fileName.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    EXPECT_TRUE(fileName.endsWith(QStringLiteral("/Orrindel.ini")));
    // The switch holds for the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECT, not ASSERT, so this line is reached even when one fails.
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace
