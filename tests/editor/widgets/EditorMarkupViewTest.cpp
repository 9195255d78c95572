// The design page's document handed over as markup, in the engine: read back (EditorMarkup.h), it is
// the tree of the page's own nodes as a script walking them finds it, for every kind of node the
// engine writes in its own way (raw text, void elements, entities, foreign elements, a document type),
// also after edits that leave nodes no parser makes; and the page's copy for the editor answers nothing
// when the document did not change, and only the length when its markup is over the limit.
#include "editor/html/EditorMarkup.h"
#include "editor/html/EditorSerializer.h"
#include "editor/widgets/EditorDesignView.h"

#include "PageShowsText.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

/// The page's nodes as a script walks them, in the tree form of EditorSerializer.h; text nodes next to
/// each other become one and empty ones go, as in markup.
const char* const kWalk = R"JS((() => {
  const walk = (node) => {
    switch (node.nodeType) {
    case Node.ELEMENT_NODE: case Node.DOCUMENT_NODE: {
      const children = [];
      for (let c = node.firstChild; c; c = c.nextSibling) {
        const child = walk(c);
        if (!child)
          continue;
        const last = children[children.length - 1];
        if (child[0] === 3 && last && last[0] === 3)
          last[1] += child[1];
        else
          children.push(child);
      }
      const content = children.filter((c) => c[0] !== 3 || c[1] !== '');
      if (node.nodeType === Node.DOCUMENT_NODE)
        return [9, content];
      return [1, node.nodeName.toLowerCase(), Array.from(node.attributes, (a) => [a.name, a.value]), content];
    }
    case Node.TEXT_NODE: return [3, node.data];
    case Node.COMMENT_NODE: return [8, node.data];
    case Node.DOCUMENT_TYPE_NODE: return [10, node.name, node.publicId, node.systemId];
    default: return null;
    }
  };
  return JSON.stringify(walk(document));
})())JS";

struct TMarkupCase
{
    const char* Name;
    const char* Source;
    const char* Edit; ///< a script run on the page before it is handed over, or null
};

const TMarkupCase kMarkupCases[] = {
    {"EntitiesAndAttributes",
     "<p class=\"a\" title='say \"hi\" &amp; &lt;go&gt;' data-x=\"&nbsp;x\">a &amp; b &lt;c&gt; &nbsp;"
     "caf\xC3\xA9 \xF0\x9F\x98\x80 &#169; \"q\" 'a'</p><p><input type=\"checkbox\" checked disabled>"
     "<td nowrap></p><!-- a comment --><!--orrindel-vrl 1-3-->Gen<!--orrindel-/vrl-->",
     nullptr},
    {"WhiteSpaceKept",
     "<pre>\nfirst line\n  second</pre><pre>\n\nafter two</pre><textarea>\nin</textarea>"
     "<listing>\nlisted</listing><p style=\"WHITE-SPACE: pre\">  a  b  </p>",
     nullptr},
    {"RawText",
     "<style>p > b { color: red } /* & < */</style><xmp>a <b> & c</xmp><iframe>x <y> &</iframe>"
     "<noembed>n <i>&</noembed><noframes>f <b></noframes><noscript>s <b>bold</b> &amp;</noscript>"
     "<script>if (a < b && c > d) {}</script><p>after</p>",
     nullptr},
    {"VoidElements",
     "<p>a<br>b<img src=\"x.png\" alt=\"&quot;\"><hr><wbr><embed><col><area><source><track>"
     "<basefont><bgsound><keygen><param><link><meta charset=\"utf-8\"></p>",
     nullptr},
    {"ForeignElements",
     "<p>Before the foreign elements.</p><svg viewBox=\"0 0 10 10\" "
     "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><foreignObject><p>in</p></foreignObject>"
     "<a xlink:href=\"#x\"><path d=\"M0 0\"/></a><style>svg { }</style></svg><math><mi>x</mi></math>",
     nullptr},
    {"WholeDocument",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
     "<!-- before --><html lang=\"en\"><head><title>T &amp; t</title></head><body bgcolor=\"#fff\">"
     "<table><tr><td>cell</td></tr></table></body></html><!-- after -->",
     nullptr},
    {"SystemDocumentType", "<!DOCTYPE html SYSTEM \"about:legacy-compat\"><p>A document that names its type by a system id alone.</p>", nullptr},
    {"NodesNoParserMakes", "<p id=\"p\">one</p><pre id=\"pre\"></pre>",
     "const p = document.getElementById('p'); p.firstChild.splitText(1); "
     "p.appendChild(document.createTextNode(''));"
     "p.appendChild(document.createTextNode('a < b & c > d \\u00a0 \"q\"'));"
     "const s = document.createElement('span'); s.setAttribute('title', '<tag> & \\u00a0 \"'); s.textContent "
     "= '--> x';"
     "p.appendChild(s); p.appendChild(document.createComment(' c < & '));"
     "const img = document.createElement('image'); p.appendChild(img);"
     "const b = document.createElement('br'); p.appendChild(b);"
     "document.getElementById('pre').textContent = '\\nstarts with a line feed';"
     "const d = document.createElement('div'); d.setAttribute('data-orrindel-spell', '');"
     "d.innerHTML = '<div>mark</div>'; document.documentElement.appendChild(d);"},
    {"EditingCommands", "<p>plain text here</p>",
     "document.execCommand('selectAll'); document.execCommand('bold'); document.execCommand('insertHTML', "
     "false,"
     " '<ul><li>x &amp; <i>y</i></li></ul><p style=\"color: red\">z</p>');"},
};

class EditorMarkupView_ : public ::testing::TestWithParam<TMarkupCase>
{
};

// The tree read back from the markup is the tree of the page's nodes, and so writes the same entry text.
TEST_P(EditorMarkupView_, ReadsBackThePagesOwnTree)
{
    const TMarkupCase& c = GetParam();
    TEditorDesignView view;
    view.resize(600, 300);
    view.show();
    view.LoadSource(QString::fromUtf8(c.Source));
    ASSERT_TRUE(view.WaitForDesignEditor());
    if (c.Edit)
        ASSERT_TRUE(view.Evaluate(QString::fromUtf8(c.Edit) + QStringLiteral(";true")).has_value());
    const std::optional<QVariant> walked = view.Evaluate(QString::fromLatin1(kWalk));
    ASSERT_TRUE(walked.has_value());
    const QJsonArray expected = QJsonDocument::fromJson(walked->toString().toUtf8()).array();
    const std::optional<QJsonArray> tree = view.DocumentTree();
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(QJsonDocument(*tree).toJson().toStdString(), QJsonDocument(expected).toJson().toStdString())
        << view.Evaluate(QStringLiteral("qveditor.markup()"))->toString().toStdString();
    EXPECT_TRUE(WaitUntil([&view] { return PageShowsText(view); }));
    EXPECT_TRUE(SaveScreenshot(view, QStringLiteral("editor-markup-") + QString::fromLatin1(c.Name)));
    for (const bool whole : {false, true})
        EXPECT_EQ(SerializeEditorDocument(*tree, whole).toStdString(),
                  SerializeEditorDocument(expected, whole).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Documents, EditorMarkupView_, ::testing::ValuesIn(kMarkupCases),
                         [](const ::testing::TestParamInfo<TMarkupCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
