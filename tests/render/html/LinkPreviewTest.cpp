// Hover previews over the default library: verse, context, comment, book, Strong's, image and search
// previews, their shortening, and malformed link values.
#include "fixtures/DefaultLibraryFixture.h"

#include "render/html/LinkPreview.h"
#include "render/html/StrongsDefinition.h"
#include "render/links/QVLink.h"

#include <QRegularExpression>

namespace {

// Puts the settings that shape a preview into a known state before each test, because some tests
// switch AlwaysUseContextPreview on for their last checks.
class LinkPreview : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        // The tests dereference FKJV, so their bodies must not run while it is null; the settings
        // below are left alone in that case.
        if (!FKJV)
            return;
        EnsureLinkVerseParsers();
        Properties.BibleViewProperties.ItalicsMode = 0;
        // The expected texts name #4B4B4B as the colour of context verses, and that value is
        // stated for this text colour.
        Properties.ToolTipTextColor = 0;
        Properties.ToolTipFontSize = 9;
        // With this on, a single range is shown in the context form, so the checks of the ordinary
        // verse list need it off.
        Properties.AlwaysUseContextPreview = false;
        Properties.PopUpVerseTextVersion.clear();
    }
};

/// The verse numbers a preview shows in bold ("<b>16</b>") and as context ("  14 ").
QStringList BoldNumbers(const QString& preview)
{
    QStringList numbers;
    // The break and two blanks before the tag keep the heading out of the result. Colons are
    // accepted because a range across chapters numbers its verses as "1:40".
    static const QRegularExpression bold(QStringLiteral("<br>  <b>([0-9:]+)</b>"));
    for (const QRegularExpressionMatch& m : bold.globalMatch(preview))
        numbers << m.captured(1);
    return numbers;
}
QStringList ContextNumbers(const QString& preview)
{
    QStringList numbers;
    // Takes any six-digit upper-case colour, so this helper does not check the shade; bold verses
    // have no font tag before the number and are passed over.
    static const QRegularExpression context(QStringLiteral("<font color=\"#[0-9A-F]{6}\">  ([0-9]+) "));
    for (const QRegularExpressionMatch& m : context.globalMatch(preview))
        numbers << m.captured(1);
    return numbers;
}

TEST(TrimPreviewText, KeepsTenLinesAndMarksWhatItCut)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    };
    // In the third case the blank line and the empty line of twelve are dropped, which leaves
    // exactly ten, so nothing is cut and no mark appears. The 800 letters hold no blank, so the
    // cut falls at exactly 700.
    const Case cases[] = {
        {"three short lines", "a\nb\n\nc", "a\r\nb\r\nc"},
        {"twelve lines keep ten", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10 <b>[...]</b>"},
        {"empty lines do not count", "1\n \n2\n\n3\n4\n5\n6\n7\n8\n9\n10",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10"},
        {"long line cut at 700", QString(800, QLatin1Char('x')),
         QString(700, QLatin1Char('x')) + " <b>[...]</b>"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        // The text is changed in place, hence the copy of the constant case.
        TrimPreviewText(text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST_F(LinkPreview, ContextShowsFiveVersesAroundTheRange)
{
    struct Case
    {
        const char* name;
        int chapter, first, last; ///< John, or Genesis 1 for chapter 0
        QStringList bold, context;
    };
    // A preview fills up to five verses: 16 gets two on either side, 14 to 18. At an edge the
    // window slides instead of shrinking or leaving the chapter, so 36 shows 32 to 36. Seven
    // chosen verses already exceed five and get no context.
    const Case cases[] = {
        {"middle of a chapter", 3, 16, 16, {"16"}, {"14", "15", "17", "18"}},
        {"first verse of the Bible", 0, 1, 1, {"1"}, {"2", "3", "4", "5"}},
        {"last verse of a chapter", 3, 36, 36, {"36"}, {"32", "33", "34", "35"}},
        {"range wider than five", 3, 16, 22, {"16", "17", "18", "19", "20", "21", "22"}, {}},
    };
    for (const Case& c : cases) {
        const int book = c.chapter ? kJohn : kGenesis, chapter = c.chapter ? c.chapter : 1;
        const QString preview =
            BuildVerseContextPreview({V(book, chapter, c.first), V(book, chapter, c.last)}, *FKJV);
        EXPECT_EQ(BoldNumbers(preview), c.bold) << c.name;
        EXPECT_EQ(ContextNumbers(preview), c.context) << c.name;
    }
    // Compares the whole opening once, covering what the two number helpers pass over: the
    // heading, the colour, and context verse 14 coming before the chosen verse.
    const QString john = BuildVerseContextPreview({V(kJohn, 3, 16), V(kJohn, 3, 16)}, *FKJV);
    EXPECT_TRUE(john.startsWith("<b>John 3:16</b> (KJV)<hr><br><font color=\"#4B4B4B\">  14 And as Moses"))
        << john.left(120).toStdString();
}

// Lists of numbers would still match if the texts were shifted by one verse, so number and opening
// words are compared here as one string.
TEST_F(LinkPreview, ContextNumbersCarryTheirOwnVerseTexts)
{
    // Each shown number is followed by that verse's text, also at the start of a chapter and a book.
    struct Case
    {
        const char* name;
        int book, chapter, first, last;
        QString firstLine;  ///< the line of the chapter's first verse
        QString secondLine; ///< the line of its second verse
    };
    const QString grey = "<font color=\"#4B4B4B\">";
    // Whether a line is bold or grey follows from the range: for John 3:2 alone, verse 1 turns
    // into grey context and verse 2 is bold.
    const Case cases[] = {
        {"first verse of a chapter", kJohn, 3, 1, 1, "<br>  <b>1</b> There was a man of the Pharisees",
         "<br>" + grey + "  2 The same came to Jesus by night"},
        {"range from a chapter's first verse", kJohn, 3, 1, 2, "<br>  <b>1</b> There was a man of the",
         "<br>  <b>2</b> The same came to Jesus by night"},
        {"context before a chapter's second verse", kJohn, 3, 2, 2,
         "<br>" + grey + "  1 There was a man of the Pharisees", "<br>  <b>2</b> The same came to Jesus"},
        {"first verse of a book", kJohn, 1, 1, 1, "<br>  <b>1</b> In the beginning was the Word",
         "<br>" + grey + "  2 The same was in the beginning with God"},
        {"first verse of the Bible", kGenesis, 1, 1, 1,
         "<br>  <b>1</b> In the beginning God created the heaven and the earth.",
         "<br>" + grey + "  2 And the earth was without form"},
    };
    for (const Case& c : cases) {
        const QString preview =
            BuildVerseContextPreview({V(c.book, c.chapter, c.first), V(c.book, c.chapter, c.last)}, *FKJV);
        EXPECT_TRUE(preview.contains(c.firstLine)) << c.name << ": " << preview.left(300).toStdString();
        EXPECT_TRUE(preview.contains(c.secondLine)) << c.name << ": " << preview.left(300).toStdString();
    }
    // Through a passage link as a hover shows it (context previews are the default).
    Properties.AlwaysUseContextPreview = true;
    // Takes the same verse through link parsing as well, where the reference is written "John3.1".
    const QString hover = BuildLinkPreview(QStringLiteral("orrindel://bible+KJV/John3.1"));
    EXPECT_TRUE(hover.contains("<br>  <b>1</b> There was a man of the Pharisees, named Nicodemus"))
        << hover.left(300).toStdString();
}

TEST_F(LinkPreview, VersePreviewShowsSixteenVersesAtMost)
{
    // 1 Chronicles 1 has short verses (names), so 16 of them stay below the length limit.
    constexpr int k1Chronicles = 13;
    // Chapter 1 ends at verse 54, so 1:40 to 1:54 makes fifteen verses and 2:1 is the sixteenth.
    // The heading still names the full range up to 2:10.
    const QString preview = BuildVersePreview({{V(k1Chronicles, 1, 40), V(k1Chronicles, 2, 10)}}, *FKJV);
    EXPECT_TRUE(
        preview.startsWith("<b>1 Chronicles 1:40-2:10</b> (KJV)<hr><br>  <b>1:40</b> The sons of Shobal"))
        << preview.left(120).toStdString();
    // Two blanks stand before a verse number only; the heading and the closing mark have none and
    // are not counted.
    EXPECT_EQ(preview.count(QStringLiteral("  <b>")), 16);
    EXPECT_TRUE(preview.endsWith("<br><b>[...]</b>"));

    // The range is given backwards, 17 before 16, and must come out in Bible order.
    const QString two = BuildVersePreview({{V(kJohn, 3, 17), V(kJohn, 3, 16)}}, *FKJV);
    EXPECT_TRUE(two.startsWith("<b>John 3:16-17</b> (KJV)<hr><br>  <b>16</b> For God")) << two.toStdString();
    EXPECT_FALSE(two.contains("[...]"));

    Properties.AlwaysUseContextPreview = true;
    // With the setting on, a single range gives exactly the text of the context preview.
    EXPECT_EQ(BuildVersePreview({{V(kJohn, 3, 16), V(kJohn, 3, 17)}}, *FKJV),
              BuildVerseContextPreview({V(kJohn, 3, 16), V(kJohn, 3, 17)}, *FKJV));
    EXPECT_EQ(BuildVersePreview({}, *FKJV), "Error: No verses defined.");
}

TEST_F(LinkPreview, SeveralRangesAndTheLengthLimit)
{
    // Several ranges change the layout: the module name stands alone at the top, and each range
    // follows its own bold reference without verse numbers. The mark here comes after a blank, not
    // after a line break.
    const QString several =
        BuildVersePreview({{V(kJohn, 3, 16), V(kJohn, 3, 16)}, {V(kJohn, 1, 1), V(kJohn, 1, 10)}}, *FKJV);
    EXPECT_TRUE(several.startsWith("KJV<br><br><b>John 3:16</b> For God so loved"))
        << several.left(100).toStdString();
    EXPECT_TRUE(several.contains("<br><br><b>John 1:1-10</b> In the beginning was the Word"));
    EXPECT_TRUE(several.endsWith(" <b>[...]</b>")) << several.right(80).toStdString();

    // Many short ranges pass 2000 characters: cut after a whole word.
    TVerseRangeList many;
    // One range per verse, so all 36 verses of the chapter appear as separate passages.
    for (int v = 1; v <= 36; ++v)
        many.push_back({V(kJohn, 3, v), V(kJohn, 3, v)});
    const QString cut = BuildVersePreview(many, *FKJV);
    ASSERT_TRUE(cut.endsWith("<br><b>[...]</b>"));
    // The limit covers the body only; the mark "<br><b>[...]</b>" adds its 16 characters on top,
    // and the same 16 are chopped off below.
    EXPECT_LE(cut.size(), 2000 + 16);
    const QString body = cut.chopped(16);
    // The character before the last ends a word or a tag.
    const QChar before = body.at(body.size() - 2);
    EXPECT_TRUE(before.isLetter() || before == QLatin1Char('>')) << body.right(40).toStdString();
}

TEST_F(LinkPreview, MalformedPassageValuesShowNothing)
{
    // A value that is only half readable is refused as a whole: "12-" does not fall back to verse
    // 12, nor "12-abc".
    for (const char* value : {"", "x", "12-", "-5", "1a", "12-abc"})
        EXPECT_TRUE(BuildVerseSpanTextPreview(QString::fromLatin1(value), *FKJV).isEmpty()) << value;
    // A lone number is a range of one verse. This path gives the context form although
    // AlwaysUseContextPreview is off.
    EXPECT_EQ(BuildVerseSpanTextPreview(QString::number(V(kJohn, 3, 16)), *FKJV),
              BuildVerseContextPreview({V(kJohn, 3, 16), V(kJohn, 3, 16)}, *FKJV));
    // The second number is read from five characters at most.
    EXPECT_EQ(BuildVerseSpanTextPreview(QStringLiteral("26137-2613899"), *FKJV),
              BuildVerseContextPreview({26137, 26138}, *FKJV));
    // Numbers outside the Bible are brought inside it rather than read past its end.
    EXPECT_FALSE(BuildVerseSpanTextPreview(QStringLiteral("99999"), *FKJV).isEmpty());
}

TEST_F(LinkPreview, CommentPreviews)
{
    const int verse = V(kJohn, 3, 1);
    const QString ref = QStringLiteral("John 3:1");
    // The module is looked up by its short title, while the heading shows the full one.
    const QString preview = BuildCommentPreview(verse, FCommentary->ShortTitle());
    EXPECT_TRUE(preview.startsWith("<b>" + FCommentary->Title() + ":<br>" + ref + "</b> (preview)<hr><br>"))
        << preview.left(120).toStdString();
    EXPECT_GT(preview.size(), 60);
    // A verse without a comment still gets the heading, but without "(preview)", since there is no
    // excerpt to announce.
    EXPECT_EQ(BuildCommentPreview(V(kJohn, 3, 2), FCommentary->ShortTitle()),
              "<b>" + FCommentary->Title() + ":<br>John 3:2</b><hr><br>No comment on this verse.");
    EXPECT_EQ(BuildCommentPreview(verse, QStringLiteral("Nope")), "Error");
}

TEST_F(LinkPreview, LinkPreviewsByKind)
{
    const QString cmt = FCommentary->ShortTitle();
    // The expected heading is built from this same variable, so the case does not depend on how
    // the entry is spelled.
    const QString grkTitle = FGrkLex->EntryTitles()[25];
    struct Case
    {
        const char* name;
        QString link;
        QString expectedStart;
    };
    // Only the start is compared, as the rest depends on the library's texts. A bible link without
    // a module falls back to KJV here, and an image is named without its folder and extension.
    const Case cases[] = {
        {"bible", "orrindel://bible+KJV/John3.16-17", "<b>John 3:16-17</b> (KJV)<hr><br>  <b>16</b> For God"},
        {"bible without module", "orrindel://bible/John3.16-17", "<b>John 3:16-17</b> (KJV)<hr><br>"},
        {"comment", "orrindel://cmty+" + cmt + "/John3.1",
         "<b>" + FCommentary->Title() + ":<br>John 3:1</b> (preview)"},
        {"book", "orrindel://book+" + FGrkLex->ShortTitle() + "/" + grkTitle,
         "<b>" + FGrkLex->Title() + ":<br>" + grkTitle + "</b> (preview)<hr><br>"},
        {"strongs", "orrindel://strongs/G26",
         "Strong's Greek Definition <b>26. " + FStrongs->GreekWordU(26) + "</b><hr><br>"},
        {"image", "orrindel://image/maps/Canaan.jpg", "Image viewer:<br>Canaan"},
        {"tvg", "orrindel://tvg/Love", "Topic and Verse Guide:<br>Love"},
        {"search", "orrindel://search+KJV/love", "Search KJV:<br><b>love</b> summary"},
    };
    // The search case expects this text after its heading, so it has to be set before the loop.
    FMain->FHoverSearchPreview = QStringLiteral("summary");
    for (const Case& c : cases) {
        const QString preview = BuildLinkPreview(c.link);
        EXPECT_TRUE(preview.startsWith(c.expectedStart)) << c.name << ": " << preview.left(160).toStdString();
    }
    // A link that does not parse shows why.
    TQVLink bad;
    // The parser's own message serves as the expected text, which has meaning only once parsing
    // has failed; hence the assertion that stops the test.
    ASSERT_FALSE(ParseLink(bad, QStringLiteral("orrindel://cmty+Nope/John3.16")));
    EXPECT_EQ(BuildLinkPreview(QStringLiteral("orrindel://cmty+Nope/John3.16")), bad.Error);
}

TEST_F(LinkPreview, StrongsDefinitions)
{
    // The language letter may be lower case.
    const QString hebrew = BuildStrongsDefinitionHTML(QStringLiteral("h157"));
    EXPECT_TRUE(hebrew.startsWith("Strong's Hebrew Definition <b>157.</b> <font face=\"Ezra SIL\">" +
                                  FStrongs->HebrewWordU(157) + "</font><hr><br>"))
        << hebrew.left(160).toStdString();
    EXPECT_GT(hebrew.size(), 120);
    // The definition is placed inside a preview, so the entry's own document tags must be gone.
    EXPECT_FALSE(hebrew.contains("<body>"));

    // These tags lack a known language letter or a number right after it. The message repeats the
    // tag unchanged, so an empty one leaves "Undefined " with its blank.
    for (const char* tag : {"x", "", "G", "Qx26", "Gab"})
        EXPECT_EQ(BuildStrongsDefinitionHTML(QString::fromLatin1(tag)),
                  "Undefined " + QString::fromLatin1(tag))
            << tag;

    // The Greek word comes from FStrongs and stays in the heading; only the definition depends on
    // this lexicon and gives way to the notice.
    FMain->FGrkLex = nullptr;
    EXPECT_EQ(BuildStrongsDefinitionHTML(QStringLiteral("G26")),
              "Strong's Greek Definition <b>26. " + FStrongs->GreekWordU(26) +
                  "</b><hr><br><p><b>Greek lexicon not loaded.</b></p>");
}

TEST(StrongsDefinitionPlainText, KeepsTheDefinitionOnly)
{
    struct Case
    {
        const char* name;
        QString entry, expected;
    };
    // The first case loses its Greek word and the closing "See Greek 25", and its paragraphs are
    // joined by one line break. In the last, entities become "<text>", which must survive and not
    // be stripped as a tag.
    const Case cases[] = {
        {"lexicon entry",
         "<html><body><p><qvgreek>A)GA/PH</qvgreek> agape</p><p>love, <i>i.e.</i> affection "
         "&amp; benevolence</p><p>See Greek 25</p></body></html>",
         "agape\nlove, i.e. affection & benevolence"},
        // Only the first word element of each language goes.
        {"word elements", "<p>x <qvhebrew>)ab</qvhebrew>y <qvhebrew>b</qvhebrew>",
         "x y <qvhebrew>b</qvhebrew>"},
        {"no paragraph", "plain &lt;text&gt;", "plain <text>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrongsDefinitionPlainText(c.entry), c.expected) << c.name;
}

} // namespace
