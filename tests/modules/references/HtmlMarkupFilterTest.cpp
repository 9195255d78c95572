// The HTML filter of the reference recognizer against its definition as one regular expression,
// searched again from the end of each piece it finds: on a table of shapes (anchors closed, open,
// nested, without "href", the head and vrl tags, comments, letters in either case) and on many
// texts put together at random from the same bits.
#include "fixtures/HtmlFilterPattern.h"
#include "modules/references/HtmlMarkupFilter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

QString Blanked(QString text, bool vrlTags)
{
    BlankHtmlMarkup(text, vrlTags);
    return text;
}

TEST(HtmlMarkupFilter, AgreesWithThePatternOnEveryShape)
{
    const char16_t* const texts[] = {
        u"<a href=x>John 3:16</a> Rom 5:8",
        u"<a href=x>John 3:16",                           // never closed: a plain tag
        u"<a href=x>A <a href=y>B</a> C",                 // the first closes at the second's end
        u"<a href=x>A <a href=y>B</a> C</a> D",           // nested: the first "</a>" ends the outer
        u"<a href=1>A <a href=2>B <a href=3>C",           // several open
        u"<a name=x>A</a>",                               // no href: two plain tags
        u"<a name=x>href</a>",                            // "href" after the tag's end
        u"<a href=x<b>A</a> B",                           // a "<" inside the tag
        u"<a href=x",                                     // no ">" at all
        u"<A HREF='x'>A</A> <Head>B</HEAD> <VRL>C</Vrl>", // letter case
        u"<abbr href=x>A</a>",                            // any name that starts with "a"
        u"<head>A <head>B</head> C",
        u"<head>A",
        u"<vrl n=1>A</vrl> <vrl>B",
        u"<vrl n=1 A </vrl>",
        u"<!-- A --> <!DOCTYPE html> <!x> <! x> </ x> <-x> <1> <>",
        u"<b <i>A</i> x<y>z <p",
        u"<z> <Z9> <y-1> </zz> <-> <_>",
        u"<a href=x>A</a",
        u"&lt;a href=x&gt;",
        u"<a\nhref=x>A\n</a>",
        u"<\u212A href=x>A</\u212A> <\u00E9>B <\u017F>", // no folding outside ASCII
        u"",
        u"<",
        u"<a",
    };
    for (const char16_t* t : texts)
        for (bool vrlTags : {true, false}) {
            const QString text = QString::fromUtf16(t);
            EXPECT_EQ(Blanked(text, vrlTags), BlankWithPattern(text, vrlTags))
                << text.toStdString() << (vrlTags ? " (vrl tags)" : "");
        }
}

TEST(HtmlMarkupFilter, AgreesWithThePatternOnRandomMarkup)
{
    const char* const bits[] = {"<a",   "<A",     " href",   "HREF",   "=x",   ">",        "</a>",
                                "</A>", "<head>", "</head>", "<HEAD>", "<vrl", "</vrl>",   "<",
                                "!",    "/",      "-",       "b",      "Z9",   " ",        "Gen 1:1",
                                "<!--", "-->",    "\n",      "<p>",    "</p",  "\xC3\xA9", "<a href=y>"};
    std::mt19937 random(1611);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = 1 + int(random() % 30);
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf8(bits[random() % std::size(bits)]);
        for (bool vrlTags : {true, false})
            ASSERT_EQ(Blanked(text, vrlTags), BlankWithPattern(text, vrlTags))
                << text.toStdString() << (vrlTags ? " (vrl tags)" : "");
    }
}

TEST(HtmlMarkupFilter, BlanksBetweenTheEndsOfEachPiece)
{
    auto blank = [](int inner) {
        return QLatin1Char('<') + QString(inner, QLatin1Char(' ')) + QLatin1Char('>');
    };
    EXPECT_EQ(Blanked(QStringLiteral("x<a href=y>z</a><b>"), true), QLatin1Char('x') + blank(13) + blank(1));
    EXPECT_EQ(Blanked(QStringLiteral("<a href=y>z"), true), blank(8) + QLatin1Char('z'));
}

} // namespace
