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
QString AttributeValue(const TEditorNode& node, QLatin1String name)
{
    for (const auto& [attribute, value] : node.Attributes)
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return value;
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

/// Appends `text` to `out`, with "&", "<", ">", the non-breaking space and (`inAttribute`) the quote as
/// entities.
void AppendEscaped(QString& out, QStringView text, bool inAttribute)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String entity;
        switch (text[i].unicode()) {
        case '&': entity = QLatin1String("&amp;"); break;
        case '<': entity = QLatin1String("&lt;"); break;
        case '>': entity = QLatin1String("&gt;"); break;
        case '"':
            if (!inAttribute)
                continue;
            entity = QLatin1String("&quot;");
            break;
        case 0x00A0: entity = QLatin1String("&nbsp;"); break;
        default: continue;
        }
        out += text.mid(from, i - from);
        out += entity;
        from = i + 1;
    }
    out += text.mid(from);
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

void AppendComment(QString& out, const QString& data)
{
    if (data.startsWith(kTagOpenComment)) {
        out += QStringLiteral("<vrl:");
        out += QUrl::fromPercentEncoding(QStringView(data).mid(kTagOpenComment.size()).toLatin1());
        out += QLatin1Char('>');
    } else if (data == kTagCloseComment) {
        out += QStringLiteral("</vrl>");
    } else {
        out += QStringLiteral("<!--");
        out += data;
        out += QStringLiteral("-->");
    }
}

/// One node of an element's content and whether it starts a line of its own in the written source;
/// a text trimmed at the end of a run is written as `Trimmed`.
struct TContentItem
{
    TContentItem(const TEditorNode* node, bool block) : Node(node), Block(block) {}

    const TEditorNode* Node;
    bool Block;
    bool IsTrimmed = false;
    QStringView Trimmed;
};

/// The text of a text item as it is written.
QStringView TextOf(const TContentItem& item)
{
    return item.IsTrimmed ? item.Trimmed : QStringView(item.Node->Data);
}

/// `text` without HTML white space at its start (`front`) or at its end.
QStringView TrimmedSpace(QStringView text, bool front)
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

    void Node(const TEditorNode& node) { Item({&node, false}); }

    void Item(const TContentItem& item)
    {
        const TEditorNode& node = *item.Node;
        switch (node.Type) {
        case ntElement: Element(node); break;
        case ntText: AppendEscaped(Out, TextOf(item), false); break;
        case ntComment: AppendComment(Out, node.Data); break;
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
                                       return item.Node->Type == ntElement && Skipped(*item.Node);
                                   }),
                    items.end());
        const bool layout =
            FPreserve == 0 &&
            std::any_of(items.begin(), items.end(), [](const TContentItem& item) { return item.Block; });
        if (!layout) {
            for (const TContentItem& item : items)
                Item(item);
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
                Item(items[i]);
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < items.size() && !items[end].Block)
                ++end;
            std::size_t begin = i;
            if (TrimRun(items, begin, end)) {
                newLine();
                for (std::size_t k = begin; k < end; ++k)
                    Item(items[k]);
            }
            i = std::max(end, i + 1);
        }
        return true;
    }

    /// Whether `node`, a child of element `parent`, starts a line of its own: every element in the
    /// html and head elements (white space there shows nothing), a block element elsewhere unless its
    /// style sets how it is displayed.
    static bool IsBlockNode(const TEditorNode& node, const QString& parent)
    {
        if (node.Type != ntElement)
            return false;
        if (parent == QLatin1String("html") || parent == QLatin1String("head"))
            return true;
        return IsBlockElement(node.Name) &&
               !StyleChangesDisplay(AttributeValue(node, QLatin1String("style")));
    }

    static std::vector<TContentItem> Items(const std::vector<TEditorNode>& children, const QString& parent)
    {
        std::vector<TContentItem> items;
        items.reserve(children.size());
        for (const TEditorNode& child : children)
            items.push_back({&child, IsBlockNode(child, parent)});
        return items;
    }

    static bool Skipped(const TEditorNode& node)
    {
        if (node.Name == QLatin1String("script"))
            return true;
        const QStringView overlay(kEditorOverlayAttribute);
        for (const auto& attribute : node.Attributes)
            if (attribute.first.compare(overlay, Qt::CaseInsensitive) == 0)
                return true;
        return node.Name == QLatin1String("style") && IsDesignStyle(node);
    }

    static bool IsDesignStyle(const TEditorNode& style)
    {
        const QStringView marker(kDesignStyleMarker);
        for (const TEditorNode& child : style.Children)
            if (child.Data.contains(marker))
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

    /// Narrows the run items[begin, end) by the white space at both ends (texts that hold nothing else
    /// go; the text left at an end is written trimmed). False when nothing is left.
    static bool TrimRun(std::vector<TContentItem>& items, std::size_t& begin, std::size_t& end)
    {
        while (begin < end && items[begin].Node->Type == ntText) {
            TContentItem& item = items[begin];
            const QStringView text = TrimmedSpace(TextOf(item), true);
            if (!text.isEmpty()) {
                item.IsTrimmed = true;
                item.Trimmed = text;
                break;
            }
            ++begin;
        }
        while (end > begin && items[end - 1].Node->Type == ntText) {
            TContentItem& item = items[end - 1];
            const QStringView text = TrimmedSpace(TextOf(item), false);
            if (!text.isEmpty()) {
                item.IsTrimmed = true;
                item.Trimmed = text;
                break;
            }
            --end;
        }
        return begin < end;
    }

    void Element(const TEditorNode& node)
    {
        if (Skipped(node))
            return;
        const QString& name = node.Name;
        Out += QLatin1Char('<');
        Out += name;
        QString style;
        for (const auto& [written, given] : node.Attributes) {
            const QString attribute = written.toLower();
            if (attribute.isEmpty() || attribute.startsWith(QLatin1String("on")))
                continue; // event handlers: a pasted page keeps no script
            if (IsAddressAttribute(attribute) && IsScriptAddress(given))
                continue;
            QString value = given;
            if (value.isEmpty() && IsBooleanAttribute(attribute))
                value = attribute;
            else if (attribute == QLatin1String("style"))
                style = value = LowerCaseStyleProperties(value);
            Out += QLatin1Char(' ');
            Out += attribute;
            Out += QStringLiteral("=\"");
            AppendEscaped(Out, value, true);
            Out += QLatin1Char('"');
        }
        if (IsVoidElement(name)) {
            Out += QStringLiteral(" />");
            return;
        }
        Out += QLatin1Char('>');
        const std::vector<TEditorNode>& children = node.Children;
        // The parser drops a line feed right after these start tags: one of the text's own must
        // survive it.
        if ((name == QLatin1String("pre") || name == QLatin1String("textarea") ||
             name == QLatin1String("listing")) &&
            !children.empty() && children.front().Type == ntText &&
            children.front().Data.startsWith(QLatin1Char('\n')))
            Out += QLatin1Char('\n');
        if (IsRawTextElement(name)) {
            for (const TEditorNode& child : children)
                if (child.Type == ntText)
                    Out += child.Data;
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
        Out += QStringLiteral("</");
        Out += name;
        Out += QLatin1Char('>');
    }

    void DocumentType(const TEditorNode& node)
    {
        Out += QStringLiteral("<!DOCTYPE ") + node.Name;
        const QString& publicId = node.Data;
        const QString& systemId = node.SystemId;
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

bool IsElement(const TEditorNode& node, QLatin1String name)
{
    return node.Type == ntElement && node.Name == name;
}

bool IsBlankText(const TEditorNode& node)
{
    return node.Type == ntText && node.Data.trimmed().isEmpty();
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

TEditorNode EditorNodeOfTree(const QJsonArray& Tree)
{
    TEditorNode node;
    switch (Tree.at(0).toInt()) {
    case ntElement:
        node.Type = ntElement;
        node.Name = Tree.at(1).toString().toLower();
        for (const auto& item : Tree.at(2).toArray()) {
            const QJsonArray pair = item.toArray();
            node.Attributes.emplace_back(pair.at(0).toString(), pair.at(1).toString());
        }
        for (const auto& child : Tree.at(3).toArray())
            if (TEditorNode converted = EditorNodeOfTree(child.toArray()); converted.Type != 0)
                node.Children.push_back(std::move(converted));
        break;
    case ntDocument:
        node.Type = ntDocument;
        for (const auto& child : Tree.at(1).toArray())
            if (TEditorNode converted = EditorNodeOfTree(child.toArray()); converted.Type != 0)
                node.Children.push_back(std::move(converted));
        break;
    case ntText:
    case ntComment:
        node.Type = Tree.at(0).toInt();
        node.Data = Tree.at(1).toString();
        break;
    case ntDocumentType:
        node.Type = ntDocumentType;
        node.Name = Tree.at(1).toString();
        node.Data = Tree.at(2).toString();
        node.SystemId = Tree.at(3).toString();
        break;
    default:
        break;
    }
    return node;
}

QJsonArray EditorTreeOfNode(const TEditorNode& Node)
{
    QJsonArray children;
    for (const TEditorNode& child : Node.Children)
        children.append(EditorTreeOfNode(child));
    switch (Node.Type) {
    case ntElement: {
        QJsonArray attributes;
        for (const auto& [name, value] : Node.Attributes)
            attributes.append(QJsonArray{name, value});
        return QJsonArray{ntElement, Node.Name, attributes, children};
    }
    case ntDocument: return QJsonArray{ntDocument, children};
    case ntText:
    case ntComment: return QJsonArray{Node.Type, Node.Data};
    case ntDocumentType: return QJsonArray{ntDocumentType, Node.Name, Node.Data, Node.SystemId};
    default: return {};
    }
}

QString SerializeEditorDocument(const QJsonArray& Tree, bool WholeDocument)
{
    if (Tree.at(0).toInt() != ntDocument)
        return {};
    return SerializeEditorDocument(EditorNodeOfTree(Tree), WholeDocument);
}

QString SerializeEditorDocument(const TEditorNode& Document, bool WholeDocument)
{
    if (Document.Type != ntDocument)
        return {};
    TWriter writer;
    if (WholeDocument) {
        // The document type, comments and the html element, each on a line.
        std::vector<TContentItem> items;
        for (const TEditorNode& node : Document.Children)
            items.push_back({&node, true});
        writer.Content(std::move(items), true);
        return writer.Out;
    }
    std::vector<TContentItem> items;
    for (const TEditorNode& html : Document.Children) {
        if (!IsElement(html, QLatin1String("html")))
            continue;
        for (const TEditorNode& part : html.Children) {
            if (IsElement(part, QLatin1String("head"))) {
                // What the parser moved into the head from the fragment's start (a style, a title):
                // white space beside it shows nothing, so each goes on a line of its own.
                for (const TEditorNode& child : part.Children)
                    if (!IsBlankText(child))
                        items.push_back({&child, child.Type == ntElement});
            } else if (IsElement(part, QLatin1String("body"))) {
                const std::vector<TContentItem> body = TWriter::Items(part.Children, QStringLiteral("body"));
                items.insert(items.end(), body.begin(), body.end());
            }
        }
    }
    writer.Content(std::move(items), true);
    return writer.Out;
}
