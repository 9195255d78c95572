#include "editor/html/EditorSerializer.h"

#include "editor/import/EntryTextConversions.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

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
    void Children(const QJsonArray& element)
    {
        const QJsonArray children = element.at(3).toArray();
        for (const auto& child : children)
            Node(child.toArray());
    }

private:
    void Element(const QJsonArray& node)
    {
        if (Skipped(node))
            return;
        const QString name = node.at(1).toString().toLower();
        Out += QLatin1Char('<') + name;
        const QJsonArray attributes = node.at(2).toArray();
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
                value = LowerCaseStyleProperties(value);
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
            for (const auto& child : children)
                Node(child.toArray());
        }
        Out += QStringLiteral("</") + name + QLatin1Char('>');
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

public:
    static bool IsDesignStyle(const QJsonArray& style)
    {
        const QString marker = QString::fromUtf16(kDesignStyleMarker);
        const QJsonArray children = style.at(3).toArray();
        for (const auto& child : children)
            if (child.toArray().at(1).toString().contains(marker))
                return true;
        return false;
    }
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
        for (const auto& node : top)
            writer.Node(node.toArray());
        return writer.Out;
    }
    for (const auto& item : top) {
        const QJsonArray html = item.toArray();
        if (!IsElement(html, QLatin1String("html")))
            continue;
        const QJsonArray parts = html.at(3).toArray();
        for (const auto& part : parts) {
            const QJsonArray element = part.toArray();
            if (IsElement(element, QLatin1String("head"))) {
                // What the parser moved into the head from the fragment's start (a style, a title).
                const QJsonArray children = element.at(3).toArray();
                for (const auto& child : children)
                    if (!IsBlankText(child.toArray()))
                        writer.Node(child.toArray());
            }
            else if (IsElement(element, QLatin1String("body")))
                writer.Children(element);
        }
    }
    return writer.Out;
}
