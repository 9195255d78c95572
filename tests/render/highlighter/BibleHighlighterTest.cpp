/*
 * Checks highlighting from the words named in a selection to the HTML and the list of entries that
 * result. Sel builds a selection as HTML whose span ids name verse, Bible and word;
 * SetHighlightingFromSelection reads those ids, and MarkupVerseHTML writes ids of the same form
 * around the words of a verse. The ids therefore tie both directions together, and a change of
 * their form has to be made on both sides. Most tests run a table of cases and compare exact
 * strings, so even the order of the style properties counts.
 */
#include "HighlighterTestSupport.h"

#include "render/highlighter/BibleHighlighter.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace HighlighterTest;

namespace {

constexpr std::int32_t kYellow = 0x00FFFF; // stored form: blue 00, green FF, red FF
// Red is the lowest byte and blue the highest, the reverse of CSS: 0xFF0000 here is #0000FF in the
// page.
constexpr std::int32_t kBlue = 0xFF0000;
constexpr std::int32_t kRed = 0x0000FF;

// Words count from 0: In 0, the 1, beginning 2, God 3, created 4, the 5, heaven 6, and 7, the 8,
// earth 9. The full stop belongs to no word and stays outside the spans.
const QString kGenesis = QStringLiteral("In the beginning God created the heaven and the earth.");

/// The span MarkupVerseHTML puts around word `index` of verse 1 of "KJV".
QString W(int index, const char* word)
{
    // The id holds verse, Bible title and word index in that order, so index 3 gives
    // qv_vw_1_KJV_3.
    return QStringLiteral("<span id=\"qv_vw_1_KJV_%1\">%2</span>").arg(index).arg(QLatin1String(word));
}

// Gives the start tag only. The cases add the end tag themselves, because one style may cover
// several words and the blanks between them.
QString Style(const char* css)
{
    return QStringLiteral("<span style=\"%1\">").arg(QLatin1String(css));
}

// kYellow, 0x00FFFF in stored form, comes out as #FFFF00.
const char* const kYellowCss = "background-color:#FFFF00;padding-left:0.15em;padding-right:0.15em;";
const char* const kBlueCss = "background-color:#0000FF;padding-left:0.15em;padding-right:0.15em;";
const char* const kRedUnderlineCss =
    "border-bottom:2px solid #FF0000;line-height:1.75;padding-left:0.15em;padding-right:0.15em;";
// Background first, then the border: the comparison is by text, so this order is part of what is
// tested.
const char* const kYellowRedUnderlineCss =
    "background-color:#FFFF00;border-bottom:2px solid "
    "#FF0000;line-height:1.75;padding-left:0.15em;padding-right:0.15em;";

using TEdits = std::function<void(TBibleHighlighter&)>;

// Each case starts from an empty highlighter, applies its edits and marks up its text once as
// verse 1 of KJV.
TEST(HighlighterMarkup, EditsGiveTheVerseHtml)
{
    const QString the = W(1, "the");
    // Words 7 to 9, which no case on this verse highlights. Together with `head` for words 0 to 2
    // it leaves only words 3 to 6 to differ.
    const QString tail = QStringLiteral(" ") + W(7, "and") + QStringLiteral(" ") + W(8, "the") +
                         QStringLiteral(" ") + W(9, "earth") + QStringLiteral(".");
    const QString head = W(0, "In") + QStringLiteral(" ") + the + QStringLiteral(" ") + W(2, "beginning") +
                         QStringLiteral(" ");
    const QString plainMiddle = W(3, "God") + QStringLiteral(" ") + W(4, "created") + QStringLiteral(" ") +
                                W(5, "the") + QStringLiteral(" ") + W(6, "heaven");
    struct Case
    {
        const char* name;
        TEdits edits;
        QString html;
        QString expected;
    };
    const Case cases[] = {
        {"no highlights: one id span per word", [](TBibleHighlighter&) {}, kGenesis,
         head + plainMiddle + tail},
        // A run of equal highlights shares one span (blanks inside); a different colour starts another.
        {"runs of equal highlights",
         [](TBibleHighlighter& h) {
             // Words 3 to 5 get one style span, opened before God and closed after the. The blank
             // before heaven lies between the yellow and the blue span, in neither.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3, 4, 5}), Back(kYellow), kBackgroundPart);
             h.SetHighlightingFromSelection(Sel("KJV", 1, {6}), Back(kBlue), kBackgroundPart);
         },
         kGenesis,
         head + Style(kYellowCss) + W(3, "God") + " " + W(4, "created") + " " + W(5, "the") + "</span> " +
             Style(kBlueCss) + W(6, "heaven") + "</span>" + tail},
        {"underline over a highlight keeps the background",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), Back(kYellow), kBackgroundPart);
             // Only the underline part is written. Word 3 thus has yellow and underline, word 4
             // the underline alone; the two records differ, so each word gets its own style span.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3, 4}), Underline(kRed), kUnderlinePart);
         },
         kGenesis,
         head + Style(kYellowRedUnderlineCss) + W(3, "God") + "</span> " + Style(kRedUnderlineCss) +
             W(4, "created") + "</span> " + W(5, "the") + " " + W(6, "heaven") + tail},
        {"no background afterwards leaves the underline",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), Back(kYellow), kBackgroundPart);
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), Underline(kRed), kUnderlinePart);
             // An empty record limited to the background part removes just the background. The red
             // underline set before it stays.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), TBHHighlightProperties{}, kBackgroundPart);
         },
         kGenesis,
         head + Style(kRedUnderlineCss) + W(3, "God") + "</span> " + W(4, "created") + " " + W(5, "the") +
             " " + W(6, "heaven") + tail},
        {"replace all drops the other parts",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), Underline(kRed), kUnderlinePart);
             // With hbReplaceAll the whole record is taken over, including its unset fields, so
             // the underline goes although only a background is given.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), Back(kBlue), {hbReplaceAll});
         },
         kGenesis,
         head + Style(kBlueCss) + W(3, "God") + "</span> " + W(4, "created") + " " + W(5, "the") + " " +
             W(6, "heaven") + tail},
        // Highlights of another verse or Bible, or cleared ones, leave this verse plain.
        {"other verse, other Bible, cleared word",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 2, {3}), Back(kBlue), kBackgroundPart);
             h.SetHighlightingFromSelection(Sel("WEB", 1, {3}), Back(kBlue), kBackgroundPart);
             h.SetHighlightingFromSelection(Sel("KJV", 1, {3}), Back(kBlue), kBackgroundPart);
             // The word was highlighted one step before. After clearing, its HTML must equal that
             // of a word never highlighted, with no empty style span left.
             h.ClearHighlightingFromSelection(Sel("KJV", 1, {3}));
         },
         kGenesis, head + plainMiddle + tail},
        {"text in braces is no word",
         [](TBibleHighlighter& h) {
             // Word 1 is "the", as the note in braces is skipped in the count. If it were counted,
             // index 1 would be the "a" of the note.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {1}), Back(kBlue), kBackgroundPart);
         },
         QStringLiteral("In {a note} the end"),
         W(0, "In") + " {a note} " + Style(kBlueCss) + W(1, "the") + "</span> " + W(2, "end")},
        {"tags are no words; a run spans them",
         [](TBibleHighlighter& h) {
             // The style span opens right before word 0, inside the i element, and closes after
             // word 1, outside it. The tag between the words does not split the run.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {0, 1}), Back(kBlue), kBackgroundPart);
         },
         QStringLiteral("<i>And</i> God said"),
         QStringLiteral("<i>") + Style(kBlueCss) + W(0, "And") + "</i> " + W(1, "God") + "</span> " +
             W(2, "said")},
        {"a highlight of a word the verse lacks is ignored",
         [](TBibleHighlighter& h) {
             // The verse has words 0 and 1 only, so index 7 matches nothing and the text gets its
             // plain id spans.
             h.SetHighlightingFromSelection(Sel("KJV", 1, {7}), Back(kBlue), kBackgroundPart);
         },
         QStringLiteral("Jesus wept."), W(0, "Jesus") + " " + W(1, "wept") + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBibleHighlighter h(QStringLiteral("test"));
        c.edits(h);
        // MarkupVerseHTML changes the string in place, so it works on a copy of the case's text.
        QString html = c.html;
        h.MarkupVerseHTML(html, 1, QStringLiteral("KJV"));
        EXPECT_EQ(html, c.expected);
    }
}

TEST(HighlighterMarkup, TitleWithQuoteOrBracketGetsNoSpans)
{
    TBibleHighlighter h(QStringLiteral("test"));
    // The title becomes part of a quoted id attribute, where a double quote would end the value
    // early. For a title with either character the verse is left exactly as it was.
    for (const char* version : {"A\"B", "A>B"}) {
        QString html = kGenesis;
        h.MarkupVerseHTML(html, 1, QString::fromUtf8(version));
        EXPECT_EQ(html, kGenesis) << version;
    }
}

/// A title longer than 10 bytes of UTF-8 gets word spans, but a selection over them names no word.
TEST(HighlighterMarkup, LongTitleGetsSpansButNoHighlights)
{
    TBibleHighlighter h(QStringLiteral("test"));
    // Each Ä takes two bytes in UTF-8, so the limit is passed by bytes, not by characters.
    const QString version = QStringLiteral("ÄÄÄÄÄÄ"); // 6 characters, 12 bytes
    QString html = QStringLiteral("Jesus wept.");
    h.MarkupVerseHTML(html, 5, version);
    EXPECT_EQ(html, QStringLiteral("<span id=\"qv_vw_5_ÄÄÄÄÄÄ_0\">Jesus</span> "
                                   "<span id=\"qv_vw_5_ÄÄÄÄÄÄ_1\">wept</span>."));
    // The markup just made serves as the selection. No word is read from it, so not even an empty
    // entry may appear.
    h.SetHighlightingFromSelection(html, Back(kBlue), kBackgroundPart);
    EXPECT_FALSE(h.MarkupExists());
}

/// A page shows a verse's words without their spans; the span around the text keeps the verse's
/// HTML as it was, so that no id is lost.
TEST(HighlighterMarkup, PageKeepsWordSpansOutOfTheText)
{
    // The original is escaped because it sits inside a quoted attribute: a quote becomes &quot;,
    // and an &amp; already in the text becomes &amp;amp;. Reading the attribute gives the original
    // back unchanged.
    const auto held = [](const QString& original, const char* shown) {
        return QStringLiteral("<span data-qvwords=\"") + original.toHtmlEscaped() + QStringLiteral("\">") +
               QString::fromUtf8(shown) + QStringLiteral("</span>");
    };
    // The style span is no word span and stays. The end tags of In and the are dropped with their
    // start tags, while the third end tag belongs to the style and must be kept.
    const QString styled = Style(kYellowCss) + W(0, "In") + QStringLiteral(" ") + W(1, "the") +
                           QStringLiteral("</span> <b>x</b>");
    // Markup inside a word span (a Strong's link, a search hit) stays; so do spans of any case and
    // comments, whose text is no tag.
    const QString inner =
        QStringLiteral("<span id=\"qv_vw_1_KJV_0\"><a href=\"s\"><SPAN class=\"n\">H7225</SPAN>"
                       "</a></SPAN><!-- <span id=\"qv_vw_ --> <span>&amp;</span>");
    // The first end tag closes nothing and is kept. The last word span has no end tag, so only its
    // start tag is dropped.
    const QString unclosed =
        QStringLiteral("a </span>") + W(0, "b") + QStringLiteral(" <span id=\"qv_vw_1_KJV_1\">c");
    struct Case
    {
        const char* name;
        QString html;
        QString expected;
    };
    // Text without word spans comes back without the outer data span too, since there is no id to
    // keep.
    const Case cases[] = {
        {"no word spans: as it was", QStringLiteral("<span class=\"b\">plain</span> text"),
         QStringLiteral("<span class=\"b\">plain</span> text")},
        {"highlight styles stay", styled,
         held(styled, "<span style=\"background-color:#FFFF00;padding-left:0.15em;padding-right:0.15em;\">"
                      "In the</span> <b>x</b>")},
        {"markup inside a word stays", inner,
         held(inner, "<a href=\"s\"><SPAN class=\"n\">H7225</SPAN></a><!-- <span id=\"qv_vw_ --> "
                     "<span>&amp;</span>")},
        {"a stray end tag and an open word span", unclosed, held(unclosed, "a </span>b c")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBibleHighlighter::HoldWordSpans(c.html), c.expected) << c.name;
}

TEST(HighlighterCss, PropertiesToStyle)
{
    struct Case
    {
        const char* name;
        TBHHighlightProperties props;
        const char* expected;
    };
    // A colour of -1 means unset and gives no property. The style comes as a plain byte, so that a
    // case can pass a value such as 200 that names no style.
    auto with = [](std::int32_t back, std::int32_t border, TBHBorderSides sides, std::uint8_t style) {
        TBHHighlightProperties p;
        p.BackColorRGB = back;
        p.BorderColorRGB = border;
        p.BorderSides = sides;
        p.BorderStyle = TBHBorderStyle(style);
        return p;
    };
    // Padding is written once there is a background or a border side, the line height only with a
    // border side. 0x563412 turns into #123456 because red is the lowest byte.
    const Case cases[] = {
        {"empty", TBHHighlightProperties{}, ""},
        {"text colour is never written",
         [] {
             // Only the text colour is set, so the result is empty: not even padding is written.
             TBHHighlightProperties p;
             p.TextColorRGB = 0x123456;
             return p;
         }(),
         ""},
        {"background in RGB order", with(0x563412, -1, hbsNone, hbstNone),
         "background-color:#123456;padding-left:0.15em;padding-right:0.15em;"},
        {"all sides dashed", with(-1, 0x00FF00, hbsAll, hbstDashed),
         "border:2px dashed #00FF00;line-height:1.75;padding-left:0.15em;padding-right:0.15em;"},
        {"bottom outset", with(-1, 0xFF, hbsBottom, hbstOutset),
         "border-bottom:2px outset #FF0000;line-height:1.75;padding-left:0.15em;padding-right:0.15em;"},
        {"top and bottom: only line height", with(-1, 0xFF, hbsTopBottom, hbstSolid),
         "line-height:1.75;padding-left:0.15em;padding-right:0.15em;"},
        // A style byte from a file outside the enumeration gives no style word, never a crash.
        {"unknown style byte", with(-1, 0xFF, hbsBottom, 200),
         "border-bottom:2px  #FF0000;line-height:1.75;padding-left:0.15em;padding-right:0.15em;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBibleHighlighter::HighlightPropertiesToCSS(c.props), QString::fromLatin1(c.expected))
            << c.name;
}

TEST(HighlighterSelection, WordsNamedInASelection)
{
    struct Case
    {
        const char* name;
        QString html;
        TBHSelectedWordInfoArray expected;
    };
    // A title may hold underscores, so an id like qv_vw_9_A_1_3 has to be split with the verse
    // first, the word after the last underscore and the title A_1 between. The highest numbers
    // kept are verse 31102 and word 65535; a word out of range is dropped without losing the
    // others.
    const Case cases[] = {
        {"none", QStringLiteral("<b>plain</b> text"), {}},
        {"in text order, prefix in any case",
         QStringLiteral("<span id=\"qv_vw_7_KJV_2\">a</span><SPAN ID=\"QV_VW_3_web_0\">b</SPAN>"),
         {{"KJV", 7, 2}, {"web", 3, 0}}},
        {"title of 10 UTF-8 bytes", Sel(QStringLiteral("ÄÄÄÄÄ"), 1, {4}), {{QStringLiteral("ÄÄÄÄÄ"), 1, 4}}},
        {"title of 11 bytes is not read", Sel(QStringLiteral("ÄÄÄÄÄx"), 1, {4}), {}},
        {"title with a blank is not read", Sel(QStringLiteral("K JV"), 1, {4}), {}},
        {"underscore in a title", Sel(QStringLiteral("A_1"), 9, {3}), {{"A_1", 9, 3}}},
        // Numbers the data file cannot keep are no words of a Bible page.
        {"verses 0 and 31103, word 65536 are dropped",
         Sel("KJV", 0, {1}) + Sel("KJV", 31103, {1}) + Sel("KJV", 31102, {65536, 65535}),
         {{"KJV", 31102, 65535}}},
    };
    TBibleHighlighter h(QStringLiteral("test"));
    for (const Case& c : cases) {
        // A new list for each case, so words of an earlier case cannot reach the comparison.
        TBHSelectedWordInfoArray words;
        h.ParseSelectedWords(c.html, words);
        EXPECT_EQ(words, c.expected) << c.name;
    }
    // The range 0 to 0 stands for a selection without words. It cannot be mistaken for a real one,
    // as verse 0 is never read from a selection.
    EXPECT_EQ(h.GetSelectionVerseRange(QStringLiteral("no words")), (TVerseRange{0, 0}));
    // The range covers all words whatever their Bible or order: verses 9, 4 and 12 give 4 to 12.
    EXPECT_EQ(h.GetSelectionVerseRange(Sel("KJV", 9, {1}) + Sel("WEB", 4, {0}) + Sel("KJV", 12, {2})),
              (TVerseRange{4, 12}));
}

std::vector<int> MarkedVerses(const TBibleHighlighter& h, const char* version)
{
    // The 99 is there to be removed: if GetMarkedVerses only appended, it would show up in every
    // result.
    std::vector<int> list{99};
    h.GetMarkedVerses(list, QString::fromLatin1(version));
    return list;
}

// Setting and clearing differ in what they leave. An entry lasts when its words are set to the
// empty record, and goes when its last word is cleared.
TEST(HighlighterEditing, EntriesCountedAfterEachEdit)
{
    struct Case
    {
        const char* name;
        TEdits edits;
        std::vector<int> kjvVerses; ///< GetMarkedVerses of "KJV"
        // Whether WEB counts as having markup after the edits. An entry without a visible
        // highlight is enough.
        bool webHasEntry;
    };
    const Case cases[] = {
        {"nothing", [](TBibleHighlighter&) {}, {}, false},
        {"marked verses ascending",
         [](TBibleHighlighter& h) {
             // Verse 30 comes before verse 2 in the selection, so the expected 2, 30 shows that
             // the list is sorted.
             h.SetHighlightingFromSelection(Sel("KJV", 30, {1}) + Sel("KJV", 2, {0}), Back(kBlue),
                                            kBackgroundPart);
             h.SetHighlightingFromSelection(Sel("WEB", 2, {0}), Back(kBlue), kBackgroundPart);
         },
         {2, 30},
         true},
        // Emptied through SetHighlightingFromSelection, the verse and the Bible still count.
        {"emptied by setting the empty record",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 5, {1}), Back(kBlue), kBackgroundPart);
             // Verse 5 has no visible highlight left but is still listed. Code that asks for
             // marked verses must be ready for such verses.
             h.SetHighlightingFromSelection(Sel("KJV", 5, {1}), TBHHighlightProperties{}, kBackgroundPart);
         },
         {5},
         false},
        {"the empty record on a plain word creates the entries",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("WEB", 8, {1}), TBHHighlightProperties{}, {hbReplaceAll});
         },
         {},
         true},
        {"emptied by clearing the selection",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 5, {1, 2}) + Sel("KJV", 6, {0}), Back(kBlue),
                                            kBackgroundPart);
             // Both highlighted words of verse 5 are cleared, so the verse leaves the list. Verse
             // 6 is not in the selection and stays.
             h.ClearHighlightingFromSelection(Sel("KJV", 5, {1, 2}));
         },
         {6},
         false},
        {"cleared verse range",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 1, {0}) + Sel("KJV", 2, {0}) + Sel("KJV", 3, {0}) +
                                                Sel("KJV", 4, {0}),
                                            Back(kBlue), kBackgroundPart);
             // Both ends belong to the range: verses 2 and 3 go, 1 and 4 stay.
             h.ClearHighlighting(QStringLiteral("KJV"), 2, 3);
             h.ClearHighlighting(QStringLiteral("KJV"), 4, 1); // Last < First: nothing
         },
         {1, 4},
         false},
        {"cleared verse and Bible",
         [](TBibleHighlighter& h) {
             h.SetHighlightingFromSelection(Sel("KJV", 1, {0}) + Sel("WEB", 1, {0}) + Sel("KJV", 2, {0}),
                                            Back(kBlue), kBackgroundPart);
             h.ClearHighlighting(QStringLiteral("KJV"), 1);
             // With the title alone every verse of that Bible is cleared and the Bible no longer
             // counts. The call above, with a verse, takes just verse 1 of KJV and leaves verse 2.
             h.ClearHighlighting(QStringLiteral("WEB"));
         },
         {2},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBibleHighlighter h(QStringLiteral("test"));
        c.edits(h);
        EXPECT_EQ(MarkedVerses(h, "KJV"), c.kjvVerses);
        // The queries must agree with the verse list: a Bible has markup exactly when at least one
        // of its verses is listed.
        EXPECT_EQ(h.ContainsMarkup(QStringLiteral("KJV")), !c.kjvVerses.empty());
        EXPECT_EQ(h.ContainsMarkup(QStringLiteral("WEB")), c.webHasEntry);
        EXPECT_EQ(h.MarkupExists(), !c.kjvVerses.empty() || c.webHasEntry);
        for (int verse : c.kjvVerses)
            EXPECT_TRUE(h.ContainsMarkup(QStringLiteral("KJV"), verse));
    }
}

TEST(HighlighterEditing, VerseRangeQueries)
{
    TBibleHighlighter h(QStringLiteral("test"));
    h.SetHighlightingFromSelection(Sel("KJV", 10, {0}) + Sel("KJV", 20, {0}), Back(kBlue), kBackgroundPart);
    const QString kjv = QStringLiteral("KJV");
    // A range of one verse finds that verse, so both ends count. The next range, 11 to 20, finds
    // only its last verse.
    EXPECT_TRUE(h.ContainsMarkup(kjv, TVerseRange{10, 10}));
    EXPECT_TRUE(h.ContainsMarkup(kjv, TVerseRange{11, 20}));
    EXPECT_FALSE(h.ContainsMarkup(kjv, TVerseRange{11, 19}));
    // Both ends are marked, yet a range whose first verse is after its last holds no verse.
    EXPECT_FALSE(h.ContainsMarkup(kjv, TVerseRange{20, 10}));
    EXPECT_FALSE(h.ContainsMarkup(QStringLiteral("kjv"), TVerseRange{1, 100})); // titles compare exactly
    // A null result means the verse has no entry. The test stops here in that case, before the
    // pointer is used below.
    ASSERT_NE(h.GetHilighterData(kjv, 20), nullptr);
    EXPECT_EQ(h.GetHilighterData(kjv, 20)->at(0), Back(kBlue));
    EXPECT_EQ(h.GetHilighterData(kjv, 21), nullptr);
}

TEST(HighlighterEditing, PropertyComparisons)
{
    TBibleHighlighter h(QStringLiteral("test"));
    TBHHighlightProperties props;
    EXPECT_TRUE(h.PropertiesEmpty(&props));
    EXPECT_TRUE(h.PropertiesEmpty(&h.EmptyPropertiesRec()));
    // Each function changes one of the five fields, so a field that either comparison leaves out
    // makes the test fail. The colours are set to 0, which is black and a real colour; unset is
    // -1.
    for (auto change : std::vector<std::function<void(TBHHighlightProperties&)>>{
             [](auto& p) { p.BackColorRGB = 0; }, [](auto& p) { p.TextColorRGB = 0; },
             [](auto& p) { p.BorderColorRGB = 0; }, [](auto& p) { p.BorderSides = hbsAll; },
             [](auto& p) { p.BorderStyle = hbstDotted; }}) {
        TBHHighlightProperties other;
        change(other);
        EXPECT_FALSE(h.PropertiesEmpty(&other));
        EXPECT_FALSE(TBibleHighlighter::SameProperties(&props, &other));
        // This form takes the first record by reference and the second by pointer; a record must
        // equal itself through it.
        EXPECT_TRUE(TBibleHighlighter::SameProperties(other, &other));
    }
}

} // namespace
