#pragma once

// What the right click on a link in the commentary or book panel offers: the verse ranges of the link
// under the mouse (which "Copy Verse(s) from this Link" and the audio item use) and the items of "Go
// to Bible Passage". Links come from module texts: every number read from them is checked.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <vector>

class TQVBibleModule;

/// An item of "Go to Bible Passage": the verse it goes to and its caption; `NewColumn` starts a
/// column of the menu (items 1, 26, 51, ...).
struct TGoBibleItem
{
    int Verse = 0;
    QString Caption;
    bool NewColumn = false;
};

/// The menu's state after a right click.
struct TLinkedRefs
{
    /// The link's verse ranges; empty when the click was not on a verse link.
    TVerseRangeList LinkedRefsList;
    bool CopyLinkedVerseEnabled = false;
    bool GoBibleVisible = false;
    std::vector<TGoBibleItem> GoBibleItems;
};

/// Most items of a "vrl:" or "vr:" link that the menu reads (the first 101).
inline constexpr int kMaxLinkedRefItems = 101;
/// Items per column of "Go to Bible Passage".
inline constexpr int kGoBibleColumnItems = 25;

/// Reads the link `URL` under the right click: a program link of the kind "bible" or "verselist"
/// (parsed with ParseLink; "verselist" also fills "Go to Bible Passage" with one item per range,
/// captioned with the KJV's long names), or a "vr:"/"vrl:" verse-link list whose items (at most 101)
/// are hexadecimal verses with an optional "+" count of up to 4 hexadecimal digits; a range that
/// would pass `BibleVerses` (the Bible panel's Bible) is its first verse alone. "vr" keeps the last
/// item's range, "vrl" every range with an item "Book c:v" each. An item whose first verse lies
/// outside 1..`BibleVerses` is left out. Raises Exception "'%s' is not a valid integer value." for an
/// item that is not hexadecimal.
TLinkedRefs ReadLinkedRefs(const QString& URL, const TQVBibleModule& KJV, int BibleVerses);
