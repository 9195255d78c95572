#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringList>

class TQVBibleModule;

/// The list window of one verse-list page: indexes First..Last (inclusive) of the list.
struct TVerseListPageWindow
{
    int First = 0;
    int Last = -1;
};

/// The window a page shows. With paging (`show`) the page starts at `first` (the caller keeps it a
/// multiple of kVerseListPageSize) and holds at most kVerseListPageSize entries, fewer at the list's
/// end; without it the whole list is one page. Separator entries count as entries. An empty list
/// gives Last = -1.
TVerseListPageWindow VerseListPageWindow(bool show, int first, int listLength);

/// The first index of the page that holds list index `listIndex`.
int VerseListPageStart(int listIndex);

/// The page selector's items: with paging one per page ("Gen 1:1 - Exod 2:3", or one reference for
/// a one-entry page), without it one item for `window`. References use the Bible's short book names.
/// Where an item's end would name a separator, it names the nearest real verse inside that page: the
/// next one after a separator at the page's start, the one before it at the page's end; a page of
/// separators only gives an empty text.
QStringList VerseListPageSelectorItems(const TVerseList& list, bool show, const TVerseListPageWindow& window,
                                       const TQVBibleModule& bible);

/// The page-navigation block put before and after a page ("Showing %d to %d of %d." with its
/// previous, result-map and next links); empty when there is nothing to navigate.
QString VerseListPageNavigation(bool show, const TVerseListPageWindow& window, int listLength,
                                bool hasResultMap);

/// The list index a verse list keeps in step with absolute verse `verse`: the first entry equal to
/// it, or, when `proxRangeList` has one entry per list entry, also the first whose range
/// list[a]..proxRangeList[a] (a non-zero end) holds it. -1 when none.
int VerseListSyncIndex(const TVerseList& list, const TVerseList& proxRangeList, int verse);
