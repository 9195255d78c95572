#pragma once

// Statistics of Bible search results and of the words of verse ranges: the per-book rows of the
// search report with their four orderings, the report's bar graphs and reference lists, and the
// word set and word ordering of the related-verse search.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <cstdint>

class TQVBibleModule;
class TStringList;

/// One book's share of a search result.
struct TBookResultsData
{
    /// 1-based book number.
    std::int32_t BookNumber = 0;
    /// Verse records of the book in the searched Bible.
    std::int32_t BookVerseCount = 0;
    /// Sum of the per-verse match counts of the book's listed verses.
    std::int32_t TotalMatchesInBook = 0;
    /// Words of the book; filled only for a book with a listed verse, else 0.
    std::int32_t BookWordCount = 0;
    /// First listed verse of the book in list order, 0 when none.
    std::int32_t FirstResultVerse = 0;
    /// List entries in the book.
    std::int32_t VerseMatchesInBook = 0;
};

/// Share of the book's verses that are listed; 0 for a book without verses.
double BookVerseRatio(const TBookResultsData& Book);
/// Matches per word of the book; 0 for a book without a word count.
double BookMatchDensity(const TBookResultsData& Book);

/// Three-way orderings of the report's bar tables (negative: `Item1` first). Each puts the larger
/// value first and breaks ties by ascending BookNumber; ratios compare as floating-point values.
/// By VerseMatchesInBook.
int CompareBooksByVerseCount(const TBookResultsData& Item1, const TBookResultsData& Item2);
/// By BookVerseRatio.
int CompareBooksByVerseRatio(const TBookResultsData& Item1, const TBookResultsData& Item2);
/// By TotalMatchesInBook.
int CompareBooksByMatchCount(const TBookResultsData& Item1, const TBookResultsData& Item2);
/// By BookMatchDensity.
int CompareBooksByMatchDensity(const TBookResultsData& Item1, const TBookResultsData& Item2);

/// A bar of a bar-graph table: a block whose left border, `Width` pixels thick and of CSS colour
/// `Colour`, is the bar; `Content` (HTML) fills the block.
QString BarGraphDiv(int Width, const QString& Colour, const QString& Content);

/// At most `MaxShown` verses of `Verses` in list order, joined by "; ": each the reference with the
/// short book name of `Bible`, or with `AsLinks` an HTML link to the verse ("bible" links with
/// `BibleLinks`, else "activeverselist" links that move a results panel) whose escaped text is that
/// reference. With two or more verses left over, "; and N others." follows; one left over adds
/// nothing.
QString FormatVerseListRefs(const TVerseList& Verses, int MaxShown, const TQVBibleModule& Bible, bool AsLinks,
                            bool BibleLinks);

/// Fills `List` (made sorted, case-sensitive, duplicates ignored) with every word of the plain texts
/// (no Strong's markers, footnotes or red-letter markers) of the verses of `Ranges` in `Bible`,
/// lower-cased. A range whose Last is below its First adds nothing; verses outside the Bible are
/// skipped. Raises Exception "SL can not be nil." for a null `List`, and what reading a damaged
/// verse raises.
void BuildWordSetFromVerseRanges(TStringList* List, const TQVBibleModule& Bible,
                                 const TVerseRangeList& Ranges);

/// A TStringList::CustomSort ordering of words whose objects are int counts: the smaller count
/// first, equal counts in ordinal case-sensitive order of the words.
int CompareWordsByVerseCount(const TStringList& List, int Index1, int Index2);
