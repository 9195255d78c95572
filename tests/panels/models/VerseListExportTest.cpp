// The export file and the print text of a results panel, byte for byte, over the default library.
#include "panels/models/VerseListExport.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "platform/Exception.h"
#include "render/html/VersePage.h"
#include "support/ExceptionMessage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using VerseListExport = DefaultLibraryTest;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

const QByteArray kGen1v1 = "In the beginning God created the heaven and the earth.";
const QByteArray kJohn3v16 = "For God so loved the world, that he gave his only begotten Son, that whosoever "
                             "believeth in him should not perish, but have everlasting life.";
/// WEB Genesis 1:3 holds curly quotes.
const QByteArray kWebGen1v3 = "God said, \xE2\x80\x9CLet there be light,\xE2\x80\x9D and there was light.";
const QByteArray kBom = "\xEF\xBB\xBF";

// Each verse is one line followed by an empty line (text) or "<p>" (HTML); a separator is one empty
// line; lines end with CR LF; UTF-8, with the byte-order mark only when a character is not ASCII.
TEST_F(VerseListExport, FileBytesOfASmallListAsTextAndHtml)
{
    struct Case
    {
        const char* Name;
        bool Web;
        bool Html;
        QByteArray Expected;
    };
    const Case cases[] = {
        {"KJV text", false, false,
         "Genesis 1:1  " + kGen1v1 + "\r\n\r\n\r\nJohn 3:16  " + kJohn3v16 + "\r\n\r\n"},
        {"KJV HTML", false, true,
         "<b>Genesis 1:1  </b>" + kGen1v1 + "\r\n<p>\r\n\r\n<b>John 3:16  </b>" + kJohn3v16 + "\r\n<p>\r\n"},
        {"WEB text with curly quotes", true, false, kBom + "Genesis 1:3  " + kWebGen1v3 + "\r\n\r\n\r\n"},
        {"WEB HTML with curly quotes", true, true,
         kBom + "<b>Genesis 1:3  </b>" + kWebGen1v3 + "\r\n<p>\r\n\r\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TVerseList list = c.Web ? TVerseList{std::uint16_t(V(kGenesis, 1, 3)), kVerseListSeparator}
                                      : TVerseList{std::uint16_t(V(kGenesis, 1, 1)), kVerseListSeparator,
                                                   std::uint16_t(V(kJohn, 3, 16))};
        const TStringList lines =
            BuildVerseListExportLines(list, c.Web ? *FWEB : *FKJV, TPropertiesFormatting(), c.Html);
        const QString path = dir.filePath(QStringLiteral("export.html"));
        SaveVerseListExport(path, lines);
        EXPECT_EQ(ReadFile(path), c.Expected);
    }
}

// Character 128 is the first that is not ASCII; verses outside the Bible are left out as copies
// leave them out.
TEST_F(VerseListExport, TheMarkStartsAboveAsciiAndForeignVersesAreLeftOut)
{
    TStringList lines;
    lines.Add(QStringLiteral("plain"));
    EXPECT_EQ(VerseListExportBytes(lines), QByteArray("plain\r\n"));
    lines.Add(QString(QChar(0x80)));
    EXPECT_EQ(VerseListExportBytes(lines), kBom + "plain\r\n\xC2\x80\r\n");

    const TStringList foreign =
        BuildVerseListExportLines({0, 40000, std::uint16_t(V(kGenesis, 1, 1))}, *FKJV, {}, false);
    EXPECT_EQ(foreign.Text(),
              QStringLiteral("Genesis 1:1  ") + QString::fromLatin1(kGen1v1) + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(VersesOfBible({0, 5, kVerseListSeparator, 40000, 31102}, *FKJV), (TVerseList{5, 31102}));
}

TEST_F(VerseListExport, AFolderThatCannotTakeTheFileRaisesWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/export.txt"));
    TStringList lines;
    lines.Add(QStringLiteral("text"));
    try {
        SaveVerseListExport(path, lines);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot write ") + path))
            << qPrintable(e.Message());
    }
}

TEST_F(VerseListExport, PrintTextIsTheStyleBlockThenOneVerseALine)
{
    const TVerseList list = {std::uint16_t(V(kGenesis, 1, 1)), kVerseListSeparator, 40000,
                             std::uint16_t(V(kJohn, 3, 16))};
    EXPECT_EQ(
        BuildVerseListPrintHtml(list, *FKJV, TPropertiesFormatting(), QStringLiteral("<style></style>")),
        QStringLiteral("<style></style>\r\n<b>Genesis 1:1  </b>") + QString::fromLatin1(kGen1v1) +
            QStringLiteral("<p>\r\n<b>John 3:16  </b>") + QString::fromLatin1(kJohn3v16) +
            QStringLiteral("<p>\r\n"));
}

} // namespace
