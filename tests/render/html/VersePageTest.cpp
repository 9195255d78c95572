/*
 * Renders verse pages from a Bible file written to a temporary folder and checks the HTML, as
 * whole pages or as exact fragments. Each test adjusts Request, Context, Props or the Bible reader
 * itself and then calls Build, which hands the first three to BuildVersePage, so changes made
 * after that call have no effect on the page. Display settings are covered by a parameter table;
 * verse lists, footnotes, search hits, highlights and Strong's numbers have tests of their own.
 * Context holds raw pointers, so whatever it points at must live until Build returns.
 */
#include "render/html/VersePage.h"

#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/strongs/StrongsDataWriter.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/LightDesktop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

// Verse pages are read back by copy, selection and look-ups, so they are compared as exact strings
// or as exact fragments of one row. The fixture Bible carries KJV-like markup (see BibleFixture.h):
// Hebrew Strong's markers and italics in Gen 1:1 (verse 1), a footnote in Gen 1:2 (2), a small-font
// title in Gen 2:2 (7), a Greek marker in Jude 1 (13), words of Christ in Jude 2 (14), a footnote with
// red letters in Jude 3 (15).

namespace {

// Lets the expected pages be written with plain line feeds while the page itself uses CR LF. The
// input must not hold CR LF already, or the result would have a doubled CR.
QString Crlf(QString text)
{
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Builds search data by hand instead of parsing a query: each word gets a search node of its own
// with one match position. An empty list gives data without nodes.
TQVSearchKeysData KeysFor(const QStringList& words)
{
    TQVSearchKeysData keys;
    for (const QString& w : words)
        AddMatchingWord(AddMatchPosition(AddSearchNode(keys)), w);
    return keys;
}

class VersePageTest : public ::testing::Test
{
protected:
    // Prepares a plain page: a recognisable style block, fixed light colours and no user
    // highlights. If the folder cannot be made, the fatal assertion ends SetUp and the test body
    // is not run.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = BibleFixture::WriteBible(Dir.path(), BibleFixture::SmallBibleSource());
        Bible = std::make_unique<TQVBibleModule>(Path);
        Context.Bible = Bible.get();
        Context.StylesB = QStringLiteral("<style>S</style>");
        Context.ResolveSystemColor = &LightDesktop;
        Context.ViewProps.ShowUserHighlights = false;
    }

    /// A second reader of the same file, titled "STC", as a compare Bible.
    TQVBibleModule& Compare()
    {
        // The second reader is opened on first use and kept, so repeated calls return the same
        // object. Tests rely on this when they compare Context pointers, for instance CompareBible
        // with KJVSLBible.
        if (!Second) {
            Second = std::make_unique<TQVBibleModule>(Path);
            Second->SetShortTitle(QStringLiteral("STC"));
        }
        return *Second;
    }

    // Sets just the list and its mode; other Request fields, such as the search keys, the page
    // window or the ranges, keep what the test put there before the call.
    TVersePage Build(TVerseList list, bool asList = false)
    {
        Request.VerseList = std::move(list);
        Request.AsVerseList = asList;
        return BuildVersePage(Request, Context, Props);
    }

    // Members are destroyed in reverse order, so declaring the folder first keeps it on disk until
    // both Bible readers are gone.
    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TQVBibleModule> Bible;
    std::unique_ptr<TQVBibleModule> Second;
    TVersePageRequest Request;
    TVersePageContext Context;
    TQVProperties Props;
};

// ------------------------------------------------------------------------------------------------
// Whole pages
// ------------------------------------------------------------------------------------------------

TEST_F(VersePageTest, ChapterPageInTableModeExactly)
{
    Context.ViewProps.ShowFootnotes = true;
    // The links lead to the verses just outside the page: with 13 to 15 shown, the previous link
    // is lp:12 and the next one lp:16.
    Context.ShowLinkToPrevVerse = Context.ShowLinkToNextVerse = true;
    Request.PageNavigation = QStringLiteral("<NAV>");
    const TVersePage page = Build({13, 14, 15});
    // The navigation text appears twice, at the head and at the end. The row classes Wqvvli0 to
    // Wqvvli2 count list positions, not verses. The footnote letter sits between a qvcopyoff and a
    // qvcopyon marker, which leaves it out of the copied range.
    const QString expected = Crlf(QStringLiteral(
        "<NAV><style>S</style><style type=\"text/css\"> body {margin: 0px}</style>\n\n"
        "<span class=\"Iqvnoselect\"><div align=\"right\" class=\"qvsmallerfont\" "
        "style=\"margin:0px;padding:10px\"><a href=\"lp:12\">Previous Chapter</a></div></span><table>\n\n\n\n"
        "<tr id=\"Zqvbidvctnr13\" class=\"Wqvvli0\"><td id=\"Yqvbidvttd13\" "
        "style=\"width:1%\"><!--qvcopyon-->"
        "<div class=\"GqvbcvtagDiv\"><span id=\"Xqvbidvt13\" class=\"Cqvbcvtag\"><b>Jude 1:1</b></span></div>"
        "<!--qvcopyspc--><!--qvcopyoff--></td><td style=\"\"><!--qvcopyon--><span class=\"Bqvbcvcontenthl\">"
        "Jude, the servant of Jesus Christ.</span><!--qvcopybr--><!--qvcopyoff--></td><td style=\"\"></td>"
        "<td class=\"Eqvtblvsmargin\" style=\"\"></td></tr>\n\n\n\n"
        "<tr id=\"Zqvbidvctnr14\" class=\"Wqvvli1\"><td id=\"Yqvbidvttd14\" "
        "style=\"width:1%\"><!--qvcopyon-->"
        "<div class=\"GqvbcvtagDiv\"><span id=\"Xqvbidvt14\" class=\"Cqvbcvtag\"><b>Jude 1:2</b></span></div>"
        "<!--qvcopyspc--><!--qvcopyoff--></td><td style=\"\"><!--qvcopyon--><span class=\"Bqvbcvcontenthl\">"
        "<font color=\"#BA0000\">Mercy unto you,</font> and peace.</span><!--qvcopybr--><!--qvcopyoff--></td>"
        "<td style=\"\"></td><td class=\"Eqvtblvsmargin\" style=\"\"></td></tr>\n\n\n\n"
        "<tr id=\"Zqvbidvctnr15\" class=\"Wqvvli2\"><td id=\"Yqvbidvttd15\" "
        "style=\"width:1%\"><!--qvcopyon-->"
        "<div class=\"GqvbcvtagDiv\"><span id=\"Xqvbidvt15\" class=\"Cqvbcvtag\"><b>Jude 1:3</b></span></div>"
        "<!--qvcopyspc--><!--qvcopyoff--></td><td style=\"\"><!--qvcopyon--><span class=\"Bqvbcvcontenthl\">"
        "Beloved,<!--qvcopyoff-->&#8203;<span class=\"Iqvnoselect\"><font "
        "color=\"#800080\"><sup>a</sup></font>"
        "</span>&#8203;<!--qvcopyon-->  when I gave all diligence.</span><!--qvcopybr--><!--qvcopyoff--></td>"
        "<td style=\"\"></td><td class=\"Eqvtblvsmargin\" style=\"\"><!--qvms--><b>3.</b> <font "
        "color=\"#800080\"><b>a.</b> a note with <font color=\"#BA0000\">red</font> words<br><!--qvme--></td>"
        "</tr>\n\n\n\n</table>\n\n"
        "<span class=\"Iqvnoselect\"><div align=\"right\" class=\"qvsmallerfont\" "
        "style=\"margin:0px;padding:10px\"><a href=\"lp:16\">Next Chapter</a></div></span><NAV>"));
    EXPECT_EQ(page.Html, expected);
    EXPECT_EQ(page.VerseCount, 3);
}

// Paragraph mode: no table, no margin (so no footnotes), no widgets; a paragraph opens at 14.
TEST_F(VersePageTest, ChapterPageInParagraphModeExactly)
{
    Context.ViewProps.ParaMode = true;
    // Footnotes and widgets are switched on deliberately, so that their absence below is due to
    // paragraph mode and not to a default.
    Context.ViewProps.ShowFootnotes = true;
    Context.ParagraphStarts = [](int v) { return v == 14; };
    Context.VerseWidgets = [](bool, int, int) { return QStringLiteral("<W>"); };
    const TVersePage page = Build({13, 14, 15});
    // Verse 14 opens a paragraph: its p tag stands before the row's span and three non-breaking
    // spaces before the number. Verses 13 and 15 have neither. In verse 15 two spaces remain where
    // the footnote was taken out.
    const QString expected = Crlf(QStringLiteral(
        "<style>S</style>\n\n"
        "<span id=\"Zqvbidvctnr13\" class=\"Wqvvli0\"><!--qvcopyon--><span id=\"Xqvbidvt13\" "
        "class=\"Dqvbcvtagpara\"><!--supon-->1<!--supoff--></span><!--qvcopyoff--><!--qvcopyon-->&nbsp;<span "
        "class=\"Bqvbcvcontenthl\">Jude, the servant of Jesus Christ.</span> <!--qvcopyoff--> </span>\n\n"
        "<!--qvcopyon--><p><span id=\"Zqvbidvctnr14\" class=\"Wqvvli1\">&nbsp;&nbsp;&nbsp;<span "
        "id=\"Xqvbidvt14\" class=\"Dqvbcvtagpara\"><!--supon-->2<!--supoff--></span><!--qvcopyoff-->"
        "<!--qvcopyon-->&nbsp;<span class=\"Bqvbcvcontenthl\"><font color=\"#BA0000\">Mercy unto you,</font> "
        "and peace.</span> <!--qvcopyoff--> </span>\n\n"
        "<span id=\"Zqvbidvctnr15\" class=\"Wqvvli2\"><!--qvcopyon--><span id=\"Xqvbidvt15\" "
        "class=\"Dqvbcvtagpara\"><!--supon-->3<!--supoff--></span><!--qvcopyoff--><!--qvcopyon-->&nbsp;<span "
        "class=\"Bqvbcvcontenthl\">Beloved,  when I gave all diligence.</span> <!--qvcopyoff--> "
        "</span>\n\n"));
    EXPECT_EQ(page.Html, expected);
}

TEST_F(VersePageTest, WithoutBibleNoPageIsBuilt)
{
    // BuildVersePage must cope with a null Bible although verses are requested; the page then
    // comes back empty instead of with a head and an empty table.
    Context.Bible = nullptr;
    const TVersePage page = Build({1, 2});
    EXPECT_TRUE(page.Html.isEmpty());
    EXPECT_EQ(page.VerseCount, 0);
}

// Our choice: an empty list shows the page's head and end (navigation, styles, an empty table).
TEST_F(VersePageTest, EmptyListShowsAnEmptyTable)
{
    // Both link flags are on, yet no link is expected, as the list has no first or last verse to
    // count from.
    Context.ShowLinkToPrevVerse = Context.ShowLinkToNextVerse = true;
    const TVersePage page = Build({}, true);
    EXPECT_EQ(page.Html, Crlf(QStringLiteral("<style>S</style><style type=\"text/css\"> body {margin: 0px}"
                                             "</style><table>\n\n\n\n</table>")));
    EXPECT_EQ(page.VerseCount, 0);
}

// ------------------------------------------------------------------------------------------------
// Display settings, one row each
// ------------------------------------------------------------------------------------------------

struct SettingsCase
{
    const char* name;
    /// Changes the context, the settings, the Bible or the compare Bible (a second reader, "STC").
    std::function<void(TVersePageContext&, TQVProperties&, TQVBibleModule&, TQVBibleModule&)> setup;
    TVerseList verses;
    bool asList;
    const char16_t* expected; ///< must occur in the page
    const char16_t* absent;   ///< must not occur (may be empty)
};

const SettingsCase kSettingsCases[] = {
    {"ItalicsAsItalics", [](auto&, auto&, auto&, auto&) {}, {1}, false, u"created <I>the</I> heaven.", u"["},
    {"ItalicsBracketed",
     [](auto& c, auto&, auto&, auto&) { c.ViewProps.ItalicsMode = 1; },
     {1},
     false,
     u"created [the] heaven.",
     u"<I>"},
    {"ItalicsHidden",
     [](auto& c, auto&, auto&, auto&) { c.ViewProps.ItalicsMode = 2; },
     {1},
     false,
     u"created the heaven.",
     u"<I>"},
    {"RedLettersBold",
     [](auto&, auto& p, auto&, auto&) { p.ShowRedLettersBold = true; },
     {14},
     false,
     u"<font color=\"#BA0000\"><b>Mercy unto you,</b></font> and peace.",
     u"+r/"},
    {"RedLettersOff",
     [](auto&, auto& p, auto&, auto&) { p.ShowRedLettersRed = false; },
     {14},
     false,
     u"\"Bqvbcvcontenthl\">Mercy unto you, and peace.</span>",
     u"BA0000"},
    {"HebrewStrongsAsNumbers",
     [](auto&, auto& p, auto& b, auto&) {
         // Two switches work together: the Bible reader decides whether numbers are shown at all,
         // and StrongsNumberAsWord set to false makes them appear as H7225 instead of as a word.
         // The forbidden character 2 is the Hebrew marker in the module text.
         b.SetShowStrongs(true);
         p.StrongsNumberAsWord = false;
     },
     {1},
     false,
     u"beginning <a href=\"orrindel://strongs/h7225\"><font color=\"008000\">H7225</font></a> God <a "
     u"href=\"orrindel://strongs/h430\"><font color=\"008000\">H430</font></a> created",
     u"\x02"},
    {"GreekStrongsAsNumbers",
     [](auto&, auto& p, auto& b, auto&) {
         // Greek numbers take the same path with character 3 as their marker; the link uses a g
         // and the label a G, as in g1401 and G1401.
         b.SetShowStrongs(true);
         p.StrongsNumberAsWord = false;
     },
     {13},
     false,
     u"servant <a href=\"orrindel://strongs/g1401\"><font color=\"008000\">G1401</font></a> of",
     u"\x03"},
    {"StrongsHiddenLeaveNoTrace",
     [](auto&, auto&, auto&, auto&) {},
     {1},
     false,
     u"In the beginning God created",
     u"strongs/"},
    {"SmallFontTitle",
     [](auto&, auto&, auto&, auto&) {},
     {7},
     false,
     u"<font class=\"qvsmallerfont\">A psalm.</font> And on the seventh day",
     u"&lt;"},
    {"ParagraphMark",
     [](auto& c, auto&, auto&, auto&) { c.ParagraphStarts = [](int v) { return v == 3; }; },
     {2, 3},
     false,
     u"<!--qvcopyon-->&para; <span class=\"Bqvbcvcontenthl\">And God said",
     u"&para; <span class=\"Bqvbcvcontenthl\">And the"},
    {"ParagraphMarksOff",
     [](auto& c, auto&, auto&, auto&) {
         // Every verse counts as a paragraph start here, so only the setting can be what keeps the
         // mark away.
         c.ViewProps.ShowParaMarks = false;
         c.ParagraphStarts = [](int) { return true; };
     },
     {3},
     false,
     u"<!--qvcopyon--><span class=\"Bqvbcvcontenthl\">And God said",
     u"&para;"},
    {"HiddenMarginDropsFootnotes",
     [](auto& c, auto&, auto&, auto&) {
         // Hiding the margin removes the letter from the text along with the note, even with
         // footnotes on. The double space in "form  and" is where the note stood.
         c.ViewProps.ShowFootnotes = true;
         c.HideMargin = true;
     },
     {2},
     false,
     u"without form  and void.</span><!--qvcopybr--><!--qvcopyoff--></td><td style=\"\"></td><td "
     u"class=\"Eqvtblvsmargin\" style=\"\"></td></tr>",
     u"<sup>"},
    {"VerseListTag",
     [](auto&, auto&, auto&, auto&) {},
     {5},
     true,
     u"<tr id=\"Zqvbidvctnr5\" class=\"Wqvvli0\"><td id=\"Yqvbidvttd5\" "
     u"style=\"width:1%\"><!--qvcopyon--><div "
     u"class=\"GqvbcvtagDiv\"><a href=\"lp:5\" id=\"Xqvbidvt5\" class=\"Cqvbcvtag\"><b>Gen 1:5</b></a></div>"
     u"<!--qvcopyspc--><!--qvcopyoff--></td>",
     u"<span id=\"Xqvbidvt"},
    {"WidgetsFollowTheTag",
     [](auto& c, auto&, auto&, auto&) {
         // The widget echoes its arguments, which shows what the page passes: the list flag, the
         // position in the list and the verse. Verse 5 is second in the list, so its widget reads
         // 1 1 5.
         c.VerseWidgets = [](bool asList, int i, int v) {
             return QStringLiteral("<W %1 %2 %3>").arg(asList).arg(i).arg(v);
         };
     },
     {4, 5},
     true,
     u"<b>Gen 1:5</b></a></div><!--qvcopyspc--><W 1 1 5><!--qvcopyoff--></td>",
     u""},
    {"CompareColumn",
     [](auto& c, auto&, auto&, auto& compare) {
         // Both columns hold the same words, since both readers use one file; the short titles STB
         // and STC are what tells them apart.
         c.ViewProps.ShowFootnotes = true;
         c.CompareBible = &compare;
     },
     {3},
     false,
     u"<td style=\"\"><!--qvcopyon--><span class=\"Bqvbcvcontenthl\">And God said, Let there be light: and "
     u"there "
     u"was light.</span> <span "
     u"style=\"white-space:nowrap\">(STB)</span><!--qvcopybr--><!--qvcopyoff--></td><td "
     u"style=\"\"><!--qvcopyon--><span class=\"Bqvbcvcontenthl\">And God said, Let there be light: and there "
     u"was light.</span> <span style=\"white-space:nowrap\">(STC)</span><!--qvcopybr--><!--qvcopyoff--></td>",
     u""},
};

// Combines the page fixture with the table. Every row runs as a test with a new fixture, so a
// switch set on the Bible or in Props cannot reach the next row.
class VersePageSettings : public VersePageTest, public ::testing::WithParamInterface<SettingsCase>
{
};

TEST_P(VersePageSettings, RowShowsTheSetting)
{
    const SettingsCase& c = GetParam();
    // Compare() is evaluated for each row, so the second reader exists even where it is unused; it
    // joins the page only if the setup puts it into Context.CompareBible.
    c.setup(Context, Props, *Bible, Compare());
    const QString html = Build(c.verses, c.asList).Html;
    EXPECT_TRUE(html.contains(QString::fromUtf16(c.expected))) << qPrintable(html);
    const QString absent = QString::fromUtf16(c.absent);
    // The check needs this guard because every string contains the empty string, so a row without
    // a forbidden fragment would fail.
    if (!absent.isEmpty())
        EXPECT_FALSE(html.contains(absent)) << qPrintable(html);
}

// The row's name becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, VersePageSettings, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Verse lists: separators, ranges, windows
// ------------------------------------------------------------------------------------------------

// A separator is not counted, keeps its list index, and rules the next row off from the one before.
TEST_F(VersePageTest, SeparatorRulesTheNextRow)
{
    // Positions are 0 for verse 1, 1 for the separator and 2 for verse 3, which is why the row of
    // verse 3 has class Wqvvli2 while VerseCount is 2.
    const TVersePage page = Build({1, kVerseListSeparator, 3}, true);
    EXPECT_EQ(page.VerseCount, 2);
    // The colour is computed with the same helpers instead of being written out, so the test pins
    // down which colour is lightened and by how much, not the resulting digits.
    const QString rule = QStringLiteral("border-top:1px solid ") + WebColor(LightenRgb(0x000000, 155)) + u';';
    EXPECT_TRUE(
        page.Html.contains(QStringLiteral("<tr id=\"Zqvbidvctnr3\" class=\"Wqvvli2\"><td id=\"Yqvbidvttd3\" "
                                          "style=\"%1width:1%\">")
                               .arg(rule)));
    EXPECT_TRUE(page.Html.contains(QStringLiteral("<td style=\"%1\"><!--qvcopyon-->").arg(rule)));
    EXPECT_TRUE(
        page.Html.contains(QStringLiteral("<td class=\"Eqvtblvsmargin\" style=\"%1\"></td>").arg(rule)));
    EXPECT_EQ(page.Html.count(QStringLiteral("border-top")), 4); // one row only: its four cells
}

TEST_F(VersePageTest, ProximityEntriesShowBothEndsOfTheirRange)
{
    // The ranges run parallel to the verse list: entry 1 ends at 3, entry 5 at 6, and the 0 means
    // that entry 4 stands alone.
    Request.ProxRangeList = {3, 6, 0};
    const TVersePage page = Build({1, 5, 4}, true);
    const QString& html = page.Html;
    // 1 to 3: a gap, shown as "... "; 5 to 6: neighbours, joined directly.
    EXPECT_TRUE(html.contains(QStringLiteral("<I>the</I> heaven. ... And God said"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("called the light Day. Thus the heavens"))) << qPrintable(html);
    // The link carries both ends, lp:1-3, but the element id uses the first verse alone. The label
    // is taken from the Bible, so this check does not depend on how a range is worded.
    EXPECT_TRUE(
        html.contains(QStringLiteral("<a href=\"lp:1-3\" id=\"Xqvbidvt1\" class=\"Cqvbcvtag\"><b>%1</b>")
                          .arg(Bible->ReadableVerseRefs(1, 3, false))));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"lp:5-6\" id=\"Xqvbidvt5\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"lp:4\" id=\"Xqvbidvt4\"")));
    // Entries are counted, not verses: the three entries name five verses between them, and the
    // count is still 3.
    EXPECT_EQ(page.VerseCount, 3);
}

TEST_F(VersePageTest, OnlyThePageWindowIsWritten)
{
    // First and Last are list positions counted from 0, both included. For 1, 2, 3, 4 the window 1
    // to 2 writes verses 2 and 3, and their row classes keep the positions of the full list, 1 and
    // 2.
    Request.First = 1;
    Request.Last = 2;
    const TVersePage page = Build({1, 2, 3, 4}, true);
    EXPECT_EQ(page.VerseCount, 2);
    // The closing quote in the searched id matters: without it, 1 would also match ids that merely
    // begin with 1.
    EXPECT_FALSE(page.Html.contains(QStringLiteral("Zqvbidvctnr1\"")));
    EXPECT_TRUE(page.Html.contains(QStringLiteral("<tr id=\"Zqvbidvctnr2\" class=\"Wqvvli1\">")));
    EXPECT_TRUE(page.Html.contains(QStringLiteral("<tr id=\"Zqvbidvctnr3\" class=\"Wqvvli2\">")));
    EXPECT_FALSE(page.Html.contains(QStringLiteral("Zqvbidvctnr4\"")));
}

// ------------------------------------------------------------------------------------------------
// Footnotes
// ------------------------------------------------------------------------------------------------

TEST_F(VersePageTest, FootnoteLettersRunOverThePageAndWrapAfterZ)
{
    Context.ViewProps.ShowFootnotes = true;
    // Parentheses make this a list of 27 copies of verse 2, each with one footnote; braces would
    // make a list of the two verses 27 and 2.
    const TVersePage page = Build(TVerseList(27, 2), true);
    // Splitting at the row tag leaves the page head as the first piece, which mid(1) drops, so
    // that rows[0] is the first verse row.
    const QStringList rows = page.Html.split(QStringLiteral("<tr "), Qt::SkipEmptyParts).mid(1);
    // This has to be fatal, because the checks below index up to row 26.
    ASSERT_EQ(rows.size(), 27);
    const struct
    {
        int row;
        const char* letter;
    } cases[] = {{0, "a"}, {1, "b"}, {25, "z"}, {26, "a"}};
    // The letter follows from the position on the page: row 25 gets z, and row 26 starts over at
    // a. The text and the margin must show the same letter.
    for (const auto& c : cases) {
        EXPECT_TRUE(rows[c.row].contains(QStringLiteral("<sup>%1</sup>").arg(QLatin1String(c.letter))))
            << c.row;
        EXPECT_TRUE(rows[c.row].contains(
            QStringLiteral("<!--qvms--><b>2.</b> <font color=\"#800080\"><b>%1.</b> Or, waste<br><!--qvme-->")
                .arg(QLatin1String(c.letter))))
            << c.row;
    }
}

TEST_F(VersePageTest, CharacterStringSearchListsFootnotesWithoutMarkers)
{
    Context.ViewProps.ShowFootnotes = true;
    Request.SearchKeyData.SearchProperties.StringSearch.CharacterString = QStringLiteral("earth");
    const QString html = Build({2}, true).Html;
    // The text closes up to a single space where the marker would have been, unlike in the
    // hidden-margin case, which leaves two.
    EXPECT_TRUE(html.contains(QStringLiteral("without form and void.</span>"))) << qPrintable(html);
    EXPECT_FALSE(html.contains(QStringLiteral("<sup>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>a.</b> Or, waste<br>")));
}

// The KJV compared with the KJV with Strong's numbers: the second column's footnotes would repeat the
// first's, so they are neither lettered nor marked; any other pair letters both.
TEST_F(VersePageTest, KjvStrongsPairKeepsCompareFootnotesSilent)
{
    Context.ViewProps.ShowFootnotes = true;
    Context.CompareBible = &Compare();
    const struct
    {
        bool pair;
        int letters;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        // Both passes use the same two readers with the same text; just the KJV pointers in
        // Context change. The pair is thus recognised by which modules Context names, not by
        // comparing their contents.
        Context.KJVBible = c.pair ? Bible.get() : nullptr;
        Context.KJVSLBible = c.pair ? &Compare() : nullptr;
        const QString html = Build({2}).Html;
        EXPECT_EQ(html.count(QStringLiteral("<sup>")), c.letters) << c.pair;
        EXPECT_EQ(html.count(QStringLiteral(".</b> Or, waste<br>")), c.letters) << c.pair;
        // No raw footnote may remain in the text, which matters most for the silent column, where
        // the note is removed without a letter to replace it.
        EXPECT_FALSE(html.contains(QStringLiteral("{Or"))) << c.pair;
    }
}

TEST_F(VersePageTest, SearchIncludingFootnotesShowsThem)
{
    // The searched word occurs in the note "Or, waste". The test leaves ViewProps.ShowFootnotes
    // alone, so the search option is what brings the notes up, and the page reports this back in
    // its own ShowFootnotes.
    Request.SearchKeyData = KeysFor({QStringLiteral("waste")});
    Request.SearchKeyData.SearchProperties.IncludeFootnotes = true;
    const TVersePage page = Build({2}, true);
    EXPECT_TRUE(page.ShowFootnotes);
    EXPECT_TRUE(page.Html.contains(QStringLiteral("<sup>a</sup>")));
}

// ------------------------------------------------------------------------------------------------
// Search hits and highlights
// ------------------------------------------------------------------------------------------------

TEST_F(VersePageTest, HitsAreNumberedInPageOrder)
{
    Request.SearchKeyData = KeysFor({QStringLiteral("God")});
    // The list is out of Bible order on purpose. Each verse yields one hit, and skey0 must belong
    // to verse 4, which comes first on the page.
    const TVersePage page = Build({4, 1, 3}, true);
    EXPECT_EQ(page.KeyCount, 3);
    const QString hit =
        QStringLiteral("<strong style=\"background-color:#FFFF00;color:#000000;\" id=\"skey%1\">God");
    const qsizetype first = page.Html.indexOf(hit.arg(0));
    const qsizetype second = page.Html.indexOf(hit.arg(1));
    const qsizetype third = page.Html.indexOf(hit.arg(2));
    EXPECT_TRUE(first >= 0 && second > first && third > second) << qPrintable(page.Html);
    // The first hit lies before the tag of verse 1, so it can only be in the row of verse 4.
    EXPECT_LT(first, page.Html.indexOf(QStringLiteral("Xqvbidvt1\"")));
}

// A hit on a Strong's number marks the word it numbers, with the number when numbers are shown; a
// search for one once marked only the hidden number, an empty gap after the word.
TEST_F(VersePageTest, HitOnAStrongsNumberMarksItsWord)
{
    struct Case
    {
        const char* Name;
        bool ShowNumbers;
        QString Marked;
    };
    const Case cases[] = {
        {"numbers hidden", false, QStringLiteral("id=\"skey0\">God</strong> created")},
        {"numbers shown", true,
         QStringLiteral(
             "id=\"skey0\">God <a href=\"orrindel://strongs/h430\"><font color=\"008000\">H430</font>"
             "</a></strong> created")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same Bible reader serves both passes, so the switch is set explicitly each time.
        // KeyCount must be 1 either way: showing the number does not add a second hit.
        Bible->SetShowStrongs(c.ShowNumbers);
        Props.StrongsNumberAsWord = false;
        Request.SearchKeyData = KeysFor({QStringLiteral("H430")});
        const TVersePage page = Build({1}, true);
        EXPECT_EQ(page.KeyCount, 1);
        EXPECT_TRUE(page.Html.contains(c.Marked)) << qPrintable(page.Html);
        EXPECT_FALSE(page.Html.contains(QStringLiteral(">_</strong>"))) << qPrintable(page.Html);
        EXPECT_FALSE(page.Html.contains(QChar(char16_t(2))));
    }
}

TEST_F(VersePageTest, UserHighlighterMarksWordsOfItsVersion)
{
    TBibleHighlighter highlighter(QStringLiteral("Default Highlighter"));
    Context.UserHighlighter = &highlighter;
    // Each pass compares with `on`, so the marks must be there when highlights are enabled and
    // gone when they are not, though the highlighter stays attached. The searched id names the
    // verse and the short title, 3 and STB.
    for (const bool on : {false, true}) {
        Context.ViewProps.ShowUserHighlights = on;
        const QString html = Build({3}).Html;
        EXPECT_EQ(html.contains(QStringLiteral("qv_vw_3_STB_")), on) << qPrintable(html);
        // The words show without their spans, which the text's holder keeps.
        EXPECT_FALSE(html.contains(QStringLiteral("<span id=\"qv_vw_"))) << qPrintable(html);
        EXPECT_EQ(html.contains(QStringLiteral("<span data-qvwords=\"")), on) << qPrintable(html);
    }
}

// ------------------------------------------------------------------------------------------------
// Strong's numbers and module text from outside
// ------------------------------------------------------------------------------------------------

TEST_F(VersePageTest, StrongsNumbersShowAsTheirWords)
{
    TStrongsDataContent content;
    content.MaxGreekNumber = 1401;
    content.MaxHebrewNumber = 430;
    // Each list is filled with empty words up to the declared maximum of its language, which gives
    // the two entries set below a slot to go into.
    for (int list = 0; list < kStrongsListCount; ++list)
        for (int n = 0; n < (IsGreekStrongsList(list) ? 1401 : 430); ++n)
            content.Lists[list] << QString();
    // The lists count from 0 and the numbers from 1, so H430 sits at index 429 and G1401 at index
    // 1400.
    content.Lists[slHebrewWordsU][429] = QStringLiteral("\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD");
    content.Lists[slGreekWordsU][1400] = QStringLiteral("\u03B4\u03BF\u1FE6\u03BB\u03BF\u03C2");
    // The file bytes stay in a named local because the module is built over a view of them; a
    // temporary would be gone while the page is still reading words.
    const QByteArray bytes = BuildStrongsDataFile(content);
    const TQVStrongsDataModule data(
        QStringLiteral("test"),
        TByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()));
    Context.StrongsData = &data;
    Bible->SetShowStrongs(true);
    // Verse 1 also carries H7225, which is above the Hebrew maximum of 430; the checks look just
    // at H430 and G1401. The Hebrew link has a class of its own, the Greek one has none.
    const QString html = Build({1, 13}).Html;
    EXPECT_TRUE(html.contains(
        QStringLiteral("God <a href=\"orrindel://strongs/h430\" class=\"qvunicodehebrew\"><font "
                       "color=\"008000\">\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD</font></a> "
                       "created")))
        << qPrintable(html);
    EXPECT_TRUE(
        html.contains(QStringLiteral("servant <a href=\"orrindel://strongs/g1401\"><font "
                                     "color=\"008000\">\u03B4\u03BF\u1FE6\u03BB\u03BF\u03C2</font></a> of")));
}

// Verse text is the module's: a marker without a number is dropped, and text that looks like a
// format placeholder stays as written.
TEST_F(VersePageTest, OddModuleTextStaysAsWritten)
{
    TBibleModuleSource source = BibleFixture::SmallBibleSource();
    // Verses count from 0 here, so index 2 is verse 3. The %1 and %2 would be replaced if the
    // verse were put into the page before a later placeholder substitution.
    source.Verses[2].Text = QStringLiteral("Pay 50%2 of %1 now") + QChar(char16_t(2)) +
                            QStringLiteral("12ab3 then") + QChar(char16_t(3)) + QStringLiteral("7.");
    // A file name of its own keeps this Bible from overwriting the one the fixture has open in the
    // same folder.
    TQVBibleModule odd(BibleFixture::WriteBible(Dir.path(), source, QStringLiteral("Odd.qv6bible")));
    odd.SetShowStrongs(true);
    Context.Bible = &odd;
    Props.StrongsNumberAsWord = false;
    const QString html = Build({3}).Html;
    // Each control character leaves a single space, and the characters after it stay as text:
    // "now", marker, "12ab3" reads "now 12ab3".
    EXPECT_TRUE(
        html.contains(QStringLiteral("<span class=\"Bqvbcvcontenthl\">Pay 50%2 of %1 now 12ab3 then 7."
                                     "</span>")))
        << qPrintable(html);
}

// A search for the words of Christ only: just the red-letter runs carry the content class.
TEST_F(VersePageTest, RedWordsOnlySearchMarksOnlyTheWordsOfChrist)
{
    Request.SearchKeyData.SearchProperties.StringSearch.CharacterString = QStringLiteral("mercy");
    Request.SearchKeyData.SearchProperties.StringSearch.RedWordsOnly = true;
    const QString html = Build({14}, true).Html;
    // The content span closes right after the red run, so " and peace." stands outside it. On an
    // ordinary page the span covers the whole verse.
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td style=\"\"><!--qvcopyon--><span class=\"Bqvbcvcontenthl\"><font "
                                     "color=\"#BA0000\">Mercy unto you,</font></span> and peace. "
                                     "<!--qvcopybr-->")))
        << qPrintable(html);
}

// Once hits are marked, italics are closed before each span end inside brackets, so that <I> never
// crosses the word spans of the highlighter.
TEST_F(VersePageTest, ItalicsNeverCrossASpanEndOnceHitsAreMarked)
{
    // Both sources of spans are active at once: the highlighter's word spans and a search hit,
    // which is what brings the closing of italics into play.
    TBibleHighlighter highlighter(QStringLiteral("Default Highlighter"));
    Context.UserHighlighter = &highlighter;
    Context.ViewProps.ShowUserHighlights = true;
    Request.SearchKeyData = KeysFor({QStringLiteral("God")});
    const QString html = Build({1}, true).Html;
    const qsizetype open = html.indexOf(QStringLiteral("<I>"));
    ASSERT_GE(open, 0) << qPrintable(html);
    const QString italic = html.mid(open, html.indexOf(QStringLiteral("</I>"), open) - open);
    EXPECT_FALSE(italic.contains(QStringLiteral("</span>"))) << qPrintable(html);
    EXPECT_TRUE(italic.contains(QStringLiteral("the"))) << qPrintable(html);
}

} // namespace
