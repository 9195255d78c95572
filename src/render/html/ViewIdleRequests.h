#pragma once

#include <QString>

#include <functional>

/// What a view does with the parked requests of a complete page, one action per kind. Each action
/// is called only when its request is parked, with the parked value.
struct TViewPageRequestActions
{
    std::function<void(int position)> SetPosition;
    std::function<void(const QString& findString)> FindFirst;
    std::function<void(const QString& id)> ScrollToID;
    std::function<void(const QString& anchor)> PositionToNamedAnchor;
    std::function<void(int verse)> ScrollToVerse;
    std::function<void(int verse)> SetActiveVerse;
    std::function<void(int verse)> SetTopVerse;
};

/// What a view does with the mouse actions it passes on one idle turn after they happened (to the
/// main window or to the owner's hover-click handler). Called only when the action is parked.
struct TViewMouseRequestActions
{
    std::function<void(int verse)> VerseTagDoubleClicked;
    std::function<void(const QString& clickText, bool alt)> HoverClicked;
    std::function<void(const QString& word)> WordDoubleClicked;
};

/// The work an HTML view parks until its next idle turn or until its page is complete. One value
/// per kind: a later request of a kind replaces an earlier one. A field holds the "none" value
/// given beside it while nothing of its kind is parked. The view sets the fields; its idle handler
/// performs them (see TFrameResourceView::ApplicationEvents1Idle for where each comes in a turn).
struct TViewIdleRequests
{
    // --- the page cycle
    bool FLoadSourceOnIdle = false;             ///< hand the page source to the browser
    bool FHighlightStringMatchesOnIdle = false; ///< mark the search hits of the verse list loaded
    /// Redraw of the browser is frozen; unfrozen on the first idle turn that finds the page complete.
    bool FSetRedrawIdle = false;
    bool FFocusOnIdle = false; ///< the second step of a focus request; loaded or not

    // --- requests that need the complete document
    int FSetScrollPosOnIdle = -1; ///< scroll position in document pixels; -1 none
    QString FFindFirstOnIdle;     ///< text to find and mark; empty none
    QString FScrollIDOnIdle;      ///< element id to scroll to the middle; empty none
    QString FScrollAnchorOnIdle;  ///< named anchor, without the '#'; empty none
    int FScrollVerseOnIdle = -1;  ///< verse to scroll to the top; -1 none
    int FSetActiveVerseOnIdle = -1;
    int FSetTopVerseOnIdle = -1;
    /// Element id to scroll to the top; empty none. Performed later in the turn than the others.
    QString FScrollIDToTopOnIdle;

    // --- mouse actions passed on at the next idle turn, whether or not the page is loaded
    int FProcessVerseTagDoubleClickOnIdle = 0; ///< double-clicked verse number; 0 none
    QString FProcessWordDoubleClickOnIdle;     ///< double-clicked word; empty none
    QString FProcessHoverClickOnIdle;          ///< clicked hover-click text; empty none
    bool FProcessHoverClickOnIdleAlt = false;  ///< Alt was held at that click

    /// Performs the parked requests of a complete page in this fixed order: scroll position, find,
    /// element to the middle, named anchor, verse to the top, active verse, top verse. Each request
    /// is cleared just before its action runs, so an action still sees the requests after it parked
    /// (a parked top verse keeps the verse scroll from moving the page).
    void RunPageRequests(const TViewPageRequestActions& actions);
    /// Whether a request of RunPageRequests is parked.
    bool PageRequestsParked() const;

    /// Passes on the parked mouse actions in this order: verse-number double click, hover click
    /// (with its Alt state), word double click. Each is cleared before its action runs.
    void RunMouseRequests(const TViewMouseRequestActions& actions);
};
