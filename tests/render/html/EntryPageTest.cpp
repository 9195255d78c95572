// Entry pages of books and commentaries: title blocks, reference links, marked references and hits,
// Greek and Hebrew words, and the failure of an unreadable reference tag. Over the default library's
// KJV (numbering and book names), its commentary, lexicons and topical book.

#include "render/html/EntryPage.h"
#include "fixtures/NavesFixture.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVSearchKeys.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

/// A short style block keeps expected pages readable.
const QString kStyles = QStringLiteral("<style/>");
/// The title block of a white page with title `title` and no sub-title.
QString Block(const QString& title, const QString& subTitle = QString())
{
    // Pages are compared as whole strings, so the block is spelled out to the last character. A
    // change to its markup or colours in the page builder has to be made here too.
    QString block = QStringLiteral("<!--QV_PANEL_TITLE_START--><div id=\"Iqvpaneltitle\" style=\"border: 1px "
                                   "solid #CDCDCD;margin-bottom: 3px;font-color: black;padding: 5px;\"><b>") +
                    title + QStringLiteral("</b>");
    if (!subTitle.isEmpty())
        block += QStringLiteral("<br><span class=\"qvsmallerfont\">") + subTitle + QStringLiteral("</span>");
    return block + QStringLiteral("</div><!--QV_PANEL_TITLE_END-->");
}

// The highlighting span, with %1 for its id. MakeRefLinks fills in the placeholder
// kHilightVerseLinkInsert; in a finished page the id is a numbered one such as skey0.
const QString kMark = QStringLiteral("<span style=\"background-color:#FFFF00;font-weight:bold\" id=\"%1\">");

// Reference lists hold verse numbers as hexadecimal digits without a prefix: John 3:16 is verse
// 26137, written 6619.
QString Hex(int verse)
{
    return QString::number(verse, 16).toUpper();
}

int Count(const QString& text, const QString& what)
{
    return static_cast<int>(text.count(what));
}

class EntryPageTest : public DefaultLibraryWithNavesTest
{
protected:
    // The KJV gives the verse numbering and the book names for the links. The white background
    // matters because Block spells out the title block of a white page.
    TEntryPageContext Context() const
    {
        TEntryPageContext context;
        context.KJVBible = FKJV.get();
        context.StylesR = kStyles;
        context.BackgroundColor = 0xFFFFFF;
        return context;
    }
    // Low and high are the first and last verse of the span to be marked; zero for both means no
    // span.
    TEntryPage Build(const QString& text, const QString& title = QStringLiteral("T"), int low = 0,
                     int high = 0)
    {
        TEntryPageRequest request;
        request.Text = text;
        request.Title = title;
        request.HiLightVerseLow = low;
        request.HiLightVerseHi = high;
        return BuildEntryPage(request, Context());
    }
    // For tests that look at the HTML alone: the record of linked verses is dropped when the
    // function returns.
    QString Links(const QString& list, int low = 0, int high = 0)
    {
        TEntryLinks links;
        return MakeRefLinks(list, low, high, *FKJV, links);
    }

};

constexpr int kJude = 65, kRevelation = 66;

// An item is the first verse, optionally followed by "+" and the number of further verses, both
// hexadecimal. The text of each link leaves out what the link before it already said, so the book
// and the chapter appear only when they change.
TEST_F(EntryPageTest, ReferenceTagListsBecomeReadableLinks)
{
    const int j316 = V(kJohn, 3, 16), j317 = V(kJohn, 3, 17), j31 = V(kJohn, 3, 1), j336 = V(kJohn, 3, 36);
    const int j45 = V(kJohn, 4, 5), jude1 = V(kJude, 1, 1), jude25 = V(kJude, 1, 25);
    const int rev2221 = V(kRevelation, 22, 21);
    // The table below writes 797E and 797F by hand, and both rest on this number: 797E is 31102,
    // the last verse, and 797F is one past it.
    ASSERT_EQ(rev2221, 31102);
    // John 3:1 with count 23 (35 more verses) reaches 3:36 and so becomes the chapter link "John
    // 3". From 3:36 a count of 2 ends at 4:2, so the following 4:5 is shown as plain "5". A count
    // of 10 after the last verse would run out of the Bible, so just that verse is linked. In
    // "+00011" the first four digits, 0001, give one further verse and end at 3:17; all five would
    // mean 17 more.
    struct Case
    {
        const char* Name;
        QString List;
        QString Expected;
    } cases[] = {
        {"two verses of one chapter", Hex(j316) + u',' + Hex(j317),
         u"<a href=\"orrindel://bible/John3.16\"><b>John</b> 3:16</a>,<a href=\"orrindel://bible/John3.17\">17</a>"_qs},
        {"a whole chapter", Hex(j31) + u'+' + Hex(j336 - j31),
         u"<a href=\"orrindel://bible/John3\"><b>John</b> 3</a>"_qs},
        // A one-chapter book is never written as a chapter.
        {"a whole one-chapter book", Hex(jude1) + u'+' + Hex(jude25 - jude1),
         u"<a href=\"orrindel://bible/Jude1.1-25\"><b>Jude</b> 1:1-25</a>"_qs},
        {"the next item of a book after whole chapters", Hex(j31) + u'+' + Hex(j336 - j31) + u',' + Hex(j45),
         u"<a href=\"orrindel://bible/John3\"><b>John</b> 3</a>; <a href=\"orrindel://bible/John4.5\">4:5</a>"_qs},
        // The next item continues from the chapter where the range ended, not where it began.
        {"a range into the next chapter", Hex(j336) + u"+2,"_qs + Hex(j45),
         u"<a href=\"orrindel://bible/John3.36-4.2\"><b>John</b> 3:36-4:2</a>,<a "
         u"href=\"orrindel://bible/John4.5\">5</a>"_qs},
        {"another book", Hex(j316) + u',' + Hex(jude1),
         u"<a href=\"orrindel://bible/John3.16\"><b>John</b> 3:16</a>; <a "
         u"href=\"orrindel://bible/Jude1.1\"><b>Jude</b> 1:1</a>"_qs},
        {"a count past the last verse falls back to the first", u"797E+10"_qs,
         u"<a href=\"orrindel://bible/Rev22.21\"><b>Rev</b> 22:21</a>"_qs},
        {"items outside the verses are skipped", u"0,797F,"_qs + Hex(j316) + u',',
         u"<a href=\"orrindel://bible/John3.16\"><b>John</b> 3:16</a>"_qs},
        {"a count of more than four digits reads four", Hex(j316) + u"+00011"_qs,
         u"<a href=\"orrindel://bible/John3.16-17\"><b>John</b> 3:16-17</a>"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Links(c.List), c.Expected) << c.Name;
}

TEST_F(EntryPageTest, LinkMultipleVersesMakesOneVerseListLink)
{
    // Changes the global settings; the base fixture puts the old ones back in TearDown.
    Properties.LinkMultipleVerses = true;
    const int j316 = V(kJohn, 3, 16);
    EXPECT_EQ(Links(Hex(j316) + u',' + Hex(j316 + 1)),
              u"<a href=\"orrindel://verselist/John3.16,17\"><b>John</b> 3:16,17</a>"_qs);
    EXPECT_EQ(Links(u"0"_qs), QString()); // nothing usable: no empty link
}

// An item is marked as soon as one of its verses lies in the span, and then the whole text of its
// link is marked, not just the matching verse. The bold around the book name is left out inside a
// mark.
TEST_F(EntryPageTest, ItemsTouchingTheSpanAreMarkedAndRecorded)
{
    const int j316 = V(kJohn, 3, 16), j317 = j316 + 1;
    // Two items: verse 16 alone and 17 with two more, that is 17-19.
    const QString list = Hex(j316) + u',' + Hex(j317) + u"+2"_qs;
    const QString mark = kMark.arg(kHilightVerseLinkInsert);
    // In the third case the span is verse 18 alone, inside the second item, so "17-19" is marked
    // and verse 16 is not. The last span starts before the first item and ends after the second,
    // which shows that an overlap is enough and the span need not fit inside an item.
    struct Case
    {
        const char* Name;
        int Low, High;
        QString Expected;
    } cases[] = {
        {"none", 0, 0,
         u"<a href=\"orrindel://bible/John3.16\"><b>John</b> 3:16</a>,<a href=\"orrindel://bible/John3.17-19\">17-19</a>"_qs},
        {"the first item, bold dropped inside the mark", j316, j316,
         u"<a href=\"orrindel://bible/John3.16\">"_qs + mark +
             u"John 3:16</span></a>,<a href=\"orrindel://bible/John3.17-19\">17-19</a>"_qs},
        {"a span inside the range", j317 + 1, j317 + 1,
         u"<a href=\"orrindel://bible/John3.16\"><b>John</b> 3:16</a>,<a href=\"orrindel://bible/John3.17-19\">"_qs +
             mark + u"17-19</span></a>"_qs},
        {"a span over both", j316 - 5, j317 + 10,
         u"<a href=\"orrindel://bible/John3.16\">"_qs + mark +
             u"John 3:16</span></a>,<a href=\"orrindel://bible/John3.17-19\">"_qs + mark +
             u"17-19</span></a>"_qs},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that nothing noted by an earlier case can satisfy the
        // checks.
        TEntryLinks links;
        EXPECT_EQ(MakeRefLinks(list, c.Low, c.High, *FKJV, links), c.Expected) << c.Name;
        // Despite its name the flag tells that the span was hit, not that a link was made: in the
        // case without a span it is false although two links are written.
        EXPECT_EQ(links.BeenLinked, c.Low != 0) << c.Name;
        TVerseList verses;
        // The bitmap, in contrast, does not depend on the span: it holds the verses of both items,
        // ranges written out, so the same four numbers are expected in all cases.
        BooleanArrayToVerseList(links.VersesLinkedBitmap.get(), verses);
        EXPECT_EQ(verses, (TVerseList{std::uint16_t(j316), std::uint16_t(j317), std::uint16_t(j317 + 1),
                                      std::uint16_t(j317 + 2)}))
            << c.Name;
    }
}

// The styles go right after the opening head tag, and a page without a head gets one. The title
// block goes after the opening body tag, or after the head when there is no body. Tags are found
// in either case, and the text's own capitals are kept.
TEST_F(EntryPageTest, PagesGetStylesAndTitleBlock)
{
    const QString link = u"<a href=\"orrindel://bible/John3.16\">John 3:16</a>"_qs;
    struct Case
    {
        const char* Name;
        QString Text, Title, SubTitle, Expected;
    } cases[] = {
        {"no head, no body",
         u"<p>x</p>"_qs,
         u"T"_qs,
         {},
         u"<head><style/></head>"_qs + Block(u"T"_qs) + u"<p>x</p>"_qs},
        {"head and body in capitals",
         u"<HTML><HEAD></HEAD><BODY><p>x</p></BODY></HTML>"_qs,
         u"T"_qs,
         {},
         u"<HTML><HEAD><style/></HEAD><BODY>"_qs + Block(u"T"_qs) + u"<p>x</p></BODY></HTML>"_qs},
        {"head without body",
         u"<head><title>a</title></head><p>x</p>"_qs,
         u"T"_qs,
         {},
         u"<head><style/><title>a</title></head>"_qs + Block(u"T"_qs) + u"<p>x</p>"_qs},
        {"sub-title", u"<p>x</p>"_qs, u"T"_qs, u"<a href=\"editd:3\">Edit this entry</a>"_qs,
         u"<head><style/></head>"_qs + Block(u"T"_qs, u"<a href=\"editd:3\">Edit this entry</a>"_qs) +
             u"<p>x</p>"_qs},
        // Module text in the title is escaped; the panel's own link stays a link.
        {"module title with markup characters",
         u"<p>x</p>"_qs,
         EntryPageTitle(u"Nave's <Topical> & Co"_qs, link),
         {},
         u"<head><style/></head>"_qs + Block(u"Nave's &lt;Topical&gt; &amp; Co<br>"_qs + link) +
             u"<p>x</p>"_qs},
        {"an empty link list goes with its text",
         u"<p>a <vrl:>gone</vrl>b</p>"_qs,
         u"T"_qs,
         {},
         u"<head><style/></head>"_qs + Block(u"T"_qs) + u"<p>a b</p>"_qs},
        {"a tag without its end stays",
         u"<p><vrl:6619>John 3:16</p>"_qs,
         u"T"_qs,
         {},
         u"<head><style/></head>"_qs + Block(u"T"_qs) + u"<p><vrl:6619>John 3:16</p>"_qs},
        // The scan ends there: a later good tag stays too.
        {"a tag whose list runs into its end tag",
         u"<p>a <vrl:6619</vrl> b <vrl:6619>x</vrl></p>"_qs,
         u"T"_qs,
         {},
         u"<head><style/></head>"_qs + Block(u"T"_qs) + u"<p>a <vrl:6619</vrl> b <vrl:6619>x</vrl></p>"_qs},
        {"Greek and Hebrew words and hyphens",
         u"<p><qvgreek>LOGOS</qvgreek> <qvhebrew>)dm</qvhebrew> <qvgreek>A&lt;</qvgreek> a&#8209;b</p>"_qs,
         u"T"_qs,
         {},
         u"<head><style/></head>"_qs + Block(u"T"_qs) +
             u"<p><font face=\"DejaVu Sans\">\u03bb\u03bf\u03b3\u03bf\u03c2</font> <font face=\"Ezra "
             u"SIL\">\u05d0\u05d3\u05de</font> <font face=\"DejaVu Sans\">\u03b1&lt;</font> a-b</p>"_qs},
    };
    for (const Case& c : cases) {
        TEntryPageRequest request;
        request.Text = c.Text;
        request.Title = c.Title;
        request.SpecialSubTitle = c.SubTitle;
        const TEntryPage page = BuildEntryPage(request, Context());
        EXPECT_EQ(page.Html, c.Expected) << c.Name;
        // These requests have neither a span nor search keys, so no id is given out and there is
        // nothing to scroll to.
        EXPECT_EQ(page.KeyCount, 0) << c.Name;
        EXPECT_TRUE(page.ScrollIDOnIdle.isEmpty()) << c.Name;
    }
}

// Marks are numbered from the top of the page, whether the link comes from a reference tag or
// stood in the text as a finished link. The page is to scroll to the first of them.
TEST_F(EntryPageTest, ReferencesToTheSpanAreNumberedInPageOrder)
{
    const int j316 = V(kJohn, 3, 16);
    const QString titleLink = u"<a href=\"orrindel://bible/John3.16\">John 3:16</a>"_qs;
    // Three references: a tag for John 3:16 itself, a finished link whose range 16-18 includes it,
    // and a link to Romans outside the span, which must stay unmarked.
    const QString text = u"<p><vrl:"_qs + Hex(j316) + u">John 3:16</vrl> and "_qs +
                         u"<a href=\"orrindel://bible/John3.16-18\">these</a>, not <a "
                         u"href=\"orrindel://bible/Rom5.8\">Rom 5:8</a></p>"_qs;

    const TEntryPage page = Build(text, EntryPageTitle(u"Book"_qs, titleLink), j316, j316);
    // The link in the title block points to the same verse but gets no mark, so the first number,
    // skey0, goes to the reference in the body.
    const QString expected = u"<head><style/></head>"_qs + Block(u"Book<br>"_qs + titleLink) +
                             u"<p><a href=\"orrindel://bible/John3.16\">"_qs + kMark.arg(u"skey0"_qs) +
                             u"John 3:16</span></a> and <a href=\"orrindel://bible/John3.16-18\">"_qs +
                             kMark.arg(u"skey1"_qs) +
                             u"these</span></a>, not <a href=\"orrindel://bible/Rom5.8\">Rom 5:8</a></p>"_qs;
    EXPECT_EQ(page.Html, expected);
    EXPECT_EQ(page.KeyCount, 2);
    EXPECT_EQ(page.ScrollIDOnIdle, u"skey0"_qs);
    EXPECT_TRUE(page.Links.BeenLinked);
    TVerseList verses;
    BooleanArrayToVerseList(page.Links.VersesLinkedBitmap.get(), verses);
    // Finished links are recorded along with converted tags, marked or not: the range adds verses
    // 17 and 18, and Romans 5:8 (book 45) is in the list too.
    EXPECT_EQ(verses, (TVerseList{std::uint16_t(j316), std::uint16_t(j316 + 1), std::uint16_t(j316 + 2),
                                  std::uint16_t(V(45, 5, 8))}));

    // Without a span nothing is marked, and links in the title block alone mark nothing.
    const TEntryPage plain = Build(text, EntryPageTitle(u"Book"_qs, titleLink));
    // Counting "<span" is enough here because a title block without a sub-title contains no span
    // of its own.
    EXPECT_EQ(Count(plain.Html, u"<span"_qs), 0);
    EXPECT_TRUE(plain.ScrollIDOnIdle.isEmpty());
    // The body has no reference, so a mark or a key could come only from the title link.
    const TEntryPage titleOnly = Build(u"<p>x</p>"_qs, EntryPageTitle(u"Book"_qs, titleLink), j316, j316);
    EXPECT_EQ(Count(titleOnly.Html, u"<span"_qs), 0);
    EXPECT_EQ(titleOnly.KeyCount, 0);
}

// When the request brings search keys, the numbered ids belong to the search hits. A reference to
// the span is still highlighted, but it gets no number and its id attribute is removed as a whole.
TEST_F(EntryPageTest, SearchHitsAreNumberedAndReferenceMarksKeepNoPlaceholder)
{
    const int j316 = V(kJohn, 3, 16);
    TEntryPageRequest request;
    request.Text = u"<p>God so loved the world: <vrl:"_qs + Hex(j316) + u">x</vrl>; the World</p>"_qs;
    request.Title = u"T"_qs;
    request.HiLightVerseLow = j316;
    request.HiLightVerseHi = j316;
    // Builds a search of one word: a node, one match position in it, and the forms accepted at
    // that position. Both spellings in the text are therefore hits of the same word.
    TQVSearchKeyMatchingWords& forms = AddMatchPosition(AddSearchNode(request.SearchKeys));
    AddMatchingWord(forms, u"world"_qs);
    AddMatchingWord(forms, u"World"_qs);
    const TEntryPage page = BuildEntryPage(request, Context());
    const QString hit = u"<span style=\"background-color:#FFFF00;font-weight:bold\" id=\"skey%1\">"_qs;
    EXPECT_TRUE(page.Html.contains(hit.arg(0) + u"world</span>"_qs)) << qPrintable(page.Html);
    EXPECT_TRUE(page.Html.contains(hit.arg(1) + u"World</span>"_qs)) << qPrintable(page.Html);
    // Two and not three, since the marked reference is not counted.
    EXPECT_EQ(page.KeyCount, 2);
    EXPECT_EQ(page.ScrollIDOnIdle, u"skey0"_qs);
    // The reference keeps its mark, without an id that every such mark would share.
    EXPECT_TRUE(
        page.Html.contains(u"<span style=\"background-color:#FFFF00;font-weight:bold\">John 3:16</span>"_qs))
        << qPrintable(page.Html);
    // An unreplaced placeholder would give several elements of a page the same id.
    EXPECT_FALSE(page.Html.contains(kHilightVerseLinkInsert));
}

TEST_F(EntryPageTest, AnUnreadableReferenceTagNamesModuleAndEntry)
{
    // Bad holds what the message quotes: the part that could not be read, with "$" before it as
    // the sign for hexadecimal. Where the number is missing, only the "$" is left. An empty item
    // is an error inside a list, although the link test above accepts a comma at the very end of
    // one.
    struct Case
    {
        const char* Name;
        QString Text;
        QString Bad;
    } cases[] = {
        {"not hexadecimal", u"<vrl:6619,66G1>x</vrl>"_qs, u"$66G1"_qs},
        {"a count that is not hexadecimal", u"<vrl:6619+Z>x</vrl>"_qs, u"$Z"_qs},
        {"a count that is missing", u"<vrl:6619+>x</vrl>"_qs, u"$"_qs},
        {"an empty item inside the list", u"<vrl:6619,,661A>x</vrl>"_qs, u"$"_qs},
    };
    for (const Case& c : cases) {
        TEntryPageRequest request;
        request.Text = c.Text;
        request.Title = u"T"_qs;
        // The module and entry names that the message quotes come from here; the page title "T"
        // does not appear in it.
        request.Origin = {u"Nave's Topical Bible"_qs, u"LOVE"_qs};
        // Uses try and catch instead of EXPECT_THROW because the message text is checked as well.
        // ADD_FAILURE lets the remaining cases run when one of them raises nothing.
        try {
            BuildEntryPage(request, Context());
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EEntryPageError& e) {
            EXPECT_EQ(e.Message(),
                      u"The verse links of entry \"LOVE\" of Nave's Topical Bible cannot be read: '"_qs +
                          c.Bad + u"' is not a valid integer value."_qs)
                << c.Name;
        }
    }
}

// Runs real entries through the builder. Their full HTML is too long to spell out, so the test
// checks what must hold for any entry: no leftover tags, enough links, and ids that agree with the
// count.
TEST_F(EntryPageTest, DefaultLibraryEntriesBecomeWholePages)
{
    ASSERT_TRUE(FNaves);
    // The comment that covers John 3:16 (comments are stored at a passage's first verse) and a topic
    // citing many verses: every tag becomes links, and the references to the span are marked.
    int comment = V(kJohn, 3, 16) - 1;
    // Entries count from 0 and verses from 1, so the search starts at the verse number less one
    // and walks back to the nearest stored comment. The case below adds the one again to get the
    // first verse of its span.
    while (comment > 0 && !FCommentary->EntryExists(comment))
        --comment;
    const int topic = FNaves->EntryTitles().IndexOf(u"LOVE"_qs);
    ASSERT_GE(topic, 0);
    struct Case
    {
        const char* Name;
        QString Text;
        int Low, High;
    } cases[] = {
        {"commentary", FCommentary->GetEntryText(comment), comment + 1, V(kJohn, 3, 16)},
        {"topical book", FNaves->GetEntryText(topic), V(kExodus, 20, 6), V(kExodus, 20, 6)},
    };
    for (const Case& c : cases) {
        // Makes sure that the entry has reference tags to convert; without any, the checks for
        // leftover tags would pass for nothing.
        ASSERT_TRUE(c.Text.contains(u"<vrl:"_qs)) << c.Name;
        const TEntryPage page = Build(c.Text, u"T"_qs, c.Low, c.High);
        for (const char* gone : {"<vrl:", "</vrl>", "{{"})
            EXPECT_FALSE(page.Html.contains(QLatin1String(gone))) << c.Name << ": " << gone;
        // Each tag gives at least one link (one per item).
        EXPECT_GE(Count(page.Html, u"href=\"orrindel://bible/"_qs), Count(c.Text, u"<vrl:"_qs)) << c.Name;
        EXPECT_GT(page.KeyCount, 0) << c.Name;
        // There are no search keys here, so each numbered id comes from a marked reference, and
        // the ids found in the page must equal the reported count.
        EXPECT_EQ(Count(page.Html, u"id=\"skey"_qs), page.KeyCount) << c.Name;
    }
}

} // namespace
