/*
 * Pins down the binary file that stores highlights, both byte by byte and by what a reader gets
 * back from it. Tests produce bytes through TBibleHighlighter::WriteToFile or
 * EncodeHighlighterFile, then check fields at fixed offsets or load the file into a second
 * highlighter. The layout is a 325-byte header, then for each Bible a 25-byte record followed by
 * its 18-byte word records. Damage tests change a few bytes of one good image and expect an
 * exception that leaves the highlights in memory as they were.
 */
#include "HighlighterTestSupport.h"

#include "fixtures/FakeMainServices.h"
#include "support/ExceptionMessage.h"

#include "render/highlighter/BibleHighlighter.h"
#include "render/highlighter/HighlighterFile.h"
#include "render/html/ModuleServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

using namespace HighlighterTest;

namespace {

// A file that cannot be opened gives the text "<missing>" instead of an empty array, so an absent
// file and an empty one stay distinct. SaveRaisesOnSaveBeforeWriting depends on that.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERT macros return from this helper alone: after a failed write the test is marked failed,
// but its caller runs on. They also require the void return type.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncation matters because the damage test writes one path again and again with different
    // lengths; a tail left from a longer case would change the file size being tested.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Copies the bytes out because fields such as the 64-bit size at offset 301 are not aligned, so
// reading through a cast pointer would be undefined. There is no range check: callers assert the
// array's size first. The value is taken in the machine's own byte order.
template <class T> T At(const QByteArray& bytes, qsizetype offset)
{
    T value{};
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// The counterpart of At. The non-const data() detaches the array, so other QByteArray copies
// sharing the same buffer keep their contents.
template <class T> void SetAt(QByteArray& bytes, qsizetype offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class HighlighterFile : public ::testing::Test
{
protected:
    QString PathOf(const char* name) const { return QDir(Dir.path()).filePath(QLatin1String(name)); }

    // GoogleTest builds a new fixture for each test, so each gets its own folder, deleted with its
    // contents afterwards. File names can therefore repeat between tests.
    QTemporaryDir Dir;
};

// Walks the whole header: the magic with its length byte, the friendly name with its length byte
// at 96, the header size at 297, the file size at 301, three record sizes, and the module count at
// 321. The count is four bytes, so the header ends at 325.
TEST_F(HighlighterFile, EmptyHighlighterIsExactlyTheHeader)
{
    TBibleHighlighter h(QStringLiteral("Default Highlighter"));
    const QString path = PathOf("Highlighting.qv6hilite");
    h.WriteToFile(path);
    const QByteArray bytes = ReadAll(path);
    // An ASSERT, because the reads below would run past the end of a shorter array.
    ASSERT_EQ(bytes.size(), 325);
    EXPECT_EQ(At<std::uint8_t>(bytes, 0), 90);
    EXPECT_EQ(bytes.mid(1, 90), QByteArray(kHighlighterFileMagic));
    EXPECT_EQ(bytes.mid(91, 5), QByteArray(5, '\0'));
    EXPECT_EQ(At<std::uint8_t>(bytes, 96), 19);
    EXPECT_EQ(bytes.mid(97, 19), QByteArray("Default Highlighter"));
    // The name has a slot of 200 bytes, 97 to 296. "Default Highlighter" fills 19 of them and the
    // other 181 must be zero, so that equal contents give equal files.
    EXPECT_EQ(bytes.mid(116, 297 - 116), QByteArray(297 - 116, '\0'));
    EXPECT_EQ(At<std::int32_t>(bytes, 297), 325);
    EXPECT_EQ(At<std::int64_t>(bytes, 301), 325);
    // The sizes of the stored properties and of a word key: 14 + 4 gives the 18 bytes of one word
    // record.
    EXPECT_EQ(At<std::int32_t>(bytes, 309), 14);
    EXPECT_EQ(At<std::int32_t>(bytes, 313), 4);
    EXPECT_EQ(At<std::int32_t>(bytes, 317), 25);
    EXPECT_EQ(At<std::int32_t>(bytes, 321), 0);

    // Starts with a different name, so the last check shows that loading replaces it.
    TBibleHighlighter back(QStringLiteral("other"));
    back.SetFileName(path);
    back.LoadFromFile();
    EXPECT_FALSE(back.MarkupExists());
    EXPECT_EQ(back.FriendlyName(), QStringLiteral("Default Highlighter"));
}

TEST_F(HighlighterFile, RecordLayout)
{
    TBibleHighlighter h(QStringLiteral("n"));
    TBHHighlightProperties props;
    // Four different bytes, so that a swapped byte order or a lost high byte would show up in the
    // checks below.
    props.BackColorRGB = 0x11223344;
    props.TextColorRGB = -1;
    props.BorderColorRGB = 0x0A0B0C;
    props.BorderSides = hbsAll;
    props.BorderStyle = hbstRidge;
    // Both numbers sit at an upper limit: 31102 is the last verse the reader accepts, and 65535 is
    // the largest word index that fits the 16-bit field.
    h.SetHighlightingFromSelection(Sel(QStringLiteral("Ä1"), 31102, {65535}), props, {hbReplaceAll});
    const QString path = PathOf("layout");
    h.WriteToFile(path);
    const QByteArray bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 325 + 25 + 18);
    EXPECT_EQ(At<std::int32_t>(bytes, 321), 1);
    EXPECT_EQ(At<std::int64_t>(bytes, 301), 325 + 25 + 18);
    const QByteArray module = bytes.mid(325, 25);
    // The length byte counts UTF-8 bytes, not characters: "Ä" takes two (C3 84) and "1" takes one,
    // which makes 3. The literal is split because \x84 directly followed by 1 would be read as one
    // longer hex escape.
    EXPECT_EQ(module.left(4), QByteArray("\x03\xC3\x84"
                                         "1"));
    // The title field is a length byte plus 20 bytes. Four are used here, the other 17 are zero,
    // and the word count follows at offset 21 of the record.
    EXPECT_EQ(module.mid(4, 17), QByteArray(17, '\0'));
    EXPECT_EQ(At<std::int32_t>(module, 21), 1);
    // The first word record starts right after the module record, at 325 + 25 = 350.
    const QByteArray word = bytes.mid(350);
    EXPECT_EQ(At<std::uint16_t>(word, 0), 31102);
    EXPECT_EQ(At<std::uint16_t>(word, 2), 65535);
    EXPECT_EQ(At<std::int32_t>(word, 4), 0x11223344);
    EXPECT_EQ(At<std::int32_t>(word, 8), -1);
    EXPECT_EQ(At<std::int32_t>(word, 12), 0x0A0B0C);
    // The border sides and style are stored as one byte each, taken from the enumerators: hbsAll
    // is 3 and hbstRidge is 6. Renumbering those enumerators would change what existing files
    // mean.
    EXPECT_EQ(At<std::uint8_t>(word, 16), 3);
    EXPECT_EQ(At<std::uint8_t>(word, 17), 6);
}

TEST_F(HighlighterFile, RoundTripKeepsEveryHighlight)
{
    TBibleHighlighter h(QStringLiteral("Mes surlignages — ελληνικά"));
    h.SetHighlightingFromSelection(Sel("KJV", 1, {0, 1, 2}) + Sel("KJV", 31102, {7}), Back(0x00FFFF),
                                   kBackgroundPart);
    // Word 2 of verse 1 is in this selection and in the one before, so a word touched by two
    // separate changes goes through the file as well.
    h.SetHighlightingFromSelection(Sel("KJV", 1, {2, 3}), Underline(0x0000FF), kUnderlinePart);
    h.SetHighlightingFromSelection(Sel(QStringLiteral("ΚΟΙΝΗ"), 23146, {0}), Back(0x80FF80), kBackgroundPart);
    h.SetHighlightingFromSelection(Sel(QStringLiteral("中文本"), 500, {12}), Underline(0), kUnderlinePart);
    // Emptied: not written, and gone after the reload.
    h.SetHighlightingFromSelection(Sel("WEB", 3, {1}), Back(1), kBackgroundPart);
    h.SetHighlightingFromSelection(Sel("WEB", 3, {1}), TBHHighlightProperties{}, kBackgroundPart);
    h.SetHighlightingFromSelection(Sel("KJV", 9, {1}), Back(1), kBackgroundPart);
    h.SetHighlightingFromSelection(Sel("KJV", 9, {1}), TBHHighlightProperties{}, {hbReplaceAll});
    // Clearing the last highlight leaves the empty verse and Bible entries in memory, so it is up
    // to the writer to skip them. These checks make sure that the situation really exists before
    // the save.
    ASSERT_TRUE(h.ContainsMarkup(QStringLiteral("WEB")));
    ASSERT_TRUE(h.ContainsMarkup(QStringLiteral("KJV"), 9));

    const QString path = PathOf("Highlighting.qv6hilite");
    h.SetFileName(path);
    h.WriteToFile();
    // Three modules are left: KJV and the two Bibles with Greek and Chinese titles.
    EXPECT_EQ(At<std::int32_t>(ReadAll(path), 321), 3) << "the emptied Bible is no module record";

    TBibleHighlighter back(QString{});
    back.LoadFromFile(path);
    EXPECT_EQ(back.FriendlyName(), h.FriendlyName());
    // The expected map is the one in memory minus the two emptied entries, WEB as a whole and
    // verse 9 of KJV.
    TBHVersionHighlights expected = h.VersionHighlighters();
    expected.erase(QStringLiteral("WEB"));
    expected[QStringLiteral("KJV")].erase(9);
    EXPECT_EQ(back.VersionHighlighters(), expected);
    EXPECT_FALSE(back.ContainsMarkup(QStringLiteral("WEB")));
    EXPECT_FALSE(back.ContainsMarkup(QStringLiteral("KJV"), 9));

    // Written again, the file is the same byte for byte.
    const QString again = PathOf("again");
    // The reloaded highlighter has no emptied entries while the first one does, so equal bytes
    // also show that such entries leave no trace in the file.
    back.WriteToFile(again);
    EXPECT_EQ(ReadAll(again), ReadAll(path));
}

// The stored name is limited to 200 UTF-8 bytes, and a character that would cross the limit is
// dropped whole, since half of one would not be valid text.
TEST_F(HighlighterFile, FriendlyNameCutAtACharacterBoundary)
{
    struct Case
    {
        const char* name;
        QString friendlyName;
        QString stored;
    };
    const QString a198(198, QLatin1Char('a'));
    const QString a199(199, QLatin1Char('a'));
    const QString a200(200, QLatin1Char('a'));
    // Some sums: 199 letters and a two-byte "é" make 201 bytes, so the "é" goes and 199 remain;
    // with 198 letters it ends exactly at 200 and stays. The emoji is two UTF-16 units but four
    // UTF-8 bytes, 202 in all, so both units go. 150 Greek letters take 300 bytes, and 100 of them
    // fit.
    const Case cases[] = {
        {"200 bytes kept", a200, a200},
        {"201 bytes cut", a200 + QLatin1Char('b'), a200},
        {"over 255 bytes", QString(300, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
        {"two-byte character across the cut", a199 + QStringLiteral("é"), a199},
        {"two-byte character ending at the cut", a198 + QStringLiteral("é"), a198 + QStringLiteral("é")},
        {"three-byte character across the cut", a198 + QStringLiteral("€"), a198},
        {"surrogate pair across the cut", a198 + QStringLiteral("\U0001F600"), a198},
        {"all Greek", QString(150, QChar(0x03B1)), QString(100, QChar(0x03B1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBibleHighlighter h(c.friendlyName);
        const QString path = PathOf("names");
        h.WriteToFile(path);
        TBibleHighlighter back(QString{});
        back.LoadFromFile(path);
        EXPECT_EQ(back.FriendlyName(), c.stored);
    }
}

/// A file made by hand may hold a title of up to 20 bytes (longer than a selection names); it is
/// read and written back unchanged.
TEST_F(HighlighterFile, TwentyByteTitleKept)
{
    TBHVersionHighlights versions;
    const QString title = QStringLiteral("ÄÄÄÄÄÄÄÄÄÄ"); // 20 bytes
    // The map is keyed by short title, then verse, then word index.
    versions[title][42][3] = Back(7);
    const QByteArray bytes = EncodeHighlighterFile(QStringLiteral("n"), versions);
    // Offset 325 is the length byte of the first module record, here at the largest value the
    // reader accepts.
    ASSERT_EQ(bytes[325], char(20));
    const QString path = PathOf("twenty");
    WriteAll(path, bytes);
    TBibleHighlighter h(QString{});
    h.LoadFromFile(path);
    EXPECT_EQ(h.VersionHighlighters(), versions);
    h.WriteToFile(path);
    EXPECT_EQ(ReadAll(path), bytes);
}

// The callback belongs to a save that can go ahead: a save without a file name fails first and
// must not raise it.
TEST_F(HighlighterFile, SaveRaisesOnSaveBeforeWriting)
{
    TFakeMainServices main;
    TBibleHighlighter& h = *MainModules->UserHighlighter();
    const QString path = PathOf("Highlighting.qv6hilite");
    h.SetFileName(path);
    EXPECT_EQ(MessageOf([&] { TBibleHighlighter(QStringLiteral("n")).WriteToFile(); }),
              QStringLiteral("No file name specified"));
    EXPECT_TRUE(main.Calls.isEmpty());

    h.SetHighlightingFromSelection(Sel("KJV", 1, {0}), Back(1), kBackgroundPart);
    // A start value unlike "<missing>" or any file contents, so a callback that did not run cannot
    // pass the check below.
    QByteArray seen = "<not called>";
    // Reads the file at the moment of the call. As the folder is still empty then, "<missing>"
    // shows that the write comes later.
    h.SetOnSave([&] {
        main.Calls << QStringLiteral("UserHighlighter OnSave");
        seen = ReadAll(path);
    });
    h.WriteToFile();
    EXPECT_EQ(main.Calls, QStringList{QStringLiteral("UserHighlighter OnSave")});
    EXPECT_EQ(seen, QByteArray("<missing>")) << "OnSave comes before the file is written";
    EXPECT_EQ(ReadAll(path).size(), 325 + 25 + 18);
}

/// A well-formed file of one Bible "KJV" with words (1, 0) and (2, 5), to damage.
QByteArray GoodFile()
{
    // The image is 386 bytes: the header, the KJV record at 325, word (1, 0) at 350 and word (2,
    // 5) at 368.
    TBHVersionHighlights versions;
    versions[QStringLiteral("KJV")][1][0] = Back(1);
    versions[QStringLiteral("KJV")][2][5] = Back(2);
    return EncodeHighlighterFile(QStringLiteral("n"), versions);
}

/// Adjusts the stored file size to the bytes, so that a record fault is what the reader meets.
QByteArray WithSize(QByteArray bytes)
{
    // Without this the reader would stop at the size check, whose message carries no detail.
    SetAt<std::int64_t>(bytes, 301, bytes.size());
    return bytes;
}

// The table follows the reader's stages. Fewer than 325 bytes gives the "Invalid highlighter data
// file in" message; a wrong magic, size field or file length gives the "corrupt" message without
// detail; an overlong name or a fault in the counts and records adds its own explanation after the
// path.
TEST_F(HighlighterFile, DamagedFilesRaiseAndChangeNothing)
{
    const QByteArray good = GoodFile();
    ASSERT_EQ(good.size(), 325 + 25 + 2 * 18);
    constexpr qsizetype kModule = 325;
    constexpr qsizetype kWord1 = 325 + 25;
    constexpr qsizetype kWord2 = kWord1 + 18;
    const QString invalid = QStringLiteral("Invalid highlighter data file in ");
    const QString corrupt = QStringLiteral("Invalid or corrupt highlighter data file ");
    struct Case
    {
        const char* name;
        std::function<QByteArray()> bytes;
        QString prefix;    ///< message start; the path follows
        const char* fault; ///< what follows the path
    };
    // Makes a case out of a small change: the returned function edits a new copy of the good image
    // at each call, so no case sees the damage of another.
    auto edit = [good](auto change) {
        return [good, change] {
            QByteArray b = good;
            change(b);
            return b;
        };
    };
    // Some cases by number: three word records would end at 350 + 54 = 404, past 386. The huge
    // count times 18 does not fit 32 bits, so the end has to be computed in a wider type to be
    // refused. For invalid UTF-8 the "J" of "KJV" becomes C3, which needs a continuation byte, but
    // "V" follows.
    const Case cases[] = {
        {"empty", [] { return QByteArray(); }, invalid, ""},
        {"shorter than the header", [good] { return good.left(324); }, invalid, ""},
        {"magic changed", edit([](QByteArray& b) { b[40] = 'x'; }), corrupt, ""},
        {"magic length byte", edit([](QByteArray& b) { b[0] = char(89); }), corrupt, ""},
        {"header size", edit([](QByteArray& b) { SetAt<std::int32_t>(b, 297, 324); }), corrupt, ""},
        {"a byte appended", edit([](QByteArray& b) { b += '\0'; }), corrupt, ""},
        {"truncated records", [good] { return good.left(good.size() - 1); }, corrupt, ""},
        {"properties size", edit([](QByteArray& b) { SetAt<std::int32_t>(b, 309, 16); }), corrupt, ""},
        {"word key size", edit([](QByteArray& b) { SetAt<std::int32_t>(b, 313, 8); }), corrupt, ""},
        {"module record size", edit([](QByteArray& b) { SetAt<std::int32_t>(b, 317, 24); }), corrupt, ""},
        {"friendly name over 200 bytes", edit([](QByteArray& b) { b[96] = char(201); }), corrupt,
         ": the friendly name is longer than 200 bytes"},
        {"module count past the end", edit([](QByteArray& b) { SetAt<std::int32_t>(b, 321, 2); }), corrupt,
         ": module record 2 of 2 ends past the end of the file"},
        {"negative module count", edit([](QByteArray& b) { SetAt<std::int32_t>(b, 321, -1); }), corrupt,
         ": the module count -1 is negative"},
        {"word count past the end", edit([](QByteArray& b) { SetAt<std::int32_t>(b, kModule + 21, 3); }),
         corrupt, ": the 3 word records of \"KJV\" end past the end of the file"},
        {"huge word count", edit([](QByteArray& b) { SetAt<std::int32_t>(b, kModule + 21, 0x7FFFFFFF); }),
         corrupt, ": the 2147483647 word records of \"KJV\" end past the end of the file"},
        {"negative word count", edit([](QByteArray& b) { SetAt<std::int32_t>(b, kModule + 21, -2); }),
         corrupt, ": the word count -2 of \"KJV\" is negative"},
        {"bytes after the last record", [good] { return WithSize(good + QByteArray(18, '\0')); }, corrupt,
         ": 18 bytes follow the last record"},
        {"title over 20 bytes", edit([](QByteArray& b) { b[kModule] = char(21); }), corrupt,
         ": a Bible's short title is longer than 20 bytes"},
        {"title not UTF-8", edit([](QByteArray& b) { b[kModule + 2] = char(0xC3); }), corrupt,
         ": a Bible's short title is not valid UTF-8"},
        {"verse 0", edit([](QByteArray& b) { SetAt<std::uint16_t>(b, kWord2, 0); }), corrupt,
         ": verse number 0 of \"KJV\" is outside 1..31102"},
        {"verse 31103", edit([](QByteArray& b) { SetAt<std::uint16_t>(b, kWord1, 31103); }), corrupt,
         ": verse number 31103 of \"KJV\" is outside 1..31102"},
        {"word stored twice", edit([](QByteArray& b) {
             // Turns the second key (2, 5) into (1, 0), the key of the first record.
             SetAt<std::uint16_t>(b, kWord2, 1);
             SetAt<std::uint16_t>(b, kWord2 + 2, 0);
         }),
         corrupt, ": word 0 of verse 1 of \"KJV\" is stored twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("damaged.qv6hilite");
        WriteAll(path, c.bytes());
        TBibleHighlighter h(QStringLiteral("before"));
        // Gives the highlighter contents of its own, which must survive the failed load.
        h.SetHighlightingFromSelection(Sel("WEB", 7, {1}), Back(3), kBackgroundPart);
        const TBHVersionHighlights before = h.VersionHighlighters();
        const QString message = MessageOf([&] { h.LoadFromFile(path); });
        EXPECT_EQ(message, c.prefix + path + QString::fromUtf8(c.fault));
        // Loads a second time because MessageOf checks the text but not the exact exception type.
        EXPECT_THROW(h.LoadFromFile(path), EHighlighterFileError);
        // Holds only if the reader decodes the whole file before it replaces anything: the
        // duplicate word, for example, is found after a good record has already been read.
        EXPECT_EQ(h.VersionHighlighters(), before);
        EXPECT_EQ(h.FriendlyName(), QStringLiteral("before"));
    }
}

TEST_F(HighlighterFile, ExactHeaderWithNoModulesIsAccepted)
{
    QByteArray bytes = GoodFile().left(325);
    // The cut header still claims one module and the old size of 386, so both fields have to be
    // corrected before it describes itself.
    SetAt<std::int32_t>(bytes, 321, 0);
    bytes = WithSize(bytes);
    const QString path = PathOf("header-only");
    WriteAll(path, bytes);
    TBibleHighlighter h(QString{});
    // A highlight set beforehand shows that loading an empty file clears what was there instead of
    // merging.
    h.SetHighlightingFromSelection(Sel("KJV", 1, {0}), Back(1), kBackgroundPart);
    h.LoadFromFile(path);
    EXPECT_FALSE(h.MarkupExists());
}

TEST_F(HighlighterFile, MissingFileNamesIt)
{
    TBibleHighlighter h(QString{});
    const QString path = PathOf("none.qv6hilite");
    EXPECT_TRUE(
        MessageOf([&] { h.LoadFromFile(path); }).startsWith(QStringLiteral("Cannot open file \"") + path));
    // The failed load above was given a path, yet the highlighter still has no file name of its
    // own.
    EXPECT_EQ(MessageOf([&] { h.LoadFromFile(); }), QStringLiteral("No file name specified"));
}

} // namespace
