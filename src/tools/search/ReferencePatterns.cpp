/*
 * Finds verses by the position or number they have in a scope, book or chapter, and words the
 * result's description. A search first clamps its scope to the Bible, then walks the scope, the
 * books or the chapters, depending on the pattern. Patterns that count inside a book or chapter
 * start from its first verse even when the scope begins later, so the scope only filters what is
 * found. A typed scope goes through the verse link recognizer and the same clamping.
 */
#include "tools/search/ReferencePatterns.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"

#include <algorithm>
#include <vector>

namespace {

// The empty scope: its last verse lies before its first, so its length is 0 and no verse is inside
// it.
constexpr TVerseRange kNoScope{0, -1};

bool InScope(int Verse, TVerseRange Scope)
{
    return Verse >= Scope.First && Verse <= Scope.Last;
}

// As the boundary of a walk, chapter 0 stands for the whole book; a place read from a verse has
// both fields filled by the numbering.
struct TPlace
{
    int Book = 0;
    int Chapter = 0;
};

TPlace PlaceOf(const TBibleVerseNumbering& Bible, int Verse)
{
    int book = 0, chapter = 0, verse = 0;
    Bible.GetReference(Verse, book, chapter, verse);
    return {book, chapter};
}

/// Takes `From`, `From` + Step, ... while the verse stays in `Place` (a book, or a chapter when
/// `Place.Chapter` is set) and not past the scope; verses before the scope are passed over, so a scope
/// that starts inside a book or chapter still gets the verses of its part. Step 0 takes one verse.
void TakeStepping(const TBibleVerseNumbering& Bible, TVerseRange Scope, TPlace Place, int From, int Step,
                  TVerseList& Out)
{
    const int last = std::min(Bible.NumberOfVerses(), Scope.Last);
    for (int v = From; v <= last; v += Step) {
        // Verse numbers run on from one chapter or book into the next, so the first verse outside
        // `Place` ends the walk. This also covers a start that is already outside: the 40th verse
        // of a chapter with 31 verses lands in a later chapter and nothing is taken.
        const TPlace at = PlaceOf(Bible, v);
        if (at.Book != Place.Book || (Place.Chapter && at.Chapter != Place.Chapter))
            return;
        if (v >= Scope.First)
            Out.push_back(std::uint16_t(v));
        // Without this return a step of 0 would visit the same verse forever.
        if (Step == 0)
            return;
    }
}

/// Calls `Visit` (book, chapter, first verse of the chapter) for each chapter of the Bible's books
/// that has verses.
template <class F> void ForEachChapter(const TBibleVerseNumbering& Bible, F&& Visit)
{
    for (int book = 1; book <= Bible.NumberOfBooks(); ++book)
        for (int chapter = 1; chapter <= Bible.GetMaxChapter(book); ++chapter) {
            const int first = Bible.GetVerseNum(book, chapter, 1);
            if (first < 1 || first > Bible.NumberOfVerses())
                continue;
            Visit(book, chapter, first);
        }
}

// Marks N different positions of the scope, then reads the marks from front to back, which gives
// ascending verses without sorting or duplicates.
TVerseList RandomVerses(TVerseRange Scope, int N, const std::function<int(int)>& Random)
{
    // N must not exceed the verse count: the search for a free position below would never end once
    // every position is marked.
    if (RandomScopeTooSmall(Scope, N) || N < 1 || !Random)
        return {};
    const int count = Scope.Last - Scope.First + 1;
    std::vector<bool> marked(std::size_t(count), false);
    for (int pick = 0; pick < N; ++pick) {
        // A source that returns a value out of bounds is pulled to the nearest position. A
        // position already taken moves on to the next free one and wraps at the end: with 5
        // verses, three picks of 3 mark 3, 4 and 0.
        int p = std::clamp(Random(count), 0, count - 1);
        while (marked[std::size_t(p)])
            p = (p + 1) % count;
        marked[std::size_t(p)] = true;
    }
    TVerseList out;
    out.reserve(std::size_t(N));
    for (int p = 0; p < count; ++p)
        if (marked[std::size_t(p)])
            out.push_back(std::uint16_t(Scope.First + p));
    return out;
}

} // namespace

QString NumericalSuffix(int N)
{
    // The remainder of a negative number is not positive, so the switch below would not see its
    // last digit.
    if (N < 0)
        return QString();
    switch (N % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

TVerseRange ClampScope(const TBibleVerseNumbering& Bible, TVerseRange Scope)
{
    // Over a Bible of 300 verses, {1, 500} becomes {1, 300}, while {400, 500} has nothing left and
    // becomes the empty scope.
    const int first = std::max(Scope.First, 1);
    const int last = std::min(Scope.Last, Bible.NumberOfVerses());
    if (first > last)
        return kNoScope;
    return {first, last};
}

TVerseRange BookScope(const TBibleVerseNumbering& Bible, int Book)
{
    // Chapter 255 and verse 255 ask past the end of the book, and the numbering answers with the
    // book's last verse.
    return {Bible.GetFirstVerseOfBook(Book), Bible.GetVerseNum(Book, 255, 255)};
}

// The match is on exact ranges: a fixed scope that ClampScope has shortened no longer equals its
// constant and shows `ScopeText`.
QString ReferencePatternScopeCaption(TVerseRange Scope, const QString& ScopeText)
{
    if (Scope == kScopeEntireBible)
        return QStringLiteral("Entire Bible");
    if (Scope == kScopeOldTestament)
        return QStringLiteral("Old Testament");
    if (Scope == kScopeNewTestament)
        return QStringLiteral("New Testament");
    return ScopeText;
}

bool RandomScopeTooSmall(TVerseRange Scope, int N)
{
    return Scope.Last - Scope.First + 1 < N;
}

TVerseList FindReferencePattern(const TBibleVerseNumbering& Bible, TVerseRange Scope,
                                const TReferencePatternRequest& Request)
{
    TVerseList out;
    const int N = Request.N;
    const int verses = Bible.NumberOfVerses();
    Scope = ClampScope(Bible, Scope);
    // The two last-verse patterns ignore N, so an N below 1 must not stop them.
    const bool takesN =
        Request.Pattern != TReferencePattern::LastVerseOfChapter && Request.Pattern != TReferencePattern::LastVerseOfBook;
    if (Scope.First > Scope.Last || (takesN && N < 1))
        return out;
    switch (Request.Pattern) {
    case TReferencePattern::NthVerse:
        // In scope {100, 109}, N = 10 gives verse 109 and N = 11 gives nothing.
        if (N <= Scope.Last - Scope.First + 1)
            out.push_back(std::uint16_t(Scope.First + N - 1));
        break;
    case TReferencePattern::EveryNthVerse:
        // Counting starts at the scope, not at the Bible's first verse: scope {100, 109} with N =
        // 4 gives 103 and 107.
        for (int v = Scope.First + N - 1; v <= Scope.Last; v += N)
            out.push_back(std::uint16_t(v));
        break;
    case TReferencePattern::NthVerseOfBook:
    case TReferencePattern::EveryNthVerseOfBook: {
        const int step = Request.Pattern == TReferencePattern::NthVerseOfBook ? 0 : N;
        for (int book = 1; book <= Bible.NumberOfBooks(); ++book) {
            // The sum is made in 64 bits because a huge N would overflow an int. Once it is known
            // to be within the Bible, narrowing it is harmless and N is small enough to serve as a
            // step. For a book that starts at verse 100, every 5th verse is 104, 109 and so on; a
            // scope that starts at 106 still gets 109, the book's 10th verse.
            const qint64 v = qint64(Bible.GetFirstVerseOfBook(book)) + N - 1;
            if (v <= verses)
                TakeStepping(Bible, Scope, {book, 0}, int(v), step, out);
        }
        break;
    }
    case TReferencePattern::NthVerseOfChapter:
    case TReferencePattern::EveryNthVerseOfChapter: {
        const int step = Request.Pattern == TReferencePattern::NthVerseOfChapter ? 0 : N;
        // Same counting as for books, with the chapter as the boundary, so the count starts again
        // at each chapter.
        ForEachChapter(Bible, [&](int book, int chapter, int first) {
            const qint64 v = qint64(first) + N - 1;
            if (v <= verses)
                TakeStepping(Bible, Scope, {book, chapter}, int(v), step, out);
        });
        break;
    }
    case TReferencePattern::ChapterVerseOfBook:
        // 255 is the number used below to ask for a last verse, so neither the chapter nor the
        // verse may go beyond it.
        if (N > 255 || Request.Verse < 1 || Request.Verse > 255)
            break;
        for (int book = 1; book <= Bible.NumberOfBooks(); ++book) {
            if (Bible.GetMaxChapter(book) < N)
                continue;
            // The chapter's last verse shows whether the wanted one exists, since the numbering
            // can answer a missing reference with another verse. With 3:40 wanted and 24 verses in
            // chapter 3, the record's verse 24 is below 40 and the book is passed over.
            const int last = Bible.GetVerseNum(book, N, 255);
            const PQVBibleVerseData record = Bible.GetVerseData(last);
            if (record->Book != book || record->Chapter != N || record->Verse < Request.Verse)
                continue;
            const int v = Bible.GetVerseNum(book, N, Request.Verse);
            if (InScope(v, Scope))
                out.push_back(std::uint16_t(v));
        }
        break;
    case TReferencePattern::LastVerseOfChapter:
        ForEachChapter(Bible, [&](int book, int chapter, int) {
            const int v = Bible.GetVerseNum(book, chapter, 255);
            // The verse is looked up again because a chapter missing from the module can yield a
            // verse of another chapter, which must not count as this one's last.
            const TPlace at = PlaceOf(Bible, v);
            if (at.Book == book && at.Chapter == chapter && InScope(v, Scope))
                out.push_back(std::uint16_t(v));
        });
        break;
    case TReferencePattern::LastVerseOfBook:
        for (int book = 1; book <= Bible.NumberOfBooks(); ++book) {
            const int v = Bible.GetVerseNum(book, 255, 255);
            if (v >= 1 && v <= verses && PlaceOf(Bible, v).Book == book && InScope(v, Scope))
                out.push_back(std::uint16_t(v));
        }
        break;
    case TReferencePattern::RandomVerses:
        // These are already distinct and ascending, so the removal of neighbouring duplicates
        // below is not needed.
        return RandomVerses(Scope, N, Request.Random);
    }
    // Chapters missing from a module can make two loops meet on one verse.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString ReferencePatternDescription(const TReferencePatternRequest& Request, const QString& ScopeText)
{
    const int N = Request.N;
    const QString n = QString::number(N) + NumericalSuffix(N);
    switch (Request.Pattern) {
    case TReferencePattern::NthVerse:
        return QStringLiteral("%1 verse of %2.").arg(n, ScopeText);
    case TReferencePattern::EveryNthVerse:
        return QStringLiteral("Every %1 verse of %2.").arg(n, ScopeText);
    case TReferencePattern::NthVerseOfBook:
        return QStringLiteral("%1 verse of each book in %2.").arg(n, ScopeText);
    case TReferencePattern::EveryNthVerseOfBook:
        return QStringLiteral("Every %1 verse of each book in %2.").arg(n, ScopeText);
    case TReferencePattern::NthVerseOfChapter:
        return QStringLiteral("%1 verse of each chapter of %2.").arg(n, ScopeText);
    case TReferencePattern::EveryNthVerseOfChapter:
        return QStringLiteral("Every %1 verse of each chapter in %2.").arg(n, ScopeText);
    case TReferencePattern::ChapterVerseOfBook:
        // The scope text goes in last, so a percent sign in it is not taken for a marker.
        return QStringLiteral("%1:%2 of each book in %3.").arg(N).arg(Request.Verse).arg(ScopeText);
    case TReferencePattern::LastVerseOfChapter:
        return QStringLiteral("Last verse of each chapter in %1.").arg(ScopeText);
    case TReferencePattern::LastVerseOfBook:
        return QStringLiteral("Last verse of each book in %1.").arg(ScopeText);
    case TReferencePattern::RandomVerses:
        return QStringLiteral("%1 random verse(s) from %2.").arg(N).arg(ScopeText);
    }
    return QString();
}

std::optional<TVerseRange> ParseCustomScope(const TQVBibleModule& Bible, const QString& Text)
{
    TVerseLinkRegex parser(Bible, /*AllowBookOnlyMatches*/ true, /*AbbreviationExclusions*/ nullptr,
                           /*AllowSingleCharBookNames*/ false, /*LooseCombineSuccessive*/ false,
                           /*IncludeCommaAsBookDelimiter*/ false, /*AllowRomanChapters*/ true);
    parser.OutOfRangeChapters = TParseErrorHandling::pehAllow;
    parser.OutOfRangeVerses = TParseErrorHandling::pehAllow;
    parser.AllowBookSpans = true;
    parser.ParseFull(Text, false);
    const TVerseRangeList ranges = parser.GetAllParsedVerseRanges();
    if (ranges.empty())
        return std::nullopt;
    // Only the first range counts; further references in the text are ignored.
    TVerseRange first = ranges.front();
    // A range given backwards, such as {50, 10}, would look empty to ClampScope, so its ends are
    // put in order first.
    if (first.Last < first.First)
        std::swap(first.First, first.Last);
    const TVerseRange scope = ClampScope(Bible, first);
    if (scope.First > scope.Last)
        return std::nullopt;
    return scope;
}
