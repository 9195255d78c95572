/*
 * Turns a verse list into text lines, the lines into file bytes and the bytes into a saved file,
 * with a separate route that builds HTML for the printer. The functions that walk a verse list
 * share one range check, so an entry the Bible does not number never reaches the formatter. The
 * byte-order mark is decided on the lines, before they are encoded.
 */
#include "panels/models/VerseListExport.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/FileWriting.h"
#include "render/html/VerseFormat.h"
#include "render/html/VersePage.h"

namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// The separator is tested by itself, so the answer does not depend on whether its value happens to
// fall inside the Bible's range.
bool IsVerseOf(int verse, const TQVBibleModule& bible)
{
    return verse != kVerseListSeparator && verse >= 1 && verse <= bible.NumberOfVerses();
}

bool HasNonAsciiChar(const TStringList& lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        for (const QChar c : lines[i])
            if (c.unicode() > 127)
                return true;
    return false;
}

} // namespace

TVerseList VersesOfBible(const TVerseList& Verses, const TQVBibleModule& Bible)
{
    TVerseList verses;
    verses.reserve(Verses.size());
    for (const std::uint16_t v : Verses)
        if (IsVerseOf(v, Bible))
            verses.push_back(v);
    return verses;
}

TStringList BuildVerseListExportLines(const TVerseList& Verses, const TQVBibleModule& Bible,
                                      const TPropertiesFormatting& Format, bool HTML)
{
    TStringList lines;
    // In a text export, a verse, a separator and another verse give five lines: verse, empty,
    // empty, verse, empty.
    for (const std::uint16_t v : Verses) {
        if (v == kVerseListSeparator) {
            lines.Add(QString());
        } else if (IsVerseOf(v, Bible)) {
            lines.Add(FormatVerseSpan(v, v, Bible, Format, HTML, false));
            lines.Add(HTML ? QStringLiteral("<p>") : QString());
        }
    }
    return lines;
}

QByteArray VerseListExportBytes(const TStringList& Lines)
{
    QByteArray bytes;
    if (HasNonAsciiChar(Lines))
        bytes = kUtf8Mark;
    return bytes + Lines.Text().toUtf8();
}

QByteArray VerseExportBytes(const QString& Text, bool HTML)
{
    TStringList lines;
    lines.SetText(Text);
    QByteArray bytes = VerseListExportBytes(lines);
    // Text with a character above 127 already carries the mark from VerseListExportBytes; the
    // startsWith test keeps it from being written twice.
    if (HTML && !bytes.startsWith(kUtf8Mark))
        bytes.prepend(kUtf8Mark);
    return bytes;
}

void SaveVerseListExport(const QString& FileName, const TStringList& Lines)
{
    WriteFileInOneStep(FileName, VerseListExportBytes(Lines));
}

QString BuildVerseListPrintHtml(const TVerseList& Verses, const TQVBibleModule& Bible,
                                const TPropertiesFormatting& Format, const QString& StyleBlock)
{
    TStringList lines;
    lines.Add(StyleBlock);
    for (const std::uint16_t v : Verses)
        if (IsVerseOf(v, Bible))
            lines.Add(FormatVerseSpan(v, v, Bible, Format, true, false) + QStringLiteral("<p>"));
    return lines.Text();
}
