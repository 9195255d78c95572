/*
 * Reads HTML markup in one forward pass and builds a tree of nodes from it. The reader keeps a
 * position in the text and a stack of open elements with the document at the bottom; the character
 * after each "<" decides which method reads the next piece, and that method moves the position
 * past it. New nodes go into the innermost open element, and an element joins its parent's
 * children only when it closes. The reader's name caches are keyed by views into the markup, so
 * the markup must stay alive and unchanged while it is read. The JSON form is made from the
 * finished tree.
 */
#include "editor/html/EditorMarkup.h"

#include <QHash>
#include <QString>

#include <vector>

namespace {

/// Node types of the tree (EditorSerializer.h).
enum TMarkupNode
{
    // These values must stay equal to the serializer's own node types, which tell the nodes apart
    // by the same numbers.
    mnElement = 1,
    mnText = 3,
    mnComment = 8,
    mnDocument = 9,
    mnDocumentType = 10
};

/// Elements the engine writes with no end tag and no content.
bool IsVoidInMarkup(QStringView name)
{
    // A void element missing from this list would stay open and take the nodes after it as its
    // children.
    static const char* const names[] = {"area",  "base",  "basefont", "bgsound", "br",    "col",    "embed",
                                        "frame", "hr",    "image",    "img",     "input", "keygen", "link",
                                        "meta",  "param", "source",   "track",   "wbr"};
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

/// Elements whose text the engine writes as it stands, with no escapes: their content runs to their
/// end tag ("plaintext" to the end of the markup).
bool IsRawTextInMarkup(QStringView name)
{
    // "script" belongs here although the serializer leaves scripts out: a "<" in its code would
    // otherwise open elements and upset the tree around it.
    static const char* const names[] = {"script",  "style",    "xmp",      "iframe",
                                        "noembed", "noframes", "plaintext"};
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool IsMarkupSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

bool IsTagLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

/// `text` with the character references the engine writes ("&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;")
/// and numeric ones replaced by their characters; any other "&" stays as it is.
QString MarkupUnescaped(QStringView text)
{
    qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    // Start of the text not yet copied to `out`.
    qsizetype from = 0;
    while (amp >= 0) {
        out += text.mid(from, amp - from);
        const QStringView rest = text.mid(amp);
        struct TNamed
        {
            const char* Name;
            char16_t Character;
        };
        // A name matches only in this case and with its semicolon, so "&amp" alone stays as
        // written.
        static const TNamed named[] = {{"&amp;", u'&'},  {"&lt;", u'<'},     {"&gt;", u'>'},
                                       {"&quot;", u'"'}, {"&nbsp;", 0x00A0}, {"&apos;", u'\''}};
        // Length of the reference recognised at `amp`; 0 means none so far.
        qsizetype used = 0;
        for (const TNamed& n : named)
            if (rest.startsWith(QLatin1String(n.Name))) {
                out += QChar(n.Character);
                used = qsizetype(qstrlen(n.Name));
                break;
            }
        if (!used && rest.startsWith(QLatin1String("&#"))) {
            const bool hex = rest.size() > 2 && (rest[2] == QLatin1Char('x') || rest[2] == QLatin1Char('X'));
            const qsizetype digits = hex ? 3 : 2;
            const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
            // Requires one to eight digits before the semicolon. In "&#160;" the digits start at 2
            // and the semicolon is at 5, so "160" gives the no-break space and six characters are
            // used.
            if (semicolon > digits && semicolon <= digits + 8) {
                bool ok = false;
                const uint code = rest.mid(digits, semicolon - digits).toUInt(&ok, hex ? 16 : 10);
                // Zero, surrogates and values past the end of Unicode are no characters; such a
                // reference stays in the text as written.
                if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                    const char32_t character = code;
                    out += QString::fromUcs4(&character, 1);
                    used = semicolon + 1;
                }
            }
        }
        if (!used) {
            out += QLatin1Char('&');
            used = 1;
        }
        from = amp + used;
        // The search goes on behind the reference and never looks at the output again, so
        // "&amp;lt;" becomes "&lt;" and not "<".
        amp = text.indexOf(QLatin1Char('&'), from);
    }
    out += text.mid(from);
    return out;
}

/// Reads the markup into the tree, one node at a time, keeping the elements that are open.
class TMarkupReader
{
public:
    explicit TMarkupReader(QStringView markup) : FText(markup)
    {
        FOpen.emplace_back();
        FOpen.back().Type = mnDocument;
    }

    // Moves the document out of the stack at the end, so a reader serves for one call. Every
    // branch of the loop advances FPos by at least one character, which is what ends it. The test
    // for "<!--" must come before the one for "<!", or a comment would be taken for a declaration
    // and dropped.
    TEditorNode Read()
    {
        while (FPos < FText.size()) {
            if (FText[FPos] != QLatin1Char('<'))
                Text();
            else if (FText.mid(FPos).startsWith(QLatin1String("<!--")))
                Comment();
            else if (FText.mid(FPos).startsWith(QLatin1String("<!"), Qt::CaseInsensitive))
                DocumentType();
            else if (FPos + 1 < FText.size() && FText[FPos + 1] == QLatin1Char('/'))
                EndTag();
            else if (FPos + 1 < FText.size() && IsTagLetter(FText[FPos + 1]))
                StartTag();
            else
                Text(); // a "<" that starts no tag is text
        }
        // Elements still open at the end close from the inside out; the document itself stays.
        while (FOpen.size() > 1)
            Close();
        return std::move(FOpen.back());
    }

private:
    void Add(TEditorNode&& node) { FOpen.back().Children.push_back(std::move(node)); }

    void AddData(int type, QString data)
    {
        TEditorNode node;
        node.Type = type;
        node.Data = std::move(data);
        Add(std::move(node));
    }

    void Close()
    {
        // The element must leave the stack before Add, which appends to whatever is innermost
        // then: its parent.
        TEditorNode element = std::move(FOpen.back());
        FOpen.pop_back();
        Add(std::move(element));
    }

    /// The name as written, in lower case; names come again and again (a span around every word), so
    /// each is made once.
    const QString& NameOf(QStringView written)
    {
        // The key is the spelling as written, so "DIV" and "div" have an entry each, both holding
        // "div". The returned reference points into the hash and holds only until the next
        // insertion.
        auto found = FNames.constFind(written);
        if (found == FNames.cend())
            found = FNames.insert(written, written.toString().toLower());
        return *found;
    }

    /// Text up to the next "<" that may start a tag (a "<" at the position itself is taken as text).
    void Text()
    {
        // Searching from the next character makes sure a "<" at FPos is consumed. "a < b" is read
        // as "a " and then "< b", which the code below joins into one node.
        qsizetype end = FText.indexOf(QLatin1Char('<'), FPos + 1);
        if (end < 0)
            end = FText.size();
        QString text = MarkupUnescaped(FText.mid(FPos, end - FPos));
        FPos = end;
        if (text.isEmpty())
            return;
        // A "<" taken as text goes on the text before it.
        std::vector<TEditorNode>& siblings = FOpen.back().Children;
        if (!siblings.empty() && siblings.back().Type == mnText)
            siblings.back().Data += text;
        else
            AddData(mnText, std::move(text));
    }

    void Comment()
    {
        // Comment data is kept without unescaping. For "<!---->" the closing mark is found right
        // at `start`, which gives an empty comment; one that never ends takes the rest of the
        // markup.
        const qsizetype start = FPos + 4;
        qsizetype end = FText.indexOf(QLatin1String("-->"), start);
        if (end < 0)
            end = FText.size();
        AddData(mnComment, FText.mid(start, end - start).toString());
        FPos = qMin(end + 3, FText.size());
    }

    /// "<!DOCTYPE name PUBLIC "public" "system">" or "... SYSTEM "system">"; any other "<!...>" is
    /// dropped.
    void DocumentType()
    {
        qsizetype end = FText.indexOf(QLatin1Char('>'), FPos);
        if (end < 0)
            end = FText.size();
        const QStringView inner = FText.mid(FPos + 2, end - FPos - 2);
        FPos = qMin(end + 1, FText.size());
        if (!inner.startsWith(QLatin1String("doctype"), Qt::CaseInsensitive))
            return;
        // Skips the seven letters of "doctype".
        QStringView rest = inner.mid(7).trimmed();
        qsizetype nameEnd = 0;
        while (nameEnd < rest.size() && !IsMarkupSpace(rest[nameEnd]))
            ++nameEnd;
        TEditorNode node;
        node.Type = mnDocumentType;
        node.Name = rest.left(nameEnd).toString();
        rest = rest.mid(nameEnd).trimmed();
        // The public id is kept in the node's Data, the system id in SystemId.
        QString* ids[2] = {&node.Data, &node.SystemId};
        const bool isPublic = rest.startsWith(QLatin1String("public"), Qt::CaseInsensitive);
        if (isPublic || rest.startsWith(QLatin1String("system"), Qt::CaseInsensitive)) {
            rest = rest.mid(6);
            // After "public" both ids may follow, after "system" only the second: PUBLIC "a" "b"
            // fills Data and SystemId, SYSTEM "b" only SystemId. The first one missing or unquoted
            // ends the loop, and the ids not read stay empty.
            for (int i = isPublic ? 0 : 1; i < 2; ++i) {
                rest = rest.trimmed();
                if (rest.isEmpty() || (rest[0] != QLatin1Char('"') && rest[0] != QLatin1Char('\'')))
                    break;
                const qsizetype close = rest.indexOf(rest[0], 1);
                if (close < 0)
                    break;
                *ids[i] = rest.mid(1, close - 1).toString();
                rest = rest.mid(close + 1);
            }
        }
        Add(std::move(node));
    }

    void EndTag()
    {
        qsizetype end = FText.indexOf(QLatin1Char('>'), FPos);
        if (end < 0)
            end = FText.size();
        const QString& name = NameOf(FText.mid(FPos + 2, end - FPos - 2).trimmed());
        FPos = qMin(end + 1, FText.size());
        // The innermost open element of that name ends, with those opened inside it; a stray end tag
        // is dropped.
        for (std::size_t i = FOpen.size() - 1; i > 0; --i)
            if (FOpen[i].Name == name) {
                // For "<b><i>x</b>" the match is at 1, so "i" closes into "b" and then "b" into
                // the document. The search above stops before index 0, so no end tag can close the
                // document.
                while (FOpen.size() > i)
                    Close();
                return;
            }
    }

    void StartTag()
    {
        qsizetype pos = FPos + 1;
        const qsizetype nameStart = pos;
        while (pos < FText.size() && !IsMarkupSpace(FText[pos]) && FText[pos] != QLatin1Char('>') &&
               FText[pos] != QLatin1Char('/'))
            ++pos;
        TEditorNode element;
        element.Type = mnElement;
        element.Name = NameOf(FText.mid(nameStart, pos - nameStart));
        bool selfClosing = false;
        while (pos < FText.size()) {
            const QChar c = FText[pos];
            if (IsMarkupSpace(c)) {
                ++pos;
                continue;
            }
            if (c == QLatin1Char('>')) {
                ++pos;
                break;
            }
            if (c == QLatin1Char('/')) {
                // Only a "/" directly before ">" ends the element; any other between attributes is
                // skipped.
                selfClosing = pos + 1 < FText.size() && FText[pos + 1] == QLatin1Char('>');
                ++pos;
                continue;
            }
            // Always moves on: the character here is no space, ">" or "/", and Attribute takes
            // even a leading "=" into the name.
            pos = Attribute(pos, element.Attributes);
        }
        FPos = pos;
        // Such an element never goes on the stack, since no end tag is expected for it.
        if (IsVoidInMarkup(element.Name) || selfClosing) {
            Add(std::move(element));
            return;
        }
        if (IsRawTextInMarkup(element.Name)) {
            const bool toTheEnd = element.Name == QLatin1String("plaintext");
            const QString closing = QStringLiteral("</") + element.Name;
            qsizetype end = FPos;
            while (!toTheEnd) {
                end = FText.indexOf(closing, end, Qt::CaseInsensitive);
                if (end < 0)
                    break;
                const qsizetype after = end + closing.size();
                // The name must end here, or "</styles>" would end a "style" element; on a longer
                // name the search goes on behind it.
                if (after >= FText.size() || FText[after] == QLatin1Char('>') ||
                    IsMarkupSpace(FText[after]) || FText[after] == QLatin1Char('/'))
                    break;
                end = after;
            }
            if (end < 0 || toTheEnd)
                end = FText.size();
            // The text is stored without unescaping, because the serializer writes it back without
            // escapes for the raw-text elements it keeps.
            if (end > FPos) {
                TEditorNode text;
                text.Type = mnText;
                text.Data = FText.mid(FPos, end - FPos).toString();
                element.Children.push_back(std::move(text));
            }
            FPos = end;
            // Pushed although its content is already complete, so that EndTag, reading the closing
            // tag now at FPos, finds it on the stack.
            FOpen.push_back(std::move(element));
            if (FPos < FText.size())
                EndTag();
            else
                Close();
            return;
        }
        // Stays open: the nodes read from here on become its children until it closes.
        FOpen.push_back(std::move(element));
    }

    /// Reads the attribute at `pos` into `attributes`; the position after it.
    qsizetype Attribute(qsizetype pos, std::vector<std::pair<QString, QString>>& attributes)
    {
        const qsizetype nameStart = pos;
        while (pos < FText.size() && !IsMarkupSpace(FText[pos]) && FText[pos] != QLatin1Char('>') &&
               FText[pos] != QLatin1Char('/') && (FText[pos] != QLatin1Char('=') || pos == nameStart))
            ++pos;
        const QStringView name = FText.mid(nameStart, pos - nameStart);
        while (pos < FText.size() && IsMarkupSpace(FText[pos]))
            ++pos;
        // Stays empty for an attribute without "="; the serializer writes the name as the value of
        // an empty boolean attribute.
        QString value;
        if (pos < FText.size() && FText[pos] == QLatin1Char('=')) {
            ++pos;
            while (pos < FText.size() && IsMarkupSpace(FText[pos]))
                ++pos;
            if (pos < FText.size() && (FText[pos] == QLatin1Char('"') || FText[pos] == QLatin1Char('\''))) {
                const QChar quote = FText[pos];
                // Inside quotes a ">" belongs to the value and does not end the tag. A quote that
                // never closes takes the rest of the markup.
                qsizetype close = FText.indexOf(quote, pos + 1);
                if (close < 0)
                    close = FText.size();
                value = MarkupUnescaped(FText.mid(pos + 1, close - pos - 1));
                pos = qMin(close + 1, FText.size());
            } else {
                // A "/" is part of an unquoted value: "<a href=x/>" gives "x/", and the element is
                // not taken as self-closing.
                const qsizetype start = pos;
                while (pos < FText.size() && !IsMarkupSpace(FText[pos]) && FText[pos] != QLatin1Char('>'))
                    ++pos;
                value = MarkupUnescaped(FText.mid(start, pos - start));
            }
        }
        // Attribute names keep their case (a foreign element's "viewBox"); names of the page's own
        // are written in lower case by the engine already.
        auto found = FAttributeNames.constFind(name);
        // A cache of its own, because NameOf would turn "viewBox" into "viewbox".
        if (found == FAttributeNames.cend())
            found = FAttributeNames.insert(name, name.toString());
        attributes.emplace_back(*found, std::move(value));
        return pos;
    }

    QStringView FText;
    // Position of the first character not yet read.
    qsizetype FPos = 0;
    /// The open elements, innermost last; the first is the document.
    std::vector<TEditorNode> FOpen;
    // Lower-case element names by their written spelling; the keys point into FText.
    QHash<QStringView, QString> FNames;
    QHash<QStringView, QString> FAttributeNames;
};

} // namespace

TEditorNode EditorMarkupDocument(QStringView Markup)
{
    return TMarkupReader(Markup).Read();
}

QJsonArray EditorMarkupTree(QStringView Markup)
{
    return EditorTreeOfNode(EditorMarkupDocument(Markup));
}
