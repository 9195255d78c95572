/*
 * Zooms the page, converts widget to document coordinates and scrolls to verses, elements, keys
 * and positions. Several methods called before the page is loaded keep their target in Requests
 * and clear it when they act; others drop the call. A smooth scroll is started by SmoothScrollTo
 * and carried on by SmoothScrollStep, which restarts TimerScrollUpdate until the target is
 * reached; SetPosition cancels it.
 */
#include "render/widgets/FrameResourceView.h"

#include "modules/settings/CustomScale.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/ViewSelection.h"

#include <QTimer>

#include <cmath>

// --- zoom and coordinates

void TFrameResourceView::SetZoomPct(int value)
{
    if (!Page.FLoaded || !OpticalZoomSupported)
        return;
    // The clamped value is stored, so AdjustZoom counts on from the zoom really in use. The
    // browser takes a factor: 125 becomes 1.25.
    FLastZoomAdjust = std::clamp(value, kMinGlobalZoomPct, kMaxGlobalZoomPct);
    EmbeddedWB1->setZoomFactor(FLastZoomAdjust / 100.0);
}

int TFrameResourceView::GetRealZoomPct() const
{
    if (!OpticalZoomSupported)
        return 100;
    if (!Page.FLoaded)
        return Properties.GlobalZoomPct;
    // A hidden view is laid out anew only when it shows: its widths are those of before the last zoom.
    const int documentWidth = EmbeddedWB1->State().ViewportWidth;
    if (documentWidth <= 0 || !isVisible())
        return FLastZoomAdjust;
    // A browser 1000 pixels wide that shows 800 document pixels is at 125 %.
    return static_cast<int>(std::lround(100.0 * EmbeddedWB1->width() / documentWidth));
}

void TFrameResourceView::AdjustZoom(int delta)
{
    // From 100, a delta of 1 gives 125 and -2 gives 50; 0 returns to 100. SetZoomPct keeps the
    // result within the limits.
    SetZoomPct(delta == 0 ? 100 : FLastZoomAdjust + 25 * delta);
}

// Document pixels per widget pixel, the inverse of the zoom: 800 over 1000 gives 0.8. The fallback
// of 1.0 also covers widths of zero, which could not be divided.
double TFrameResourceView::DocumentScale() const
{
    const int documentWidth = EmbeddedWB1->State().ViewportWidth;
    if (!Page.FLoaded || !OpticalZoomSupported || documentWidth <= 0 || EmbeddedWB1->width() <= 0)
        return 1.0;
    return double(documentWidth) / EmbeddedWB1->width();
}

int TFrameResourceView::DocumentScalePct() const
{
    return static_cast<int>(std::lround(100 * DocumentScale()));
}

QPoint TFrameResourceView::ClientToDocument(const QPoint& clientPos) const
{
    // The scale is rounded to a whole percentage first. At 80 the point (200, 50) becomes (160,
    // 40).
    const int pct = DocumentScalePct();
    return QPoint(MulDiv(clientPos.x(), pct, 100), MulDiv(clientPos.y(), pct, 100));
}

void TFrameResourceView::ScrollToID(const QString& id)
{
    if (!Page.FLoaded) {
        Requests.FScrollIDOnIdle = id;
        return;
    }
    Requests.FScrollIDOnIdle.clear();
    EmbeddedWB1->ScrollIdToMiddle(id);
}

void TFrameResourceView::PositionToNamedAnchor(const QString& anchor)
{
    // "#v5" and "v5" both become "v5". The browser is then offered both spellings, so either form
    // of the name in the page can match.
    const QString name = anchor.startsWith(QLatin1Char('#')) ? anchor.mid(1) : anchor;
    if (!Page.FLoaded) {
        Requests.FScrollAnchorOnIdle = name;
        return;
    }
    Requests.FScrollAnchorOnIdle.clear();
    EmbeddedWB1->ScrollToNamedAnchor({name, QLatin1Char('#') + name});
}

void TFrameResourceView::ScrollToVerse(int verse, bool /*top: the verse always goes to the top*/)
{
    if (!Page.FLoaded) {
        Requests.FScrollVerseOnIdle = verse;
        return;
    }
    // -1 marks the request as done, otherwise it would still count as waiting after the verse was
    // reached.
    Requests.FScrollVerseOnIdle = -1;
    Page.FLastHoverVerse = verse;
    Page.FLastActiveVerse = verse;
    if (FHighlightActiveVerse)
        HighlightPrimaryVerse(verse);
    if (Requests.FSetTopVerseOnIdle != -1)
        return; // the top verse decides where the page stands
    if (!Page.FBibleTextVerseList.empty() && verse == Page.FBibleTextVerseList.front())
        EmbeddedWB1->ScrollTo(0); // keeps a heading above the first verse in view
    else
        EmbeddedWB1->ScrollIdToTop(kVerseContainerPrefix + QString::number(verse));
}

// Moves the page only: the active verse and its colour stay as they are. SetActiveVerse is the
// counterpart that colours without scrolling.
void TFrameResourceView::SetTopVerse(int verse)
{
    if (!Page.FLoaded) {
        Requests.FSetTopVerseOnIdle = verse;
        return;
    }
    Requests.FSetTopVerseOnIdle = -1;
    EmbeddedWB1->ScrollIdToTop(kVerseContainerPrefix + QString::number(verse));
}

void TFrameResourceView::SetActiveVerse(int verse)
{
    if (!Page.FLoaded) {
        Requests.FSetActiveVerseOnIdle = verse;
        return;
    }
    Requests.FSetActiveVerseOnIdle = -1;
    // Recorded even when highlighting is off.
    Page.FLastActiveVerse = verse;
    if (FHighlightActiveVerse)
        HighlightPrimaryVerse(verse);
}

void TFrameResourceView::SetPosition(int value)
{
    // Ends a smooth scroll first, as its next step would move the page away from the position set
    // here.
    SmoothScrollingProgress.Scrolling = false;
    TimerScrollUpdate->stop();
    if (Page.FLoaded)
        EmbeddedWB1->ScrollTo(value);
    else
        Requests.FSetScrollPosOnIdle = value;
}

void TFrameResourceView::ScrollIDToTop(const QString& id)
{
    // Works in two calls: the first only stores the ID, even on a loaded page, and a later one
    // scrolls while a request is waiting. That later call decides the target with its own ID.
    if (Page.FLoaded && !Requests.FScrollIDToTopOnIdle.isEmpty()) {
        const QString target = id; // the idle handler passes Requests.FScrollIDToTopOnIdle itself
        Requests.FScrollIDToTopOnIdle.clear();
        EmbeddedWB1->ScrollIdToTop(target);
    } else {
        Requests.FScrollIDToTopOnIdle = id;
    }
}

void TFrameResourceView::SmoothScrollTo(int target)
{
    if (!Page.FLoaded)
        return;
    TimerScrollUpdate->stop();
    TSmoothScrollProgress& s = SmoothScrollingProgress;
    // Starting from the present position lets a new target take over from a scroll still under way
    // without a jump.
    s.StartPos = Position();
    s.EndPos = target;
    s.StartTime = TickCount();
    s.EndTime = s.StartTime + 500;
    s.Scrolling = true;
    SmoothScrollStep();
}

/// A step every 25 ms until the scroll arrives; the whole motion takes 500 ms.
void TFrameResourceView::SmoothScrollStep()
{
    TimerScrollUpdate->stop();
    TSmoothScrollProgress& s = SmoothScrollingProgress;
    // Scrolling is false once the scroll has arrived or SetPosition has cancelled it, so a late
    // step moves nothing.
    if (!Page.FLoaded || !s.Scrolling)
        return;
    const TSmoothScrollStep step = SmoothScrollPosition(s, TickCount());
    EmbeddedWB1->ScrollTo(step.Position);
    if (step.Arrived)
        s.Scrolling = false;
    else
        TimerScrollUpdate->start();
}

void TFrameResourceView::ScrollElementToMiddle(const QString& id, bool smooth)
{
    if (!Page.FLoaded)
        return;
    if (!smooth) {
        EmbeddedWB1->ScrollIdToMiddle(id);
        return;
    }
    // The box arrives through a callback. By then the view may be destroyed, which empties the
    // QPointer, the element may be missing, or another page may be loading; in each case nothing
    // is scrolled.
    const QPointer<TFrameResourceView> self(this);
    EmbeddedWB1->ElementBox(id, [self](std::optional<QRect> box) {
        if (self && box && self->Page.FLoaded)
            self->SmoothScrollTo(
                ElementCenterScrollPos(box->top(), box->height(), self->DocumentScale(), self->height()));
    });
}

void TFrameResourceView::ScrollToKey(TRscScrollKeyDirection Direction)
{
    if (Page.KeyCount == 0)
        return;
    // The key advances even on a page still loading; ScrollToID then stores the ID, such as skey3,
    // and only the selecting of the key's text is left out.
    Page.LastScrolledKey = NextScrolledKey(Page.LastScrolledKey, Page.KeyCount, Direction);
    const QString id = QStringLiteral("skey") + QString::number(Page.LastScrolledKey);
    const bool loaded = Page.FLoaded; // ScrollToID finds no element on a page not yet loaded
    ScrollToID(id);
    if (loaded)
        Selection->SelectElementText(id);
}

void TFrameResourceView::ScrollMidToPercent(double ScrollPct)
{
    // Dropped rather than kept for later, since the position is worked out from the scroll height
    // of the page now shown.
    if (!Page.FLoaded || EmbeddedWB1->IsBusy())
        return;
    ApplyScrollPctPos(
        ScrollPctPosition(EmbeddedWB1->State().ScrollHeight, ScrollPct, DocumentScale(), height()));
}

void TFrameResourceView::ScrollVerseMiddlePct(int Verse, double VersePos)
{
    if (!Page.FLoaded || EmbeddedWB1->IsBusy())
        return;
    const QPointer<TFrameResourceView> self(this);
    EmbeddedWB1->ElementBox(
        kVerseContainerPrefix + QString::number(Verse), [self, VersePos](std::optional<QRect> box) {
            if (self && box && self->Page.FLoaded)
                self->ApplyScrollPctPos(ElementPctPosition(box->top(), box->height(), VersePos,
                                                           self->DocumentScale(), self->height()));
        });
}

void TFrameResourceView::ApplyScrollPctPos(int pos)
{
    // The same position twice in a row, say 640, scrolls the browser once.
    if (pos == FLastScrollPctPos)
        return;
    EmbeddedWB1->ScrollTo(pos);
    FLastScrollPctPos = pos;
}
