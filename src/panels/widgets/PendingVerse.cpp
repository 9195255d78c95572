#include "panels/widgets/PendingVerse.h"

#include "render/widgets/FrameResourceView.h"

void TPendingVerse::Set(int Verse)
{
    FVerse = Verse;
    FSeenReady = false;
    if (Verse == 0)
        FScrollPosition = -1;
}

void TPendingVerse::Settle(const TFrameResourceView& View)
{
    if (FVerse == 0)
        return;
    // A ready view has performed its parked requests; the verse is forgotten a turn later, which
    // gives the page's report of the scroll they made a turn to come in.
    if (!View.DocumentReady())
        FSeenReady = false;
    else if (FSeenReady)
        Set(0);
    else
        FSeenReady = true;
}

void TPendingVerse::SetScrollPosition(TFrameResourceView& View, int value)
{
    if (FVerse > 0 && !View.Loaded()) {
        // The parked scroll to the verse would run after the position and move the page again.
        View.ScrollToVerse(-1, true);
        View.SetActiveVerse(FVerse);
        FScrollPosition = value;
    }
    View.SetPosition(value);
}
