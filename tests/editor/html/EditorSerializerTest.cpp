// The entry text written from the design page's document tree: the source options, what is left out
// (the design style, the editor's overlays, scripts), fragments against whole documents, and the
// reference tags carried through the page as comments.

#include "editor/html/EditorSerializer.h"
#include "editor/import/EntryTextConversions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

using TAttributes = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// Builds an element node, [1, name, attributes, children]. The name and the attributes go in
// exactly as given, so a row can hold upper-case names and leave the lower-casing to the
// serializer.
QJsonArray E(const char16_t* name, TAttributes attributes = {}, std::initializer_list<QJsonArray> children = {})
{
    // Pairs in an array keep the order in which the row gives them, and the expected texts depend
    // on that order.
    QJsonArray list;
    for (const auto& [attribute, value] : attributes)
        list.append(QJsonArray{QString::fromUtf16(attribute), QString::fromUtf16(value)});
    QJsonArray nodes;
    for (const QJsonArray& child : children)
        nodes.append(child);
    return QJsonArray{1, QString::fromUtf16(name), list, nodes};
}
// The text is given unescaped, as a document tree holds it; the escapes in the expected texts are
// the serializer's work.
QJsonArray T(const QString& text) { return QJsonArray{3, text}; }
// Takes what stands between the comment's marks, without the marks.
QJsonArray C(const QString& data) { return QJsonArray{8, data}; }
// A bare list of nodes with no node type in front, as Document takes it for the head and the body.
// Appending nests each node as one element, so a single node still gives a list of one.
QJsonArray Nodes(std::initializer_list<QJsonArray> nodes)
{
    QJsonArray list;
    for (const QJsonArray& node : nodes)
        list.append(node);
    return list;
}
/// The document the engine makes of a source: the html element with head and body.
QJsonArray Document(const QJsonArray& head, const QJsonArray& body, const QJsonArray& doctype = {})
{
    // Head and body are present even when their lists are empty, so the serializer has to tell
    // from its second argument, not from the tree, whether a fragment or a whole document is
    // wanted.
    QJsonArray html{1, QStringLiteral("html"), QJsonArray{},
                    QJsonArray{QJsonArray{1, QStringLiteral("head"), QJsonArray{}, head},
                               QJsonArray{1, QStringLiteral("body"), QJsonArray{}, body}}};
    QJsonArray top;
    // An empty array, the default, means a document without a type; a type has to come before the
    // html element.
    if (!doctype.isEmpty())
        top.append(doctype);
    top.append(html);
    return QJsonArray{9, top};
}
// A style element whose text holds kDesignStyleMarker. It is left out of the written text, whereas
// a style without the marker, like the one in the fragment test, is kept.
QJsonArray DesignStyle()
{
    return E(u"style", {}, {T(QStringLiteral("BODY {font-family: Arial;") + QString::fromUtf16(kDesignStyleMarker) +
                              QStringLiteral("}"))});
}

// Shared by the first two tests: the body's nodes and the fragment text they must be written as.
struct Case
{
    const char* Name;
    QJsonArray Body;
    // Line breaks that the serializer adds are CR LF; a bare line feed here is one that came from
    // the page's own text.
    const char16_t* Text;
};

// Each row is written as a fragment with the design style in the head, so every expected text also
// shows that the style leaves no trace.
TEST(EditorSerializer, WritesTheSourceOptions)
{
    const Case cases[] = {
        {"lower-case names, quoted values, style property names",
         Nodes({E(u"P", {{u"CLASS", u"a b"}, {u"Style", u"COLOR: Red; Background-Image: url(A;B.png)"}},
                  {T(QStringLiteral("x"))})}),
         u"<p class=\"a b\" style=\"color: Red; background-image: url(A;B.png)\">x</p>"},
        {"terminated empty elements",
         Nodes({T(QStringLiteral("a")), E(u"BR"), E(u"img", {{u"src", u"p.png"}, {u"alt", u""}}), E(u"hr")}),
         u"a<br /><img src=\"p.png\" alt=\"\" />\r\n<hr />"},
        {"Boolean attributes written out",
         Nodes({E(u"input", {{u"type", u"checkbox"}, {u"checked", u""}}), E(u"td", {{u"nowrap", u""}})}),
         u"<input type=\"checkbox\" checked=\"checked\" />\r\n<td nowrap=\"nowrap\"></td>"},
        {"escapes, characters beyond ASCII kept",
         Nodes({T(QStringLiteral("a < b & c > d \u00A0 \u00E9\u05D0 \"q\"")),
                E(u"a", {{u"title", u"say \"hi\" & <go>"}}, {T(QStringLiteral("t"))})}),
         u"a &lt; b &amp; c &gt; d &nbsp; \u00E9\u05D0 \"q\"<a title=\"say &quot;hi&quot; &amp; "
         u"&lt;go&gt;\">t</a>"},
        {"comments, font and tables",
         Nodes({C(QStringLiteral(" note ")),
                E(u"font", {{u"FACE", u"Arial"}, {u"color", u"#ff0000"}}, {T(QStringLiteral("f"))}),
                E(u"table", {{u"border", u"1"}},
                  {E(u"tbody", {}, {E(u"tr", {}, {E(u"td", {}, {T(QStringLiteral("c"))})})})})}),
         u"<!-- note --><font face=\"Arial\" color=\"#ff0000\">f</font>\r\n<table border=\"1\">\r\n  "
         u"<tbody>\r\n"
         u"    <tr>\r\n      <td>c</td>\r\n    </tr>\r\n  </tbody>\r\n</table>"},
        {"a pre's leading line feed survives the parser",
         Nodes({E(u"pre", {}, {T(QStringLiteral("\nline"))})}), u"<pre>\n\nline</pre>"},
        // A pasted page keeps no script, and nothing of the editor's own drawing is stored.
        {"scripts, handlers, script addresses and overlays left out",
         Nodes({E(u"script", {}, {T(QStringLiteral("alert(1)"))}),
                E(u"a", {{u"href", u" java\tscript:alert(1)"}, {u"onClick", u"x()"}, {u"name", u"n"}},
                  {T(QStringLiteral("l"))}),
                E(u"img", {{u"src", u"VBScript:x"}, {u"onerror", u"y()"}}),
                E(u"div", {{u"data-orrindel-spell", u""}}, {E(u"span", {}, {T(QStringLiteral("mark"))})}),
                E(u"a", {{u"href", u"qv://javascript:"}}, {T(QStringLiteral("ok"))})}),
         u"<a name=\"n\">l</a><img /><a href=\"qv://javascript:\">ok</a>"},
    };
    // The line feeds around the style are part of the head as the page holds it; they must not
    // reach the written text either.
    const QJsonArray styledHead = Nodes({T(QStringLiteral("\n")), DesignStyle(), T(QStringLiteral("\n"))});
    for (const Case& c : cases)
        EXPECT_EQ(SerializeEditorDocument(Document(styledHead, c.Body), false), QString::fromUtf16(c.Text)) << c.Name;
    // An empty page has to give an empty text, not stray line breaks or a wrapper.
    EXPECT_TRUE(SerializeEditorDocument(Document(styledHead, {}), false).isEmpty()) << "the design style alone";
}

// An element that holds a block puts each block and each run of inline content on its own line,
// two spaces deeper. One without a block inside is written on a single line.
TEST(EditorSerializer, StartsBlocksOnIndentedLines)
{
    const auto text = [](const char16_t* t) { return T(QString::fromUtf16(t)); };
    // In the nested list "one" stays beside its tags, because that item holds only text. The item
    // with the inner list is opened up, and "two " loses its last blank as it moves to its own
    // line. The later rows are the exceptions, where added white space would show or an inline
    // style changes the element's display.
    const Case cases[] = {
        {"nested lists",
         Nodes({E(u"ul", {},
                  {E(u"li", {}, {text(u"one")}),
                   E(u"li", {}, {text(u"two "), E(u"ul", {}, {E(u"li", {}, {text(u"deep")})})})})}),
         u"<ul>\r\n  <li>one</li>\r\n  <li>\r\n    two\r\n    <ul>\r\n      <li>deep</li>\r\n    </ul>\r\n  "
         u"</li>\r\n</ul>"},
        // White space at the ends of a run beside blocks shows nothing; inside the run it stays.
        {"runs between blocks",
         Nodes({text(u" lead "), E(u"b", {}, {text(u"bold")}), text(u" "), E(u"p", {}, {text(u"x")}),
                text(u"\n  tail  end\n"), E(u"hr"), text(u"\n ")}),
         u"lead <b>bold</b>\r\n<p>x</p>\r\ntail  end\r\n<hr />"},
        {"a no-break space is text",
         Nodes({E(u"p", {}, {text(u"a")}), text(u"\u00A0"), E(u"p", {}, {text(u"b")})}),
         u"<p>a</p>\r\n&nbsp;\r\n<p>b</p>"},
        {"no block: as written", Nodes({text(u" a "), E(u"span", {}, {text(u"b")}), text(u"\n")}),
         u" a <span>b</span>\n"},
        // Where white space shows, or a style decides what is a block, the source stays as it is.
        {"white space kept by a style",
         Nodes({E(u"div", {{u"style", u"WHITE-SPACE: pre-wrap"}},
                  {E(u"p", {}, {text(u"a")}), text(u"\n"), E(u"p", {}, {text(u"b")})})}),
         u"<div style=\"white-space: pre-wrap\"><p>a</p>\n<p>b</p></div>"},
        {"inside pre", Nodes({E(u"pre", {}, {E(u"div", {}, {text(u"x")}), E(u"p", {}, {text(u"y")})})}),
         u"<pre><div>x</div><p>y</p></pre>"},
        {"a block displayed inline",
         Nodes({E(u"span", {}, {text(u"a")}), E(u"div", {{u"style", u"display: inline"}}, {text(u"b")})}),
         u"<span>a</span><div style=\"display: inline\">b</div>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerializeEditorDocument(Document({}, c.Body), false).toStdString(),
                  QString::fromUtf16(c.Text).toStdString())
            << c.Name;

    // The page reads the written line breaks and indents back as white space: written again, the
    // text is the same.
    const QJsonArray reread =
        Nodes({E(u"ul", {},
                 {text(u"\n  "), E(u"li", {}, {text(u"one")}), text(u"\n  "),
                  E(u"li", {},
                    {text(u"\n    two\n    "),
                     E(u"ul", {}, {text(u"\n      "), E(u"li", {}, {text(u"deep")}), text(u"\n    ")}),
                     text(u"\n  ")}),
                  text(u"\n")})});
    // An HTML parser turns CR LF into a bare line feed, which is why the tree above holds only
    // those. Were this not stable, the text would change with each load and save. The comparison
    // relies on the nested list being the first row.
    EXPECT_EQ(SerializeEditorDocument(Document({}, reread), false), QString::fromUtf16(cases[0].Text));

    // Deep nesting indents no further than 16 levels: the text grows with the document, no faster.
    QJsonArray deep = E(u"div", {}, {text(u"x")});
    // 200 wrappers around the innermost element make 201 levels.
    for (int i = 0; i < 200; ++i)
        deep = E(u"div", {}, {deep});
    const QString written = SerializeEditorDocument(Document({}, Nodes({deep})), false);
    // Captures the spaces between a line break and the tag that follows. Here that covers each
    // indented line, since the only text stands beside its own tags.
    static const QRegularExpression indent(QStringLiteral("\n( *)<"));
    qsizetype widest = 0;
    for (auto it = indent.globalMatch(written); it.hasNext();)
        widest = std::max(widest, it.next().capturedLength(1));
    // 16 levels of two spaces each.
    EXPECT_EQ(widest, 32);
    // The longest pair of lines for a level is 32 + 5 + 2 characters for the start tag and 32 + 6
    // + 2 for the end tag, 79 in all and so under 80. Without the limit the indents alone would
    // come to 80000 characters, far beyond the 16080 allowed here.
    EXPECT_LT(written.size(), 201 * 80); // at most two lines of 32 spaces and the tags a level
}

// One tree is written both ways, so the differences come from the second argument alone.
TEST(EditorSerializer, FragmentsStayFragmentsAndDocumentsStayDocuments)
{
    // Name, public id and system id; with both ids empty it is written as the plain "<!DOCTYPE
    // html>".
    const QJsonArray doctype{10, QStringLiteral("html"), QString(), QString()};
    // The head mixes what must come back (the title and the second style) with what must not (the
    // design style and the line feeds around it).
    const QJsonArray tree = Document(
        Nodes({T(QStringLiteral("\n")), E(u"title", {}, {T(QStringLiteral("T & U"))}), T(QStringLiteral("\n")),
               DesignStyle(), T(QStringLiteral("\n")), E(u"style", {}, {T(QStringLiteral("p > b {}"))})}),
        Nodes({E(u"p", {}, {T(QStringLiteral("x"))})}), doctype);
    // The parser moves a fragment's leading title and style into the head: they come back.
    EXPECT_EQ(SerializeEditorDocument(tree, false),
              QStringLiteral("<title>T &amp; U</title>\r\n<style>p > b {}</style>\r\n<p>x</p>"));
    // As a document the type, html, head and body are written too, with the head's content
    // indented inside them. The title's "&" is escaped in both forms, but the style's ">" is not,
    // because a style's content is raw text to the parser.
    EXPECT_EQ(SerializeEditorDocument(tree, true),
              QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n  <head>\r\n    <title>T &amp; U</title>\r\n    "
                             "<style>p > b {}</style>"
                             "\r\n  </head>\r\n  <body>\r\n    <p>x</p>\r\n  </body>\r\n</html>"));
    // A tree whose outermost node is not a document gives an empty text, and so does an empty
    // array, whichever form is asked for.
    EXPECT_TRUE(SerializeEditorDocument(QJsonArray{1, QStringLiteral("p")}, false).isEmpty());
    EXPECT_TRUE(SerializeEditorDocument(QJsonArray{}, true).isEmpty());

    struct Source
    {
        const char16_t* Text;
        bool IsDocument;
    };
    // Upper and lower case count alike, and the tag's name must match as a whole: "<bodyx>" and
    // "<header>" only begin like body and head, so they are fragments.
    const Source sources[] = {{u"<p>x</p>", false},      {u"<HTML>\r\n<BODY>x", true}, {u"<!DOCTYPE html><p>", true},
                              {u"<body class=x>", true}, {u"<bodyx>", false},          {u"<header>h</header>", false},
                              {u"", false}};
    for (const Source& s : sources)
        EXPECT_EQ(IsDocumentSource(QString::fromUtf16(s.Text)), s.IsDocument) << QString::fromUtf16(s.Text).toStdString();
}

/// The page keeps comments as they are: the protected source's comments, parsed as the engine would,
/// come back as the tags.
TEST(EditorSerializer, CarriesReferenceTagsThroughThePage)
{
    // The source before protection and the text expected after it has passed through the page's
    // tree.
    struct TagCase
    {
        const char16_t* Source;
        const char16_t* Written;
    };
    // Tags come back in lower case with their lists unchanged, and neither a missing end tag nor a
    // stray one is repaired. The list "9--" is the hard one, since its dashes could be taken for
    // part of the comment's own end. "<vrl text" has no colon, is no reference tag and is escaped
    // like other text.
    const TagCase cases[] = {
        {u"<vrl:26046>John 3:16</vrl>", u"<vrl:26046>John 3:16</vrl>"},
        {u"<VRL:1-3,5+7>Gen 1:1-3</VRL> and", u"<vrl:1-3,5+7>Gen 1:1-3</vrl> and"},
        {u"<vrl:12>unclosed", u"<vrl:12>unclosed"},
        {u"stray</vrl> end", u"stray</vrl> end"},
        {u"<vrl:9-->x</vrl>", u"<vrl:9-->x</vrl>"},
        {u"<vrl:\u00E9 \"q\">odd list</vrl>", u"<vrl:\u00E9 \"q\">odd list</vrl>"},
        {u"no tags <vrl text", u"no tags &lt;vrl text"},
    };
    // Stands in for the parser: group 1 is a comment's data, group 2 a stretch of text or a single
    // "<" that opens no comment. The comment is tried first, or its "<" would be taken as text.
    // "no tags <vrl text" therefore becomes three text nodes, which the serializer writes one
    // after the other.
    static const QRegularExpression pieces(QStringLiteral("<!--(.*?)-->|([^<]+|<)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (const TagCase& c : cases) {
        const QString protectedSource = ProtectReferenceTags(QString::fromUtf16(c.Source));
        static const QRegularExpression tags(QStringLiteral("<vrl:[^>]*>|</vrl>"),
                                             QRegularExpression::CaseInsensitiveOption);
        // A tag left in the source would be parsed by the engine as an unknown element and not
        // reach the tree as a comment.
        EXPECT_FALSE(protectedSource.contains(tags)) << protectedSource.toStdString();
        QJsonArray body;
        for (auto it = pieces.globalMatch(protectedSource); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The second condition catches a comment without data, whose group 1 is as empty as it
            // is for a piece of text.
            body.append(m.capturedLength(1) > 0 || m.captured(0).startsWith(QLatin1String("<!--")) ? C(m.captured(1))
                                                                                                  : T(m.captured(2)));
        }
        EXPECT_EQ(SerializeEditorDocument(Document({}, body), false), QString::fromUtf16(c.Written))
            << QString::fromUtf16(c.Source).toStdString();
    }
}

} // namespace
