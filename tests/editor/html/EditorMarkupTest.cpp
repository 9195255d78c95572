// The design page's markup read back into the document tree, with no engine: each kind of node as the
// engine writes it, and markup it would not write read as a parser would (the engine's own markup is
// checked against the page's tree in EditorMarkupViewTest).
#include "editor/html/EditorMarkup.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// One row is one test. The markup is UTF-16 for QString, while the expected tree is a narrow
// string compared byte for byte with UTF-8 JSON.
struct TMarkupCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Name;
    const char16_t* Markup;
    const char* Tree; ///< the document's children as compact JSON
};

// An element is [1, name, attributes, children] with both lists present even when empty, a text
// [3, text], a comment [8, data] and a document type [10, name, public id, system id]. Attributes
// are pairs in an array, which keeps their written order. Broken markup is kept as text where it
// starts no tag or entity: "&#xD800;" names a surrogate, and so stays as typed.
const TMarkupCase kCases[] = {
    {"ElementsTextAndComments", u"<p class=\"a\">x<b>y</b></p><!-- c -->z",
     R"([[1,"p",[["class","a"]],[[3,"x"],[1,"b",[],[[3,"y"]]]]],[8," c "],[3,"z"]])"},
    {"NamesInLowerCaseAttributeNamesAsWritten", u"<P><svg viewBox=\"0 0 1 1\"></svg></P>",
     R"([[1,"p",[],[[1,"svg",[["viewBox","0 0 1 1"]],[]]]]])"},
    {"Entities", u"<p title=\"&quot;&amp;&nbsp;&#39;\">&lt;a&gt; &amp;amp; &#169;&#x1F600; &apos;</p>",
     "[[1,\"p\",[[\"title\",\"\\\"&\u00a0'\"]],[[3,\"<a> &amp; \u00a9\U0001F600 '\"]]]]"},
    {"NotEntities", u"<p>a & b &foo; &#xD800; &#; &#12345678901;</p>",
     R"([[1,"p",[],[[3,"a & b &foo; &#xD800; &#; &#12345678901;"]]]])"},
    {"AttributeForms", u"<input a=\"1\" b='2 \"x\"' c=3 d e=\"\">",
     R"([[1,"input",[["a","1"],["b","2 \"x\""],["c","3"],["d",""],["e",""]],[]]])"},
    {"VoidElementsHoldNothing", u"<p>a<br>b<img src=\"x\">c<image>d<hr></p>",
     R"([[1,"p",[],[[3,"a"],[1,"br",[],[]],[3,"b"],[1,"img",[["src","x"]],[]],[3,"c"],[1,"image",[],[]],[3,"d"],[1,"hr",[],[]]]]])"},
    {"RawTextRunsToItsOwnEndTag",
     u"<style>a</b> </styles> <x> &amp;</style><script>if (a < b) {}</SCRIPT ><p>after</p>",
     R"([[1,"style",[],[[3,"a</b> </styles> <x> &amp;"]]],[1,"script",[],[[3,"if (a < b) {}"]]],[1,"p",[],[[3,"after"]]]])"},
    {"RawTextLeftOpen", u"<xmp>a <b>", R"([[1,"xmp",[],[[3,"a <b>"]]]])"},
    {"PlaintextToTheEnd", u"<plaintext>a</plaintext><p>", R"([[1,"plaintext",[],[[3,"a</plaintext><p>"]]]])"},
    {"AStrayEndTagIsDropped", u"<p>a</b>b</p></div>c", R"([[1,"p",[],[[3,"ab"]]],[3,"c"]])"},
    {"AnEndTagClosesWhatIsOpenInside", u"<div><b><i>x</div>y",
     R"([[1,"div",[],[[1,"b",[],[[1,"i",[],[[3,"x"]]]]]]],[3,"y"]])"},
    {"OpenElementsEndWithTheMarkup", u"<div><p>x", R"([[1,"div",[],[[1,"p",[],[[3,"x"]]]]]])"},
    {"SelfClosingForeignElement", u"<svg><path d=\"M0\"/><g></g></svg>",
     R"([[1,"svg",[],[[1,"path",[["d","M0"]],[]],[1,"g",[],[]]]]])"},
    {"ALessThanThatStartsNoTagIsText", u"<p>a < b <3 <</p>", R"([[1,"p",[],[[3,"a < b <3 <"]]]])"},
    {"CommentLeftOpen", u"<p>x</p><!-- open", R"([[1,"p",[],[[3,"x"]]],[8," open"]])"},
    {"DocumentTypes",
     u"<!DOCTYPE html><!doctype html PUBLIC \"-//p\" \"s.dtd\"><!DOCTYPE x SYSTEM 'y'><!other>",
     R"([[10,"html","",""],[10,"html","-//p","s.dtd"],[10,"x","","y"]])"},
    {"Empty", u"", R"([])"},
};

// Holds no state, so the rows do not depend on each other or on their order.
class EditorMarkup_ : public ::testing::TestWithParam<TMarkupCase>
{
};

TEST_P(EditorMarkup_, ReadsTheTree)
{
    // The row that this instance of the test was made for.
    const TMarkupCase& c = GetParam();
    const QJsonArray tree = EditorMarkupTree(QString::fromUtf16(c.Markup));
    // An assertion rather than an expectation: the checks below read both elements, so the case
    // ends here when the shape is wrong.
    ASSERT_EQ(tree.size(), 2);
    // The outermost node is the document, [9, children]; the rows give only its children.
    EXPECT_EQ(tree.at(0).toInt(), 9);
    // Compact JSON has no blanks between its tokens, so the expected trees must be written without
    // them too. Characters beyond ASCII stay unescaped, as the no-break space in the entities row
    // does.
    EXPECT_EQ(QJsonDocument(tree.at(1).toArray()).toJson(QJsonDocument::Compact).toStdString(),
              std::string(c.Tree));
}

// Names each test after its row, for instance "Markup/EditorMarkup_.ReadsTheTree/Empty", so that a
// failure or a filter points at the row and not at an index that shifts when rows are added.
INSTANTIATE_TEST_SUITE_P(Markup, EditorMarkup_, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TMarkupCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
