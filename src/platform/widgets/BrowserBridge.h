/*
 * Turns the page script's reports into changes of the view's state and signals of the view. A
 * report first has to carry the serial of the page now shown; after that the state is updated
 * before the signal goes out, so that a receiver reading the view sees what the report said.
 * Reports of a document's end and of its first paint may come before the page counts as loaded,
 * while the others are dropped until then.
 */
#pragma once

#include "platform/widgets/BrowserPageScript.h"
#include "platform/widgets/BrowserView.h"

#include <QObject>
#include <QVariantMap>

/// The web channel object "qvview": our page script's reports arrive here. Each report names the
/// page serial it was made on; reports of a replaced page are dropped.
class TBrowserBridge : public QObject
{
    Q_OBJECT

public:
    explicit TBrowserBridge(TBrowserView* view) : QObject(view), FView(view) {}

public Q_SLOTS:
    void documentComplete(int serial, const QVariantMap& view, const QVariantMap& selection)
    {
        // Tests the serial alone: Loaded becomes true only through the MaybeComplete below, so
        // Current would refuse this report.
        if (serial != FView->FSerial)
            return;
        // The state has to be in place before MaybeComplete, which may run the queued commands and
        // emit DocumentComplete at once.
        FView->ApplyViewState(view);
        FView->ApplySelectionState(selection);
        FView->FScriptComplete = true;
        FView->MaybeComplete();
    }
    void painted(int serial)
    {
        if (serial == FView->FSerial)
            FView->Uncover();
    }
    void linkClick(int serial, const QString& href, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->LinkClicked(href, Remember(hit));
    }
    void linkHover(int serial, const QString& href)
    {
        if (!Current(serial))
            return;
        FView->FState.LinkUnderMouse = href;
        Q_EMIT FView->LinkHovered(href);
    }
    void dblClick(int serial, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->DoubleClicked(Remember(hit));
    }
    void mouse(int serial, const QString& kind, const QVariantMap& hit)
    {
        if (!Current(serial))
            return;
        // Refers to LastHit inside the view's state, so the next remembered hit overwrites it.
        const TBrowserHit& h = Remember(hit);
        if (kind == QLatin1String("context")) {
            FView->FState.ContextHit = h;
            const QVariant selection = hit.value(QStringLiteral("selection"));
            if (selection.isValid()) {
                FView->ApplySelectionState(selection.toMap());
                Q_EMIT FView->SelectionChanged();
            }
            // Does nothing if the engine has not asked for the menu yet; its later request then
            // finds ContextHit at the same point and needs no wait.
            FView->EmitPendingContextMenu();
        }
        else if (kind == QLatin1String("down"))
            Q_EMIT FView->MouseDown(h);
        else if (kind == QLatin1String("up"))
            Q_EMIT FView->MouseUp(h);
        else
            Q_EMIT FView->MouseMoved(h);
    }
    void wheel(int serial, const QVariantMap& hit)
    {
        // The hit is passed on without being remembered, so LastHit, which ElementIdAt reads,
        // stays that of the last click or mouse report.
        if (Current(serial))
            Q_EMIT FView->Wheel(HitFromMap(hit));
    }
    void selectStart(int serial, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->SelectStart(HitFromMap(hit));
    }
    void selection(int serial, const QVariantMap& selection)
    {
        if (!Current(serial))
            return;
        FView->ApplySelectionState(selection);
        Q_EMIT FView->SelectionChanged();
    }
    void scroll(int serial, const QVariantMap& view)
    {
        if (!Current(serial))
            return;
        FView->ApplyViewState(view);
        Q_EMIT FView->ScrollChanged(FView->FState.ScrollY);
    }

private:
    bool Current(int serial) const { return serial == FView->FSerial && FView->FState.Loaded; }
    const TBrowserHit& Remember(const QVariantMap& hit)
    {
        FView->FState.LastHit = HitFromMap(hit);
        return FView->FState.LastHit;
    }

    TBrowserView* FView;
};
