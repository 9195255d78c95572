#pragma once

// What a Bible panel computes about chapters and references without a window: the verses of a
// chapter, where chapter stepping goes, the selector lists and the texts the panel writes (history
// items, the go-to-verse text, a clone's caption, Today's Proverb).

#include "modules/common/QVModuleCommonTypes.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TBibleVerseNumbering;

/// The consecutive verse numbers of a chapter, GetVerseNum (book, chapter, 1) to GetVerseNum (book,
/// chapter, 255): the whole chapter for a chapter the Bible has; the numbering's clamping decides
/// for any other.
TVerseList ChapterVerseList(const TBibleVerseNumbering& bible, int book, int chapter);
/// First and last verse of the chapter holding `verse`; (0, 0) for a verse <= 0.
TVerseRange ChapterRangeOfVerse(const TBibleVerseNumbering& bible, int verse);

/// Where "Next Chapter" goes from the chapter `shown`: the verse after its last, when the Bible has
/// that verse; 0 for nothing (no chapter shown, or the last chapter of the Bible).
int NextChapterVerse(const TVerseList& shown, const TBibleVerseNumbering& bible);
/// Where "Previous Chapter" goes: verse 1 of the chapter before the first verse of `shown`; 0 for
/// nothing (no chapter shown, or the first chapter of the Bible).
int PrevChapterVerse(const TVerseList& shown, const TBibleVerseNumbering& bible);

/// The book selector's items: the long book names 1..NumberOfBooks (item b-1 is book b).
QStringList BookSelectorItems(const TBibleVerseNumbering& bible);
/// The chapter selector's items for `book`: "1" .. the book's chapter count.
QStringList ChapterSelectorItems(const TBibleVerseNumbering& bible, int book);

/// A history list item: "Book chapter" for the first verse of a chapter, else "Book chapter:verse",
/// with the long book name of `bible`.
QString HistoryItemCaption(const TBibleVerseNumbering& bible, int verse);
/// The go-to-verse text of the main window for `verse`: "Book chapter:verse" with the short book
/// name of `kjv`, whatever Bible the panel shows.
QString QuickJumpText(const TBibleVerseNumbering& kjv, int book, int chapter, int verse);
/// A clone panel's caption: the version, the short book name and the chapter separated by single
/// blanks. The version is "current/compare" when a compare version other than the current one is
/// shown (`compareShortTitle` not empty), else the current short title.
QString CloneCaption(const QString& currentShortTitle, const QString& compareShortTitle,
                     const QString& shortBookName, int chapter);

/// "Today's Proverb": verse 1 of the chapter of Proverbs (book 20) numbered by the day of the month.
int TodaysProverbVerse(const TBibleVerseNumbering& bible, const QDate& today);
