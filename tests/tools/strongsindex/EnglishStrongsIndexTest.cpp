/*
 * Checks how an English word of the KJV is traced to the Strong's numbers it translates, and how
 * the findings are reported. A scan gathers its results as a map from number key to phrases, each
 * phrase holding the verses where it occurs, and the report is rendered from that map. The first
 * tests feed hand-written verse texts and null lexicons, so they need no library. The last ones
 * run the whole path on the default library: candidate verses for a word, a scan of them limited
 * by Testament, then the report with real lexicons.
 */
#include "tools/strongsindex/EnglishStrongsIndex.h"

#include "fixtures/DefaultLibraryFixture.h"


#include <gtest/gtest.h>

namespace {

/// Verse text as the KJV gives it with markers: "\x02" Hebrew, "\x03" Greek, five digits.
QString T(const char* text)
{
    return QString::fromLatin1(text);
}

// The number keys in the map's own order, without their phrases, so that a whole scan compares
// with one list.
QStringList Keys(const TEnglishStrongsScan& Scan)
{
    QStringList keys;
    for (const auto& entry : Scan.Keys)
        keys << entry.first;
    return keys;
}

} // namespace

TEST(EnglishStrongsScan, PhrasesAndNumbersOfOneVerse)
{
    struct Case
    {
        // The literals are split after each marker because a hex escape takes in every hex digit
        // that follows: "\x02" "07225" written in one piece would be a single oversized escape.
        const char* text;
        const char* word;
        // One digit for the language, 0 Hebrew or 1 Greek, then the five digits of the text:
        // "\x03" "00025" gives "100025".
        const char* key;    ///< empty: nothing found
        // The words since the previous number, in capitals and without punctuation: "and god",
        // 00430, " said", 00559 gives "SAID" for 00559.
        const char* phrase;
        int occurrences;
    } cases[] = {
        {"in the beginning\x02" "07225 god\x02" "00430 created\x02" "01254", "beginning", "007225", "IN THE BEGINNING", 1},
        {"and god\x02" "00430 said\x02" "00559", "said", "000559", "SAID", 1},
        {"for god\x03" "02316 so loved\x03" "00025", "loved", "100025", "SO LOVED", 1},
        // Italic (bracketed) words are left out of the phrase.
        {"[is] the beginning\x02" "07225", "beginning", "007225", "THE BEGINNING", 1},
        // Part of a longer word only: nothing.
        {"the beginnings\x02" "07225", "beginning", "", "", 0},
        {"the rebeginning\x02" "07225", "beginning", "", "", 0},
        // No number after the word, or a marker cut short: nothing, and no fault.
        {"in the beginning", "beginning", "", "", 0},
        {"in the beginning\x02" "072", "beginning", "", "", 0},
        {"in the beginning\x02", "beginning", "", "", 0},
        {"in the beginning\x02" "07a25", "beginning", "", "", 0},
        // Twice in one verse: the verse counts twice.
        {"love\x02" "00157, love\x02" "00157", "love", "000157", "LOVE", 2},
        // A word without letters gives no phrase of negative length.
        {"\x02" "00001 123\x02" "00002", "123", "", "", 0},
        {"<<love>>\x02" "00157", "love", "000157", "LOVE", 1},
    };
    for (const Case& c : cases) {
        // A scan adds to what it already holds, so each case starts with an empty one.
        TEnglishStrongsScan scan;
        ScanEnglishStrongsVerse(T(c.text), QString::fromLatin1(c.word), 7, scan);
        if (!*c.key) {
            EXPECT_TRUE(scan.Keys.empty()) << c.text;
            continue;
        }
        // Stops the test here on a mismatch, since the lines below dereference the first key.
        ASSERT_EQ(Keys(scan), QStringList({QString::fromLatin1(c.key)})) << c.text;
        const auto& phrases = scan.Keys.begin()->second;
        ASSERT_EQ(phrases.size(), 1u) << c.text;
        EXPECT_EQ(phrases.begin()->first, QString::fromLatin1(c.phrase)) << c.text;
        // The verse number 7 passed to the scan stands once for each hit: two occurrences give {7,
        // 7}.
        EXPECT_EQ(phrases.begin()->second, std::vector<int>(c.occurrences, 7)) << c.text;
    }
}

TEST(EnglishStrongsReport, OrderLinksCountsAndEscaping)
{
    TEnglishStrongsScan scan;
    // The Greek number goes in first and verse 100 before verses 1 to 25, so the report's order
    // cannot simply be that of the calls.
    ScanEnglishStrongsVerse(T("love\x03" "00026"), QStringLiteral("love"), 23200, scan);
    ScanEnglishStrongsVerse(T("a<b & love\x02" "00157"), QStringLiteral("love"), 100, scan);
    for (int v = 1; v <= 25; ++v)
        ScanEnglishStrongsVerse(T("love\x02" "00157"), QStringLiteral("love"), v, scan);
    const QString report = EnglishStrongsReport(scan, esbBoth, nullptr, nullptr, nullptr);
    // Hebrew before Greek.
    ASSERT_LT(report.indexOf(QStringLiteral("<b>H157</b>")), report.indexOf(QStringLiteral("<b>G26 ")));
    // H157 counts both its phrases: 25 verses of "LOVE" and one of "A<B & LOVE".
    EXPECT_TRUE(report.contains(QStringLiteral("(26)"))) << report.toStdString();
    // Phrases are escaped; the link list holds the first 19 verses in hexadecimal, then " ...".
    EXPECT_TRUE(report.contains(QStringLiteral("<li>A&lt;B &amp; LOVE (1)<br><vrl:64> </vrl></li>")))
        << report.toStdString();
    // Hexadecimal 13 is verse 19; verses 20 to 25 are missing from the link but still counted in
    // the 25.
    EXPECT_TRUE(report.contains(QStringLiteral("<li>LOVE (25)<br><vrl:1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,10,11,12,13> "
                                               "</vrl> ...</li>")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("[No definition: the Hebrew lexicon is not installed.]")));
    EXPECT_FALSE(report.contains(QStringLiteral("Results truncated")));
}

TEST(EnglishStrongsReport, EmptyAndTruncatedReportsByTestament)
{
    struct Case
    {
        int books;
        bool truncated;
        const char* text;
    } cases[] = {
        {esbBoth, false, "<b>No results found.</b>"},
        {esbOldTestament, false, "<b>No results found in the Old Testament.</b>"},
        {esbNewTestament, false, "<b>No results found in the New Testament.</b>"},
        {esbBoth, true, "<br><b>Results truncated. Try a less common word or limit your search to one Testament.</b><br>"},
        {esbNewTestament, true, "<br><b>Results truncated. Try a less common word.</b><br>"},
    };
    for (const Case& c : cases) {
        TEnglishStrongsScan scan;
        // Set by hand, so the notice is tested without filling a scan to its limit. The advice to
        // choose one Testament appears only when both were searched.
        scan.Truncated = c.truncated;
        EXPECT_TRUE(EnglishStrongsReport(scan, c.books, nullptr, nullptr, nullptr).contains(QString::fromLatin1(c.text)))
            << c.text;
    }
}

class EnglishStrongsIndex : public DefaultLibraryTest
{
};

TEST_F(EnglishStrongsIndex, BeginningTranslatesH7225)
{
    const TVerseList verses = EnglishStrongsVerses(*FKJV, QStringLiteral("beginning"));
    ASSERT_FALSE(verses.empty());
    const TEnglishStrongsScan scan = ScanEnglishStrongs(*FKJV, QStringLiteral("beginning"), verses, esbBoth);
    // Must hold before the lookup below, as at() throws on a missing key.
    ASSERT_TRUE(scan.Keys.count(QStringLiteral("007225")));
    const auto& phrases = scan.Keys.at(QStringLiteral("007225"));
    EXPECT_TRUE(phrases.count(QStringLiteral("IN THE BEGINNING")));
    // Verse 1 is Genesis 1:1.
    EXPECT_EQ(phrases.at(QStringLiteral("IN THE BEGINNING")).front(), 1);
    const QString report = EnglishStrongsReport(scan, esbBoth, FStrongs.get(), FHebLex.get(), FGrkLex.get());
    EXPECT_TRUE(report.contains(QStringLiteral("<b>H7225</b> <span class=\"qvunicodehebrew\">"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("No definition")));
    // The lexicons' definitions come as words: no markup of theirs, shown or working.
    for (const char* markup : {"&lt;br", "&lt;a ", "<a "})
        EXPECT_FALSE(report.contains(QString::fromLatin1(markup))) << markup;
    // The Old Testament alone keeps the Hebrew numbers only.
    const TEnglishStrongsScan ot = ScanEnglishStrongs(*FKJV, QStringLiteral("beginning"), verses, esbOldTestament);
    for (const auto& entry : ot.Keys)
        EXPECT_TRUE(entry.first.startsWith(QLatin1Char('0'))) << entry.first.toStdString();
    // The same verse list serves all three scans: the Testament is chosen by the scan, not by the
    // word lookup.
    const TEnglishStrongsScan nt = ScanEnglishStrongs(*FKJV, QStringLiteral("beginning"), verses, esbNewTestament);
    for (const auto& entry : nt.Keys)
        EXPECT_TRUE(entry.first.startsWith(QLatin1Char('1'))) << entry.first.toStdString();
}

TEST_F(EnglishStrongsIndex, CommonWordsStopAtFiftyNumbers)
{
    const TVerseList verses = EnglishStrongsVerses(*FKJV, QStringLiteral("the"));
    const TEnglishStrongsScan scan = ScanEnglishStrongs(*FKJV, QStringLiteral("the"), verses, esbBoth);
    EXPECT_TRUE(scan.Truncated);
    // At least the limit, not exactly: the check allows a scan that ends beyond it.
    EXPECT_GE(int(scan.Keys.size()), kMaxEnglishStrongsKeys);
    // A word of the New Testament alone finds nothing in the Old.
    const TVerseList charity = EnglishStrongsVerses(*FKJV, QStringLiteral("charity"));
    // Shows that the word does occur, so the empty result below comes from the Testament limit.
    ASSERT_FALSE(charity.empty());
    EXPECT_TRUE(ScanEnglishStrongs(*FKJV, QStringLiteral("charity"), charity, esbOldTestament).Keys.empty());
    // An absurdly long word must simply find no verses.
    EXPECT_TRUE(EnglishStrongsVerses(*FKJV, QString(100000, QLatin1Char('x'))).empty());
}
