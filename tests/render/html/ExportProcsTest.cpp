/*
 * Checks the helpers that move text between plain form and HTML: escaping, folding white space,
 * spotting high characters, rewriting reference tags and rendering markup as plain text. Short
 * rules are compared call by call, while rendering runs through one table of markup and expected
 * text. Broken markup has a test of its own, which asks only that no exception escapes, whatever
 * text comes back.
 */
#include "render/html/ExportProcs.h"
#include "render/html/HtmlText.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

TEST(ExportProcs, HtmlEncodeAndWhiteSpace)
{
    EXPECT_EQ(HTMLEncodeText(QStringLiteral("a<b & c")), QStringLiteral("a&lt;b &amp; c"));
    // With the second argument true, spaces become "&nbsp;", and the ampersands this brings in
    // must not be escaped a second time.
    EXPECT_EQ(HTMLEncodeText(QStringLiteral("a<b & c"), true), QStringLiteral("a&lt;b&nbsp;&amp;&nbsp;c"));
    // The input counts as plain text, so an entity already in it is escaped again; double quotes
    // stay as they are.
    EXPECT_EQ(HTMLEncodeText(QStringLiteral("\"&gt;\"")), QStringLiteral("\"&amp;gt;\""));

    EXPECT_EQ(CollapseWhiteSpace(QStringLiteral("a\t\r  b")), QStringLiteral("a b"));
    EXPECT_EQ(CollapseWhiteSpace(QStringLiteral("  a\n")), QStringLiteral(" a "));
    const QString unitSeparator = QStringLiteral("a") + QChar(31) + QStringLiteral("b");
    EXPECT_EQ(CollapseWhiteSpace(unitSeparator), unitSeparator) << "codes 20..31 are not white space";

    EXPECT_FALSE(StringsHaveHighChars(TStringList()));
    // Code 128 is not yet high, while 0xE9 (233) below is, and one such string anywhere in the
    // list is enough.
    EXPECT_FALSE(StringsHaveHighChars(TStringList{QString(QChar(128))}));
    EXPECT_TRUE(StringsHaveHighChars(TStringList{QStringLiteral("plain"), QStringLiteral("end") + QChar(0xE9)}));
}

TEST(ExportProcs, ReferenceTagsBecomeScriptureReferenceTags)
{
    EXPECT_EQ(VrlTagsToScripRef(QStringLiteral("See <vrl:6619+2>John 3:16</vrl> and <vrl:1>Gen 1:1</vrl>.")),
              QStringLiteral("See <scripref>John 3:16</scripref> and <scripref>Gen 1:1</scripref>."));
}

TEST(PlainTextFromHTML, RendersAsABrowserShowsTheBody)
{
    // A tag or comment inside a line breaks words, so "word<b>bold</b>next" gives three words.
    // Paragraphs are set apart by an empty line, divs by a single break and table cells by a tab.
    const Case cases[] = {
        {"words glued by tags", u"word<b>bold</b>next", u"word bold next"},
        {"image", u"<img src=x>", u"[Image]"},
        {"empty", u"  \r\n ", u""},
        {"paragraphs", u"<p>one</p><p>two</p>", u"one\n\ntwo"},
        {"line break", u"a<br>b<br><br>c", u"a\nb\n\nc"},
        {"blocks", u"<div>a</div>\n<div> b </div>", u"a\nb"},
        {"list", u"<ul><li>x</li><li>y</li></ul>", u"x\ny"},
        {"table", u"<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td>d</td></tr></table>", u"a\tb\nc\td"},
        {"entities", u"A &amp; B &lt;C&gt; &eacute;&#233;&#xE9; &bogus; & x", u"A & B <C> \u00e9\u00e9\u00e9 &bogus; & x"},
        {"white space collapses", u"  a \n\t b  ", u"a b"},
        {"hidden content", u"<style>p{}</style>x<script>if (a<b) c();</script>y", u"x y"},
        {"preformatted", u"<pre>\na  b\n c</pre>", u"a  b\n c"},
        {"head is not body", u"<html><head><title>T</title></head><body>text</body></html>", u"text"},
        {"comment", u"a<!-- <p>x</p> -->b", u"a b"},
        {"quoted attribute holding >", u"<a title=\"x>y\">link</a>", u"link"},
        {"lone less-than", u"1 < 2", u"1 < 2"},
        {"non-BMP reference", u"&#x1F600;", u"\U0001F600"},
        {"no body", u"<frameset><frame src=x></frameset>", u"PlainTextFromHTML Error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainTextFromHTML(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected)) << c.name;
}

TEST(PlainTextFromHTML, MalformedMarkupNeverFails)
{
    // These inputs stop inside a tag, reference or comment, or leave elements unbalanced;
    // 99999999999 does not fit in 32 bits either.
    for (const char16_t* input : {u"<", u"<a", u"<a href=\"", u"&#", u"&#x;", u"&#99999999999;", u"</", u"<!--",
                                  u"<script>", u"<pre>", u"</pre></pre>x"})
        EXPECT_NO_THROW(PlainTextFromHTML(QString::fromUtf16(input)));
    EXPECT_EQ(DecodeHtmlEntities(QStringLiteral("&#0;&#xD800;")), QString(2, QChar(0xFFFD)));
}

} // namespace
