/*
 * Converts between absolute verse numbers and book, chapter and verse, and writes verse ranges as
 * reference text. AssignNumbering has to run before the lookups, which depend on the record
 * pointer, book tables and counts it sets. Records are read through GetVerseData, one copy at a
 * time. GetVerseNum starts at the book's table entry and walks the records forward, and the
 * chapter questions and range texts build on it, so the records must lie in ascending book,
 * chapter and verse order.
 */
#include "modules/bible/BibleVerseNumbering.h"

#include "platform/Exception.h"

#include <algorithm>

namespace {

/// Stands for every verse number outside 1..N: book, chapter and verse 0, no text.
constexpr TQVBibleVerseData kNoVerse{};

/// " chapter:verse", the part of "%s %d:%d" after the book name. Names are joined by concatenation,
/// never substituted, so that a "%" in a book name stays text.
QString ChapterVerse(int chapter, int verse)
{
    return QLatin1Char(' ') + QString::number(chapter) + QLatin1Char(':') + QString::number(verse);
}

} // namespace

void TLazyCounts::Reset(int size)
{
    // A negative size becomes 0 here, since its conversion to std::size_t would ask for a huge
    // array.
    FCounts = std::make_unique<std::atomic<int>[]>(std::size_t(std::max(size, 0)));
    // 0 is a valid kept count, as TLazyCounts::Get counts again only below 0, so each slot has to
    // start at -1.
    for (int i = 0; i < size; ++i)
        FCounts[std::size_t(i)].store(-1, std::memory_order_relaxed);
}

// Both tables must have the same length: GetMaxChapter checks a book against FNumberOfBooks, which
// comes from bookVerseIndexes alone.
void TBibleVerseNumbering::AssignNumbering(const TMappedFile& file, const std::uint8_t* verseRecords,
                                           int numberOfVerses, std::vector<std::uint16_t> bookVerseIndexes,
                                           std::vector<std::uint8_t> maxChapters)
{
    FRecordsFile = &file;
    PVerseDataRecs = verseRecords;
    FNumberOfVerses = numberOfVerses;
    // Taken before the move below, after which the parameter's size no longer means anything.
    FNumberOfBooks = int(bookVerseIndexes.size());
    BookVerseIndexes = std::move(bookVerseIndexes);
    MaxChapters = std::move(maxChapters);
    FBookVerseCount.Reset(FNumberOfBooks);
}

PQVBibleVerseData TBibleVerseNumbering::GetVerseData(int verse) const
{
    if (verse < 1 || verse > FNumberOfVerses)
        return PQVBibleVerseData(kNoVerse);
    // Verse numbers start at 1, record positions at 0: verse 3 lies 2 * 11 = 22 bytes past
    // PVerseDataRecs.
    return PQVBibleVerseData(FRecordsFile->ReadAt<TQVBibleVerseData>(
        PVerseDataRecs + std::size_t(verse - 1) * sizeof(TQVBibleVerseData)));
}

int TBibleVerseNumbering::GetFirstVerseOfBook(int book) const
{
    if (book < 1)
        return 1;
    if (book > FNumberOfBooks)
        return FNumberOfVerses;
    return BookVerseIndexes[book - 1];
}

int TBibleVerseNumbering::GetMaxChapter(int book) const
{
    if (book < 1 || book > FNumberOfBooks)
        return 0;
    return MaxChapters[book - 1];
}

// Walks forward by chapter, then by verse, and steps back after running past the wanted place. For
// chapter 3, verse 255, the first loop stops at 3:1, the second at 4:1, and the last test returns
// to the end of chapter 3. In the module's final chapter the walk stops at record n, which still
// belongs to the chapter, so there is no step back.
int TBibleVerseNumbering::GetVerseNum(int book, int chapter, int verse) const
{
    const int n = FNumberOfVerses;
    if (book < 1)
        return 1;
    if (book > FNumberOfBooks)
        return n;
    int a = GetFirstVerseOfBook(book);
    if (chapter == 1 && verse == 1)
        return a;
    auto rec = [this](int v) { return GetVerseData(v); };
    while (a < n && rec(a)->Chapter < chapter && rec(a)->Book == book)
        ++a;
    // A chapter above the book's last one has led to the next book's first verse; one step back
    // gives this book's last verse.
    if (a < n && rec(a)->Book > book)
        --a;
    while (a < n && rec(a)->Verse < verse && rec(a)->Book == book && rec(a)->Chapter == chapter)
        ++a;
    a = std::min(a, n);
    // Also catches a next book that consists of record n alone, which the a < n test above passes
    // over.
    if (rec(a)->Book > book || rec(a)->Chapter > chapter)
        --a;
    return a;
}

void TBibleVerseNumbering::GetReference(int NVerse, int& GBook, int& GChapter, int& GVerse) const
{
    const PQVBibleVerseData r = GetVerseData(NVerse);
    GBook = r->Book;
    GChapter = r->Chapter;
    GVerse = r->Verse;
}

int TBibleVerseNumbering::GetBookVerseCount(int book) const
{
    if (book < 1 || book > FNumberOfBooks)
        throw Exception(QStringLiteral("Book value out of range"));
    // Counting relies on a book's records being contiguous, as it ends at the first record of
    // another book. The index book - 1 is valid only after the range check above.
    return FBookVerseCount.Get(book - 1, [&] {
        int count = 0;
        for (int v = GetFirstVerseOfBook(book); v <= FNumberOfVerses && GetVerseData(v)->Book == book; ++v)
            ++count;
        return count;
    });
}

int TBibleVerseNumbering::LastVerseOfChapter(int book, int chapter) const
{
    // A verse number is one byte, so none exceeds 255 and the walk runs to the chapter's end.
    return GetVerseData(GetVerseNum(book, chapter, 255))->Verse;
}

bool TBibleVerseNumbering::HasVerseInChapter(int Book, int Chapter) const
{
    const int first = GetVerseNum(Book, Chapter, 1);
    // LastVerseOfChapter counts within the chapter; GetVerseNum turns its result back into an
    // absolute number.
    const int last = GetVerseNum(Book, Chapter, LastVerseOfChapter(Book, Chapter));
    for (int v = first; v <= last; ++v)
        if (GetVerseData(v)->TextOffset != 0)
            return true;
    return false;
}

bool TBibleVerseNumbering::HasVerseInBook(int Book) const
{
    // A book out of range has 0 chapters, which gives false without reading a record.
    const int chapters = GetMaxChapter(Book);
    for (int c = 1; c <= chapters; ++c)
        if (HasVerseInChapter(Book, c))
            return true;
    return false;
}

QString TBibleVerseNumbering::BookName(int book, bool longTitle) const
{
    const TStringList& names = longTitle ? LongBooks : ShortBooks;
    // Checked against the list itself, because the names are filled separately from the book
    // tables and their number may differ from FNumberOfBooks.
    if (book < 1 || book > names.Count())
        return QString();
    return names[book - 1];
}

QString TBibleVerseNumbering::ReadableVerseRef(std::uint16_t VerseNum, bool LongTitle) const
{
    if (VerseNum == 0 || VerseNum > FNumberOfVerses)
        return QStringLiteral("Verse index out of range.");
    const PQVBibleVerseData r = GetVerseData(VerseNum);
    return BookName(r->Book, LongTitle) + ChapterVerse(r->Chapter, r->Verse);
}

QString TBibleVerseNumbering::ReadableVerseRefs(int FirstVerse, int LastVerse, bool LongTitle) const
{
    return ReadableVerseRefs(TVerseRangeList{{FirstVerse, LastVerse}}, LongTitle, false);
}

QString TBibleVerseNumbering::ReadableVerseRefs(const TVerseRangeList& VerseRangeList, bool LongTitle,
                                                bool CompactBooks) const
{
    const int n = FNumberOfVerses;
    QString result;
    int previousBook = -1;
    int previousChapter = -1;
    // Writes the separator only after earlier output, so skipped ranges at the start leave no
    // stray "; ".
    auto startItem = [&result](QStringView separator) {
        if (!result.isEmpty())
            result += separator;
    };
    for (const TVerseRange& range : VerseRangeList) {
        const int first = range.First;
        if (first < 1 || first > n)
            continue;
        // A reversed range, or one ending above n, shrinks to its first verse: 10 to 4 is written
        // as verse 10 alone.
        const int last = (range.Last < first || range.Last > n) ? first : range.Last;
        const PQVBibleVerseData r1 = GetVerseData(first);
        const PQVBibleVerseData r2 = GetVerseData(last);
        const int b1 = r1->Book, c1 = r1->Chapter, v1 = r1->Verse;
        const int b2 = r2->Book, c2 = r2->Chapter, v2 = r2->Verse;
        const QString name1 = BookName(b1, LongTitle);
        const bool endsChapter = v2 == LastVerseOfChapter(b2, c2);

        if (CompactBooks && c1 == 1 && v1 == 1 && c2 == GetMaxChapter(b2) && endsChapter) {
            // Whole books: names only; the next range never continues this one.
            startItem(u"; ");
            result += name1;
            if (b2 != b1)
                result += LongTitle ? QStringLiteral(" - ") + BookName(b2, true)
                                    : QStringLiteral("-") + BookName(b2, false);
            previousBook = 0;
            previousChapter = 0;
        } else if (v1 == 1 && endsChapter && GetMaxChapter(b1) > 1 && GetMaxChapter(b2) > 1) {
            // Whole chapters.
            startItem(u"; ");
            const QString start = name1 + QLatin1Char(' ');
            if (b1 == b2 && c1 == c2)
                result += start + QString::number(c1);
            else if (b1 == b2)
                result += start + QString::number(c1) + QLatin1Char('-') + QString::number(c2);
            else
                result += start + QString::number(c1) + QLatin1Char('-') + BookName(b2, LongTitle) +
                          QLatin1Char(' ') + QString::number(c2);
            previousBook = b1;
            // Chapters count from 1, so 0 keeps a verse range from continuing this item: chapter 2
            // and then 2:4 give "Gen 2; Gen 2:4", not "Gen 2,4".
            previousChapter = 0;
        } else {
            // A complete book of one chapter also comes here unless written as a whole book: with
            // 25 verses it reads "1:1-25" after its name. Within one chapter, 3:3 and then 3:5-7
            // give "3:3,5-7".
            if (b1 == previousBook && c1 == previousChapter) {
                startItem(u",");
                result += QString::number(v1);
            } else {
                startItem(u"; ");
                result += name1 + ChapterVerse(c1, v1);
            }
            if (last != first) {
                result += QLatin1Char('-');
                if (b2 == b1 && c2 == c1)
                    result += QString::number(v2);
                else if (b2 == b1)
                    result += QString::number(c2) + QLatin1Char(':') + QString::number(v2);
                else
                    result += BookName(b2, LongTitle) + ChapterVerse(c2, v2);
            }
            previousBook = b1;
            previousChapter = c1;
        }
    }
    return result;
}
