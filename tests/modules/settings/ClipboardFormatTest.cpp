/*
 * Checks that the byte offsets in the HTML clipboard header agree with the document behind it. A
 * document is built round a fragment, formatted with its header, and cut up again at the offsets
 * read back from the result.
 */
#include "modules/settings/HtmlClipboardFormat.h"

#include <gtest/gtest.h>

namespace {

// Reads the ten digits after the field name; gives -1 if the field is absent.
int Offset(const QByteArray& data, const char* field)
{
    const qsizetype at = data.indexOf(field);
    return at < 0 ? -1 : data.mid(at + qstrlen(field), 10).toInt();
}

TEST(HtmlClipboardFormat, OffsetsPointIntoTheData)
{
    const QByteArray data = FormatHtmlClipboardData(BuildHtmlClipboardDocument(QStringLiteral("abc")));
    EXPECT_TRUE(data.startsWith("Version:1.0\r\nStartHTML:0000000105\r\nEndHTML:"));
    const int startHtml = Offset(data, "StartHTML:");
    const int endHtml = Offset(data, "EndHTML:");
    const int startFragment = Offset(data, "StartFragment:");
    const int endFragment = Offset(data, "EndFragment:");
    // The header's own length: 13 + 22 + 20 + 26 + 24 bytes for its five lines.
    EXPECT_EQ(startHtml, 105);
    EXPECT_EQ(startFragment, 138);
    EXPECT_EQ(data.mid(startFragment, 3), "abc");
    EXPECT_EQ(data.mid(startHtml, 12), "<html><body>");
    EXPECT_EQ(data.mid(endFragment, 18), "<!--EndFragment-->");
    EXPECT_EQ(data.mid(endHtml - 14, 14), "</body></html>");
    EXPECT_EQ(data.mid(endHtml), QByteArray(" \0", 2)) << "one blank and the terminating zero";
}

TEST(HtmlClipboardFormat, OffsetsCountBytesOfUtf8)
{
    // Non-ASCII text takes several bytes each: offsets are byte offsets, not characters.
    const QString fragment = QStringLiteral("ἐν ἀρχῇ <b>XXXXXXXXXX</b>");
    const QByteArray data = FormatHtmlClipboardData(BuildHtmlClipboardDocument(fragment));
    const int startFragment = Offset(data, "StartFragment:");
    const int endFragment = Offset(data, "EndFragment:");
    // The marked range includes one blank after the fragment.
    EXPECT_EQ(data.mid(startFragment, endFragment - startFragment), fragment.toUtf8() + ' ');
}

TEST(HtmlClipboardFormat, DocumentWithoutFragmentCommentsIsRefused)
{
    try {
        // Has a start comment but no end comment, so the end offset cannot be found.
        FormatHtmlClipboardData("<html><body><!--StartFragment-->x</body></html>");
        FAIL() << "accepted";
    } catch (const EHtmlClipboardError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Undefined start or end position in HTML copy"));
    }
}

} // namespace
