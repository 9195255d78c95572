#include "editor/import/EntryTextConversions.h"

#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/VerseLinkLists.h"
#include "modules/settings/QVProperties.h"
#include "platform/Regex.h"
#include "platform/StringList.h"
#include "platform/TextTrim.h"
#include "render/html/ViewStyles.h"
#include "render/links/LinkConversion.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString NoParseMarker()
{
    return QString::fromUtf16(kNoParseMarker);
}

/// One change of a text: `Length` characters at `Position` replaced by `Text`.
struct TTextEdit
{
    qsizetype Position;
    qsizetype Length;
    QString Text;
};

/// `text` with `edits` made, in one pass: entries hold thousands of tags, and a change made in place
/// moves the whole rest of the text each time. The edits are in ascending order and do not overlap
/// (an insertion may share its position with the next edit, and comes before it).
QString ApplyEdits(const QString& text, const std::vector<TTextEdit>& edits)
{
    qsizetype added = 0;
    for (const TTextEdit& edit : edits)
        added += edit.Text.size() - edit.Length;
    QString out;
    out.reserve(text.size() + std::max<qsizetype>(added, 0));
    qsizetype at = 0;
    for (const TTextEdit& edit : edits) {
        out += QStringView(text).mid(at, edit.Position - at);
        out += edit.Text;
        at = edit.Position + edit.Length;
    }
    out += QStringView(text).mid(at);
    return out;
}

/// Removes every reference tag with the first closing tag after it that no earlier tag took; a tag
/// without a closing tag after it, or whose closing tag comes before its own ">", ends the removal.
void RemoveVerseLinkTags(QString& text)
{
    std::vector<TTextEdit> edits;
    std::vector<std::pair<qsizetype, qsizetype>> closes;
    qsizetype closeFrom = 0;
    qsizetype p = text.indexOf(kVrlOpen);
    while (p >= 0) {
        const qsizetype c = text.indexOf(kVrlClose, std::max(p, closeFrom));
        const qsizetype g = text.indexOf(QLatin1Char('>'), p);
        // c >= p implies g >= 0: the closing tag has a ">" of its own.
        if (c < p || c < g)
            break;
        edits.push_back({p, g - p + 1, QString()});
        closes.emplace_back(c, kVrlClose.size());
        closeFrom = c + kVrlClose.size();
        p = text.indexOf(kVrlOpen, g + 1);
    }
    if (edits.empty())
        return;
    // Opening tags ascend, and so do the closing tags; a nested tag's opening comes before the closing
    // tag of the one around it.
    std::vector<TTextEdit> all;
    all.reserve(edits.size() * 2);
    std::size_t k = 0;
    for (TTextEdit& open : edits) {
        while (k < closes.size() && closes[k].first < open.Position) {
            all.push_back({closes[k].first, closes[k].second, QString()});
            ++k;
        }
        all.push_back(std::move(open));
    }
    for (; k < closes.size(); ++k)
        all.push_back({closes[k].first, closes[k].second, QString()});
    text = ApplyEdits(text, all);
}

/// The panel's font as the panels write it (ViewFontFamily), so the design page shows the face the
/// saved entry shows.
QString DesignStyleElement(const TPropertiesResourceView& font)
{
    return QStringLiteral("<STYLE> BODY {FONT-SIZE: %1pt; FONT-FAMILY: %2;%3}</STYLE>")
        .arg(font.MainSize)
        .arg(ViewFontFamily(font.MainFont), QString::fromUtf16(kDesignStyleMarker));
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

    std::vector<TTextEdit> instructions;
    qsizetype p = text.indexOf(QLatin1String("<?"));
    while (p >= 0) {
        const qsizetype q = text.indexOf(QLatin1String("/>"), p);
        if (q < 0)
            break;
        instructions.push_back({p, q + 2 - p, QString()});
        p = text.indexOf(QLatin1String("<?"), q + 2);
    }
    if (!instructions.empty())
        text = ApplyEdits(text, instructions);

    VerseLinkRegex.ParseFull(text, true);
    // The character after a reference at the very end then exists.
    text += QLatin1Char(' ');

    // Positions below are the recognizer's: 1-based, the character at position k is text[k - 1].
    // Last node first: a "#", "|" or "/" between two references belongs to the later one. The edits
    // are collected and made in one pass at the end.
    const QString marker = NoParseMarker();
    const TVerseLinkParseNodes& nodes = VerseLinkRegex.VerseLinkParseNodes();
    std::vector<TTextEdit> edits;
    edits.reserve(nodes.size() * 2);
    // The first index that a later reference changed: a character there is no longer "#", "|" or "/".
    qsizetype taken = text.size();
    const auto at = [&text, &taken](qsizetype index) { return index < taken ? text[index] : QChar(); };
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        qsizetype start = node->StartPos;
        qsizetype after = qsizetype(node->EndPos) + 1;
        if (start < 1 || after <= start || after > text.size() || after - 1 > taken)
            continue; // not a position in this text; the recognizer never reports one
        if (start >= 2 && at(start - 2) == QLatin1Char('/') && at(after - 1) == QLatin1Char('/')) {
            edits.push_back({after - 1, 1, marker});
            edits.push_back({start - 2, 1, marker});
            taken = start - 2;
            continue;
        }
        if (IsTagNeighbour(at(after - 1)))
            ++after;
        if (start > 1 && IsTagNeighbour(at(start - 2)))
            --start;
        edits.push_back({after - 1, 0, kVrlClose});
        edits.push_back(
            {start - 1, 0, kVrlOpen + VerseRangesToLinkList(node->VerseRangeList) + QLatin1Char('>')});
        taken = start - 1;
    }
    std::reverse(edits.begin(), edits.end());
    return TrimBlanksAndControls(ApplyEdits(text, edits));
}
