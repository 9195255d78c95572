// The links of the editor's link dialogs: entry links (named and soft), search links with their
// ranges, "#...#" verse references over the default library's KJV, and the element that goes into
// the entry, escaped in design mode.
#include "editor/html/EditorLinkText.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/references/VerseLinkRegex.h"
#include "render/links/QVLink.h"

#include <gtest/gtest.h>

namespace {

// Both builders run through one table. Each row checks two results apart: the address that goes
// into the link and the anchor that is shown for it.
TEST(EditorLinkText, EntryLinks)
{
    struct Case
    {
        bool soft;
        bool commentary;
        // Null in the soft rows, where the loop does not read it.
        const char* module;
        const char* title;
        // The anchor as typed. Empty or only blanks gives the default anchor; anything else is
        // kept with its outer blanks, as " the priest " shows.
        const char* anchor;
        const char* link;
        const char* shown;
    };
    // The default anchor is made from the title as typed, not from the encoded link: "1 Cor 13:4"
    // becomes "1Cor13.4" in the address but is shown as "MHCC: 1 Cor 13:4". A soft commentary link
    // has no module to show and uses "Cmt. on " before the title instead.
    const Case cases[] = {
        {false, false, "Naves", "AARON", "", "orrindel://book+Naves/AARON", "Naves: AARON"},
        {false, false, "Naves", "AARON", "  ", "orrindel://book+Naves/AARON", "Naves: AARON"},
        {false, false, "Naves", "AARON", " the priest ", "orrindel://book+Naves/AARON", " the priest "},
        // A verse title loses its blanks and takes "." in the link; the default anchor keeps it.
        {false, true, "MHCC", "John 3:16", "", "orrindel://cmty+MHCC/John3.16", "MHCC: John 3:16"},
        {false, true, "MHCC", "1 Cor 13:4", "", "orrindel://cmty+MHCC/1Cor13.4", "MHCC: 1 Cor 13:4"},
        // Quotes, blanks and markup characters are encoded in the link; "&" stays.
        {false, false, "My Book", "Tom & \"Jerry\" <b>", "", "orrindel://book+My%20Book/Tom%20&%20[q]Jerry[q]%20%3Cb%3E",
         "My Book: Tom & \"Jerry\" <b>"},
        {true, false, nullptr, "AARON", "", "orrindel://book/AARON", "AARON"},
        {true, true, nullptr, "Gen 1:1", "", "orrindel://cmty/Gen1.1", "Cmt. on Gen 1:1"},
        {true, true, nullptr, "Gen 1:1", "mine", "orrindel://cmty/Gen1.1", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Only the chosen branch is evaluated, so a soft row never hands its null module to
        // EntryLink.
        const TEditorLink link =
            c.soft ? SoftEntryLink(c.commentary, QString::fromUtf8(c.title), QString::fromUtf8(c.anchor))
                   : EntryLink(c.commentary, QString::fromUtf8(c.module), QString::fromUtf8(c.title),
                               QString::fromUtf8(c.anchor));
        EXPECT_EQ(link.Link.toStdString(), c.link);
        EXPECT_EQ(link.Anchor.toStdString(), c.shown);
    }
}

// The same link is used in both modes, so the rows differ only in the escaping that LinkElement
// adds.
TEST(EditorLinkText, TheElementIsEscapedInDesignModeAndAsTypedInCodeMode)
{
    // Encoding has already turned the quotes into [q], the blanks into %20 and the angle brackets
    // into %3C and %3E. The "&" is the one character left for design mode to escape within the
    // href.
    const QString link = EncodeLinkText(QStringLiteral("orrindel://book+B/Tom & \"Jerry\" <i>"));
    struct Case
    {
        const char* anchor;
        bool design;
        const char* element;
    };
    // The second and third rows share an anchor: design mode shows the typed tags as text, while
    // code mode lets them through as markup.
    const Case cases[] = {
        {"a < b & \"c\"", true,
         "<a href=\"orrindel://book+B/Tom%20&amp;%20[q]Jerry[q]%20%3Ci%3E\">a &lt; b &amp; &quot;c&quot;</a>"},
        {"<b>bold</b>", true, "<a href=\"orrindel://book+B/Tom%20&amp;%20[q]Jerry[q]%20%3Ci%3E\">&lt;b&gt;bold&lt;/b&gt;</a>"},
        {"<b>bold</b>", false, "<a href=\"orrindel://book+B/Tom%20&%20[q]Jerry[q]%20%3Ci%3E\"><b>bold</b></a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        EXPECT_EQ(LinkElement(link, QString::fromUtf8(c.anchor), c.design).toStdString(), c.element);
    }
    // A long anchor goes in whole, escaped.
    const QString longAnchor = QStringLiteral("<&\"").repeated(3334).left(10000);
    // 3334 repeats of three characters make 10002, cut to 10000: 3333 whole groups and one "<"
    // more. That is why the element has to end with a full escaped group, a single "&lt;" and the
    // closing tag; an anchor cut short would end otherwise.
    const QString element = LinkElement(link, longAnchor, true);
    EXPECT_FALSE(element.contains(QStringLiteral("<&")));
    EXPECT_TRUE(element.endsWith(QStringLiteral("&lt;&amp;&quot;&lt;</a>")));
}

// The base class supplies FKJV, over which both parsers are built. These tests need a suite of
// their own, since GoogleTest does not allow TEST and TEST_F cases in one suite.
class EditorLinkRefs : public DefaultLibraryTest
{
};

// A range takes two steps: SearchRangeTag turns the typed text into the tag, and SearchLink places
// that tag between the module and the expression.
TEST_F(EditorLinkRefs, SearchLinksWithTheirRanges)
{
    auto parser = CreateSearchRangeRegex(*FKJV);
    struct Case
    {
        const char* module;
        const char* range;
        const char* expression;
        const char* link;
    };
    // Ranges come out in lower case with the link's short book names and "." for ":", so "John
    // 3:16-18" gives "[r=john3.16-18]". The expression loses its outer blanks. The last two rows
    // show that a blank expression or an empty module gives no link at all, even when the range is
    // good.
    const Case cases[] = {
        {"KJV", "", " love ", "orrindel://search+KJV/love"},
        {"KJV", "Gen-Mal", "love", "orrindel://search+KJV[r=gen-mal]/love"},
        {"KJV", "Matthew", "love", "orrindel://search+KJV[r=mt]/love"},
        {"KJV", "John 3:16-18", "love", "orrindel://search+KJV[r=john3.16-18]/love"},
        {"KJV", "nothing here", "love", "orrindel://search+KJV/love"}, // dropped, not refused
        {"Naves", "", "faith \"hope\"", "orrindel://search+Naves/faith%20[q]hope[q]"},
        {"KJV", "Gen", "  ", ""},
        {"", "", "love", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " / " + c.expression);
        const QString tag = SearchRangeTag(*parser, QString::fromUtf8(c.range));
        EXPECT_EQ(SearchLink(QString::fromUtf8(c.module), tag, QString::fromUtf8(c.expression)).toStdString(),
                  c.link);
    }
}

// Each text is read twice with the same parser, once for short and once for long book names.
TEST_F(EditorLinkRefs, StandardizedVerseReferences)
{
    auto parser = CreateVerseRefsRegex(*FKJV);
    struct Case
    {
        const char* text;
        const char* shortNames;
        const char* longNames;
    };
    // The book name is replaced by the standard one whatever was typed: "Ex" becomes "Exo" or
    // "Exodus". Text without a reference gives an empty string in both forms.
    const Case cases[] = {
        {"Gen 1:1,31", "Gen 1:1,31", "Genesis 1:1,31"},
        {"Gen 1:1,31; Ex 20:11", "Gen 1:1,31; Exo 20:11", "Genesis 1:1,31; Exodus 20:11"},
        {"genesis 1:1", "Gen 1:1", "Genesis 1:1"},
        {"Gen", "", ""}, // a book alone is no reference here
        {"no reference", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadableVerseRefs(*parser, QString::fromUtf8(c.text), false).toStdString(), c.shortNames);
        EXPECT_EQ(ReadableVerseRefs(*parser, QString::fromUtf8(c.text), true).toStdString(), c.longNames);
    }
}

} // namespace
