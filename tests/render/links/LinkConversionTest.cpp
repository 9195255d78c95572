// The display's conversion of module-internal links into program links, its reading of verse link
// lists, and the verse-list conversions, against the small library of the link tests.
#include "render/links/LinkConversion.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/html/ExportProcs.h"
#include "render/links/QVLink.h"
#include "render/links/QVLinkFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace LinkFixture;

// Verse numbers in link lists are hexadecimal, so 10 is "A". Capitals matter where the result is
// compared with a built tag, because QString::number gives small letters.
QString Hex(int n)
{
    return QString::number(n, 16).toUpper();
}

// Sets up a main window that knows the KJV and no Strong's KJV, a gap the stgsrch case of
// ConvertsModuleLinks relies on.
class LinkConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fake.FBibles = {Kjv()};
        Fake.FKJVBible = Kjv();
    }
    // It is not passed to the functions under test, yet they see its fields: clearing FKJVBible
    // below is enough to empty an answer. A new fixture object per test undoes such changes.
    TFakeMainServices Fake;
};

// An item is a hexadecimal start verse, optionally followed by "+" and the number of further
// verses, also hexadecimal. "A+3" therefore runs from 10 to 13. One bad item makes the whole list
// empty, so "XYZ,5" does not yield verse 5.
TEST_F(LinkConversion, ReadsVerseLinkLists)
{
    // The last verse number, from which the cases at the upper end are made.
    const int n = Kjv()->NumberOfVerses();
    struct Case
    {
        QString List;
        TVerseRangeList Ranges;
    };
    const Case cases[] = {
        {"A+3", {{10, 13}}},
        {"A,B", {{10, 10}, {11, 11}}},
        {"a+3,", {{10, 13}}},       // a trailing empty item is dropped
        {Hex(n) + "+10", {{n, n}}}, // a range past the last verse keeps its first verse
        {Hex(n - 1) + "+1", {{n - 1, n}}},
        {"A+10000", {{10, 10 + 0x1000}}}, // at most 4 digits of count are read
        {"XYZ,5", {}},
        {"5,,6", {}}, // an empty item inside the list
        {"+3", {}},
        {"5+", {}},
        {"0", {}},        // no verse 0
        {Hex(n + 1), {}}, // a verse the KJV lacks
        {"FFFFFFFFFFFF", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkListToVerseRanges(c.List), c.Ranges) << c.List.toStdString();
    }
    // The verses are appended in the order of the list, unsorted: the 1 stays in front, "A+2" adds
    // 10, 11 and 12, and 3 follows.
    TVerseList verses = {1};
    LinkListToVerseList(QStringLiteral("A+2,3"), verses);
    EXPECT_EQ(verses, (TVerseList{1, 10, 11, 12, 3}));
    // Comes last because the checks above need the KJV to know how far verse numbers go.
    Fake.FKJVBible = nullptr;
    EXPECT_TRUE(LinkListToVerseRanges(QStringLiteral("A")).empty());
}

// The limit is four times the number of verses in the KJV, counted over the expanded list with
// repeats included. A list beyond it is refused whole and not cut short.
TEST_F(LinkConversion, BoundsTheVersesOfALinkList)
{
    const int n = Kjv()->NumberOfVerses();
    // The count names the verses after the first, hence n - 1: verse 1 plus n - 1 more ends
    // exactly at n.
    const QString bible = QStringLiteral("1+") + Hex(n - 1); // every verse once
    const QString fourBibles = QStringList(4, bible).join(QLatin1Char(','));
    struct Case
    {
        const char* Name;
        QString List;
        // Entries added to the list, 0 where the link list is refused.
        std::size_t Appended;
    };
    const Case cases[] = {
        {"the whole Bible four times, the most a list may name", fourBibles, 4 * std::size_t(n)},
        {"one verse more appends nothing", fourBibles + QStringLiteral(",1"), 0},
        // Would expand to over 3 billion entries if it were not stopped.
        {"100,000 whole Bibles", QStringList(100'000, bible).join(QLatin1Char(',')), 0},
    };
    for (const Case& c : cases) {
        // The 7 stands for earlier content. A refused list must leave it alone, so the size stays
        // 1; an accepted one grows it to 1 + 4n.
        TVerseList verses = {7};
        LinkListToVerseList(c.List, verses);
        EXPECT_EQ(verses.size(), 1 + c.Appended) << c.Name;
        EXPECT_EQ(verses.front(), 7) << c.Name;
    }
}

// Link targets use the compact form "Joh3.16-18" and visible text the spaced form "Joh 3:16-18";
// the tag carries hexadecimal numbers beside the visible form. A range of one verse is written
// without a count, so {1, 1} becomes "1".
TEST_F(LinkConversion, BuildsTagsAndTargets)
{
    const int john = Verse(43, 3, 16);
    EXPECT_EQ(VerseLinkRefText(john, *Kjv()), QStringLiteral("Joh3.16"));
    EXPECT_EQ(VerseSpanLinkRefText(john, john + 2, *Kjv()), QStringLiteral("Joh3.16-18"));
    EXPECT_EQ(BuildEncodedBibleLink(john, john + 2, *Kjv(), true),
              QStringLiteral("orrindel://bible+KJV/Joh3.16-18"));
    EXPECT_EQ(BuildEncodedBibleLink(john, john, *Kjv(), false), QStringLiteral("orrindel://bible/Joh3.16"));
    EXPECT_EQ(BuildVrlTag({{john, john + 2}, {1, 1}}, *Kjv()),
              QStringLiteral("<vrl:%1+2,1>Joh 3:16-18; Gen 1:1</vrl>").arg(Hex(john)));
}

// The conversion edits the text in place and swaps just the link target, so quotes, spacing and
// the letter case of the attribute survive. A link that cannot be resolved stays as it was.
TEST_F(LinkConversion, ConvertsModuleLinks)
{
    const int john = Verse(43, 3, 16);
    // John 3:16 and the two verses after it.
    const QString list = Hex(john) + QStringLiteral("+2");
    struct Case
    {
        QString Before;
        QString After;
    };
    // The book "Dict" holds "Abraham#2" (entry 0) and "Faith" (entry 1).
    const Case cases[] = {
        {"<a href=cen:$1>x</a>", "<a href=orrindel://book+Dict/Faith>x</a>"},
        {"<a class=\"c\" HREF=\"CEN:$0\">x</a>",
         "<a class=\"c\" HREF=\"orrindel://book+Dict/Abraham#2\">x</a>"},
        {"<a href=cen:$2>x</a>", "<a href=cen:$2>x</a>"}, // no such entry
        {"<a href=cen:$FFFFFFFFFF>x</a>", "<a href=cen:$FFFFFFFFFF>x</a>"},
        {"<a href=g:26>x</a> <a href='H:157'>y</a>",
         "<a href=orrindel://strongs/g26>x</a> <a href='orrindel://strongs/H157'>y</a>"},
        {"<a href=stgsrch:h157>x</a>", "<a href=stgsrch:h157>x</a>"}, // no Strong's KJV: left inert
        {"<a href=\"qvbook:Dict|Faith and Hope\">x</a>",
         "<a href=\"orrindel://book+Dict/Faith%20and%20Hope\">x</a>"},
        {"<a href=\"qvbook:A%3Cb%3E\">x</a>", "<a href=\"orrindel://book/A%3Cb%3E\">x</a>"},
        {"<a href='qvimage:map1.jpg'>x</a>", "<a href='orrindel://image/map1.jpg'>x</a>"},
        {"<a href=\"qvcmt:John 3:16-18\">x</a>", "<a href=\"orrindel://cmty/Joh3.16\">x</a>"},
        {"<a href=\"qvcmt:Cmt|Nowhere\">x</a>", "<a href=\"orrindel://cmty+Cmt/Nowhere\">x</a>"},
        {"<a href=vrl:" + list + ">John 3:16-18</a>",
         "<a href=orrindel://verselist/Joh3.16-18>John 3:16-18</a>"},
        {"<a  href=\"vr:" + list + "\">J</a>", "<a  href=\"orrindel://bible/Joh3.16-18\">J</a>"},
        {"<a href=vrl:XYZ>J</a>", "<a href=vrl:XYZ>J</a>"},
        {"no links <b>here</b>", "no links <b>here</b>"},
    };
    for (const Case& c : cases) {
        QString html = c.Before;
        ConvertModuleLinks(html, *Book());
        EXPECT_EQ(html, c.After) << c.Before.toStdString();
    }

    QString html = QStringLiteral("<a href=cen:$0>x</a>");
    // The same kind of link leads to a commentary when the module is one, and the blank in its
    // title "Joh 3:16" is encoded as %20.
    ConvertModuleLinks(html, *Commentary());
    EXPECT_EQ(html, QStringLiteral("<a href=orrindel://cmty+Cmt/Joh%203:16>x</a>"));

    // With a Strong's KJV present, the link left inert above turns into a search in that Bible,
    // and the result must be readable by ParseLink.
    Fake.FKJVSLBible = Kjv();
    html = QStringLiteral("<a href=stgsrch:h157>x</a>");
    ConvertModuleLinks(html, *Book());
    EXPECT_EQ(html, QStringLiteral("<a href=orrindel://search+KJV/h157>x</a>"));
    TQVLink link;
    ASSERT_TRUE(ParseLink(link, QStringLiteral("orrindel://search+KJV/h157")));
    EXPECT_EQ(link.Entry, QStringLiteral("h157"));
}

// Short and variant forms get the full scheme, while a link that has it already keeps its
// capitals. "booklet.html" merely begins like a kind of link and is left alone, as is "tvg/Faith".
TEST_F(LinkConversion, NormalizesHrefs)
{
    struct Case
    {
        const char* Before;
        const char* After;
    };
    const Case cases[] = {
        {"<a href=bible/John3.16>", "<a href=orrindel://bible/John3.16>"},
        {"<a href=orrindel:bible/John3.16>", "<a href=orrindel://bible/John3.16>"},
        {"<a HREF = \"\\\\Book/Faith\">", "<a HREF = \"orrindel://Book/Faith\">"},
        {"<a href='ORRINDEL://strongs/g26'>", "<a href='ORRINDEL://strongs/g26'>"},
        {"<a href=tvg/Faith>", "<a href=tvg/Faith>"},
        {"<a href=booklet.html>", "<a href=booklet.html>"},
        {"<a href = h:157>", "<a href = orrindel://strongs/h157>"},
    };
    for (const Case& c : cases) {
        QString html = QString::fromUtf8(c.Before);
        NormalizeLinkHrefs(html);
        EXPECT_EQ(html, QString::fromUtf8(c.After)) << c.Before;
    }
}

// The result is the one-based position just after the last converted reference. In "a #Joh
// 3:16-18#" the closing sign is the 15th character, so 16 is returned; with Romans converted too
// it is the 27th, giving 28. Where nothing is converted the result is -1.
TEST_F(LinkConversion, TurnsVerseAnchorsIntoReferenceText)
{
    const QString list = Hex(Verse(43, 3, 16)) + QStringLiteral("+2");
    QString html =
        QStringLiteral("a <a href=vrl:%1>J</a> b <a href=\"orrindel://bible/Rom5.8\">R</a> c").arg(list);
    // Copied first, because the conversion changes its argument and the second call needs the
    // original text.
    QString anchorsOnly = html;
    // With true, the program link to Romans remains an anchor and just the module link is
    // replaced.
    EXPECT_EQ(VerseAnchorsToRefText(anchorsOnly, true), 16);
    EXPECT_EQ(anchorsOnly, QStringLiteral("a #Joh 3:16-18# b <a href=\"orrindel://bible/Rom5.8\">R</a> c"));
    EXPECT_EQ(VerseAnchorsToRefText(html, false), 28);
    EXPECT_EQ(html, QStringLiteral("a #Joh 3:16-18# b #Rom 5:8# c"));
    QString none = QStringLiteral("<a href=vrl:XYZ>J</a>");
    EXPECT_EQ(VerseAnchorsToRefText(none, false), -1);
    EXPECT_EQ(none, QStringLiteral("<a href=vrl:XYZ>J</a>"));
}

// The flag decides whether a run may go on from one chapter into the next; a book's end breaks it
// either way.
TEST_F(LinkConversion, JoinsVerseListsIntoRanges)
{
    TVerseRangeList ranges = {{7, 7}};
    VerseListToRanges({}, false, ranges);
    EXPECT_EQ(ranges, (TVerseRangeList{{7, 7}})); // left as it was
    // A non-empty list replaces the earlier content, so the {7, 7} is gone.
    VerseListToRanges({1, 2, 3, 5}, false, ranges);
    EXPECT_EQ(ranges, (TVerseRangeList{{1, 3}, {5, 5}}));
    // A verse of 255 lies beyond the chapter's end and gives its last verse, so end1 + 1 opens
    // chapter 2.
    const int end1 = Verse(1, 1, 255);
    VerseListToRanges({std::uint16_t(end1), std::uint16_t(end1 + 1)}, false, ranges);
    EXPECT_EQ(ranges, (TVerseRangeList{{end1, end1}, {end1 + 1, end1 + 1}}));
    VerseListToRanges({std::uint16_t(end1), std::uint16_t(end1 + 1)}, true, ranges);
    EXPECT_EQ(ranges, (TVerseRangeList{{end1, end1 + 1}}));
    // Chapter and verse beyond the end give the last verse of Genesis, and the next number belongs
    // to Exodus.
    const int endGen = Verse(1, 255, 255);
    VerseListToRanges({std::uint16_t(endGen), std::uint16_t(endGen + 1)}, true, ranges);
    EXPECT_EQ(ranges.size(), 2u); // never across books
    EXPECT_EQ(VerseListToRefText({1, 2, 3, 5}, *Kjv()), QStringLiteral("Gen 1:1-3,5"));
}

// Entry text prepared for output (kept with the link tests: it turns reference tags into links).
TEST(FormatModuleText, PreparesEntryText)
{
    struct Case
    {
        const char16_t* Text;
        bool PlainText;
        // Turns a vrl tag into an anchor. The last case shows that plain text wins: no anchor is
        // written although this is true.
        bool MakeLinks;
        const char16_t* Result;
    };
    // The sign pairs "#...#" are dropped inside a complete vrl tag and kept elsewhere, as with
    // "#x#". In the Greek, the S that ends "LOGOS" becomes a final sigma, and the entity "&lt;" is
    // passed over while the x behind it becomes a chi.
    const Case cases[] = {
        {u"See <vrl:A+2>#Gen 1:10-12#</vrl>  and #x#", false, true,
         u"See <a href=qvvrl:A+2>Gen 1:10-12</a> and #x#"},
        {u"<vrl:A>#Gen 1:10#</vrl>", false, false, u"<vrl:A>Gen 1:10</vrl>"},
        {u"<vrl:A>#Gen 1:10#", false, false, u"<vrl:A>#Gen 1:10#"}, // no end tag: the scan stops
        {u"<qvgreek>LOGOS</qvgreek> <qvhebrew>)dm</qvhebrew>", false, false,
         u"<span class=\"greek\">\u03bb\u03bf\u03b3\u03bf\u03c2</span> <span "
         u"class=\"hebrew\">\u05d0\u05d3\u05de</span>"},
        {u"<qvgreek>LOGOS &lt;x</qvgreek>", false, false,
         u"<span class=\"greek\">\u03bb\u03bf\u03b3\u03bf\u03c2 &lt;\u03c7</span>"},
        {u"<p>See <vrl:A>#Gen 1:10#</vrl>\r\n<qvgreek>LOGOS</qvgreek></p>", true, true,
         u"See Gen 1:10 LOGOS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatModuleText(QString::fromUtf16(c.Text), nullptr, nullptr, c.PlainText, c.MakeLinks),
                  QString::fromUtf16(c.Result))
            << QString::fromUtf16(c.Text).toStdString();
    }
}

} // namespace
