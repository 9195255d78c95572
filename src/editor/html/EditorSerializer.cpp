#include "editor/html/EditorSerializer.h"

#include "editor/import/EntryTextConversions.h"
#include "render/html/HtmlText.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// Comments that stand for reference tags inside the design page.
const QString kTagOpenComment = QStringLiteral("orrindel-vrl ");
const QString kTagCloseComment = QStringLiteral("orrindel-/vrl");

enum TNodeType
{
    ntElement = 1,
    ntText = 3,
    ntComment = 8,
    ntDocument = 9,
    ntDocumentType = 10
};

bool IsVoidElement(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("area"),  QStringLiteral("base"),    QStringLiteral("basefont"), QStringLiteral("bgsound"),
        QStringLiteral("br"),    QStringLiteral("col"),     QStringLiteral("embed"),    QStringLiteral("frame"),
        QStringLiteral("hr"),    QStringLiteral("img"),     QStringLiteral("input"),    QStringLiteral("keygen"),
        QStringLiteral("link"),  QStringLiteral("meta"),    QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return names.contains(name);
}

/// Elements whose text the parser takes as it stands: written without escapes.
bool IsRawTextElement(const QString& name)
{
    static const QSet<QString> names = {QStringLiteral("style"),   QStringLiteral("xmp"),
                                        QStringLiteral("iframe"),  QStringLiteral("noembed"),
                                        QStringLiteral("noframes"), QStringLiteral("plaintext"),
                                        QStringLiteral("noscript")};
    return names.contains(name);
}

/// Elements whose white space the page shows as written: nothing is laid out inside them.
bool IsPreformattedElement(const QString& name)
{
    static const QSet<QString> names = {QStringLiteral("pre"), QStringLiteral("textarea"),
                                        QStringLiteral("listing"), QStringLiteral("xmp"),
                                        QStringLiteral("plaintext")};
    return names.contains(name);
}

/// Elements that the page lays out as blocks of their own: white space beside them shows nothing, so
/// the source may start each on a line of its own.
bool IsBlockElement(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("address"),    QStringLiteral("article"),    QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("caption"),    QStringLiteral("center"),
        QStringLiteral("dd"),         QStringLiteral("details"),    QStringLiteral("dir"),
        QStringLiteral("div"),        QStringLiteral("dl"),         QStringLiteral("dt"),
        QStringLiteral("fieldset"),   QStringLiteral("figcaption"), QStringLiteral("figure"),
        QStringLiteral("footer"),     QStringLiteral("form"),       QStringLiteral("h1"),
        QStringLiteral("h2"),         QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),         QStringLiteral("h6"),         QStringLiteral("header"),
        QStringLiteral("hr"),         QStringLiteral("legend"),     QStringLiteral("li"),
        QStringLiteral("main"),       QStringLiteral("menu"),       QStringLiteral("nav"),
        QStringLiteral("ol"),         QStringLiteral("p"),          QStringLiteral("pre"),
        QStringLiteral("section"),    QStringLiteral("summary"),    QStringLiteral("table"),
        QStringLiteral("tbody"),      QStringLiteral("td"),         QStringLiteral("tfoot"),
        QStringLiteral("th"),         QStringLiteral("thead"),      QStringLiteral("tr"),
        QStringLiteral("ul"),         QStringLiteral("head"),       QStringLiteral("body")};
    return names.contains(name);
}

/// The value of attribute `name` (lower case) of element `node`; empty when it has none.
QString AttributeValue(const QJsonArray& node, QLatin1String name)
{
    const QJsonArray attributes = node.at(2).toArray();
    for (const auto& item : attributes) {
        const QJsonArray pair = item.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return {};
}

/// A style attribute that keeps white space ("white-space: pre", "pre-wrap", "break-spaces") or
/// changes how the element is laid out ("display: inline"): the element keeps its source as it is.
bool StyleKeepsWhiteSpace(const QString& style)
{
    static const QRegularExpression keeps(QStringLiteral("white-space\\s*:\\s*(pre|break-spaces)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return style.contains(keeps);
}
bool StyleChangesDisplay(const QString& style)
{
    static const QRegularExpression display(QStringLiteral("(^|[;\\s])display\\s*:"),
                                            QRegularExpression::CaseInsensitiveOption);
    return style.contains(display);
}

/// The line break of the written source: the entries' own.
const QString kLineBreak = QStringLiteral("\r\n");
/// Spaces a nesting level indents.
constexpr int kIndent = 2;

bool IsBooleanAttribute(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("checked"),  QStringLiteral("compact"),  QStringLiteral("declare"),
        QStringLiteral("defer"),    QStringLiteral("disabled"), QStringLiteral("ismap"),
        QStringLiteral("multiple"), QStringLiteral("nohref"),   QStringLiteral("noresize"),
        QStringLiteral("noshade"),  QStringLiteral("nowrap"),   QStringLiteral("readonly"),
        QStringLiteral("selected"), QStringLiteral("hidden"),   QStringLiteral("open")};
    return names.contains(name);
}

/// Attributes that hold an address the engine may follow or run.
bool IsAddressAttribute(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("href"),       QStringLiteral("src"),    QStringLiteral("action"),
        QStringLiteral("formaction"), QStringLiteral("background"), QStringLiteral("lowsrc"),
        QStringLiteral("dynsrc"),     QStringLiteral("data"),   QStringLiteral("poster"),
        QStringLiteral("xlink:href"), QStringLiteral("codebase"), QStringLiteral("cite"),
        QStringLiteral("longdesc"),   QStringLiteral("usemap"), QStringLiteral("srcdoc")};
    return names.contains(name);
}

/// A script address: the engine ignores blanks and control characters inside the scheme.
bool IsScriptAddress(const QString& value)
{
    QString compact;
    compact.reserve(qMin<qsizetype>(value.size(), 16));
    for (QChar c : value) {
        if (c.unicode() <= 0x20)
            continue;
        compact += c.toLower();
        if (compact.size() >= 11)
            break;
    }
    return compact.startsWith(QLatin1String("javascript:")) || compact.startsWith(QLatin1String("vbscript:"));
}

QString EscapeText(const QString& text, bool inAttribute)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            if (inAttribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        case 0x00A0: out += QLatin1String("&nbsp;"); break;
        default: out += c;
        }
    }
    return out;
}

/// Style declarations with their property names in lower case; values (addresses, fonts) as written.
QString LowerCaseStyleProperties(const QString& style)
{
    QString out;
    out.reserve(style.size());
    bool inName = true;
    int depth = 0;
    QChar quote;
    for (QChar c : style) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        }
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
        else if (depth == 0 && c == QLatin1Char(';'))
            inName = true;
        else if (depth == 0 && c == QLatin1Char(':'))
            inName = false;
        out += inName ? c.toLower() : c;
    }
    return out;
}

QString CommentText(const QString& data)
{
    if (data.startsWith(kTagOpenComment))
        return QStringLiteral("<vrl:") + QUrl::fromPercentEncoding(data.mid(kTagOpenComment.size()).toLatin1()) +
               QLatin1Char('>');
    if (data == kTagCloseComment)
        return QStringLiteral("</vrl>");
    return QStringLiteral("<!--") + data + QStringLiteral("-->");
}

/// One node of an element's content and whether it starts a line of its own in the written source.
struct TContentItem
{
    QJsonArray Node;
    bool Block = false;
};

/// `text` without HTML white space at its start (`front`) or at its end.
QString TrimmedSpace(const QString& text, bool front)
{
    qsizetype start = 0, end = text.size();
    if (front)
        while (start < end && IsHtmlSpace(text[start]))
            ++start;
    else
        while (end > start && IsHtmlSpace(text[end - 1]))
            --end;
    return text.mid(start, end - start);
}

/// Writes the entry text of a tree. Block elements start lines of their own, indented by their nesting;
/// the white space the page keeps beside them (the written line breaks and indents, read back) is
/// dropped on the way, so that writing the page's document again gives the same text.
class TWriter
{
public:
    QString Out;

    void Node(const QJsonArray& node)
    {
        switch (node.at(0).toInt()) {
        case ntElement: Element(node); break;
        case ntText: Out += EscapeText(node.at(1).toString(), false); break;
        case ntComment: Out += CommentText(node.at(1).toString()); break;
        case ntDocumentType: DocumentType(node); break;
        default: break;
        }
    }

    /// Writes `items` as the content of an element (`top`: of the document or the fragment, which
    /// starts and ends with no line break). When one of them is a block and white space shows as
    /// written nowhere around, each block and each run of other nodes between them goes on a line of
    /// its own, a run without the white space at its ends (which shows nothing beside a block). True
    /// when it laid the content out so; otherwise the items are written as they are.
    bool Content(std::vector<TContentItem> items, bool top)
    {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const TContentItem& item) {
                                       return item.Node.at(0).toInt() == ntElement && Skipped(item.Node);
                                   }),
                    items.end());
        const bool layout =
            FPreserve == 0 &&
            std::any_of(items.begin(), items.end(), [](const TContentItem& item) { return item.Block; });
        if (!layout) {
            for (const TContentItem& item : items)
                Node(item.Node);
            return false;
        }
        bool first = true;
        const auto newLine = [&] {
            if (!top || !first)
                NewLine();
            first = false;
        };
        for (std::size_t i = 0; i < items.size();) {
            if (items[i].Block) {
                newLine();
                Node(items[i].Node);
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < items.size() && !items[end].Block)
                ++end;
            std::vector<QJsonArray> run;
            for (std::size_t k = i; k < end; ++k)
                run.push_back(items[k].Node);
            TrimRun(run);
            if (!run.empty()) {
                newLine();
                for (const QJsonArray& node : run)
                    Node(node);
            }
            i = end;
        }
        return true;
    }

    /// Whether `node`, a child of element `parent`, starts a line of its own: every element in the
    /// html and head elements (white space there shows nothing), a block element elsewhere unless its
    /// style sets how it is displayed.
    static bool IsBlockNode(const QJsonArray& node, const QString& parent)
    {
        if (node.at(0).toInt() != ntElement)
            return false;
        if (parent == QLatin1String("html") || parent == QLatin1String("head"))
            return true;
        return IsBlockElement(node.at(1).toString().toLower()) &&
               !StyleChangesDisplay(AttributeValue(node, QLatin1String("style")));
    }

    static std::vector<TContentItem> Items(const QJsonArray& children, const QString& parent)
    {
        std::vector<TContentItem> items;
        items.reserve(std::size_t(children.size()));
        for (const auto& child : children) {
            const QJsonArray node = child.toArray();
            items.push_back({node, IsBlockNode(node, parent)});
        }
        return items;
    }

    static bool Skipped(const QJsonArray& node)
    {
        const QString name = node.at(1).toString().toLower();
        if (name == QLatin1String("script"))
            return true;
        const QString overlay = QString::fromUtf16(kEditorOverlayAttribute);
        const QJsonArray attributes = node.at(2).toArray();
        for (const auto& item : attributes)
            if (item.toArray().at(0).toString().compare(overlay, Qt::CaseInsensitive) == 0)
                return true;
        return name == QLatin1String("style") && IsDesignStyle(node);
    }

    static bool IsDesignStyle(const QJsonArray& style)
    {
        const QString marker = QString::fromUtf16(kDesignStyleMarker);
        const QJsonArray children = style.at(3).toArray();
        for (const auto& child : children)
            if (child.toArray().at(1).toString().contains(marker))
                return true;
        return false;
    }

private:
    /// Levels of nesting beyond this one indent no further: a deeply nested document stays linear.
    static constexpr int kMaxIndentLevels = 16;

    void NewLine()
    {
        Out += kLineBreak;
        Out += QString(std::min(FDepth, kMaxIndentLevels) * kIndent, QLatin1Char(' '));
    }

    /// Drops the white space at both ends of a run of nodes (texts that hold nothing else go).
    static void TrimRun(std::vector<QJsonArray>& run)
    {
        while (!run.empty() && run.front().at(0).toInt() == ntText) {
            const QString text = TrimmedSpace(run.front().at(1).toString(), true);
            if (!text.isEmpty()) {
                run.front() = QJsonArray{ntText, text};
                break;
            }
            run.erase(run.begin());
        }
        while (!run.empty() && run.back().at(0).toInt() == ntText) {
            const QString text = TrimmedSpace(run.back().at(1).toString(), false);
            if (!text.isEmpty()) {
                run.back() = QJsonArray{ntText, text};
                break;
            }
            run.pop_back();
        }
    }

    void Element(const QJsonArray& node)
    {
        if (Skipped(node))
            return;
        const QString name = node.at(1).toString().toLower();
        Out += QLatin1Char('<') + name;
        const QJsonArray attributes = node.at(2).toArray();
        QString style;
        for (const auto& item : attributes) {
            const QJsonArray pair = item.toArray();
            const QString attribute = pair.at(0).toString().toLower();
            QString value = pair.at(1).toString();
            if (attribute.isEmpty() || attribute.startsWith(QLatin1String("on")))
                continue; // event handlers: a pasted page keeps no script
            if (IsAddressAttribute(attribute) && IsScriptAddress(value))
                continue;
            if (value.isEmpty() && IsBooleanAttribute(attribute))
                value = attribute;
            else if (attribute == QLatin1String("style"))
                style = value = LowerCaseStyleProperties(value);
            Out += QLatin1Char(' ') + attribute + QStringLiteral("=\"") + EscapeText(value, true) +
                   QLatin1Char('"');
        }
        if (IsVoidElement(name)) {
            Out += QStringLiteral(" />");
            return;
        }
        Out += QLatin1Char('>');
        const QJsonArray children = node.at(3).toArray();
        // The parser drops a line feed right after these start tags: one of the text's own must
        // survive it.
        if ((name == QLatin1String("pre") || name == QLatin1String("textarea") ||
             name == QLatin1String("listing")) &&
            !children.isEmpty() && children.at(0).toArray().at(0).toInt() == ntText &&
            children.at(0).toArray().at(1).toString().startsWith(QLatin1Char('\n')))
            Out += QLatin1Char('\n');
        if (IsRawTextElement(name)) {
            for (const auto& child : children)
                if (child.toArray().at(0).toInt() == ntText)
                    Out += child.toArray().at(1).toString();
        }
        else {
            const bool preserve = IsPreformattedElement(name) || StyleKeepsWhiteSpace(style);
            FPreserve += preserve ? 1 : 0;
            ++FDepth;
            const bool laidOut = Content(Items(children, name), false);
            --FDepth;
            FPreserve -= preserve ? 1 : 0;
            if (laidOut)
                NewLine();
        }
        Out += QStringLiteral("</") + name + QLatin1Char('>');
    }

    void DocumentType(const QJsonArray& node)
    {
        Out += QStringLiteral("<!DOCTYPE ") + node.at(1).toString();
        const QString publicId = node.at(2).toString();
        const QString systemId = node.at(3).toString();
        if (!publicId.isEmpty())
            Out += QStringLiteral(" PUBLIC \"") + publicId + QLatin1Char('"');
        if (!systemId.isEmpty())
            Out += (publicId.isEmpty() ? QStringLiteral(" SYSTEM \"") : QStringLiteral(" \"")) + systemId +
                   QLatin1Char('"');
        Out += QLatin1Char('>');
    }

    /// Nesting of the element whose content is being written (its children's indent).
    int FDepth = 0;
    /// Inside elements that show their white space as written: nothing is laid out.
    int FPreserve = 0;
};

bool IsElement(const QJsonArray& node, QLatin1String name)
{
    return node.at(0).toInt() == ntElement && node.at(1).toString().compare(name, Qt::CaseInsensitive) == 0;
}

bool IsBlankText(const QJsonArray& node)
{
    return node.at(0).toInt() == ntText && node.at(1).toString().trimmed().isEmpty();
}

} // namespace

QString ProtectReferenceTags(const QString& Source)
{
    static const QRegularExpression tags(QStringLiteral("<vrl:([^>]*)>|</vrl>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    for (auto it = tags.globalMatch(Source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(Source).mid(last, match.capturedStart() - last);
        // Percent-encoded: the list then holds nothing that could end the comment.
        if (match.captured(0).at(1) != QLatin1Char('/'))
            out += QStringLiteral("<!--") + kTagOpenComment +
                   QString::fromLatin1(match.captured(1).toUtf8().toPercentEncoding(QByteArray(), "-")) + QStringLiteral("-->");
        else
            out += QStringLiteral("<!--") + kTagCloseComment + QStringLiteral("-->");
        last = match.capturedEnd();
    }
    if (last == 0)
        return Source;
    out += QStringView(Source).mid(last);
    return out;
}

bool IsDocumentSource(const QString& Source)
{
    static const QRegularExpression documentTags(QStringLiteral("<(?:!doctype|html|head|body)[\\s>/]"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return documentTags.match(Source).hasMatch();
}

QString SerializeEditorDocument(const QJsonArray& Tree, bool WholeDocument)
{
    if (Tree.at(0).toInt() != ntDocument)
        return {};
    TWriter writer;
    const QJsonArray top = Tree.at(1).toArray();
    if (WholeDocument) {
        // The document type, comments and the html element, each on a line.
        std::vector<TContentItem> items;
        for (const auto& node : top)
            items.push_back({node.toArray(), true});
        writer.Content(std::move(items), true);
        return writer.Out;
    }
    std::vector<TContentItem> items;
    for (const auto& item : top) {
        const QJsonArray html = item.toArray();
        if (!IsElement(html, QLatin1String("html")))
            continue;
        const QJsonArray parts = html.at(3).toArray();
        for (const auto& part : parts) {
            const QJsonArray element = part.toArray();
            if (IsElement(element, QLatin1String("head"))) {
                // What the parser moved into the head from the fragment's start (a style, a title):
                // white space beside it shows nothing, so each goes on a line of its own.
                const QJsonArray children = element.at(3).toArray();
                for (const auto& child : children)
                    if (!IsBlankText(child.toArray()))
                        items.push_back({child.toArray(), child.toArray().at(0).toInt() == ntElement});
            } else if (IsElement(element, QLatin1String("body"))) {
                const std::vector<TContentItem> body =
                    TWriter::Items(element.at(3).toArray(), QStringLiteral("body"));
                items.insert(items.end(), body.begin(), body.end());
            }
        }
    }
    writer.Content(std::move(items), true);
    return writer.Out;
}
