// The search report of a results panel: a real search of the default library's KJV checked against
// an independent count of its result list, and hand-made search results for the report's rules (the
// fewest/most paragraph, breakdown limits, books without results, parameters, bar widths), plus a
// Bible of four books for the locations map of a Bible with fewer books than the canon.
#include "panels/models/SearchReport.h"

#include "fixtures/BibleFixture.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "modules/search/SearchBibleModule.h"
#include "panels/models/BibleStats.h"
#include "panels/models/VerseListContent.h"
#include "platform/StringList.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using SearchReport = DefaultLibraryTest;

// Book numbers count from 1 in the order of the canon, as V() and BookName() take them here.
constexpr int kGenesis = 1;
constexpr int kExodus = 2;
constexpr int kLeviticus = 3;
constexpr int kMatthewBook = 40;

// The report ends its lines with CR LF. Tests put it in front of a book name to tie the match to
// the start of a line, so that "John" is not found inside "1 John".
const QString kCRLF = QStringLiteral("\r\n");

/// How many times `needle` occurs in `text`.
int Occurrences(const QString& text, const QString& needle)
{
    return int(text.count(needle));
}

/// The part of the report from heading `n` to the next heading (or the end).
QString Section(const QString& html, int n)
{
    // The closing quote is part of the search text, so heading 1 cannot match heading 10.
    const QString start = QStringLiteral("<h1 id=\"srihid%1\">").arg(n);
    const qsizetype from = html.indexOf(start);
    // A missing heading gives an empty string, on which a check for contained text fails.
    if (from < 0)
        return QString();
    // The search starts after this heading's own tag, otherwise it would find the same heading
    // again and return nothing.
    const qsizetype to = html.indexOf(QStringLiteral("<h1 id=\"srihid"), from + start.size());
    // A length of -1 takes everything to the end, which is needed for the last section.
    return html.mid(from, to < 0 ? -1 : to - from);
}

/// The link of a book's first result as the map and the bar tables show it, built independently.
QString BookLinkOf(const TQVBibleModule& bible, int firstVerse, int book)
{
    // The short reference "Gen 1:1" becomes "Gen1.1" for the address: blanks go and the colon
    // turns into a dot. The visible text is the book's full name.
    QString ref = bible.ReadableVerseRef(std::uint16_t(firstVerse), false);
    ref.remove(QLatin1Char(' '));
    ref.replace(QLatin1Char(':'), QLatin1Char('.'));
    return QStringLiteral("<a href=\"orrindel://activeverselist+%1/%2\">%3</a>")
        .arg(bible.ShortTitle(), ref, bible.BookName(book, true));
}

/// A hand-made search result of the KJV: `verses` each with its count; MatchCount their sum.
struct TMadeResult
{
    // Report() reads these fields as they stand, so a test may change them between building the
    // object and calling it.
    TQVBibleSearchDataStruct Search;
    TVerseList Verses;
    TStringList Matched;

    TMadeResult(const TQVBibleModule& bible, const QString& text, TQVBibleSearchOptions options = {})
    {
        // Only the address is kept, so the Bible must outlive this object.
        Search.Bible = &bible;
        Search.Text = text;
        Search.Options = options;
        // The scope is the whole Bible, from verse 1 to its last.
        Search.Ranges = {{1, bible.NumberOfVerses()}};
        // Set before any word is added, so that AddObject puts each word in its sorted place and
        // drops duplicates.
        Matched.SetSorted(true);
        Matched.SetDuplicates(TDuplicates::dupIgnore);
    }
    // Add each verse once: a second call would overwrite its count but still raise the total and
    // list the verse again. Verses count from 1, and the count is stored at verse - 1, so 0 is not
    // allowed.
    void Add(int verse, int count)
    {
        Verses.push_back(std::uint16_t(verse));
        Search.SearchResultKeysData.SearchProperties.VerseMatchCounts[std::size_t(verse - 1)] = count;
        Search.SearchResultKeysData.SearchProperties.MatchCount += count;
    }
    // Builds a new report on each call from the current search, list and matched words, without
    // the TVerseListContent that the real search below goes through.
    TSearchReport Report() const { return BuildSearchReport(Search, Verses, Matched); }
};

// The report of a real search: every book's line in the map and its rows in the match table agree
// with a count of the result list made here, and the verse percentages add up to 100.
TEST_F(SearchReport, RealSearchAgreesWithAnIndependentCountOfTheList)
{
    TQVBibleSearchDataStruct search;
    search.Bible = FKJV.get();
    search.Text = QStringLiteral("love");
    TVerseList love;
    // Fills both the list and the match counts inside the search data, so it has to run before
    // Load takes them over.
    SearchBibleModule(search, love);
    TVerseListContent content;
    content.Load(love, QStringLiteral("KJV Search: love"), search);
    const TSearchReport report = BuildSearchReport(content);
    const QString& html = report.Html;

    EXPECT_EQ(report.Headings,
              (QStringList{"Search Details", "Search Result Locations by Book", "Verse Match Count by Book",
                           "Verse Match Count Relative to Book Verse Count", "Match Frequency by Book",
                           "Match Frequency Relative to Book Word Count"}));
    // An index into Headings counted from 0, and also the number in the heading's id: the map is
    // "srihid1".
    EXPECT_EQ(report.ResultMapHeadingNo, 1);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\r\n<head>\r\n<style type=\"text/css\">\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p><b>\r\n") + FKJV->Title() +
                              QStringLiteral(" [KJV] Search\r\n</b></p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h1 id=\"srihid1\">Search Result Locations by Book</h1>\r\n")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr>\r\n<td>Search text:</td>\r\n<td style=\"font-weight:bold;\">love</td></tr>")));
    // 280 verses hold 310 matches, since a verse with the word twice counts once here and twice in
    // the total below.
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td>Total matching verses:</td><td style=\"font-weight:bold;\">280</td></tr>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td>Total Match Count:</td><td style=\"font-weight:bold;\">310</td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<tr><td>Search scope:</td><td style=\"font-weight:bold;\">Genesis - Revelation</td></tr>")))
        << qPrintable(html.section(QStringLiteral("Search scope:"), 1, 1).left(200));

    // Every matched word form with its count.
    const TStringList& matched = content.MatchedStringsDetails();
    // Without a matched word the loop below would check nothing and still pass.
    ASSERT_GT(matched.Count(), 0);
    // Each word carries its number of matches as the object stored beside it.
    for (int i = 0; i < matched.Count(); ++i)
        EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                                      .arg(matched[i])
                                      .arg(matched.Objects(i).toInt())))
            << qPrintable(matched[i]);

    // The independent count: per book, the verses, the matches and the first verse in list order.
    const TVerseMatchCounts& counts =
        content.SearchData().SearchResultKeysData.SearchProperties.VerseMatchCounts;
    // Three tallies by book number: how many listed verses, how many matches, and the first listed
    // verse.
    std::map<int, int> verses;
    std::map<int, int> matches;
    std::map<int, int> first;
    int ot = 0;
    for (const std::uint16_t v : love) {
        const int book = FKJV->GetBookOfVerse(v);
        ++verses[book];
        // The list holds verse numbers from 1 while the counts are stored from 0, hence the - 1.
        matches[book] += counts[v - 1u];
        // emplace leaves an existing entry alone, so the first verse met in each book stays.
        first.emplace(book, v);
        ot += v < kFirstNewTestamentVerse ? 1 : 0;
    }
    EXPECT_TRUE(html.contains(QStringLiteral("Old Testament (%1)</td>").arg(ot)));
    // The New Testament figure is what remains of the list after the Old Testament verses.
    EXPECT_TRUE(html.contains(QStringLiteral("New Testament (%1)</td>").arg(int(love.size()) - ot)));
    const QString map = Section(html, 1);
    // Section 4 counts matches, unlike the map, which counts verses, so the two are checked
    // against different tallies.
    const QString matchTable = Section(html, 4);
    int booksWithout = 0;
    for (int book = 1; book <= 66; ++book) {
        SCOPED_TRACE(book);
        if (!verses.count(book)) {
            ++booksWithout;
            // A book without results is a plain name followed by (0), with no link, as there is no
            // first verse to link to.
            EXPECT_TRUE(map.contains(kCRLF + FKJV->BookName(book, true) + QStringLiteral(" (0)<br>\r\n")));
            continue;
        }
        const QString link = BookLinkOf(*FKJV, first[book], book);
        EXPECT_TRUE(map.contains(kCRLF + link + QStringLiteral(" (%1)<br>\r\n").arg(verses[book])));
        EXPECT_TRUE(matchTable.contains(
            QStringLiteral("<tr><td>%1</td><td style=\"text-align:right;font-weight:bold;\">%2</td>")
                .arg(link)
                .arg(matches[book])));
    }
    // Makes sure the branch for books without results ran at least once.
    ASSERT_GT(booksWithout, 0) << "the search leaves some books without results";

    // The verse percentages of all books add up to 100 (each is rounded to two places).
    const QString verseTable = Section(html, 2);
    // Matches the plain right-aligned cells only; the count cells carry a bold style as well and
    // are passed over.
    const QRegularExpression percent(QStringLiteral("<td style=\"text-align:right;\">([0-9.]+)%</td>"));
    double sum = 0;
    int rows = 0;
    for (auto it = percent.globalMatch(verseTable); it.hasNext(); ++rows)
        sum += it.next().captured(1).toDouble();
    // One percentage for each book with results, so books without any have no row in the table.
    EXPECT_EQ(rows, 66 - booksWithout);
    // Rounding to two places moves each figure by at most 0.005, so the sum may be off by that
    // much per row: 60 rows allow 0.3.
    EXPECT_NEAR(sum, 100.0, 0.005 * rows);
    // The first row has the longest bar.
    const QString firstRow =
        verseTable.section(QStringLiteral("<table class=\"horizgraph\">\r\n"), 1).section(kCRLF, 0, 0);
    // The first row is the text between the table tag and the next line break. Its bar has the
    // full width of 300 pixels, and the others are scaled to it.
    EXPECT_TRUE(firstRow.contains(QStringLiteral("border-width:0px 0px 0px 300px;"))) << qPrintable(firstRow);
}

// When the fewest and the most matches are the same number, one sentence replaces the two lists.
// Three verses with 2 matches each are enough to bring it about.
TEST_F(SearchReport, EveryVerseWithTheSameCountIsOneSentence)
{
    TMadeResult r(*FKJV, QStringLiteral("x"));
    for (const int v : {V(kGenesis, 1, 1), V(kGenesis, 1, 2), V(kExodus, 1, 1)})
        r.Add(v, 2);
    const QString html = r.Report().Html;
    EXPECT_TRUE(
        html.contains(QStringLiteral("\r\n<p>All verses in scope contain <b>2</b> match(es) each.</p>\r\n")));
    EXPECT_FALSE(html.contains(QStringLiteral("Fewest matches")));
    EXPECT_FALSE(html.contains(QStringLiteral("Most matches")));
}

// A search whose engine counts nothing leaves every count at 0: no fewest/most paragraph at all
// (rather than a fewest count of 99999999).
TEST_F(SearchReport, NoCountsLeaveTheFewestAndMostParagraphOut)
{
    TMadeResult r(*FKJV, QStringLiteral("x"));
    // The verse is in the list, but its count is 0, so it adds nothing to the total.
    r.Add(V(kGenesis, 1, 1), 0);
    r.Add(V(kMatthewBook, 1, 1), 0);
    const QString html = r.Report().Html;
    EXPECT_FALSE(html.contains(QStringLiteral("All verses in scope")));
    EXPECT_FALSE(html.contains(QStringLiteral("matches in a verse")));
    EXPECT_FALSE(html.contains(QStringLiteral("99999999")));
    // The total row depends on the sum as well, and a sum of 0 leaves it out.
    EXPECT_FALSE(html.contains(QStringLiteral("Total Match Count:")));
    EXPECT_TRUE(html.contains(QStringLiteral("Genesis</a> (1)<br>"))) << "the verses are still mapped";
}

TEST_F(SearchReport, FewestAndMostListFiveVersesAndNoteTwoOrMoreOthers)
{
    // Six and seven verses lie on either side of the rule: with one verse more than the five shown
    // the note is left out, with two more it reads "and 2 others".
    for (const int most : {6, 7}) {
        SCOPED_TRACE(most);
        TMadeResult r(*FKJV, QStringLiteral("x"));
        // The single verse with one match, and so the whole of the fewest list. It lies in another
        // book than those with the most matches.
        r.Add(V(kExodus, 2, 1), 1);
        TVerseList mostVerses;
        for (int i = 0; i < most; ++i) {
            r.Add(V(kGenesis, 1, 1 + i), 3);
            mostVerses.push_back(std::uint16_t(V(kGenesis, 1, 1 + i)));
        }
        const QString html = r.Report().Html;
        // The address has the compact form "Exo2.1" and the visible text the readable "Exo 2:1"; a
        // list of one verse gets no separator.
        EXPECT_TRUE(html.contains(QStringLiteral("<p>\r\nFewest matches in a verse: <b>1</b> (<a "
                                                 "href=\"orrindel://bible+KJV/%1\">%2</a>)<br>\r\n")
                                      .arg(QStringLiteral("Exo2.1"),
                                           FKJV->ReadableVerseRef(std::uint16_t(V(kExodus, 2, 1)), false))))
            << qPrintable(html.section(QStringLiteral("Fewest"), 1, 1).left(300));
        // The five links expected, from Gen 1:1 to Gen 1:5, with "; " before each but the first.
        QString shown;
        for (int i = 0; i < 5; ++i)
            shown += QStringLiteral("%1<a href=\"orrindel://bible+KJV/Gen1.%2\">Gen 1:%2</a>")
                         .arg(i ? QStringLiteral("; ") : QString())
                         .arg(i + 1);
        // With seven verses, 7 - 5 = 2 are left over and counted in the note.
        const QString rest = most == 7 ? QStringLiteral("; and 2 others.") : QString();
        EXPECT_TRUE(html.contains(QStringLiteral("Most matches in a verse: <b>3</b> (") + shown + rest +
                                  QStringLiteral(")\r\n</p>\r\n")))
            << qPrintable(html.section(QStringLiteral("Most"), 1, 1).left(600));
    }
}

TEST_F(SearchReport, BreakdownsShowAtMost62RowsAndCountTheRest)
{
    // 70 matched words.
    TMadeResult words(*FKJV, QStringLiteral("w*"));
    words.Add(V(kGenesis, 1, 1), 70);
    // Padding to two digits makes the sorted order of the list the numeric one: w00 to w69.
    // Without it "w10" would sort before "w2", and the cut would fall on other words.
    for (int i = 0; i < 70; ++i)
        words.Matched.AddObject(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    QString html = words.Report().Html;
    EXPECT_TRUE(
        html.contains(QStringLiteral("<p>Match word/phrase breakdown:\r\n<table border=\"1\"><tr><td><b>"
                                     "Word/Phrase</b></td><td><b>Match Count</b></td></tr>\r\n")));
    // Rows w00 to w61 are 62 in number, which leaves 70 - 62 = 8 for the note below the table.
    EXPECT_EQ(Occurrences(html, QStringLiteral("<tr><td>w")), 62);
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>w61</td><td>1</td></tr>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<tr><td>w62</td>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("</table>\r\n<span style=\"font-size:smaller;font-weight:bold;\">8 "
                                     "word/phrases not shown.</span>\r\n</p>\r\n")));

    // 63 distinct strings of a regular-expression search, in their stored order.
    TMadeResult regex(*FKJV, QStringLiteral("s[0-9]+"), {bsoRegEx});
    // One more string than the table shows, so exactly one is left out.
    regex.Add(V(kGenesis, 1, 1), 63);
    TRegexMatchStringInfoArray& strings =
        regex.Search.SearchResultKeysData.SearchProperties.StringSearch.RegExMatchStringInfo;
    // Stored from s63 down to s1, so a report that sorted its strings would put another one first.
    // The last stored, s1, is the one cut off.
    for (int i = 63; i > 0; --i)
        strings.push_back({QStringLiteral("s%1 x").arg(i), i});
    html = regex.Report().Html;
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Regular Expression search:</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Match word/phrase breakdown:")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<p>Matching Strings:\r\n<table border=\"1\"><tr><td><b>String</b></td>")));
    EXPECT_EQ(Occurrences(html, QStringLiteral("<tr><td>s")), 62);
    EXPECT_TRUE(
        html.contains(QStringLiteral("<tr><td>s63&nbsp;x</td><td>63</td></tr>\r\n<tr><td>s62&nbsp;x</td>")))
        << "escaped, spaces as no-break spaces, in stored order";
    EXPECT_FALSE(html.contains(QStringLiteral("<tr><td>s1&nbsp;x</td>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<span style=\"font-size:smaller;font-weight:bold;\">1 strings not "
                                     "shown.</span>")));

    // A character-string search has no breakdown.
    TMadeResult chars(*FKJV, QStringLiteral("beginn"), {bsoCharacterString});
    // There is a match to report, so the missing breakdown comes from the kind of search and not
    // from an empty result.
    chars.Add(V(kGenesis, 1, 1), 1);
    html = chars.Report().Html;
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Character String search:</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("breakdown")));
    EXPECT_FALSE(html.contains(QStringLiteral("Matching Strings")));
}

// Bars are 300 pixels for the first row and rounded halves to even below it (37.5 -> 38,
// 112.5 -> 112); the ratio tables add one pixel; books without results have no row.
TEST_F(SearchReport, BarTablesOrderBooksAndRoundBarWidthsHalfToEven)
{
    // Twelve verses in all: 8 in Genesis, 1 in Exodus, 3 in Leviticus. The smallest book is added
    // between the other two, so the table's order by falling count differs from the order of the
    // list.
    TMadeResult r(*FKJV, QStringLiteral("x"));
    for (int i = 1; i <= 8; ++i)
        r.Add(V(kGenesis, 1, i), 1);
    r.Add(V(kExodus, 1, 1), 1);
    for (int i = 1; i <= 3; ++i)
        r.Add(V(kLeviticus, 1, i), 1);
    const TSearchReport report = r.Report();
    const QString link = BookLinkOf(*FKJV, V(kGenesis, 1, 1), kGenesis);
    const QString exodus = BookLinkOf(*FKJV, V(kExodus, 1, 1), kExodus);
    const QString leviticus = BookLinkOf(*FKJV, V(kLeviticus, 1, 1), kLeviticus);
    // Uses the report's own bar function, so the rows below test widths and order; the exact
    // border style is checked as plain text at the end.
    const auto bar = [](int width) {
        return BarGraphDiv(width, QStringLiteral("lightgreen"), QStringLiteral("&nbsp;"));
    };
    const auto row = [&](const QString& l, int n, const QString& pct, int width) {
        return QStringLiteral("<tr><td>%1</td><td style=\"text-align:right;font-weight:bold;\">%2</td><td "
                              "style=\"text-align:right;\">%3</td><td>%4</td></tr>\r\n")
            .arg(l)
            .arg(n)
            .arg(pct, bar(width));
    };
    // The shares are 8/12, 3/12 and 1/12. The bars are scaled to the largest count: 300 * 3 / 8 =
    // 112.5 and 300 * 1 / 8 = 37.5. Joining the three rows into one string also proves that
    // nothing stands between them.
    const QString verseTable = Section(report.Html, 2);
    EXPECT_TRUE(verseTable.contains(row(link, 8, QStringLiteral("66.67%"), 300) +
                                    row(leviticus, 3, QStringLiteral("25.00%"), 112) +
                                    row(exodus, 1, QStringLiteral("8.33%"), 38) + QStringLiteral("</table>")))
        << qPrintable(verseTable);
    EXPECT_TRUE(verseTable.contains(QStringLiteral(
        "<h1 id=\"srihid2\">Verse Match Count by Book</h1>\r\n<p style=\"font-size:.8em;\">Percentage column "
        "shows percentage of total matching verses from the search.</p>\r\n<table "
        "class=\"horizgraph\">\r\n")));
    EXPECT_FALSE(verseTable.contains(FKJV->BookName(4, true))) << "Numbers has no result";

    // Genesis: 8 of its 1533 verses; the first row of the ratio table is one pixel longer.
    const QString ratioTable = Section(report.Html, 3);
    // 8 / 1533 is 0.5219 percent, shown as 0.52%. In this table the ratio is the bold cell, not
    // the count.
    EXPECT_TRUE(ratioTable.contains(
        QStringLiteral("<tr><td>%1</td><td style=\"text-align:right;\">8/%2</td><td "
                       "style=\"text-align:right;font-weight:bold;\">0.52%</td><td>%3</td></tr>")
            .arg(link)
            .arg(FKJV->GetBookVerseCount(kGenesis))
            .arg(bar(301))))
        << qPrintable(ratioTable);

    // Density: matches per word of the book, four places.
    const QString densityTable = Section(report.Html, 5);
    // Taken from the module rather than written out, so the test does not depend on how words are
    // counted.
    const int words = FKJV->GetBookWordCount(kGenesis);
    EXPECT_TRUE(
        densityTable.contains(QStringLiteral("<td style=\"text-align:right;\">8/%1</td>").arg(words)));
    // Three books have matches, so three rows; the header of the table does not add to this count.
    EXPECT_EQ(Occurrences(densityTable, QStringLiteral("<tr><td>")), 3);
    // Only the densest book gets the full bar of 300 + 1 pixels.
    EXPECT_EQ(Occurrences(densityTable, QStringLiteral("border-width:0px 0px 0px 301px;")), 1);
}

struct TParameterCase
{
    // Names the case in a failure message; it is not passed to the report.
    const char* Name;
    TQVBibleSearchOptions Options;
    // Copied to Search.Evaluate. When false, a search that is not a regular expression is listed
    // as "Phrase".
    bool Evaluate;
    const char* Expected; ///< the parameters text; "" when the row is left out
};

TEST_F(SearchReport, ParametersRowListsTheOptionsInOrder)
{
    // The report sets the order of the texts, whatever the order of the options here: the second
    // case names fuzzy matching first, yet footnotes come first in the row. A comma and two blanks
    // separate the entries.
    const TParameterCase cases[] = {
        // "Phrase" and "Match Case" keep both spaces between them.
        {"phrase, match case", {bsoCaseSensitive}, false, "Phrase,  Match Case"},
        {"boolean", {bsoFuzzy, bsoIncludeFootnotes}, true, "Include Footnotes,  Fuzzy Matching"},
        {"boolean without options", {}, true, ""},
        {"regex",
         {bsoRegEx, bsoRegExRemovePScripts, bsoKeepBrackets},
         false,
         "Italics in Brackets; Keep Brackets,  Remove Pre- and Post-Scripts"},
        {"all word options",
         {bsoSubString, bsoStemming, bsoDefaultOR, bsoWordsOfChristOnly, bsoHebConsonantSearch},
         true,
         "Substring Word Matching,  Match All Word Forms,  Boolean Default OR,  Words of Christ Only,  "
         "Hebrew "
         "Consonant Search"},
    };
    for (const TParameterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMadeResult r(*FKJV, QStringLiteral("x"), c.Options);
        // The constructor takes only the options, so this flag is set on its own before the report
        // is built.
        r.Search.Evaluate = c.Evaluate;
        r.Add(V(kGenesis, 1, 1), 1);
        const QString html = r.Report().Html;
        // An empty expected text means that the whole row must be missing, not that it is there
        // with an empty cell.
        if (*c.Expected)
            EXPECT_TRUE(html.contains(
                QStringLiteral("<tr><td>Search parameters:</td><td style=\"font-weight:bold;\">") +
                QLatin1String(c.Expected) + QStringLiteral("</td></tr>\r\n")))
                << qPrintable(html.section(QStringLiteral("Search parameters:"), 1, 1).left(200));
        else
            EXPECT_FALSE(html.contains(QStringLiteral("Search parameters:")));
    }
}

TEST_F(SearchReport, ProximitySearchShowsBothTextsAndItsWindow)
{
    struct TCase
    {
        TQVBibleSearchProximityType Type;
        const char* Window;
    };
    // VerseProximity is 3 in every case, but the window of a whole chapter does not mention it.
    const TCase cases[] = {
        {bsptNVersesInChapter, "Within 3 verses in same chapter"},
        {bsptSameChapter, "Within same chapter"},
        {bsptIgnoreChapters, "Within 3 verses ignoring chapter boundaries"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Window);
        // Both texts hold blanks and characters special to HTML, so that escaping and the change
        // to no-break spaces are checked for each of them.
        TMadeResult r(*FKJV, QStringLiteral("faith <hope>"), {bsoProximity});
        r.Search.TextSecondary = QStringLiteral("love & charity");
        r.Search.VerseProximity = 3;
        r.Search.VerseProximityType = c.Type;
        r.Add(V(kGenesis, 1, 1), 1);
        const QString html = r.Report().Html;
        EXPECT_TRUE(
            html.contains(QStringLiteral("<tr>\r\n<td>Proximity: </td>\r\n<td style=\"font-weight:bold;\">") +
                          QLatin1String(c.Window) + QStringLiteral("</td>\r\n</tr>\r\n")));
        EXPECT_TRUE(html.contains(
            QStringLiteral("<tr><td>Primary search text:</td><td style=\"font-weight:bold;\">"
                           "faith&nbsp;&lt;hope&gt;</td></tr>\r\n<tr><td>Secondary search text:"
                           "</td><td style=\"font-weight:bold;\">love&nbsp;&amp;&nbsp;charity</td></tr>")));
        // The verse count carries an extra remark in a proximity search, inside the same cell as
        // the number 1.
        EXPECT_TRUE(html.contains(
            QStringLiteral("<td style=\"font-weight:bold;\">1<br><span style=\"font-size:smaller;"
                           "font-weight:normal;\">Verse count includes all matching proximity "
                           "ranges.</td></tr>")));
        EXPECT_FALSE(html.contains(QStringLiteral("Search parameters:"))) << "no phrase row for proximity";
    }
}

// A Bible of four books: the map still lists books 1 to 66, those past the Bible's count as books
// without results; list entries past its last verse count in no book.
TEST(SearchReportSmallBible, BooksPastTheBiblesCountAreBooksWithoutResults)
{
    // Declared before the Bible and so destroyed after it: the folder outlasts the module that was
    // read from it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TQVBibleModule bible(BibleFixture::WriteBible(dir.path(), BibleFixture::SmallBibleSource()));
    // The sums below rest on four books, so the test stops here if the fixture changes.
    ASSERT_EQ(bible.NumberOfBooks(), 4);
    TMadeResult r(bible, QStringLiteral("x"));
    // Verses 1 and 3 are both in Genesis, with 2 + 1 = 3 matches. The third entry, with 4 matches,
    // lies past the last verse and must show up in none of the book figures.
    r.Add(1, 2);
    r.Add(3, 1);
    r.Add(BibleFixture::kVerseCount + 5, 4); // not a verse of this Bible
    const TSearchReport report = r.Report();
    const QString map = Section(report.Html, report.ResultMapHeadingNo);
    // Two listed verses, not three: the entry outside the Bible counts for neither testament.
    EXPECT_TRUE(map.contains(QStringLiteral("Old Testament (2)</td>")));
    EXPECT_TRUE(map.contains(QStringLiteral("New Testament (0)</td>")));
    EXPECT_TRUE(map.contains(BookLinkOf(bible, 1, 1) + QStringLiteral(" (2)<br>\r\n")));
    // A book the Bible has but without results still shows its name.
    EXPECT_TRUE(map.contains(QStringLiteral("\r\nExodus (0)<br>\r\n")));
    // 66 book lines: 1 with results, 3 named without, 62 past the Bible's books.
    EXPECT_EQ(Occurrences(map, QStringLiteral("<br>\r\n")), 66);
    // The 3 named books and the 62 past the Bible's count make 65; only Genesis is not at 0.
    EXPECT_EQ(Occurrences(map, QStringLiteral("(0)<br>")), 65);
    // Books 5 to 66 have no name in this Bible, so their lines start with the blank before (0).
    EXPECT_EQ(Occurrences(map, QStringLiteral("\n (0)<br>")), 62);
    EXPECT_EQ(Occurrences(Section(report.Html, 4), QStringLiteral("<tr><td>")), 1)
        << "Genesis alone has matches";
    // 2 + 1 matches; with the entry outside the Bible it would be 7.
    EXPECT_TRUE(Section(report.Html, 4).contains(QStringLiteral("font-weight:bold;\">3</td>")));
}

TEST_F(SearchReport, NoReportWithoutSearchTextOrBible)
{
    // An empty text with a Bible and a result present: the missing text alone is enough for an
    // empty report.
    TMadeResult r(*FKJV, QString());
    r.Add(V(kGenesis, 1, 1), 1);
    EXPECT_TRUE(r.Report().Html.isEmpty());
    r.Search.Text = QStringLiteral("x");
    // Now the text is there and the Bible is not. The same object serves again, since Report()
    // reads the fields anew.
    r.Search.Bible = nullptr;
    const TSearchReport none = r.Report();
    EXPECT_TRUE(none.Html.isEmpty());
    EXPECT_TRUE(none.Headings.isEmpty());
    // With no headings there is no map to point to, and -1 cannot be mistaken for heading 0.
    EXPECT_EQ(none.ResultMapHeadingNo, -1);
}

} // namespace
