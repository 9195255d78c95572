#pragma once

#include "modules/search/QVSearchKeys.h"

#include <QPointer>
#include <QString>

#include <functional>

class TBrowserView;
struct TViewPageState;
struct TVLNextPrev;

/// The colours an HTML view paints on the verses of its loaded page through the page script: the
/// active verse, the verse chapter audio plays, and the hits of character-string and pattern
/// searches in verse lists. Elements are named by references of the browser (TBrowserView): the
/// verse container by its id, a verse-list entry by its class. What is coloured is kept in the view's
/// page state, so a new page starts uncoloured.
///
/// Owned by the view, whose page state, browser and page window it reads; it must not outlive them.
class TViewVerseColors
{
public:
    TViewVerseColors(TViewPageState& page, TBrowserView& browser, const TVLNextPrev& nextPrev);

    /// The verse container of absolute verse `verse` (in a verse list its first row) when the loaded
    /// page has one, else empty: the page builder writes one for every verse of the page window but
    /// separators.
    QString VerseContainerElement(int verse) const;
    /// The entry at list index `listIndex` of the page window when the loaded page has one, else empty.
    QString VerseListItemElement(int listIndex) const;

    /// The active-verse colour onto the verse's container (verse below 1: off).
    void HighlightPrimaryVerse(int verse);
    /// The audio colour onto the verse's container or list entry (below 1 or below 0: off). The
    /// element losing it gets the active-verse colour back when it also carries the active verse and
    /// `highlightActiveVerse` is on; otherwise it is cleared.
    void HighlightSecondaryVerse(int verse, bool highlightActiveVerse);
    void HighlightSecondaryListItem(int listIndex, bool highlightActiveVerse);
    /// Asks the page where the element that has the audio colour should go so that it stands in the
    /// upper half of the view; `scroll` receives the position (document pixels) when it must move.
    void FollowAudioElement(std::function<void(int target)> scroll);

    /// Marks the hits of `keys` (character string or pattern) in the text part of every entry of the
    /// loaded verse list. The hits are found here, in the text the page reports; the page wraps them.
    /// Pending() holds until the marks are made (or there is nothing to mark).
    void MarkStringMatches(const TQVSearchKeysData& keys);
    bool Pending() const { return FPending; }
    /// A new page replaces the one the colours were on: nothing is coloured or pending any more.
    void PageReplaced();

private:
    void MoveAudioColor(const QString& element, bool changed, bool highlightActiveVerse);

    TViewPageState& Page;
    QPointer<TBrowserView> Browser;
    const TVLNextPrev& NextPrev;
    bool FPending = false;
};
