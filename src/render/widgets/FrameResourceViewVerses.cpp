#include "render/widgets/FrameResourceView.h"

#include "platform/widgets/BrowserView.h"
#include "render/widgets/ViewVerseColors.h"

// --- verses under a point

const TBrowserHit* TFrameResourceView::HitAt(const QPoint& documentPos) const
{
    if (!Page.FLoaded)
        return nullptr;
    const TBrowserState& state = EmbeddedWB1->State();
    if (state.ContextHit.IsAt(documentPos))
        return &state.ContextHit;
    if (state.LastHit.IsAt(documentPos))
        return &state.LastHit;
    return nullptr;
}

int TFrameResourceView::VerseAtPoint(const QPoint& documentPos) const
{
    const TBrowserHit* hit = HitAt(documentPos);
    return hit ? hit->Verse : -1;
}

int TFrameResourceView::VerseListIndexAtPoint(const QPoint& documentPos) const
{
    const TBrowserHit* hit = HitAt(documentPos);
    return hit ? hit->VerseListIndex : -1;
}

QString TFrameResourceView::VerseTagCellAtPoint(const QPoint& documentPos) const
{
    const TBrowserHit* hit = HitAt(documentPos);
    return hit ? hit->VerseTagCell : QString();
}

bool TFrameResourceView::WordAtPosIsHighlightSpan(const QPoint& screenPos) const
{
    const TBrowserHit* hit = HitAt(ClientToDocument(EmbeddedWB1->mapFromGlobal(screenPos)));
    return hit && hit->InHighlightSpan;
}

QString TFrameResourceView::VerseContainerElement(int verse) const
{
    return Colors->VerseContainerElement(verse);
}

QString TFrameResourceView::VerseListItemElement(int listIndex) const
{
    return Colors->VerseListItemElement(listIndex);
}

// --- verse colours

void TFrameResourceView::HighlightPrimaryVerse(int verse)
{
    Colors->HighlightPrimaryVerse(verse);
}

void TFrameResourceView::HighlightSecondaryVerse(int verse)
{
    Colors->HighlightSecondaryVerse(verse, FHighlightActiveVerse);
}

void TFrameResourceView::HighlightSecondaryListItem(int listIndex)
{
    Colors->HighlightSecondaryListItem(listIndex, FHighlightActiveVerse);
}

void TFrameResourceView::ClearActiveHighlighting()
{
    HighlightPrimaryVerse(0);
    HighlightSecondaryVerse(0);
}

/// The playing verse is kept in the upper half of the view: it is brought to the middle when it
/// lies above the view or lower than the middle less half its height; smoothly when the audio colour
/// moves from verse to verse (or the next move is asked to be smooth).
void TFrameResourceView::HighlightVerseAudio(int Verse, bool Scroll)
{
    MoveAudioHighlight(Scroll, [&] { HighlightSecondaryVerse(Verse); });
}

void TFrameResourceView::HighlightVerseAudioInList(int ListIndex, bool Scroll)
{
    MoveAudioHighlight(Scroll, [&] { HighlightSecondaryListItem(ListIndex); });
}

void TFrameResourceView::MoveAudioHighlight(bool Scroll, const std::function<void()>& colour)
{
    if (!Page.FLoaded)
        return;
    const bool smooth =
        FForceSmoothScrollOnNextAudioHilight || !Page.FHighlightedVerseSecondaryContainerElement.isEmpty();
    colour();
    if (Scroll)
        FollowAudioElement(smooth);
    FForceSmoothScrollOnNextAudioHilight = false;
}

void TFrameResourceView::FollowAudioElement(bool smooth)
{
    Colors->FollowAudioElement([this, smooth](int target) {
        if (!Page.FLoaded)
            return;
        if (smooth)
            SmoothScrollTo(target);
        else
            SetPosition(target);
    });
}

/// Idle step: the character-string and pattern hits of the verse list just loaded.
void TFrameResourceView::HighlightStringMatches()
{
    Colors->MarkStringMatches(ResultHighlightData);
}
