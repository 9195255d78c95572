/*
 * Turns the HTML of module entries into text fit for output, either as HTML or as plain text.
 * FormatModuleText chains most of the helpers: it cleans the reference tags, rewrites them as
 * anchors on request, transcribes Greek and Hebrew words, collapses white space and, for plain
 * text, hands the result to PlainTextFromHTML. The order matters, since the cleaning step finds
 * references by their original tags. The functions keep no state between calls apart from constant
 * compiled patterns.
 */
#include "render/html/ExportProcs.h"

#include "modules/strongs/StrongsTranscription.h"
#include "platform/Regex.h"
#include "render/html/HtmlText.h"

QString HTMLEncodeText(const QString& text, bool spacesToNbsp)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // The loop sees UTF-16 units, so both halves of a surrogate pair reach the default branch and
    // are copied in order.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case ' ':
            out += spacesToNbsp ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString CollapseWhiteSpace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        const bool white = c.unicode() <= 19 || c.unicode() == 32;
        if (white) {
            // The space is written when a run starts, so "a", tab, newline, "b" gives "a b", and a
            // leading run still leaves one space.
            if (!inRun)
                out += QLatin1Char(' ');
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

bool StringsHaveHighChars(const TStringList& list)
{
    for (const QString& line : list)
        for (const QChar c : line)
            if (c.unicode() > 128)
                return true;
    return false;
}

QString TrimControlAndSpace(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    // Stops at `start`, so text of nothing but blanks ends with both indexes equal and yields an
    // empty string.
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QString PlainTextFromHTML(const QString& html)
{
    QString text = TrimControlAndSpace(html);
    if (text.isEmpty())
        return QString();

    // Keep apart the words that tags would glue together, then stand in for pictures.
    static const TRegex openAfterWord(QStringLiteral("(?<=\\w)<(?!/)"));
    // With the pattern above, "one<b>two</b>three" becomes "one <b>two</b> three"; closing tags
    // get no space before them, so "two" stays next to its own end tag.
    static const TRegex wordAfterClose(QStringLiteral("(</[^>]+>)(?=\\w)"));
    static const TRegex image(QStringLiteral("<img[^>]*>"), TRegex::roCaseless);
    text = openAfterWord.Replace(text, QStringLiteral(" <"));
    text = wordAfterClose.Replace(text, QStringLiteral("$1 "));
    text = image.Replace(text, QStringLiteral(" [Image] "));

    // The lowered copy serves the tag tests alone; the returned text keeps its case.
    const QString lower = text.toLower();
    if (!lower.contains(QLatin1String("<body"))) {
        // A frame set takes the place of the body: such a document has none.
        if (lower.contains(QLatin1String("<frameset")))
            return QStringLiteral("PlainTextFromHTML Error");
        text = QStringLiteral("<html><body>") + text + QStringLiteral("</body></html>");
    }
    // Trimmed again because the picture replacement adds spaces that may now stand at either end.
    return TrimControlAndSpace(HtmlToInnerText(text));
}

QString VrlTagsToScripRef(const QString& text)
{
    static const TRegex openTag(QStringLiteral("<vrl:[^>]*>"));
    QString out = openTag.Replace(text, QStringLiteral("<scripref>"));
    out.replace(QLatin1String("</vrl>"), QLatin1String("</scripref>"));
    return out;
}

void TranscribeWordTags(QString& text, const QString& tag, QString (*toUnicode)(const QString&),
                        const QString& open, const QString& close)
{
    ReplaceElements(text, QLatin1Char('<') + tag + QLatin1Char('>'),
                    QStringLiteral("</") + tag + QLatin1Char('>'), [&](const QString& words) {
                        return open + HTMLEncodeText(toUnicode(DecodeTranscribedWord(words))) + close;
                    });
}

QString FormatModuleText(const QString& Text, const TQVDictionaryModule*, const TQVBibleModule*,
                         bool PlainText, bool MakeLinks)
{
    QString text = Text;
    // The editor's "#" marks around recognised references must not reach output.
    qsizetype pos = 0;
    // The stretch cleaned runs from the opening tag to its end tag, covering the link list and the
    // visible text. `pos` then moves by the shortened length, landing on the end tag. An opening
    // tag without an end stops the loop and leaves the rest as it was.
    while ((pos = text.indexOf(QLatin1String("<vrl:"), pos)) >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("</vrl"), pos);
        if (end < 0)
            break;
        const QString inside = text.mid(pos, end - pos);
        QString cleaned = inside;
        cleaned.remove(QLatin1Char('#'));
        text.replace(pos, inside.size(), cleaned);
        pos += cleaned.size();
    }
    if (MakeLinks && !PlainText) {
        // The tag's own ">" closes the anchor: "<vrl:3B1C+2>" becomes "<a href=qvvrl:3B1C+2>",
        // with the list as its target.
        text.replace(QLatin1String("<vrl:"), QLatin1String("<a href=qvvrl:"));
        text.replace(QLatin1String("</vrl>"), QLatin1String("</a>"));
    }
    if (!PlainText) {
        TranscribeWordTags(text, QStringLiteral("qvgreek"), GreekWord7bitToUnicode,
                           QStringLiteral("<span class=\"greek\">"), QStringLiteral("</span>"));
        TranscribeWordTags(text, QStringLiteral("qvhebrew"), HebrewWord7bitToUnicode,
                           QStringLiteral("<span class=\"hebrew\">"), QStringLiteral("</span>"));
    }
    text = CollapseWhiteSpace(text);
    if (PlainText)
        text = PlainTextFromHTML(text);
    return text;
}
