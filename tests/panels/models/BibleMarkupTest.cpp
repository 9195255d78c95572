// The Bible panel's word markup commands and markup menu state, on selections written as a Bible
// view's SelectionSpanExpand answers them (word spans "qv_vw_" + verse + "_" + version + "_" + word).
#include "panels/models/BibleMarkup.h"

#include "fixtures/ResourceFixture.h"
#include "render/highlighter/BibleHighlighter.h"

#include <gtest/gtest.h>

namespace {

/// The raw HTML of a selection of the words `first`..`last` of `verse` in `version`.
QString Words(int verse, int first, int last, const QString& version = QStringLiteral("KJV"))
{
    QString html;
    // Both ends count: Words(6, 1, 3) gives the ids qv_vw_6_KJV_1 to qv_vw_6_KJV_3, and equal ends
    // give a single word.
    for (int w = first; w <= last; ++w)
        html += QStringLiteral("<span id=\"qv_vw_%1_%2_%3\">w</span> ").arg(verse).arg(version).arg(w);
    return html;
}

// Null means no markup, whether the whole verse has no entry or just this word is missing.
// Otherwise the pointer leads into the highlighter's own data, so it is fetched again after each
// change and not kept.
const TBHHighlightProperties* WordProps(const TBibleHighlighter& h, int verse, int word,
                                        const QString& version = QStringLiteral("KJV"))
{
    const TBHWordHighlights* words = h.GetHilighterData(version, verse);
    if (!words)
        return nullptr;
    const auto it = words->find(word);
    return it == words->end() ? nullptr : &it->second;
}

// GoogleTest makes a new fixture object for each test, so markup and the last action never carry
// over from one test to the next.
class BibleMarkupTest : public ::testing::Test
{
protected:
    TBibleHighlighter H{QStringLiteral("Default Highlighter")};
    TLastMarkupAction Last;
};

TEST_F(BibleMarkupTest, AColourMarksTheSelectedWordsAndBecomesTheDefault)
{
    // A word, a phrase and a whole verse: every selected word takes the colour (in its stored form),
    // the words around stay as they were.
    ASSERT_TRUE(ApplyMarkup(H, Words(5, 2, 2), mtHighlight, 0xFFA2A2, Last));
    ASSERT_TRUE(ApplyMarkup(H, Words(6, 1, 3), mtUnderline, 0x91FF91, Last));
    // ASSERT ends the test on a null pointer, which the next line would otherwise dereference.
    ASSERT_NE(WordProps(H, 5, 2), nullptr);
    EXPECT_EQ(WordProps(H, 5, 2)->BackColorRGB, RgbValueToColor(0xFFA2A2));
    EXPECT_EQ(WordProps(H, 5, 1), nullptr);
    EXPECT_EQ(WordProps(H, 5, 3), nullptr);
    // An underline is stored as a solid bottom border in the chosen colour, with the background
    // left at -1, which stands for no highlight.
    for (int w = 1; w <= 3; ++w) {
        const TBHHighlightProperties* p = WordProps(H, 6, w);
        ASSERT_NE(p, nullptr) << w;
        EXPECT_EQ(p->BorderSides, hbsBottom);
        EXPECT_EQ(p->BorderStyle, hbstSolid);
        EXPECT_EQ(p->BorderColorRGB, RgbValueToColor(0x91FF91));
        EXPECT_EQ(p->BackColorRGB, -1);
    }
    // Two calls have written Last, and the later one counts. It keeps the colour as it was passed
    // in, not the converted form the word properties hold.
    EXPECT_EQ(Last, (TLastMarkupAction{mtUnderline, 0x91FF91}));

    // Chosen without a selection, the colour still becomes the default; nothing is marked.
    EXPECT_FALSE(ApplyMarkup(H, QStringLiteral("<b>no spans</b>"), mtHighlight, 0x66CCCC, Last));
    EXPECT_EQ(Last, (TLastMarkupAction{mtHighlight, 0x66CCCC}));

    // Ctrl+H applies the default to a new selection.
    ASSERT_TRUE(ApplyLastMarkup(H, Words(7, 4, 4), Last));
    EXPECT_EQ(WordProps(H, 7, 4)->BackColorRGB, RgbValueToColor(0x66CCCC));
    EXPECT_FALSE(ApplyLastMarkup(H, QString(), Last));
}

TEST_F(BibleMarkupTest, NoUnderlineKeepsTheBackgroundAndNoHighlightKeepsTheUnderline)
{
    // Both calls cover words 1 and 2, so each word starts with a background and an underline. The
    // steps below then take a different half from each word: -1 as the colour removes that kind of
    // markup and must leave the other in place.
    ASSERT_TRUE(ApplyMarkup(H, Words(9, 1, 2), mtHighlight, 0xFFFF82, Last));
    ASSERT_TRUE(ApplyMarkup(H, Words(9, 1, 2), mtUnderline, 0xFF8760, Last));
    ASSERT_TRUE(ApplyMarkup(H, Words(9, 1, 1), mtUnderline, -1, Last));
    EXPECT_EQ(Last, (TLastMarkupAction{mtUnderline, 0xFF8760})); // "No Underline" is no default
    EXPECT_EQ(WordProps(H, 9, 1)->BackColorRGB, RgbValueToColor(0xFFFF82));
    EXPECT_EQ(WordProps(H, 9, 1)->BorderSides, hbsNone);
    ASSERT_TRUE(ApplyMarkup(H, Words(9, 2, 2), mtHighlight, -1, Last));
    EXPECT_EQ(WordProps(H, 9, 2)->BackColorRGB, -1);
    EXPECT_EQ(WordProps(H, 9, 2)->BorderSides, hbsBottom);
    // Both removed: the word has no highlight left.
    ASSERT_TRUE(ApplyMarkup(H, Words(9, 1, 1), mtHighlight, -1, Last));
    // Once both halves are gone the lookup gives null, so no entry with empty properties stays
    // behind to count as markup.
    EXPECT_EQ(WordProps(H, 9, 1), nullptr);
}

TEST_F(BibleMarkupTest, TheMenuStateFollowsTheSelectionAndTheMarkupThere)
{
    ResourceFixture::TResourceTestBase base; // the tiny Bible: Gen 1:1-3, 2:1-2, John 3:16-18
    const TQVBibleModule& bible = *base.Bible;
    // The markup is split on purpose: verse 2 is marked only in TTB and verse 7 only in CMP, so
    // each case shows which version was consulted.
    ASSERT_TRUE(ApplyMarkup(H, Words(2, 1, 1, QStringLiteral("TTB")), mtHighlight, 0xFFFF82, Last));
    ASSERT_TRUE(ApplyMarkup(H, Words(7, 1, 1, QStringLiteral("CMP")), mtHighlight, 0xFFFF82, Last));
    // An empty second name means that no compare Bible is shown.
    const TMarkupVersions kjvOnly{QStringLiteral("TTB"), QString()};
    const TMarkupVersions compared{QStringLiteral("TTB"), QStringLiteral("CMP")};
    struct Case
    {
        const char* Name;
        TMarkupVersions Versions;
        // These ranges use the Bible's running verse numbers, with 0 for no verse, while the
        // caption shows the number within the chapter: running verse 7 is John 3:17, hence "Verse
        // 17".
        TVerseRange Selected, Work, Chapter;
        bool SelectionMade, ClearVerse, ClearChapter;
        const char* VerseCaption;
    };
    // The verse and chapter commands are judged apart. In the second case verse 3 is unmarked, so
    // its command is off, but the chapter 1-3 holds the marked verse 2, so the chapter command is
    // on.
    const Case cases[] = {
        {"selection over marked verses",
         kjvOnly,
         {1, 3},
         {1, 3},
         {1, 3},
         true,
         true,
         true,
         "Clear Markup From Verses 1-3"},
        {"one clicked verse, nothing marked",
         kjvOnly,
         {0, 0},
         {3, 3},
         {1, 3},
         false,
         false,
         true,
         "Clear Markup From Verse 3"},
        {"no verse", kjvOnly, {0, 0}, {0, 0}, {6, 8}, false, false, false, "Clear Markup From Verse"},
        // The compare Bible's markup counts as well.
        {"compare Bible's markup",
         compared,
         {0, 0},
         {7, 7},
         {6, 8},
         false,
         true,
         true,
         "Clear Markup From Verse 17"},
        {"compare Bible not shown",
         kjvOnly,
         {0, 0},
         {7, 7},
         {6, 8},
         false,
         false,
         false,
         "Clear Markup From Verse 17"},
    };
    for (const Case& c : cases) {
        const TMarkupMenuState s = MarkupMenuState(H, c.Versions, &bible, c.Selected, c.Work, c.Chapter);
        EXPECT_EQ(s.SelectionMade, c.SelectionMade) << c.Name;
        EXPECT_EQ(s.NoHighlightCaption,
                  c.SelectionMade ? QStringLiteral("No Highlight") : QStringLiteral("No selection made."))
            << c.Name;
        EXPECT_EQ(s.ClearVerseEnabled, c.ClearVerse) << c.Name;
        // No column of its own: clearing the selection must be enabled exactly when clearing the
        // verse is.
        EXPECT_EQ(s.ClearSelectionEnabled, c.ClearVerse) << c.Name;
        EXPECT_EQ(s.ClearChapterEnabled, c.ClearChapter) << c.Name;
        EXPECT_EQ(s.ClearVerseCaption, QString::fromUtf8(c.VerseCaption)) << c.Name;
    }
}

TEST_F(BibleMarkupTest, ClearingAVerseRangeAsksAndClearsBothBibles)
{
    ResourceFixture::TResourceTestBase base;
    const TMarkupVersions compared{QStringLiteral("TTB"), QStringLiteral("CMP")};
    // The expected text takes its reference from ReadableVerseRefs, so this pins the sentence and
    // the list of versions, not the way references are written. With one version, as in the next
    // check, the "and" is dropped.
    EXPECT_EQ(ClearMarkupQuestion(*base.Bible, compared, {6, 7}),
              QStringLiteral("You are about to delete all highlighting and underlining from %1, TTB and CMP. "
                             "This can not be undone. Continue?")
                  .arg(base.Bible->ReadableVerseRefs(6, 7, true)));
    EXPECT_EQ(ClearMarkupQuestion(*base.Bible, {QStringLiteral("TTB"), QString()}, {6, 6}),
              QStringLiteral("You are about to delete all highlighting and underlining from %1, TTB. "
                             "This can not be undone. Continue?")
                  .arg(base.Bible->ReadableVerseRefs(6, 6, true)));

    // Verses 5 and 8 lie just outside the range to be cleared, so they show that both ends of 6-7
    // are cleared and nothing beyond them.
    for (const char* version : {"TTB", "CMP"})
        for (int verse : {5, 6, 7, 8})
            ASSERT_TRUE(
                ApplyMarkup(H, Words(verse, 1, 1, QString::fromUtf8(version)), mtHighlight, 0xFFFF82, Last));
    // The question above is only text; this call clears at once and asks nothing itself, so the
    // caller has to ask first.
    ClearMarkup(H, compared, {6, 7});
    for (const char* version : {"TTB", "CMP"}) {
        std::vector<int> marked;
        H.GetMarkedVerses(marked, QString::fromUtf8(version));
        EXPECT_EQ(marked, (std::vector<int>{5, 8})) << version;
    }
}

} // namespace
