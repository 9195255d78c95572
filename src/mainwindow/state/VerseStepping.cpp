/*
 * Computes results for verse navigation as plain values and leaves its inputs unchanged. Ranges
 * and steps are reckoned in absolute verse numbers, so crossing a chapter or book border is simple
 * addition; the numbering tables supply the limits and the readable text.
 */
#include "mainwindow/state/VerseStepping.h"

#include "modules/bible/BibleVerseNumbering.h"
#include "modules/references/QVParseRefs.h"

#include <algorithm>

namespace {

/// Fewer trimmed characters than this cannot be a reference worth stepping from.
constexpr int kMinStepTextLength = 3;

} // namespace

TGoToVerseRange PlanGoToVerseRange(const TVerseRangeList& Ranges, const TBibleVerseNumbering& KJV)
{
    TGoToVerseRange plan{Ranges, QString()};
    if (plan.Ranges.empty())
        return plan;
    // A reference into the plan's own copy, so the shortened range is also what the readable text
    // is built from.
    TVerseRange& first = plan.Ranges.front();
    int book = 0, chapter = 0, verse = 0;
    KJV.GetReference(first.First, book, chapter, verse);
    // Verse 255 reads as the chapter's last verse; its verse number is the chapter's verse count.
    const int chapterVerses = KJV.GetVerseData(KJV.GetVerseNum(book, chapter, 255))->Verse;
    // The first verse counts itself, hence the minus one: from verse 5 in a chapter of 31 the
    // range may reach 5 + 31 - 1 = 35.
    first.Last = std::min(first.Last, first.First + chapterVerses - 1);
    if (first.Last > first.First)
        plan.QuickJumpText = KJV.ReadableVerseRefs(plan.Ranges, false, false);
    return plan;
}

TVerseStep StepVerse(const QString& QuickJumpText, TVerseStepDirection Direction, const TQVBibleModule* Bible,
                     const TBibleVerseNumbering& KJV)
{
    // Starts with Beep set, so each early return below is a refusal.
    TVerseStep step;
    const QString text = QuickJumpText.trimmed();
    if (text.size() < kMinStepTextLength)
        return step;
    int endPos = 0;
    TVerseRangeList ranges;
    ParseVerseReference(text, Bible, endPos, ranges);
    if (ranges.empty())
        return step;
    const int lastVerse = KJV.NumberOfVerses();
    if (Direction == TVerseStepDirection::Previous) {
        step.Verse = ranges.front().First - 1;
        if (step.Verse < 1)
            step.Verse = lastVerse;
    } else {
        // Takes First, not Last: if the last range is 5 to 8, Next goes to 6.
        step.Verse = ranges.back().First + 1;
        if (step.Verse > lastVerse)
            step.Verse = 1;
    }
    step.Beep = false;
    step.QuickJumpText = KJV.ReadableVerseRef(std::uint16_t(step.Verse), false);
    return step;
}

TVerseList ExpandVerseRanges(const TVerseRangeList& Ranges)
{
    TVerseList verses;
    // The int counter can pass Last even at the top of the 16-bit range, so the loop ends.
    for (const TVerseRange& range : Ranges)
        for (int verse = range.First; verse <= range.Last; ++verse)
            verses.push_back(std::uint16_t(verse));
    return verses;
}

int FavoriteCommentaryIndex(const QStringList& CommentaryShortTitles, const QString& Favorite)
{
    // With no titles this is -1 and the loop is skipped. The last title needs no comparison, being
    // the fallback anyway.
    const int last = int(CommentaryShortTitles.size()) - 1;
    for (int i = 0; i < last; ++i)
        if (CommentaryShortTitles[i] == Favorite)
            return i;
    return last;
}

int FavoriteCommentaryIndex(const TQVCommentaryModuleArray& Commentaries, const QString& Favorite)
{
    // Titles keep the array's order, so the index found fits Commentaries too. Its pointers must
    // not be null.
    QStringList titles;
    titles.reserve(qsizetype(Commentaries.size()));
    for (const TQVCommentaryModule* commentary : Commentaries)
        titles.append(commentary->ShortTitle());
    return FavoriteCommentaryIndex(titles, Favorite);
}

QString VerseGuideDescription(const TVerseRangeList& Ranges, const TBibleVerseNumbering& Bible)
{
    return QStringLiteral("Verse Guide: ") + Bible.ReadableVerseRefs(Ranges, false, false);
}
