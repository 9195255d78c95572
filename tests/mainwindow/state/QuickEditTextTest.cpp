/*
 * Pins down the text rules of two quick-entry boxes: how typed text becomes a verse number, how
 * dropped text is trimmed and cut, when close words are offered and which part of a hint reaches
 * the status line. Tests on the fixture read its KJV through FKJV and turn book, chapter and verse
 * into a global number with V; the plain tests need nothing but strings. Larger tests walk a
 * table, so a new rule is usually one more row.
 */
#include "mainwindow/state/QuickEditText.h"

#include "DefaultKJVSuite.h"


#include <gtest/gtest.h>

using QuickEditKJV = TDefaultKJVSuite;

TEST_F(QuickEditKJV, GoToVerseTextNamesTheVerse)
{
    using enum TGoToVerseOutcome;
    // Rows with another outcome fill verse and last with 0, which is not compared.
    struct Case
    {
        QString text;
        TGoToVerseOutcome outcome;
        int verse; ///< for gvVerse
        int last;  ///< last verse of the first range, for gvVerse
    };
    const int john316 = V(43, 3, 16);
    // The "#" rows are global numbers: 26046 is John 1:1, while 0 and 31103 lie just outside the
    // valid range. Too many digits after "#" still give gvGlobalNumber, but twenty digits without
    // it are gvUnrecognized. A lone number is a verse of the current chapter, so "16" gives John
    // 1:16.
    const Case cases[] = {
        {"#26046", gvVerse, V(43, 1, 1), V(43, 1, 1)},
        {"#0", gvGlobalNumber, 0, 0},
        {"#31103", gvGlobalNumber, 0, 0},
        {"#99999999999", gvGlobalNumber, 0, 0},
        {"Joh 3:16", gvVerse, john316, john316},
        {"John 3: 16", gvVerse, john316, john316},
        {"Ro 8:28-39", gvVerse, V(45, 8, 28), V(45, 8, 39)},
        // Chapter and verse count from the current verse (John 1:1).
        {"3:16", gvVerse, john316, john316},
        {"3.16", gvVerse, john316, john316},
        {"  3:16  ", gvVerse, john316, john316},
        // Only the digits that begin the verse part count: this went to 3:1 once.
        {"3:16-17", gvVerse, john316, john316},
        {"16", gvVerse, V(43, 1, 16), V(43, 1, 16)},
        {"-16", gvVerse, V(43, 1, 16), V(43, 1, 16)},
        {"3:", gvVerse, V(43, 3, 1), V(43, 3, 1)},
        // Past the end: the nearest verse before it.
        {"999:1", gvVerse, V(43, 21, 25), V(43, 21, 25)},
        {"3:999", gvVerse, V(43, 3, 36), V(43, 3, 36)},
        {"999", gvVerse, V(43, 1, 51), V(43, 1, 51)},
        {"x:5", gvUnrecognized, 0, 0},
        {":5", gvUnrecognized, 0, 0},
        {"-1:5", gvUnrecognized, 0, 0},
        {"Xyzzy 3:16", gvUnrecognized, 0, 0},
        {"99999999999999999999", gvUnrecognized, 0, 0},
        {QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 3"), gvUnrecognized, 0, 0}, // right-to-left
        {QStringLiteral("\x01\x02\x1b"), gvUnrecognized, 0, 0},
        {"", gvEmpty, 0, 0},
        {"   ", gvEmpty, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TGoToVerseResult r = ParseGoToVerseText(c.text, FKJV.get(), *FKJV, V(43, 1, 1));
        ASSERT_EQ(r.Outcome, c.outcome);
        // The other outcomes carry no verse to compare, so the range checks below must not run for
        // them.
        if (c.outcome != gvVerse)
            continue;
        EXPECT_EQ(r.Verse, c.verse);
        // Must stay an ASSERT: front() on an empty list is undefined.
        ASSERT_FALSE(r.Ranges.empty());
        EXPECT_EQ(r.Ranges.front(), (TVerseRange{c.verse, c.last}));
    }
    EXPECT_EQ(ParseGoToVerseText(QStringLiteral("#0"), FKJV.get(), *FKJV, 1).Message,
              QStringLiteral("Valid global verse numbers are 1 to 31102."));
    // The message quotes the text as typed.
    EXPECT_TRUE(ParseGoToVerseText(QStringLiteral(" x:5 "), FKJV.get(), *FKJV, 1)
                    .Message.startsWith(QStringLiteral("Sorry, \"x:5\" is not a recognized verse")));
    // Chapter 0 of the first book names no verse at all.
    EXPECT_EQ(ParseGoToVerseText(QStringLiteral("0:5"), FKJV.get(), *FKJV, 1).Outcome, gvUnrecognized);
}

TEST_F(QuickEditKJV, HugeTextsAnswerAtOnce)
{
    const QString huge = QString(100000, u'9');
    // The reference stands behind 100000 other characters. The expected size is that of a cut
    // text, so this reference is not what comes back.
    const QString sentence = QString(100000, u'x') + QStringLiteral(" see Romans 8:28");
    EXPECT_EQ(ParseGoToVerseText(huge, FKJV.get(), *FKJV, 1).Outcome, TGoToVerseOutcome::gvUnrecognized);
    EXPECT_EQ(GoToVerseDropText(*FKJV, sentence).size(), kQuickEditDropLength);
}

TEST_F(QuickEditKJV, DropsBecomeEditText)
{
    // The first reference only, as the KJV writes it.
    EXPECT_EQ(GoToVerseDropText(*FKJV, QStringLiteral("As Romans 8:28 and John 3:16 say")),
              FKJV->ReadableVerseRefs(V(45, 8, 28), V(45, 8, 28), false));
    // Without a reference the text itself is the result, trimmed at both ends.
    EXPECT_EQ(GoToVerseDropText(*FKJV, QStringLiteral("  no reference here  ")),
              QStringLiteral("no reference here"));
    EXPECT_EQ(GoToVerseDropText(*FKJV, QStringLiteral("   ")), QString());
}

TEST(QuickEditText, CloseWordsOnlyForOnePlainWord)
{
    struct Case
    {
        const char* text;
        bool offers;
    };
    // What counts is the absence of certain characters, not the presence of a word: the empty text
    // passes, while a space, tab, quote or search sign rules the offer out.
    const Case cases[] = {
        {"nicodemas", true},  {"two words", false}, {"\"phrase\"", false},
        {"love&joy", false},  {"lov*", false},      {"word=", false},
        {"a|b", false},       {"why?", false},      {"under_score", false},
        {"tab\tword", false}, {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickSearchOffersCloseWords(QString::fromLatin1(c.text)), c.offers) << c.text;
    // Characters above 255 belong to no class.
    EXPECT_TRUE(QuickSearchOffersCloseWords(QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d")));
    // The words are joined with "|", a sign that itself stops close words from being offered, as
    // the "a|b" row shows.
    EXPECT_EQ(SuggestionsSearchText(QStringLiteral("love loved")), QStringLiteral("love|loved"));
}

TEST(QuickEditText, DropsAreTrimmedAndCut)
{
    // Longer than both limits, so the two size checks below really see a cut.
    const QString longText = QString(200, u'a');
    EXPECT_EQ(QuickSearchDropText(QStringLiteral("  grace  ")), QStringLiteral("grace"));
    EXPECT_EQ(QuickSearchDropText(longText).size(), kQuickEditDropLength);
    // The search buttons take the first 100 characters, then trim.
    EXPECT_EQ(SearchButtonsDropText(QString(99, u' ') + QStringLiteral("ab")), QStringLiteral("a"));
    EXPECT_EQ(SearchButtonsDropText(longText).size(), kSearchButtonsDropLength);
}

TEST(QuickEditText, StatusHintShowsTheFirstPlainLine)
{
    struct Case
    {
        const char* hint;
        const char* shown;
    };
    // Either "\r" or "\n" ends the first line. Markup there empties the result, but markup on a
    // later line does no harm because that line is dropped first.
    const Case cases[] = {
        {"Search Bible", "Search Bible"},
        {"Go to Verse (type reference + Enter)\rSet focus with F6", "Go to Verse (type reference + Enter)"},
        {" first \nsecond\rthird", "first"},
        {"<b>Bold</b> hint", ""},
        {"plain\n<b>html below</b>", "plain"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusHintText(QString::fromLatin1(c.hint)), QString::fromLatin1(c.shown)) << c.hint;
}
