/*
 * Builds the HTML report of a Bible search from the search description, its match counts and the
 * list of found verses. The main function checks the input, then passes one TReportWriter through
 * the section helpers, which append lines in page order. Headings are numbered as they are
 * written, so the order of the calls fixes their ids. The verse list is first summed into one
 * TBookResultsData per book; the locations map and the four bar tables both read that vector. Text
 * from the search or the Bible is HTML-encoded before it goes into a line, while fixed texts are
 * written as they stand.
 */
#include "panels/models/SearchReport.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVBibleSearch.h"
#include "panels/models/BibleStats.h"
#include "panels/models/VerseListContent.h"
#include "platform/StringList.h"
#include "render/html/ExportProcs.h"
#include "render/links/QVLink.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

/// Longest bar of a bar-graph table, in pixels.
constexpr double kBarWidth = 300.0;
/// Start of the fewest-matches scan: above any count a verse can have.
constexpr int kNoMinimum = 99999999;

// Opens a bold cell without closing it; the caller appends the content and the closing tag.
const QString kTdBold = QStringLiteral("<td style=\"font-weight:bold;\">");

/// Text of the search description in the report: escaped, spaces as no-break spaces.
QString Escaped(const QString& text)
{
    return HTMLEncodeText(text, true);
}

/// Widths are rounded to the nearest pixel, halves to even.
int RoundedWidth(double width)
{
    return int(std::nearbyint(width));
}

/// The report's lines and headings as they are written.
class TReportWriter
{
public:
    // Takes the line without its line end, which Finish adds.
    void Line(const QString& line) { FLines.append(line); }
    /// Writes heading `text` with the next number and returns that number.
    int Heading(const QString& text)
    {
        // The count before appending is the new number, so headings count from 0: the first gets
        // the id "srihid0" and is element 0 of the heading list. The id and the list index have to
        // stay equal for a heading to be found on the page.
        const int number = FHeadings.size();
        FLines.append(QStringLiteral("<h1 id=\"%1%2\">%3</h1>")
                          .arg(kSearchReportHeadingIdPrefix, QString::number(number), text));
        FHeadings.append(text);
        return number;
    }
    // Joins the collected lines, ending each one, the last included, with CR LF. The writer keeps
    // its lines, so this is a plain copy into the result.
    TSearchReport Finish(int resultMapHeadingNo)
    {
        TSearchReport report;
        // An estimate of 64 characters per line to save reallocations; longer lines still fit, as
        // the string grows by itself.
        report.Html.reserve(FLines.size() * 64);
        for (const QString& line : FLines) {
            report.Html += line;
            report.Html += QStringLiteral("\r\n");
        }
        report.Headings = FHeadings;
        report.ResultMapHeadingNo = resultMapHeadingNo;
        return report;
    }

private:
    QStringList FLines;
    QStringList FHeadings;
};

/// The search text rows of step "search details": proximity with both texts, else the kind of search
/// and its text.
void WriteSearchTextRows(TReportWriter& w, const TQVBibleSearchDataStruct& s)
{
    // Proximity is tested first because it is the one kind with two texts. It writes complete rows
    // and returns, so the single-text row below is never added to it.
    if (s.Options.Contains(bsoProximity)) {
        w.Line(QStringLiteral("<tr>"));
        w.Line(QStringLiteral("<td>Proximity: </td>"));
        switch (s.VerseProximityType) {
        case bsptNVersesInChapter:
            w.Line(QStringLiteral("<td style=\"font-weight:bold;\">Within %1 verses in same chapter</td>")
                       .arg(s.VerseProximity));
            break;
        case bsptSameChapter:
            w.Line(QStringLiteral("<td style=\"font-weight:bold;\">Within same chapter</td>"));
            break;
        case bsptIgnoreChapters:
            w.Line(QStringLiteral("<td style=\"font-weight:bold;\">Within %1 verses ignoring chapter "
                                  "boundaries</td>")
                       .arg(s.VerseProximity));
            break;
        }
        w.Line(QStringLiteral("</tr>"));
        w.Line(QStringLiteral("<tr><td>Primary search text:</td>") + kTdBold + Escaped(s.Text) +
               QStringLiteral("</td></tr>"));
        w.Line(QStringLiteral("<tr><td>Secondary search text:</td>") + kTdBold + Escaped(s.TextSecondary) +
               QStringLiteral("</td></tr>"));
        return;
    }
    // This row is opened here and closed together with the text cell after the label is chosen. If
    // both options are set, the character string label wins over the regular expression one.
    w.Line(QStringLiteral("<tr>"));
    if (s.Options.Contains(bsoCharacterString))
        w.Line(QStringLiteral("<td>Character String search:</td>"));
    else if (s.Options.Contains(bsoRegEx))
        w.Line(QStringLiteral("<td>Regular Expression search:</td>"));
    else
        w.Line(QStringLiteral("<td>Search text:</td>"));
    w.Line(kTdBold + Escaped(s.Text) + QStringLiteral("</td></tr>"));
}

/// The options of the search as the parameters row lists them; empty when none applies.
QString SearchParametersText(const TQVBibleSearchDataStruct& s)
{
    // Each option adds its text with a leading space and a trailing comma and space. Phrase and
    // Match Case together give " Phrase,  Match Case, ", which ends as "Phrase,  Match Case" with
    // two spaces between the items.
    const TQVBibleSearchOptions o = s.Options;
    QString text;
    // A search counts as a phrase search when none of the three special kinds is set and Evaluate
    // is off; there is no option of its own for it.
    if (!o.Contains(bsoProximity) && !o.Contains(bsoCharacterString) && !o.Contains(bsoRegEx) && !s.Evaluate)
        text += QStringLiteral(" Phrase, ");
    struct TOptionText
    {
        TQVBibleSearchOption Option;
        const char* Text;
    };
    // The order of this table is the order in the report, whatever order the options were set in.
    static constexpr TOptionText kOptionTexts[] = {
        {bsoCaseSensitive, " Match Case, "},
        {bsoIncludeFootnotes, " Include Footnotes, "},
        {bsoFuzzy, " Fuzzy Matching, "},
        {bsoSubString, " Substring Word Matching, "},
        {bsoStemming, " Match All Word Forms, "},
        {bsoDefaultOR, " Boolean Default OR, "},
        {bsoWordsOfChristOnly, " Words of Christ Only, "},
        {bsoHebConsonantSearch, " Hebrew Consonant Search, "},
        {bsoKeepBrackets, " Italics in Brackets; Keep Brackets, "},
        {bsoRegExRemovePScripts, " Remove Pre- and Post-Scripts, "},
    };
    // The texts are fixed and contain no markup characters, which is why the caller can write the
    // result without encoding it.
    for (const TOptionText& option : kOptionTexts)
        if (o.Contains(option.Option))
            text += QLatin1String(option.Text);
    // The last separator goes; the spaces between the items stay.
    if (text.endsWith(QStringLiteral(", ")))
        text.chop(2);
    // Removes the leading space of the first item, so a search without options gives an empty
    // string and the caller leaves out the row.
    return text.trimmed();
}

/// One breakdown table: the header row, at most kSearchReportMaxBreakdownRows rows, and the note on
/// the rows left out (`what` names them).
template <class Row>
void WriteBreakdown(TReportWriter& w, const QString& caption, const QString& firstColumn, int count,
                    const Row& row, const QString& what)
{
    // The caption brings the opening paragraph tag that the last line of this function closes, so
    // a new caller has to pass a caption that starts with one.
    w.Line(caption);
    w.Line(QStringLiteral("<table border=\"1\"><tr><td><b>%1</b></td><td><b>Match Count</b></td></tr>")
               .arg(firstColumn));
    // With 70 entries, 62 rows are written and the note below reports the other 8. The row
    // function is called just for the rows written, with indexes from 0; for a count of 0 the
    // table has its header row alone.
    for (int i = 0; i < std::min(count, kSearchReportMaxBreakdownRows); ++i) {
        const auto [text, matches] = row(i);
        // Both values go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a "%2" inside a matched string would be taken for a marker.
        w.Line(
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(Escaped(text), QString::number(matches)));
    }
    w.Line(QStringLiteral("</table>"));
    if (count > kSearchReportMaxBreakdownRows)
        w.Line(QStringLiteral("<span style=\"font-size:smaller;font-weight:bold;\">") +
               QString::number(count - kSearchReportMaxBreakdownRows) + what + QStringLiteral("</span>"));
    w.Line(QStringLiteral("</p>"));
}

/// The fewest and most matches in a verse, over the verses with a count. Left out when no verse has
/// a count (a search whose engine does not count).
void WriteFewestAndMost(TReportWriter& w, const TVerseMatchCounts& counts, const TQVBibleModule& bible)
{
    // Element i holds the count of verse i + 1. The array may be shorter than the standard verse
    // count, and anything beyond that count is ignored.
    const int verses = std::min(int(counts.size()), kStandardVerseCount);
    int max = 0;
    int min = kNoMinimum;
    for (int i = 0; i < verses; ++i) {
        const int c = counts[std::size_t(i)];
        // A verse without matches is outside the comparison; otherwise the fewest would nearly
        // always be 0.
        if (c == 0)
            continue;
        max = std::max(max, c);
        min = std::min(min, c);
    }
    // Still 0 when no verse had a count, and min is then still the start value, which must not
    // reach the page.
    if (max == 0)
        return;
    // Also the case when a single verse has matches. One sentence replaces two lines that would
    // list the same verses.
    if (min == max) {
        w.Line(QStringLiteral("<p>All verses in scope contain <b>") + QString::number(min) +
               QStringLiteral("</b> match(es) each.</p>"));
        return;
    }
    // A second pass is needed because the extremes are known only after the first. For the counts
    // 0, 3, 1, 3 the fewest is 1 in verse 3 and the most is 3 in verses 2 and 4.
    TVerseList maxVerses;
    TVerseList minVerses;
    for (int i = 0; i < verses; ++i) {
        const int c = counts[std::size_t(i)];
        if (c == max)
            maxVerses.push_back(std::uint16_t(i + 1));
        if (c == min)
            minVerses.push_back(std::uint16_t(i + 1));
    }
    w.Line(QStringLiteral("<p>"));
    w.Line(QStringLiteral("Fewest matches in a verse: <b>%1</b> (%2)<br>")
               .arg(QString::number(min), FormatVerseListRefs(minVerses, 5, bible, true, true)));
    w.Line(QStringLiteral("Most matches in a verse: <b>%1</b> (%2)")
               .arg(QString::number(max), FormatVerseListRefs(maxVerses, 5, bible, true, true)));
    w.Line(QStringLiteral("</p>"));
}

/// The link of a book with results: its first result, moving the results panel there.
QString BookLink(const TBookResultsData& book, const TQVBibleModule& bible)
{
    // The book needs a first result, since the link is built from that verse. The map checks this
    // before the call, and the bar tables skip books whose value is 0.
    QString link;
    BuildSingleVerseLink(book.FirstResultVerse, bible, true, link, false);
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(EncodeLinkText(link), HTMLEncodeText(bible.BookName(book.BookNumber, true)));
}

/// The locations map: four columns of books (1-20, 21-39, 40-59, 60-66), each book with its number of
/// matching verses.
void WriteLocationsMap(TReportWriter& w, const std::vector<TBookResultsData>& books,
                       const TQVBibleModule& bible, int ot, int nt)
{
    // The table has one header row and one body row of four cells. Each header cell spans two
    // columns, so the first two columns stand under the Old Testament and the last two under the
    // New.
    w.Line(QStringLiteral("<table>"));
    w.Line(
        QStringLiteral("<tr><td style=\"white-space:nowrap;font-weight:bold;\" colspan=\"2\">Old Testament "
                       "(%1)</td><td style=\"white-space:nowrap;font-weight:bold;\" colspan=\"2\">New "
                       "Testament (%2)</td></tr>")
            .arg(ot)
            .arg(nt));
    w.Line(QStringLiteral("<tr>"));
    struct TColumn
    {
        const char* Open;
        int FirstBook;
        int LastBook;
    };
    // The ranges have to follow each other without a gap or overlap, and the break between the
    // second and third has to stay between books 39 and 40 to match the header.
    static constexpr TColumn kColumns[] = {
        {"<td style=\"white-space:nowrap;padding-right:10px;\">", 1, 20},
        {"<td style=\"white-space:nowrap;padding-right:20px;\">", 21, 39},
        {"<td style=\"white-space:nowrap;padding-right:10px;\">", 40, 59},
        {"<td style=\"white-space:nowrap;\">", 60, kCanonBooks},
    };
    for (const TColumn& column : kColumns) {
        w.Line(QLatin1String(column.Open));
        for (int b = column.FirstBook; b <= column.LastBook; ++b) {
            // A Bible with fewer books has no results in the books it lacks.
            const TBookResultsData* book = b <= int(books.size()) ? &books[std::size_t(b - 1)] : nullptr;
            // FirstResultVerse is 0 for a book without results, so such a book is written as plain
            // text with (0), with no verse to link to.
            if (book && book->FirstResultVerse > 0)
                w.Line(BookLink(*book, bible) + QStringLiteral(" (%1)<br>").arg(book->VerseMatchesInBook));
            else
                w.Line(HTMLEncodeText(bible.BookName(b, true)) + QStringLiteral(" (0)<br>"));
        }
        w.Line(QStringLiteral("</td>"));
    }
    w.Line(QStringLiteral("</tr></table>"));
}

/// One bar-graph table: what a row shows of a book.
struct TBarTable
{
    const char* Heading;
    // A complete HTML paragraph, written without encoding.
    const char* Note;
    // Negative when the first book goes above the second. It has to put the largest Value first,
    // because the first row sets the scale of the bars.
    int (*Compare)(const TBookResultsData&, const TBookResultsData&);
    /// The value the rows are ordered by; books where it is 0 have no row.
    double (*Value)(const TBookResultsData&);
    /// The bar is one pixel longer, so that the shortest bars still show.
    bool BarPlusOne;
};

// These two wrap integer counts as doubles so that counts and ratios fit the same Value pointer.
double VerseMatchesValue(const TBookResultsData& b)
{
    return b.VerseMatchesInBook;
}
double TotalMatchesValue(const TBookResultsData& b)
{
    return b.TotalMatchesInBook;
}

/// Part of `part` in `whole`, in percent; 0 without a whole.
double Percent(double part, double whole)
{
    // For example 50 of 200 gives 25. The test avoids a division by zero when the search has no
    // total match count.
    return whole > 0 ? part / whole * 100.0 : 0.0;
}

// The format must take exactly one double. The percent sign is added afterwards, so 12.5 with
// "%1.2f" becomes "12.50%".
QString Fixed(const char* format, double value)
{
    return QString::asprintf(format, value) + QLatin1Char('%');
}

// Writes the four tables in turn, each with its own heading, note, sort order and row layout.
// Books whose value is 0 are skipped, so a table may end up without rows.
void WriteBarTables(TReportWriter& w, const std::vector<TBookResultsData>& books, const TQVBibleModule& bible,
                    int totalVerses, int matchCount)
{
    // The position in this array also selects the row layout in the switch below. Reordering or
    // inserting a table means changing the case labels and the loop bound as well.
    static constexpr TBarTable kTables[] = {
        {"Verse Match Count by Book",
         "<p style=\"font-size:.8em;\">Percentage column shows percentage of total matching verses from the "
         "search.</p>",
         CompareBooksByVerseCount, VerseMatchesValue, false},
        {"Verse Match Count Relative to Book Verse Count",
         "<p style=\"font-size:.8em;\">Percentage column shows ratio of matching verses to book verse "
         "count.</p>",
         CompareBooksByVerseRatio, BookVerseRatio, true},
        {"Match Frequency by Book",
         "<p style=\"font-size:.8em;\">Percentage column shows percentage of total matches from the "
         "search.</p>",
         CompareBooksByMatchCount, TotalMatchesValue, false},
        {"Match Frequency Relative to Book Word Count",
         "<p style=\"font-size:.8em;\">Percentage column shows ratio of matches to book word count.</p>",
         CompareBooksByMatchDensity, BookMatchDensity, true},
    };
    const QString bar = QStringLiteral("lightgreen");
    const QString space = QStringLiteral("&nbsp;");
    // A copy, because sorting the caller's vector would break its rule that book n is at index n -
    // 1.
    std::vector<TBookResultsData> ordered = books;
    for (int t = 0; t < 4; ++t) {
        const TBarTable& table = kTables[t];
        w.Heading(QLatin1String(table.Heading));
        w.Line(QLatin1String(table.Note));
        w.Line(QStringLiteral("<table class=\"horizgraph\">"));
        // The vector keeps its order from one table to the next. As the sort is stable, books that
        // tie stay as the previous table had them, and in the first table they stay in book order.
        std::stable_sort(
            ordered.begin(), ordered.end(),
            [&](const TBookResultsData& a, const TBookResultsData& b) { return table.Compare(a, b) < 0; });
        double first = 0;
        for (const TBookResultsData& book : ordered) {
            const double value = table.Value(book);
            // This has to come before the scale is set, so that the division below never has a
            // zero divisor.
            if (value == 0)
                continue;
            if (first == 0)
                first = value; // the largest: ordered first
            // Bars are scaled to the first row. With 20 matches in the top book, a book with 5
            // gets 5 / 20 * 300 = 75 pixels, or 76 where BarPlusOne is set; the longest bar is 300
            // or 301.
            const int width = RoundedWidth(value / first * kBarWidth) + (table.BarPlusOne ? 1 : 0);
            const QString link = BookLink(book, bible);
            const QString graph = BarGraphDiv(width, bar, space);
            // The count tables show a bold count and its share of the search total; the ratio
            // tables show the count over the book's size and then the bold ratio. Sorting and bar
            // length use the same value throughout, so the bars shrink down the table.
            switch (t) {
            case 0:
                w.Line(QStringLiteral(
                           "<tr><td>%1</td><td style=\"text-align:right;font-weight:bold;\">%2</td><td "
                           "style=\"text-align:right;\">%3</td><td>%4</td></tr>")
                           .arg(link, QString::number(book.VerseMatchesInBook),
                                Fixed("%1.2f", Percent(book.VerseMatchesInBook, totalVerses)), graph));
                break;
            case 1:
                w.Line(QStringLiteral("<tr><td>%1</td><td style=\"text-align:right;\">%2/%3</td><td "
                                      "style=\"text-align:right;font-weight:bold;\">%4</td><td>%5</td></tr>")
                           .arg(link, QString::number(book.VerseMatchesInBook),
                                QString::number(book.BookVerseCount), Fixed("%1.2f", value * 100.0), graph));
                break;
            case 2:
                w.Line(QStringLiteral(
                           "<tr><td>%1</td><td style=\"text-align:right;font-weight:bold;\">%2</td><td "
                           "style=\"text-align:right;\">%3</td><td>%4</td></tr>")
                           .arg(link, QString::number(book.TotalMatchesInBook),
                                Fixed("%1.2f", Percent(book.TotalMatchesInBook, matchCount)), graph));
                break;
            default:
                // Matches per word are tiny, hence four decimals: 1 match in 30000 words is 0.0033
                // percent and would read 0.00 with two.
                w.Line(QStringLiteral("<tr><td>%1</td><td style=\"text-align:right;\">%2/%3</td><td "
                                      "style=\"text-align:right;font-weight:bold;\">%4</td><td>%5</td></tr>")
                           .arg(link, QString::number(book.TotalMatchesInBook),
                                QString::number(book.BookWordCount), Fixed("%1.4f", value * 100.0), graph));
                break;
            }
        }
        w.Line(QStringLiteral("</table>"));
    }
}

} // namespace

TSearchReport BuildSearchReport(const TQVBibleSearchDataStruct& SearchData, const TVerseList& AllVerses,
                                const TStringList& MatchedStringsDetails)
{
    const TQVBibleSearchDataStruct& s = SearchData;
    // Nothing below works without the Bible, which supplies names, references and book sizes. The
    // default result has empty Html and a map heading number of -1.
    if (s.Text.isEmpty() || !s.Bible)
        return {};
    const TQVBibleModule& bible = *s.Bible;
    const TSearchProperties& props = s.SearchResultKeysData.SearchProperties;
    const bool proximity = s.Options.Contains(bsoProximity);
    TReportWriter w;

    // Head.
    for (const char* line :
         {"<html>", "<head>", "<style type=\"text/css\">", "td {vertical-align:top;}",
          "h1 {font-size:1.2em;font-weight:bold;border-bottom:1px solid black;}",
          ".horizgraph {font-size:11px;}", ".horizgraph td {padding:0px 10px 0px 0px;white-space:nowrap;}",
          "</style>", "</head>", "<body>", "<p><b>"})
        w.Line(QLatin1String(line));
    // The title is assembled first and encoded as a whole. The paragraph and bold tags around it
    // are opened by the last head line and closed by the line after it.
    w.Line(HTMLEncodeText(bible.Title() + QStringLiteral(" [") + bible.ShortTitle() +
                          QStringLiteral("] Search")));
    w.Line(QStringLiteral("</b></p>"));

    // Search details.
    w.Heading(QStringLiteral("Search Details"));
    w.Line(QStringLiteral("<table>"));
    WriteSearchTextRows(w, s);
    const QString parameters = SearchParametersText(s);
    if (!parameters.isEmpty())
        w.Line(QStringLiteral("<tr><td>Search parameters:</td>") + kTdBold + parameters +
               QStringLiteral("</td></tr>"));
    w.Line(QStringLiteral("<tr><td>Search scope:</td>") + kTdBold +
           HTMLEncodeText(bible.ReadableVerseRefs(s.Ranges, true, true)) + QStringLiteral("</td></tr>"));
    QString total =
        QStringLiteral("<tr><td>Total matching verses:</td>") + kTdBold + QString::number(AllVerses.size());
    if (proximity)
        total += QStringLiteral(
            "<br><span style=\"font-size:smaller;font-weight:normal;\">Verse count includes all "
            "matching proximity ranges.");
    w.Line(total + QStringLiteral("</td></tr>"));
    // Some searches carry no match count; the row is left out rather than showing 0.
    if (props.MatchCount > 0)
        w.Line(QStringLiteral("<tr><td>Total Match Count:</td>") + kTdBold +
               QString::number(props.MatchCount) + QStringLiteral("</td></tr>"));
    w.Line(QStringLiteral("</table>"));

    // Breakdown of what matched.
    if (s.Options.Contains(bsoRegEx)) {
        const TRegexMatchStringInfoArray& strings = props.StringSearch.RegExMatchStringInfo;
        WriteBreakdown(
            w, QStringLiteral("<p>Matching Strings:"), QStringLiteral("String"), int(strings.size()),
            [&](int i) {
                return std::pair{strings[std::size_t(i)].MatchedString, strings[std::size_t(i)].MatchCount};
            },
            QStringLiteral(" strings not shown."));
    } else if (!s.Options.Contains(bsoCharacterString)) {
        const TStringList& words = MatchedStringsDetails;
        WriteBreakdown(
            w, QStringLiteral("<p>Match word/phrase breakdown:"), QStringLiteral("Word/Phrase"),
            words.Count(),
            [&](int i) {
                return std::pair{words.Strings(i), words.Objects(i).toInt()};
            },
            QStringLiteral(" word/phrases not shown."));
    }

    WriteFewestAndMost(w, props.VerseMatchCounts, bible);

    // One row per book of the searched Bible.
    std::vector<TBookResultsData> books(std::size_t(std::max(bible.NumberOfBooks(), 0)));
    // Index i holds book i + 1, the rule by which the counting loop and the map find a book. Sizes
    // are set here for every book, results or not.
    for (std::size_t i = 0; i < books.size(); ++i) {
        books[i].BookNumber = int(i + 1);
        books[i].BookVerseCount = bible.GetBookVerseCount(int(i + 1));
    }
    int ot = 0;
    int nt = 0;
    // Adds each listed verse to its book and testament. The locals start at 0, so a verse that
    // GetReference leaves unresolved falls under the book test below.
    for (const std::uint16_t v : AllVerses) {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        bible.GetReference(v, book, chapter, verse);
        // Separators and numbers past the Bible's last verse are in no book.
        if (book < 1 || book > int(books.size()))
            continue;
        if (v < kFirstNewTestamentVerse)
            ++ot;
        else
            ++nt;
        TBookResultsData& row = books[std::size_t(book - 1)];
        // Verse v has its count at v - 1. The counts can be missing or shorter than the verse
        // numbers; the verse then still counts as a matching verse but adds no matches.
        if (std::size_t(v) <= props.VerseMatchCounts.size())
            row.TotalMatchesInBook += props.VerseMatchCounts[v - 1u];
        ++row.VerseMatchesInBook;
        // Zero means no result yet, so this runs once per book, on the first of its verses in list
        // order. The word count is fetched here, and not with the verse counts above, because it
        // may have to read all the texts of the book.
        if (row.FirstResultVerse == 0) {
            row.FirstResultVerse = v;
            row.BookWordCount = bible.GetBookWordCount(book);
        }
    }

    // Second heading of the page, so its number is 1. It is kept because the result has to name
    // it, while the numbers of the other headings are dropped.
    const int resultMapHeadingNo = w.Heading(QStringLiteral("Search Result Locations by Book"));
    WriteLocationsMap(w, books, bible, ot, nt);
    WriteBarTables(w, books, bible, int(AllVerses.size()), props.MatchCount);

    w.Line(QStringLiteral("</body>"));
    w.Line(QStringLiteral("</html>"));
    return w.Finish(resultMapHeadingNo);
}

// Takes all three inputs from the same loaded content, so the verse list, the counts and the
// matched words belong to one search.
TSearchReport BuildSearchReport(const TVerseListContent& Content)
{
    return BuildSearchReport(Content.SearchData(), Content.AllVerses(), Content.MatchedStringsDetails());
}
