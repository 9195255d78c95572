/*
 * Answers chapter and reference questions with absolute verse numbers and the numbering passed in;
 * no state is kept between calls. ChapterVerseList builds the list that the two stepping functions
 * later take: they read only its first and last element, so it has to stay in ascending order. A
 * 0, an empty list or an empty range means there is nothing to show or nowhere to go.
 */
#include "panels/models/BibleNavigation.h"

#include "modules/bible/BibleVerseNumbering.h"

namespace {

constexpr int kProverbs = 20;

} // namespace

TVerseList ChapterVerseList(const TBibleVerseNumbering& bible, int book, int chapter)
{
    const int first = bible.GetVerseNum(book, chapter, 1);
    const int last = bible.GetVerseNum(book, chapter, 255);
    TVerseList list;
    // Tested before the reserve: a negative length cast to std::size_t would ask for a huge block.
    if (first < 1 || last < first)
        return list;
    list.reserve(std::size_t(last - first + 1));
    for (int v = first; v <= last; ++v)
        list.push_back(static_cast<std::uint16_t>(v));
    return list;
}

TVerseRange ChapterRangeOfVerse(const TBibleVerseNumbering& bible, int verse)
{
    if (verse <= 0)
        return {};
    int book = 0, chapter = 0, v = 0;
    bible.GetReference(verse, book, chapter, v);
    return {bible.GetVerseNum(book, chapter, 1), bible.GetVerseNum(book, chapter, 255)};
}

int NextChapterVerse(const TVerseList& shown, const TBibleVerseNumbering& bible)
{
    if (shown.empty())
        return 0;
    // With 31102 verses, a last chapter ending at 31102 gives 31103 here, which is past the end,
    // so the result is 0.
    const int next = shown.back() + 1;
    return next <= bible.NumberOfVerses() ? next : 0;
}

int PrevChapterVerse(const TVerseList& shown, const TBibleVerseNumbering& bible)
{
    // The empty test comes first because front() of an empty list is undefined.
    if (shown.empty() || shown.front() < 2)
        return 0;
    int book = 0, chapter = 0, verse = 0;
    // The verse just before the chapter lies in the preceding chapter, also across a book
    // boundary, so no separate case for chapter 1 is needed.
    bible.GetReference(shown.front() - 1, book, chapter, verse);
    return bible.GetVerseNum(book, chapter, 1);
}

QStringList BookSelectorItems(const TBibleVerseNumbering& bible)
{
    QStringList items;
    for (int b = 1; b <= bible.NumberOfBooks(); ++b)
        items << bible.BookName(b, true);
    return items;
}

QStringList ChapterSelectorItems(const TBibleVerseNumbering& bible, int book)
{
    QStringList items;
    const int count = bible.GetMaxChapter(book);
    for (int c = 1; c <= count; ++c)
        items << QString::number(c);
    return items;
}

QString HistoryItemCaption(const TBibleVerseNumbering& bible, int verse)
{
    int book = 0, chapter = 0, v = 0;
    bible.GetReference(verse, book, chapter, v);
    if (v == 1)
        return QStringLiteral("%1 %2").arg(bible.BookName(book, true)).arg(chapter);
    return QStringLiteral("%1 %2:%3").arg(bible.BookName(book, true)).arg(chapter).arg(v);
}

QString QuickJumpText(const TBibleVerseNumbering& kjv, int book, int chapter, int verse)
{
    return QStringLiteral("%1 %2:%3").arg(kjv.BookName(book, false)).arg(chapter).arg(verse);
}

QString CloneCaption(const QString& currentShortTitle, const QString& compareShortTitle,
                     const QString& shortBookName, int chapter)
{
    const QString version = compareShortTitle.isEmpty()
                                ? currentShortTitle
                                : QStringLiteral("%1/%2").arg(currentShortTitle, compareShortTitle);
    return QStringLiteral("%1 %2 %3").arg(version, shortBookName).arg(chapter);
}

int TodaysProverbVerse(const TBibleVerseNumbering& bible, const QDate& today)
{
    // Proverbs has 31 chapters, enough for the longest month: the 7th gives Proverbs 7:1.
    return bible.GetVerseNum(kProverbs, today.day(), 1);
}
