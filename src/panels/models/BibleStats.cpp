/*
 * Ranks the per-book rows of a search, renders bars and verse references as text or HTML, and
 * prepares words for sorting by frequency. The four book orderings each pass one measure to the
 * same template, so they share its tie rule; two of them take their measure from the ratio
 * functions. The word set is filled without counts, while the word ordering reads a count from
 * each object, so a caller has to store the counts between the two steps.
 */
#include "panels/models/BibleStats.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/words/QVParseWords.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "render/html/ExportProcs.h"
#include "render/links/QVLink.h"

#include <QStringList>

#include <algorithm>

namespace {

/// Larger value first, then ascending book number.
template <class T>
int CompareDescendingThenBook(T value1, T value2, const TBookResultsData& Item1,
                              const TBookResultsData& Item2)
{
    // Equal values fall through both tests to the book number, so two different books never
    // compare as equal and the order of the table does not depend on the sort used.
    if (value1 > value2)
        return -1;
    if (value1 < value2)
        return 1;
    return Item1.BookNumber < Item2.BookNumber ? -1 : (Item1.BookNumber > Item2.BookNumber ? 1 : 0);
}

} // namespace

double BookVerseRatio(const TBookResultsData& Book)
{
    // The cast comes before the division: 12 listed verses of 48 give 0.25, where integer division
    // would give 0. The guard keeps a book without verses from dividing by zero.
    return Book.BookVerseCount > 0 ? double(Book.VerseMatchesInBook) / Book.BookVerseCount : 0.0;
}

double BookMatchDensity(const TBookResultsData& Book)
{
    return Book.BookWordCount > 0 ? double(Book.TotalMatchesInBook) / Book.BookWordCount : 0.0;
}

int CompareBooksByVerseCount(const TBookResultsData& Item1, const TBookResultsData& Item2)
{
    return CompareDescendingThenBook(Item1.VerseMatchesInBook, Item2.VerseMatchesInBook, Item1, Item2);
}

int CompareBooksByVerseRatio(const TBookResultsData& Item1, const TBookResultsData& Item2)
{
    // Books with 5 of 10 and 50 of 100 verses both have the ratio 0.5, so the lower book number
    // goes first.
    return CompareDescendingThenBook(BookVerseRatio(Item1), BookVerseRatio(Item2), Item1, Item2);
}

int CompareBooksByMatchCount(const TBookResultsData& Item1, const TBookResultsData& Item2)
{
    return CompareDescendingThenBook(Item1.TotalMatchesInBook, Item2.TotalMatchesInBook, Item1, Item2);
}

int CompareBooksByMatchDensity(const TBookResultsData& Item1, const TBookResultsData& Item2)
{
    return CompareDescendingThenBook(BookMatchDensity(Item1), BookMatchDensity(Item2), Item1, Item2);
}

QString BarGraphDiv(int Width, const QString& Colour, const QString& Content)
{
    // The three texts are filled in by one arg call, so a percent sign followed by a digit inside
    // Content is not taken for a placeholder. Content goes in as it is and has to be finished
    // HTML.
    return QStringLiteral("<div style=\"overflow:hidden;border-style:solid;border-width:0px 0px 0px %1px;"
                          "border-color:%2;\">%3</div>")
        .arg(QString::number(Width), Colour, Content);
}

QString FormatVerseListRefs(const TVerseList& Verses, int MaxShown, const TQVBibleModule& Bible, bool AsLinks,
                            bool BibleLinks)
{
    const int count = int(Verses.size());
    // A negative MaxShown counts as 0 and one above the list size as the whole list, so the loop
    // index stays inside Verses.
    const int shown = std::clamp(MaxShown, 0, count);
    QStringList refs;
    refs.reserve(shown);
    for (int i = 0; i < shown; ++i) {
        const QString ref = Bible.ReadableVerseRef(Verses[std::size_t(i)], false);
        if (!AsLinks) {
            refs.append(ref);
            continue;
        }
        QString link;
        BuildSingleVerseLink(Verses[std::size_t(i)], Bible, true, link, BibleLinks);
        // Module short titles and book names come from module files: encoded for the attribute and
        // escaped as text.
        refs.append(QStringLiteral("<a href=\"%1\">%2</a>").arg(EncodeLinkText(link), HTMLEncodeText(ref)));
    }
    // With MaxShown 5, a list of 10 ends in "; and 5 others.", while a list of 6 shows five
    // references and no note.
    QString text = refs.join(QStringLiteral("; "));
    // One verse left over is not worth a note of its own.
    if (shown < count - 1)
        text += QStringLiteral("; and ") + QString::number(count - shown) + QStringLiteral(" others.");
    return text;
}

void BuildWordSetFromVerseRanges(TStringList* List, const TQVBibleModule& Bible,
                                 const TVerseRangeList& Ranges)
{
    if (!List)
        throw Exception(QStringLiteral("SL can not be nil."));
    List->Clear();
    // Set before the first Add, so that a word met in many verses is kept once.
    List->SetSorted(true);
    List->SetCaseSensitive(true);
    List->SetDuplicates(TDuplicates::dupIgnore);
    QStringList words;
    TQVParsedStringLocations locations;
    for (const TVerseRange& range : Ranges) {
        // Reversed ranges are dropped here, so the clamping below only gets ranges in ascending
        // order.
        if (range.Last < range.First)
            continue;
        // Ranges come from links and settings: only the Bible's own verses are read.
        const std::optional<TVerseRange> inside = ClampVerseRange(range, Bible.NumberOfVerses());
        if (!inside)
            continue;
        for (int verse = inside->First; verse <= inside->Last; ++verse) {
            // Lower-casing the text makes "The" and "the" one entry although the list itself is
            // case-sensitive.
            const QString text =
                Bible.GetVerseText(verse, false, false, false, false, false, false).toLower();
            SplitTextIntoWords(text, WordSeparators, words, locations, false, true);
            for (const QString& word : words)
                List->Add(word);
        }
    }
}

int CompareWordsByVerseCount(const TStringList& List, int Index1, int Index2)
{
    const int count1 = List.Objects(Index1).toInt();
    const int count2 = List.Objects(Index2).toInt();
    // Rare words go first: a word with count 3 precedes one with count 40.
    if (count1 != count2)
        return count1 < count2 ? -1 : 1;
    return CompareStrings(List.Strings(Index1), List.Strings(Index2), Qt::CaseSensitive);
}
