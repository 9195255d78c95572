#include "render/widgets/FrameResourceView.h"

#include "platform/widgets/BrowserView.h"

#include <QApplication>
#include <QKeyEvent>

// --- browser and document events

void TFrameResourceView::EmbeddedWB1StatusTextChange(const QString& text)
{
    if (!FCurrentStatusLink.isEmpty() && LeftButtonDown()) {
        FCurrentStatusLink.clear();
        HandleLinkHover(QString()); // a pressed button hides the hint
    } else if (Requests.FLoadSourceOnIdle || Page.FCurrentSource.isEmpty()) {
        ClearLinkHover();
    } else {
        FCurrentStatusLink = text;
        HandleLinkHover(text);
    }
}

void TFrameResourceView::EmbeddedWB1ShowContextMenu(const QPoint& screenPos, bool fromKeyboard)
{
    if (!EventOnResourceRightClick && !EventOnBibleTextRightClick)
        return;
    const QPoint screen = fromKeyboard ? EmbeddedWB1->mapToGlobal(QPoint(0, 0)) : screenPos;
    const QPoint document = ClientToDocument(EmbeddedWB1->mapFromGlobal(screen));
    const TBrowserHit* hit = fromKeyboard ? nullptr : HitAt(document);
    const QString word = hit ? hit->Word : QString();
    const QString selected = SelectionExists() ? EmbeddedWB1->SelectedText() : QString();
    if (EventOnResourceRightClick) {
        EventOnResourceRightClick(FCurrentStatusLink, QString(), word, selected, screen.x(), screen.y());
        return;
    }
    int verse = Page.FLastActiveVerse;
    int listIndex = Page.FLastActiveVerseListIndex < 0 ? NextPrev.First : Page.FLastActiveVerseListIndex;
    if (!fromKeyboard && document.y() > 0) {
        verse = VerseAtPoint(document);
        listIndex = VerseListIndexAtPoint(document);
        if (listIndex < 0)
            listIndex = Page.FLastActiveVerseListIndex;
    }
    EventOnBibleTextRightClick(FCurrentStatusLink, QString(), word, selected, verse, listIndex, screen.x(),
                               screen.y());
}

void TFrameResourceView::DocumentClick(const QString& href)
{
    if (!FSinkConnected || href.isEmpty())
        return;
    QString link = href;
    if (link.startsWith(QLatin1String("about:blank"), Qt::CaseInsensitive))
        link.remove(0, 11);
    HandleLinkClick(link);
}

void TFrameResourceView::DocumentDblClick(const TBrowserHit& hit)
{
    if (!FSinkConnected)
        return;
    MouseInput.DownPoint.reset();
    MouseInput.Selecting = false;
    int verse = -1;
    if (BibleTextShown()) {
        if (hit.VerseTag >= 0) {
            verse = hit.VerseTag;
            if (FHighlightActiveVerse)
                HighlightPrimaryVerse(verse);
            Page.FLastActiveVerse = verse;
        }
        if (hit.VerseListIndex >= 0)
            Page.FLastActiveVerseListIndex = hit.VerseListIndex;
    }
    if (verse != -1)
        Requests.FProcessVerseTagDoubleClickOnIdle = verse;
    else if (!hit.Word.trimmed().isEmpty()) // the word the double click selected
        Requests.FProcessWordDoubleClickOnIdle = hit.Word.trimmed();
}

void TFrameResourceView::DocumentMouseDown(const TBrowserHit& hit)
{
    if (!FSinkConnected)
        return;
    MouseInput.DownTime = TickCount();
    MouseInput.DownPoint.reset();
    MouseInput.Dragging = false;
    MouseInput.Selecting = hit.Button == 0;
    if (MouseInput.Selecting)
        MouseInput.DownPoint = hit.ClientPos;
    HandleLinkHover(QString());
}

void TFrameResourceView::DocumentMouseMove(const TBrowserHit& hit)
{
    if (!FSinkConnected)
        return;
    if (BibleTextShown())
        Page.FLastHoverVerse = hit.Verse;
    // The report's point lies in the page. Ctrl is read from the keyboard: the engine also reports
    // moves of its own (after the page changed under the mouse) with the keys of the last real one.
    UpdateHoverClickAt(hit.ClientPos, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void TFrameResourceView::DocumentMouseUp(const TBrowserHit&)
{
    if (!FSinkConnected)
        return;
    MouseInput.DownPoint.reset();
    MouseInput.Selecting = false;
}

void TFrameResourceView::DocumentMouseWheel(const TBrowserHit& hit)
{
    // The page script keeps the engine from zooming on Ctrl+wheel: one notch is 25 %. A touchpad's
    // small deltas add up to a notch; a step of nothing would reset the zoom.
    if (!FSinkConnected || !(hit.Modifiers & Qt::ControlModifier))
        return;
    const int steps = WheelZoom.Add(hit.WheelDelta);
    if (steps != 0)
        AdjustZoom(steps);
}

void TFrameResourceView::DocumentSelectStart(const TBrowserHit&)
{
    // The engine's native selection is used; the page script refuses a start in the margin, the
    // verse widgets and the parts that are never selected.
}

void TFrameResourceView::EmbeddedWB1KeyDown(const QKeyEvent& event)
{
    switch (ViewKeyAction(event.key(), event.modifiers(), event.text(), bool(FOnHighlightKeyPress))) {
    case TViewKeyAction::UserHighlight:
        FOnHighlightKeyPress(this);
        break;
    case TViewKeyAction::NextHit:
        ScrollToKey(skdDown);
        break;
    case TViewKeyAction::PrevHit:
        ScrollToKey(skdUp);
        break;
    case TViewKeyAction::None:
        break;
    }
}
