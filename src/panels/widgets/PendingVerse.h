#pragma once

class TFrameResourceView;

/// The verse a Bible panel's view is still to make active. A page being loaded reports its first
/// verse as active until the view performs the requests parked for it on an idle turn; until then the
/// panel answers with the verse it asked for, and with the scroll position asked for meanwhile.
/// User-interface thread only.
class TPendingVerse
{
public:
    /// The verse the view makes active when its page is complete and it performs its parked requests;
    /// 0 when none is waiting.
    int Verse() const { return FVerse; }
    /// The scroll position asked for while the page loads; -1 none.
    int ScrollPosition() const { return FScrollPosition; }
    /// Remembers what the view is still to do with its page (`Verse`); 0: nothing.
    void Set(int Verse);
    /// Forgets the pending verse once `View` has performed its parked requests (an idle turn's work,
    /// after the view's own).
    void Settle(const TFrameResourceView& View);
    /// Scrolls `View` to `value` pixels. On a page still loading, the pending verse becomes the active
    /// verse without scrolling to it, so that the position decides where the page stands.
    void SetScrollPosition(TFrameResourceView& View, int value);

private:
    int FVerse = 0;
    int FScrollPosition = -1;
    /// The view was ready (its parked requests performed) on the previous idle turn.
    bool FSeenReady = false;
};
