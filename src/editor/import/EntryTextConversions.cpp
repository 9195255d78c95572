#include "editor/import/EntryTextConversions.h"

#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/VerseLinkLists.h"
#include "modules/settings/QVProperties.h"
#include "platform/Regex.h"
#include "platform/StringList.h"
#include "platform/TextTrim.h"
#include "render/links/LinkConversion.h"

namespace {

const QString kVrlOpen = QStringLiteral("<vrl:");
const QString kVrlClose = QStringLiteral("</vrl>");

QString NoParseMarker()
{
    return QString::fromUtf16(kNoParseMarker);
}

void RemoveVerseLinkTags(QString& text)
{
    qsizetype p = text.indexOf(kVrlOpen);
    while (p >= 0) {
        const qsizetype c = text.indexOf(kVrlClose, p);
        const qsizetype g = text.indexOf(QLatin1Char('>'), p);
        // c >= p implies g >= 0: the closing tag has a ">" of its own.
        if (c < p || c < g)
            break;
        text.remove(c, kVrlClose.size());
        text.remove(p, g - p + 1);
        p = text.indexOf(kVrlOpen, p);
    }
}

QString DesignStyleElement(const TPropertiesResourceView& font)
{
    return QStringLiteral("<STYLE> BODY {FONT-SIZE: %1pt; FONT-FAMILY: \"%2\";%3}</STYLE>")
        .arg(font.MainSize)
        .arg(font.MainFont, QString::fromUtf16(kDesignStyleMarker));
}

bool IsTagNeighbour(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('|');
}

} // namespace

QString PrepareEntryForEditing(const QString& Text)
{
    QString text = Text;
    RemoveVerseLinkTags(text);
    VerseAnchorsToRefText(text, true);
    text.replace(NoParseMarker(), QStringLiteral("/"), Qt::CaseInsensitive);
    NormalizeLinkHrefs(text);
    return text;
}

void ApplyDesignStyle(QString& Source, bool Wrap, bool IsCommentary,
                      const TPropertiesResourceView& CommentaryViewProperties,
                      const TPropertiesResourceView& BookViewProperties)
{
    const bool blank = TrimBlanksAndControls(Source).isEmpty();
    if (Wrap) {
        const QString element =
            DesignStyleElement(IsCommentary ? CommentaryViewProperties : BookViewProperties);
        if (blank) {
            Source = QStringLiteral("<HTML>\r\n<HEAD>\r\n") + element +
                     QStringLiteral("\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n");
            return;
        }
        // A case-blind search rather than an upper-cased copy: upper-casing may change the length
        // (ß becomes SS) and so the position.
        const qsizetype head = Source.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive);
        Source.insert(head < 0 ? 0 : head, QLatin1Char('\n') + element + QLatin1Char('\n'));
        return;
    }

    if (blank)
        return;
    TStringList lines;
    lines.SetText(Source);
    const QString marker = QString::fromUtf16(kDesignStyleMarker);
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].contains(marker)) {
            lines.Delete(i);
            // White space as PCRE reads it without Unicode properties (tab, line feed, vertical tab,
            // form feed, carriage return, blank).
            static const TRegex emptyElements(
                QStringLiteral("(?:[\\t\\n\\v\\f\\r ]*<style>[\\t\\n\\v\\f\\r ]*</style>)|"
                               "(?:[\\t\\n\\v\\f\\r ]*<title>[\\t\\n\\v\\f\\r ]*</title>)"),
                TRegex::roCaseless);
            Source = emptyElements.Replace(lines.Text(), QString());
            return;
        }
    }
}

QString WrapVerseReferences(const QString& Text, TVerseLinkRegex& VerseLinkRegex)
{
    QString text = Text;
    text.replace(QLatin1String("<br/>"), QLatin1String("<br />"));

    qsizetype p = text.indexOf(QLatin1String("<?"));
    while (p >= 0) {
        const qsizetype q = text.indexOf(QLatin1String("/>"), p);
        if (q < 0)
            break;
        text.remove(p, q + 2 - p);
        p = text.indexOf(QLatin1String("<?"), p);
    }

    VerseLinkRegex.ParseFull(text, true);
    // The character after a reference at the very end then exists.
    text += QLatin1Char(' ');

    // Positions below are the recognizer's: 1-based, the character at position k is text[k - 1].
    // Last node first, so that what is inserted never moves a node still to be handled.
    const QString marker = NoParseMarker();
    const TVerseLinkParseNodes& nodes = VerseLinkRegex.VerseLinkParseNodes();
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        qsizetype start = node->StartPos;
        qsizetype after = qsizetype(node->EndPos) + 1;
        if (start < 1 || after <= start || after > text.size())
            continue; // not a position in this text; the recognizer never reports one
        if (start >= 2 && text[start - 2] == QLatin1Char('/') && text[after - 1] == QLatin1Char('/')) {
            text.replace(after - 1, 1, marker);
            text.replace(start - 2, 1, marker);
            continue;
        }
        if (IsTagNeighbour(text[after - 1]))
            ++after;
        if (start > 1 && IsTagNeighbour(text[start - 2]))
            --start;
        text.insert(after - 1, kVrlClose);
        text.insert(start - 1, kVrlOpen + VerseRangesToLinkList(node->VerseRangeList) + QLatin1Char('>'));
    }
    return TrimBlanksAndControls(text);
}
