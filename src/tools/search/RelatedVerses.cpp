/*
 * Collects the words of a passage with their verse counts, orders them for display, and searches
 * the Bible for the words the user ticks. The ticked words become one expression text, the run
 * searches with it and may drop the passage's own verses, and the status lines are worded from
 * that run. The run records whether anything matched before the filter, which lets the status tell
 * a search that finds only the passage from one that finds nothing.
 */
#include "tools/search/RelatedVerses.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/search/SearchBibleModule.h"
#include "panels/models/BibleStats.h"
#include "platform/StringList.h"

#include <algorithm>
#include <numeric>

namespace {

/// Characters of the search expression's grammar and of its term modifiers.
bool IsExpressionCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'&':
    case u'|':
    case u'^':
    case u'!':
    case u'(':
    case u')':
    case u'"':
    case u'~':
    case u'=':
    case u'_':
    case u'*':
    case u'?':
        return true;
    default:
        return false;
    }
}

/// `Word` as one term of the expression; empty when nothing of it is left.
QString ExpressionTerm(const QString& Word)
{
    // Grammar characters become blanks instead of vanishing, so the pieces around them stay
    // separate words: a*b becomes the phrase "a b", and ?! becomes nothing. Quotes inside the word
    // are blanked too, so they cannot end the phrase early.
    QString term = Word;
    for (QChar& c : term)
        if (IsExpressionCharacter(c))
            c = u' ';
    term = term.simplified();
    // After simplifying, a blank can only stand between two pieces, never at an end.
    if (term.contains(u' '))
        return u'"' + term + u'"';
    return term;
}

} // namespace

std::vector<TRelatedWord> RelatedVerseWords(const TQVBibleModule& Bible, const TVerseRangeList& Ranges)
{
    // The counts are attached to words already in the list, so the list has to be filled first.
    // Each count travels in the object slot beside its word.
    TStringList list;
    BuildWordSetFromVerseRanges(&list, Bible, Ranges);
    Bible.AssignVerseCountsToWords(list);
    std::vector<TRelatedWord> words;
    words.reserve(std::size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        words.push_back({list[i], list.Objects(i).toInt()});
    return words;
}

std::vector<int> RelatedWordOrder(const std::vector<TRelatedWord>& Words, bool SortFreq)
{
    std::vector<int> order(Words.size());
    // Starts as 0, 1, 2 and so on, which is already the answer when not sorting by frequency. Only
    // indexes move, never the words: "a" 5, "b" 2, "c" 5 sorts to 1, 0, 2.
    std::iota(order.begin(), order.end(), 0);
    if (SortFreq)
        std::stable_sort(order.begin(), order.end(), [&Words](int a, int b) {
            const TRelatedWord& x = Words[std::size_t(a)];
            const TRelatedWord& y = Words[std::size_t(b)];
            if (x.VerseCount != y.VerseCount)
                return x.VerseCount < y.VerseCount;
            return QString::compare(x.Word, y.Word, Qt::CaseSensitive) < 0;
        });
    return order;
}

QString RelatedVersesSearchText(const QStringList& TickedWords)
{
    QString text;
    for (const QString& word : TickedWords) {
        const QString term = ExpressionTerm(word);
        if (!term.isEmpty())
            text += term + u' ';
    }
    return text.trimmed();
}

TRelatedVersesRun RunRelatedVersesSearch(const TQVBibleModule& Bible, const QStringList& TickedWords,
                                         const TRelatedVersesOptions& Options, const TVerseRangeList& Passage,
                                         bool Filter)
{
    TRelatedVersesRun run;
    TQVBibleSearchDataStruct& data = run.Data;
    if (!Options.All)
        data.Options.Include(bsoDefaultOR);
    if (Options.Stemming)
        data.Options.Include(bsoStemming);
    data.Text = RelatedVersesSearchText(TickedWords);
    data.Evaluate = true;
    // The returned run keeps this pointer in its data, so `Bible` must live as long as that data
    // is used.
    data.Bible = &Bible;
    // With no term left there is nothing to search for; the run returns with no results and no
    // unfiltered match.
    if (data.Text.isEmpty())
        return run;
    SearchBibleModule(data, run.Results);
    // Has to be read before the filter below can empty the results.
    run.UnfilteredMatch = !run.Results.empty();
    if (Filter && Options.FilterPassage && !Passage.empty()) {
        // One mark per verse: a passage from a long result list has thousands of ranges.
        std::vector<bool> inPassage(std::size_t(Bible.NumberOfVerses()) + 1, false);
        // Ranges are cut to the Bible's verses, so no index leaves the marks; the extra element
        // lets verse numbers from 1 be used directly. Overlapping ranges just set the same mark
        // again.
        for (const TVerseRange& range : Passage)
            for (int v = std::max(range.First, 1); v <= std::min(range.Last, Bible.NumberOfVerses()); ++v)
                inPassage[std::size_t(v)] = true;
        run.Results.erase(std::remove_if(run.Results.begin(), run.Results.end(),
                                         [&inPassage](std::uint16_t v) {
                                             // A result beyond the marks is kept, as it cannot
                                             // belong to the passage. Passage {5, 7} turns results
                                             // 3, 5, 9 into 3, 9.
                                             return v < inPassage.size() && inPassage[v];
                                         }),
                          run.Results.end());
    }
    return run;
}

// Builds the lines from top to bottom and returns as soon as a step is missing: first the passage,
// then the ticked words. Searching is enabled only when the filtered run holds at least one verse.
TRelatedVersesStatus RelatedVersesStatus(const TRelatedVersesStatusInput& Input, const TRelatedVersesRun& Run)
{
    TRelatedVersesStatus status;
    QStringList& lines = status.Lines;
    if (Input.NoPassage) {
        lines << QStringLiteral("Enter a verse or passage.");
        return status;
    }
    // Up to three ranges are named in full; from four on the line speaks of "Verses" so that it
    // stays short.
    if (Input.RangeCount < 4)
        lines << QStringLiteral("%1 (%2) has %3 unique words.")
                     .arg(Input.PassageText, Input.BibleShortTitle)
                     .arg(Input.WordCount);
    else
        lines << QStringLiteral("Verses have %1 unique words.").arg(Input.WordCount);
    lines << QString();
    if (Input.TickedCount == 0) {
        lines << QStringLiteral("Select words in the list on the left.");
        return status;
    }
    lines << (Input.TickedCount == 1 ? QStringLiteral("You have selected one word.")
                                     : QStringLiteral("You have selected %1 words.").arg(Input.TickedCount));
    lines << QString();
    const int found = int(Run.Results.size());
    if (found > 0) {
        status.CanSearch = true;
        QString line = found == 1 ? QStringLiteral("Your current search options match one verse")
                                  : QStringLiteral("Your current search options match %1 verses").arg(found);
        // `Input.FilterPassage` must agree with the option used for `Run`, or this ending would
        // not describe the count before it.
        line += Input.FilterPassage ? QStringLiteral(" other than the current verse or passage.")
                                    : QStringLiteral(".");
        lines << line;
    } else if (Run.UnfilteredMatch) {
        // Everything found lay inside the passage and was filtered out, so searching stays
        // disabled.
        lines << QStringLiteral("Your current search only matches the verse or passage you have specified.");
    } else {
        lines << QStringLiteral("Your current search would find no verses. Try selecting fewer words or the "
                                "\"any words\" search option above.");
    }
    return status;
}
