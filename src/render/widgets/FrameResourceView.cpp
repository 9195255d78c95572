#include "render/widgets/FrameResourceView.h"

#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/MainServices.h"
#include "render/html/StudyTools.h"
#include "render/html/VerseListPaging.h"
#include "render/html/VerseWidgets.h"
#include "render/html/ViewVerseLinks.h"
#include "render/links/QVLink.h"
#include "render/widgets/VerseClipboard.h"
#include "render/widgets/ViewHoverClick.h"
#include "render/widgets/ViewLinkHandler.h"
#include "render/widgets/ViewPrinting.h"
#include "render/widgets/ViewSelection.h"
#include "render/widgets/ViewStylesUI.h"
#include "render/widgets/ViewVerseColors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <cmath>

bool OpticalZoomSupported = true;

namespace {

/// The view that asked for the focus last; it gets it on the next idle turn.
QPointer<TFrameResourceView> PendingFocusFrame;

/// The view whose first page the others wait for (HoldFirstLoadsFor); null when none holds them.
QPointer<TFrameResourceView> FirstLoadLead;

const QString kVerseContainerPrefix = QStringLiteral("Zqvbidvctnr");

/// Optical zoom needs an engine newer than major version 7. The version is read from the engine's
/// user agent ("Chrome/<major>."); a version that is not there leaves zoom supported.
void InitOpticalZoomSupported()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static const QRegularExpression version(QStringLiteral("Chrome/([^.\\s]*)"));
    const QRegularExpressionMatch match = version.match(QWebEngineProfile::defaultProfile()->httpUserAgent());
    if (!match.hasMatch())
        return;
    bool ok = false;
    const int major = match.captured(1).toInt(&ok);
    OpticalZoomSupported = ok && major > 7;
}

} // namespace

void HoldFirstLoadsFor(TFrameResourceView* Lead, int FallbackMs)
{
    FirstLoadLead = Lead;
    // The timer's context is the lead: a lead that went released the hold already.
    if (Lead)
        QTimer::singleShot(FallbackMs, Lead, [Lead] {
            if (FirstLoadLead == Lead)
                FirstLoadLead = nullptr;
        });
}

TFrameResourceView* PendingFocusView()
{
    return PendingFocusFrame.data();
}

TFrameResourceView::TFrameResourceView(QWidget* owner) : QWidget(owner)
{
    InitOpticalZoomSupported();
    setAttribute(Qt::WA_OpaquePaintEvent);

    EmbeddedWB1 = new TBrowserView(this);
    EmbeddedWB1->hide(); // shown on an idle turn once it has a page
    Colors = std::make_unique<TViewVerseColors>(Page, *EmbeddedWB1, NextPrev);
    Selection = std::make_unique<TViewSelection>(*EmbeddedWB1);
    Printing = std::make_unique<TViewPrinting>(*EmbeddedWB1);

    TimerScrollUpdate = new QTimer(this);
    TimerScrollUpdate->setInterval(25);
    connect(TimerScrollUpdate, &QTimer::timeout, this, &TFrameResourceView::SmoothScrollStep);
    // Auto-scroll of a drag selection of our own; the engine's native selection scrolls itself.
    TimerSelectionScrollUpdate = new QTimer(this);
    TimerSelectionScrollUpdate->setInterval(100);
    connect(TimerSelectionScrollUpdate, &QTimer::timeout, TimerSelectionScrollUpdate, &QTimer::stop);

    FLinkHandler = std::make_unique<TViewLinkHandler>(*this);

    PopupMenuCopyVerses = new TGridPopupMenu(this);
    PopupMenuCopyVerses->setObjectName(QStringLiteral("PopupMenuCopyVerses"));
    PUCopyVerse = new QAction(QStringLiteral("Copy Verse"), this);
    PopupMenuCopyVerses->AddItem(PUCopyVerse);
    connect(PUCopyVerse, &QAction::triggered, this, &TFrameResourceView::PUCopyVerseClick);

    HoverClick = new TViewHoverClick(*EmbeddedWB1, this);
    HoverClick->LinkFor = [this](const TViewHoverTarget& target) { return HoverClickLinkFor(target); };
    HoverClick->OnInserted = [this](const QString& link, const QString& text) {
        FHasHoverClickRange = true;
        FCurrentHoverClickText = text;
        HandleLinkHover(link);
    };
    HoverClick->OnInside = [this] {
        // The hint depends on Alt: shown anew when Alt changed over the same link.
        const bool alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
        if (!FLastHoverLinkSrc.isEmpty() && alt != FLastHoverLinkAlt)
            HandleLinkHover(FLastHoverLinkSrc);
    };
    HoverClick->OnRemoved = [this] {
        FHasHoverClickRange = false;
        FCurrentHoverClickText.clear();
        HandleLinkHover(QString());
    };
    EmbeddedWB1->SetKeyRouter([this](const QKeyEvent& event) {
        switch (ViewKeyRoute(event.key(), event.modifiers(), event.text(), bool(FOnHighlightKeyPress))) {
        case TViewKeyRoute::View:
            return TBrowserKeyRoute::Owner;
        case TViewKeyRoute::FrameShortcuts:
            return TBrowserKeyRoute::Window;
        case TViewKeyRoute::Browser:
            break;
        }
        return TBrowserKeyRoute::Engine;
    });
    connect(EmbeddedWB1, &TBrowserView::KeyPressed, this, &TFrameResourceView::EmbeddedWB1KeyDown);

    connect(EmbeddedWB1, &TBrowserView::DocumentComplete, this,
            &TFrameResourceView::EmbeddedWB1DocumentComplete);
    connect(EmbeddedWB1, &TBrowserView::LinkHovered, this, &TFrameResourceView::EmbeddedWB1StatusTextChange);
    connect(EmbeddedWB1, &TBrowserView::ContextMenuRequested, this,
            &TFrameResourceView::EmbeddedWB1ShowContextMenu);
    connect(
        EmbeddedWB1, &TBrowserView::LinkClicked, this, [this](const QString& href, const TBrowserHit& hit) {
            FClickModifiers = hit.Modifiers; // the keys as they were at the click, not when its report came
            DocumentClick(href);
            FClickModifiers.reset();
        });
    connect(EmbeddedWB1, &TBrowserView::DoubleClicked, this, &TFrameResourceView::DocumentDblClick);
    connect(EmbeddedWB1, &TBrowserView::MouseDown, this, &TFrameResourceView::DocumentMouseDown);
    connect(EmbeddedWB1, &TBrowserView::MouseMoved, this, &TFrameResourceView::DocumentMouseMove);
    connect(EmbeddedWB1, &TBrowserView::MouseUp, this, &TFrameResourceView::DocumentMouseUp);
    connect(EmbeddedWB1, &TBrowserView::Wheel, this, &TFrameResourceView::DocumentMouseWheel);
    connect(EmbeddedWB1, &TBrowserView::SelectStart, this, &TFrameResourceView::DocumentSelectStart);
    connect(EmbeddedWB1, &TBrowserView::BackRequested, this, &TFrameResourceView::DoBackMessage);
    connect(EmbeddedWB1, &TBrowserView::ForwardRequested, this, &TFrameResourceView::DoForwardMessage);

    TIdleDispatcher::Instance().Add(this, [this](bool& done) { ApplicationEvents1Idle(done); });
}

TFrameResourceView::~TFrameResourceView()
{
    // The browser is deleted with the children, after this view's members: what it reports on its
    // way out (the link under the mouse going empty) must not reach the link handler or the owner.
    EmbeddedWB1->disconnect(this);
}

// --- page cycle

void TFrameResourceView::SetSource(const QString& text)
{
    SmoothScrollingProgress.Scrolling = false;
    TimerScrollUpdate->stop();
    FreezeRedraw();
    DisconnectDocumentEvents();
    Page.FLoaded = false;
    Page.FCurrentSource = text;
    Requests.FLoadSourceOnIdle = true;
}

void TFrameResourceView::ClearViewer()
{
    MouseInput.DownPoint.reset();
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    Page.ClearVerses();
    DisconnectDocumentEvents();
    Page.FLoaded = false;
    SetSource((BibleTextShown() ? FStylesB : FStylesR) + QLatin1String("<p>&nbsp;</p>"));
    Page.FHasAudioLinks = false;
    Page.FResourceTextType = rttGeneric;
}

void TFrameResourceView::SetViewProperties(const TPropertiesResourceView& props)
{
    FStylesR = BuildViewStyleSheet(props.BackgroundColor, props.TextColor, props.LinkColor, props.MainSize,
                                   props.MainFont, false);
    FStylesB = BuildViewStyleSheet(props.BackgroundColor, props.TextColor, props.LinkColor, props.MainSize,
                                   props.MainFont, true);
    SetBackground(props.BackgroundColor);
}

void TFrameResourceView::SetViewProperties(const TPropertiesBibleView& props)
{
    FStylesR = BuildViewStyleSheet(props.BackgroundColor, props.TextColor, Properties.DefaultLinkColor,
                                   props.MainSize, props.MainFont, false);
    FStylesB = BuildViewStyleSheet(props.BackgroundColor, props.TextColor, Properties.DefaultLinkColor,
                                   props.MainSize, props.MainFont, true);
    FBibleViewProps = props;
    SetBackground(props.BackgroundColor);
}

void TFrameResourceView::SetBackground(TColor color)
{
    FBGColor = color;
    EmbeddedWB1->SetBackgroundColor(ColorToQColor(FBGColor));
    update();
}

void TFrameResourceView::LoadPendingSource()
{
    MouseInput.DownPoint.reset();
    DisconnectDocumentEvents();
    ClearLinkHover(); // the link under the mouse goes with its page
    Requests.FLoadSourceOnIdle = false;
    Colors->PageReplaced();
    FLastScrollPctPos = -1;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestoreCursor
    {
        ~TRestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restoreCursor;
    EmbeddedWB1->SetHtml(Page.FCurrentSource);
    FPageHandedOver = true;
    EmbeddedWB1->update();
    if (Page.FResourceTextType == rttVerseList)
        Requests.FHighlightStringMatchesOnIdle = true;
}

void TFrameResourceView::EmbeddedWB1DocumentComplete()
{
    // A page handed over meanwhile is not loaded yet: this completion belongs to the one before it.
    if (Requests.FLoadSourceOnIdle)
        return;
    if (FirstLoadLead == this)
        FirstLoadLead = nullptr;
    Page.FLoaded = true;
    SetZoomPct(Properties.GlobalZoomPct);
    if (!FNoSelectMode)
        ConnectDocumentEvents();
}

/// Each turn, in this order: the pending page load (which ends the turn); the browser shown and
/// aligned; pending hit marking; once the page is complete and its hits are marked, the redraw
/// unfrozen (which ends the
/// turn, so that the page is painted before anything is done to it); then the pending scroll
/// position, find, element to the middle, named anchor, verse to the top, active verse and top
/// verse; the focus request; the focus border; the double clicks and hover clicks for the main
/// window; the element to the top; hover-click tracking while Ctrl is held.
void TFrameResourceView::ApplicationEvents1Idle(bool& done)
{
    done = true;
    const QPoint mouse = EmbeddedWB1->mapFromGlobal(QCursor::pos());
    if (Requests.FLoadSourceOnIdle) {
        if (!FirstLoadLead || FirstLoadLead == this)
            LoadPendingSource();
        return;
    }
    // Not before its first page, nor while that is on its way (held frozen for it): its area would
    // show black.
    if (EmbeddedWB1->isHidden() && FPageHandedOver && !EmbeddedWB1->IsBusy())
        EmbeddedWB1->show();
    AlignBrowser();
    if (Requests.FHighlightStringMatchesOnIdle) {
        Requests.FHighlightStringMatchesOnIdle = false;
        HighlightStringMatches();
    }
    if (Page.FLoaded && Requests.FSetRedrawIdle && !Colors->Pending()) {
        EmbeddedWB1->setUpdatesEnabled(true);
        EmbeddedWB1->update();
        update();
        Requests.FSetRedrawIdle = false;
        done = false; // the pending requests follow on the next turn, without waiting for input
        return;
    }
    if (Page.FLoaded)
        RunPendingRequests();
    if (Requests.FFocusOnIdle) {
        Requests.FFocusOnIdle = false;
        if (PendingFocusFrame == this) {
            PendingFocusFrame = nullptr;
            if (isVisible())
                EmbeddedWB1->setFocus(Qt::OtherFocusReason);
        }
    }
    if (!LeftButtonDown()) {
        const QColor unfocused = ColorToQColor(FBGColor);
        if (ViewerFocused()) {
            if (FBorderColor != QColor(Qt::black))
                SetBorderColor(Qt::black);
        } else if (FBorderColor != unfocused) {
            SetBorderColor(unfocused);
        }
    }
    RunPendingMouseActions();
    if (Page.FLoaded && !Requests.FScrollIDToTopOnIdle.isEmpty())
        ScrollIDToTop(Requests.FScrollIDToTopOnIdle);
    if (Page.FLoaded) {
        const auto overBrowser = [this] {
            const QWidget* underMouse = QApplication::widgetAt(QCursor::pos());
            return underMouse == EmbeddedWB1 || EmbeddedWB1->isAncestorOf(underMouse);
        };
        // Ctrl is read from the keyboard, so that it counts also while another widget has the focus;
        // the page is asked again only when something changed, or each answer would ask anew.
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        const bool alt = keys & Qt::AltModifier;
        if ((keys & Qt::ControlModifier) && overBrowser()) {
            if (!FHoverIdleWanted || mouse != FLastIdleMouseClientPos || alt != FHoverIdleAlt)
                UpdateHoverClickRange(mouse, keys);
            FHoverIdleWanted = true;
        } else {
            FHoverIdleWanted = false;
            if (FHasHoverClickRange)
                ClearHoverClickRange();
        }
        FHoverIdleAlt = alt;
        // A drag selection of our own would follow the mouse here; the native one needs nothing.
        if (!LeftButtonDown() && MouseInput.Selecting) {
            MouseInput.DownPoint.reset();
            MouseInput.Selecting = false;
        }
    }
    FLastIdleMouseClientPos = mouse;
}

void TFrameResourceView::RunPendingRequests()
{
    Requests.RunPageRequests({
        .SetPosition = [this](int position) { SetPosition(position); },
        .FindFirst = [this](const QString& findString) { FindFirst(findString); },
        .ScrollToID = [this](const QString& id) { ScrollToID(id); },
        .PositionToNamedAnchor = [this](const QString& anchor) { PositionToNamedAnchor(anchor); },
        .ScrollToVerse = [this](int verse) { ScrollToVerse(verse, true); },
        .SetActiveVerse = [this](int verse) { SetActiveVerse(verse); },
        .SetTopVerse = [this](int verse) { SetTopVerse(verse); },
    });
}

void TFrameResourceView::RunPendingMouseActions()
{
    Requests.RunMouseRequests({
        .VerseTagDoubleClicked =
            [this](int verse) {
                if (!Main)
                    return;
                Main->BibleVerseTagDoubleClicked(verse, false);
                if (FIsInClonedFrame)
                    Main->SetFrameBibleVerse(verse);
            },
        .HoverClicked =
            [this](const QString& text, bool alt) {
                ClearHoverClickRange();
                if (FOnHoverClick)
                    FOnHoverClick(this, text, alt);
            },
        .WordDoubleClicked =
            [this](const QString& word) {
                if (!FDoDblClickAction || !Main)
                    return;
                if (BibleTextShown())
                    Main->BibleWordDoubleClicked(word);
                else
                    Main->ResourceWordDoubleClicked(word);
            },
    });
}

// --- focus, state

void TFrameResourceView::FocusViewer()
{
    Requests.FFocusOnIdle = true;
    PendingFocusFrame = this;
}

bool TFrameResourceView::ViewerFocused() const
{
    return EmbeddedWB1->hasFocus();
}

bool TFrameResourceView::DocumentReady() const
{
    return Page.FLoaded && !Requests.FSetRedrawIdle && EmbeddedWB1->IsLoaded() && !EmbeddedWB1->IsBusy();
}

int TFrameResourceView::TopVerse() const
{
    return Page.TopVerse(Page.FLoaded ? EmbeddedWB1->State().TopVerse : -1);
}

int TFrameResourceView::Position() const
{
    return EmbeddedWB1->ScrollPosition();
}

TVerseList TFrameResourceView::GetVerseLinkListNonChrono(bool UseBreaks) const
{
    return VerseLinksInPage(Page.FCurrentSource, Main ? Main->KJVBible() : nullptr, UseBreaks);
}

bool TFrameResourceView::SelectionExists() const
{
    return Page.FLoaded && EmbeddedWB1->SelectionExists();
}

void TFrameResourceView::SetScrollBarsEnabled(bool value)
{
    FScrollBarsEnabled = value;
    EmbeddedWB1->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, value);
}

// --- zoom and coordinates

void TFrameResourceView::SetZoomPct(int value)
{
    if (!Page.FLoaded || !OpticalZoomSupported)
        return;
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
    return static_cast<int>(std::lround(100.0 * EmbeddedWB1->width() / documentWidth));
}

void TFrameResourceView::AdjustZoom(int delta)
{
    SetZoomPct(delta == 0 ? 100 : FLastZoomAdjust + 25 * delta);
}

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
    const int pct = DocumentScalePct();
    return QPoint(MulDiv(clientPos.x(), pct, 100), MulDiv(clientPos.y(), pct, 100));
}

// --- commands

bool TFrameResourceView::FindFirst(const QString& findString)
{
    if (!Page.FLoaded) {
        Requests.FFindFirstOnIdle = findString;
        return true;
    }
    EmbeddedWB1->FindFirst(findString,
                           WebColor(ResolveColorRgb(Properties.KeyHilightColor, &PaletteSystemColorRgb)));
    return true;
}

void TFrameResourceView::FindDialog()
{
    EmbeddedWB1->ShowFindDialog();
}

void TFrameResourceView::CopyToClipboard()
{
    if (!SelectionExists())
        return;
    if (BibleTextShown())
        SmartBibleCopy(Properties.ForcePlainTextCopy1, false, false);
    else
        EmbeddedWB1->CopySelection();
}

void TFrameResourceView::DoBackMessage()
{
    if (FOnBrowseBack) {
        FOnBrowseBack(this);
        return;
    }
    if (FPageSelector && FPageSelector->currentIndex() > 0) {
        FPageSelector->setCurrentIndex(FPageSelector->currentIndex() - 1);
        PageSelectorChange();
        FocusViewer();
    }
}

void TFrameResourceView::DoForwardMessage()
{
    if (FOnBrowseForward) {
        FOnBrowseForward(this);
        return;
    }
    if (FPageSelector && FPageSelector->currentIndex() >= 0 &&
        FPageSelector->currentIndex() < FPageSelector->count() - 1) {
        FPageSelector->setCurrentIndex(FPageSelector->currentIndex() + 1);
        PageSelectorChange();
        FocusViewer();
    }
}

QWidget* TFrameResourceView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (QLatin1String(w->metaObject()->className()).startsWith(QLatin1String("TFrame")))
            return w;
    }
    return nullptr;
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
    Page.FLastActiveVerse = verse;
    if (FHighlightActiveVerse)
        HighlightPrimaryVerse(verse);
}

void TFrameResourceView::SetPosition(int value)
{
    SmoothScrollingProgress.Scrolling = false;
    TimerScrollUpdate->stop();
    if (Page.FLoaded)
        EmbeddedWB1->ScrollTo(value);
    else
        Requests.FSetScrollPosOnIdle = value;
}

void TFrameResourceView::ScrollIDToTop(const QString& id)
{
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
    Page.LastScrolledKey = NextScrolledKey(Page.LastScrolledKey, Page.KeyCount, Direction);
    const QString id = QStringLiteral("skey") + QString::number(Page.LastScrolledKey);
    const bool loaded = Page.FLoaded; // ScrollToID finds no element on a page not yet loaded
    ScrollToID(id);
    if (loaded)
        Selection->SelectElementText(id);
}

void TFrameResourceView::ScrollMidToPercent(double ScrollPct)
{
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
    if (pos == FLastScrollPctPos)
        return;
    EmbeddedWB1->ScrollTo(pos);
    FLastScrollPctPos = pos;
}

// --- selection and copy

void TFrameResourceView::SelectAll()
{
    if (Page.FLoaded)
        Selection->SelectAll();
}

void TFrameResourceView::SelectNone()
{
    if (Page.FLoaded)
        Selection->SelectNone();
}

void TFrameResourceView::SelectWordAtPos(int ScreenX, int ScreenY)
{
    if (Page.FLoaded)
        Selection->SelectWordAt(ClientToDocument(EmbeddedWB1->mapFromGlobal(QPoint(ScreenX, ScreenY))));
}

void TFrameResourceView::WhenSelectionCurrent(std::function<void()> done)
{
    EmbeddedWB1->RefreshState(std::move(done));
}

void TFrameResourceView::SelectVerseTagText(int Verse)
{
    if (Verse > 0 && Page.FLoaded)
        Selection->SelectElementText(QStringLiteral("Xqvbidvt") + QString::number(Verse));
}

QString TFrameResourceView::GetSelectedText(bool AsHTML) const
{
    return Page.FLoaded ? Selection->SelectedText(AsHTML, BibleTextShown()) : QString();
}

QString TFrameResourceView::SelText() const
{
    return GetSelectedText(false);
}

QString TFrameResourceView::SelectedTextRawHTML() const
{
    return GetSelectedText(true);
}

QString TFrameResourceView::SelectionSpanExpand()
{
    return SelectionExists() ? Selection->SpanExpand() : QString();
}

void TFrameResourceView::SmartBibleCopy(bool plainText, bool append, bool copyAll)
{
    if (!Page.FLoaded || !BibleTextShown() || (!copyAll && !SelectionExists()))
        return;
    CopyMarkedHtmlToClipboard(copyAll ? Page.FCurrentSource : EmbeddedWB1->SelectedHtml(), plainText, append);
}

void TFrameResourceView::SetNoSelectMode()
{
    FNoSelectMode = true;
    EmbeddedWB1->SetTextSelectable(false);
    update(); // no border from now on
}

void TFrameResourceView::Print()
{
    Printing->Print(window());
}

// --- internal operations

/// Redraw stays frozen from a page change (or a resize) until the first idle turn after the page
/// is complete, so that no partial page is painted.
void TFrameResourceView::FreezeRedraw()
{
    if (!Requests.FSetRedrawIdle)
        EmbeddedWB1->setUpdatesEnabled(false);
    Requests.FSetRedrawIdle = true;
}

/// Runs on every idle turn. Only a real realignment forgets the last fractional scroll position: a
/// reset on every turn would let the audio's scroll requests fight a user who scrolled away.
void TFrameResourceView::AlignBrowser()
{
    const QRect target(1, 1, std::max(0, width() - 2), std::max(0, height() - 2));
    if (EmbeddedWB1->geometry() != target) {
        FreezeRedraw();
        EmbeddedWB1->setGeometry(target);
        FLastScrollPctPos = -1;
    }
}

void TFrameResourceView::ConnectDocumentEvents()
{
    FSinkConnected = true;
}

void TFrameResourceView::DisconnectDocumentEvents()
{
    FSinkConnected = false;
}

void TFrameResourceView::SetBorderColor(const QColor& color)
{
    FBorderColor = color;
    update();
}

bool TFrameResourceView::LeftButtonDown() const
{
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

void TFrameResourceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The browser covers all but a 1-pixel frame: the border, hidden in no-select mode. Until the
    // browser shows (once it has a page) the inside has the page's background.
    painter.fillRect(rect(), FNoSelectMode ? palette().color(QPalette::Window) : FBorderColor);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ColorToQColor(FBGColor));
}

void TFrameResourceView::resizeEvent(QResizeEvent* event)
{
    FreezeRedraw();
    AlignBrowser();
    QWidget::resizeEvent(event);
}

void TFrameResourceView::leaveEvent(QEvent* event)
{
    Page.FLastHoverVerse = -1;
    QWidget::leaveEvent(event);
}

// --- verse-list paging

void TFrameResourceView::SetPageSelector(QComboBox* selector)
{
    if (FPageSelector)
        disconnect(FPageSelector, nullptr, this, nullptr);
    FPageSelector = selector;
    if (selector)
        connect(selector, &QComboBox::activated, this, [this] { PageSelectorChange(); });
}

void TFrameResourceView::PageSelectorChange()
{
    if (!FPageSelector || FPageSelector->currentIndex() < 0)
        return;
    NextPrev.First = FPageSelector->currentIndex() * kVerseListPageSize;
    DoShouldStopAudio();
    RebuildVersePage();
}

void TFrameResourceView::DoShouldStopAudio()
{
    if (EventShouldStopAudio)
        EventShouldStopAudio(this);
}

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

/// The owner's handler first; then the view's own links here, and every other link through the
/// link handler. A module that cannot be read while the link is followed is reported, never raised
/// into the browser's event delivery.
void TFrameResourceView::HandleLinkClick(const QString& linkSrc)
{
    if (linkSrc.trimmed().isEmpty())
        return;
    bool done = false;
    if (FOnCustomLinkClick)
        FOnCustomLinkClick(this, linkSrc, done);
    if (done)
        return;
    const Qt::KeyboardModifiers keys = FClickModifiers.value_or(QGuiApplication::queryKeyboardModifiers());
    const TViewLinkAction action = ParseViewLink(linkSrc, LinkPage());
    try {
        if (!HandleVersePageLink(action, keys))
            FLinkHandler->Execute(action, keys);
    } catch (const Exception& e) {
        FLinkHandler->Report(e.Message());
    }
}

/// Hints are not shown during a drag selection nor before the page is loaded; a pressed left button
/// hides them.
void TFrameResourceView::HandleLinkHover(const QString& linkSrc)
{
    if (MouseInput.Selecting)
        return;
    FLastHoverLinkAlt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    FLastHoverLinkSrc = linkSrc;
    if (!Page.FLoaded)
        return;
    bool done = false;
    if (FOnCustomLinkHover)
        FOnCustomLinkHover(this, linkSrc, done);
    if (done)
        return;
    FLinkHandler->ShowHint(ParseViewLink(linkSrc, LinkPage()), FLastHoverLinkAlt, LeftButtonDown());
}

void TFrameResourceView::ClearLinkHover()
{
    const bool shown = !FCurrentStatusLink.isEmpty() || !FLastHoverLinkSrc.isEmpty();
    FCurrentStatusLink.clear();
    FLastHoverLinkSrc.clear();
    if (!shown)
        return;
    // Also while no page is loaded: the hint and the status text of the link must not outlive it.
    bool done = false;
    if (FOnCustomLinkHover)
        FOnCustomLinkHover(this, QString(), done);
    if (!done)
        FLinkHandler->ShowHint(ParseViewLink(QString(), LinkPage()), false, false);
}

TViewLinkPage TFrameResourceView::LinkPage() const
{
    TViewLinkPage page;
    page.VerseText = BibleTextShown();
    page.VerseList = Page.FResourceTextType == rttVerseList;
    page.VerseListLength = static_cast<int>(Page.FBibleTextVerseList.size());
    return page;
}

void TFrameResourceView::UpdateHoverClickRange(const QPoint& clientPos, Qt::KeyboardModifiers keys)
{
    const bool wanted = (keys & Qt::ControlModifier) && EmbeddedWB1->rect().contains(clientPos);
    UpdateHoverClickAt(ClientToDocument(clientPos), wanted);
}

/// Not while a page is on its way, no owner takes hover clicks, a modal form is active or the left
/// button drags a selection.
void TFrameResourceView::UpdateHoverClickAt(const QPoint& documentPos, bool wanted)
{
    if (!Page.FLoaded || !FOnHoverClick || EmbeddedWB1->IsBusy() || QApplication::activeModalWidget() ||
        (MouseInput.Selecting && LeftButtonDown()))
        return;
    if (!wanted) {
        if (FHasHoverClickRange)
            ClearHoverClickRange();
        return;
    }
    HoverClick->Update(documentPos);
}

QString TFrameResourceView::HoverClickLinkFor(const TViewHoverTarget& target) const
{
    if (target.Verse < 0)
        return target.Text.isEmpty() ? QString() : HoverClickLink(target.Text);
    if (!FBible || target.Verse < 1 || target.Verse > FBible->NumberOfVerses())
        return QString(); // a verse number the page invented, or no Bible to name it in
    QString link;
    BuildSingleVerseLink(target.Verse, *FBible, false, link, false);
    return link;
}

bool TFrameResourceView::ClearHoverClickRange()
{
    if (!FHasHoverClickRange || !Page.FLoaded || EmbeddedWB1->IsBusy())
        return false;
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    HandleLinkHover(QString()); // the hint was the link's
    return HoverClick->Clear();
}

void TFrameResourceView::PUCopyVerseClick()
{
    if (FBible) {
        const int verse = PUCopyVerse->data().toInt();
        CopyVerseSpanToClipboard(verse, verse, *FBible);
    }
}

// --- verse pages

TVersePageContext TFrameResourceView::VersePageContext() const
{
    TVersePageContext c;
    c.Bible = FBible;
    c.CompareBible = FCompareBible;
    c.ViewProps = FBibleViewProps;
    c.HideMargin = HideMargin;
    c.ShowLinkToPrevVerse = ShowLinkToPrevVerse;
    c.ShowLinkToNextVerse = ShowLinkToNextVerse;
    c.StylesB = FStylesB;
    c.CommentsArray = CommentsArray;
    c.DictsArray = DictsArray;
    c.StrongsData = StrongsData;
    c.ResolveSystemColor = &PaletteSystemColorRgb;
    TVerseWidgetContext widgets;
    widgets.FavoriteCommentaries = FFavoriteCommentaries;
    widgets.HasAudioLinks = Page.FHasAudioLinks;
    if (Main) {
        c.EditCommentaries = Main->EditCommentaries();
        c.KJVBible = Main->KJVBible();
        c.KJVSLBible = Main->KJVSLBible();
        c.UserHighlighter = Main->UserHighlighter();
        if (const TParagraphMap* map = Main->PMap())
            c.ParagraphStarts = [map](int verse) { return ParagraphStarts(map, verse); };
        widgets.KJVBible = Main->KJVBible();
    }
    c.VerseWidgets = [widgets](bool asListIndex, int listIndex, int verse) {
        return BuildVerseWidgets(widgets, asListIndex, listIndex, verse);
    };
    return c;
}

// --- entry pages and generic text

void TFrameResourceView::LoadResourceText(const QString& Text, const QString& Title,
                                          const TEntryOrigin& Origin, int HiLightVerseLow, int HiLightVerseHi,
                                          const QString& AssetFolder)
{
    const TWaitCursor wait;
    FreezeRedraw();
    Page.FLoaded = false;
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    Page.ClearVerses();
    Requests.FScrollIDOnIdle.clear();
    Page.FTitle = Title;
    Page.BeenLinked = false;
    Page.LastScrolledKey = -1;
    Page.KeyCount = 0;
    Page.VersesLinkedBitmap.reset();
    ClearViewer();
    FHilightVerseHi = HiLightVerseHi;
    FHilightVerseLo = HiLightVerseLow;

    TEntryPageRequest request;
    request.Text = Text;
    request.Title = Title;
    request.SpecialSubTitle = SpecialSubTitle;
    request.HiLightVerseLow = HiLightVerseLow;
    request.HiLightVerseHi = HiLightVerseHi;
    request.AssetFolder = AssetFolder;
    request.SearchKeys = ResultHighlightData;
    request.Origin = Origin;
    TEntryPageContext context;
    context.KJVBible = Main ? Main->KJVBible() : nullptr;
    context.StylesR = FStylesR;
    context.BackgroundColor = FBGColor;
    context.ResolveSystemColor = &PaletteSystemColorRgb;
    context.ImageStoreDir = QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
    // A page that cannot be built leaves the empty page of ClearViewer, never half of this one.
    TEntryPage page = BuildEntryPage(request, context);

    Page.VersesLinkedBitmap = std::move(page.Links.VersesLinkedBitmap);
    Page.BeenLinked = page.Links.BeenLinked;
    Page.KeyCount = page.KeyCount;
    Requests.FScrollIDOnIdle = page.ScrollIDOnIdle;
    Page.FResourceTextType = rttBookCmty;
    SetSource(page.Html);
}

void TFrameResourceView::LoadGenericText(const QString& Text)
{
    FreezeRedraw();
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    Page.ClearVerses();
    Requests.FScrollIDOnIdle.clear();
    Page.FLoaded = false;
    Page.FTitle.clear();
    Page.BeenLinked = false;
    Page.LastScrolledKey = -1;
    Page.KeyCount = 0;
    ClearViewer();
    FHilightVerseHi = 0;
    FHilightVerseLo = 0;
    Page.VersesLinkedBitmap.reset();
    Page.FResourceTextType = rttGeneric;
    SetSource(BuildGenericPage(Text, FStylesR));
}

/// An empty list shows an empty page in the Bible styles: no rows, no page navigation, an empty page
/// selector, and no active verse. Without a Bible the view state is reset as for a page, but the page
/// shown stays as it is, loaded and drawn: no new page would ever unfreeze it.
int TFrameResourceView::LoadVerses(const TVerseList& NewVerseList, const TVerseList& NewProxRangeList,
                                   bool AsVerseList, const TQVSearchKeysData& SearchKeyData)
{
    const TWaitCursor wait;
    if (FBible) {
        FreezeRedraw();
        Page.FLoaded = false;
        Page.FHighlightedVerseContainerElement.clear();
        Page.FHighlightedVerseSecondaryContainerElement.clear();
    }
    Page.FLastHoverVerse = -1;
    Page.FLastActiveVerse = NewVerseList.empty() ? -1 : NewVerseList.front();
    Page.FLastActiveVerseListIndex = 0;
    Page.FLastHighlightedSecondaryVerse = 0;
    Page.FLastHighlightedSecondaryVerseAsListItem = -1;
    // The arguments may be the view's own kept lists and keys (a page change): copy before assigning.
    const TVerseList verseList = NewVerseList;
    const TVerseList proxRangeList = NewProxRangeList;
    ResultHighlightData = SearchKeyData;
    Page.LAsVerseList = AsVerseList;
    Requests.FScrollIDOnIdle.clear();
    Page.LastScrolledKey = -1;
    Page.KeyCount = 0;
    Page.FHasAudioLinks = !FBibleViewProps.ParaMode && EventBibleVersePlayAudio && StudyTools &&
                          StudyTools->HasAudioVerseTiming() && Properties.IncludePlayButtonOnVerseBibleView;
    FFavoriteCommentaries = FavoriteCommentarySlots(CommentsArray, Properties);
    if (!FBible)
        return 0;
    Page.FBibleTextVerseList = verseList;
    Page.FBibleTextProxRangeList = proxRangeList;

    const int length = static_cast<int>(verseList.size());
    const TVerseListPageWindow window = VerseListPageWindow(NextPrev.Show, NextPrev.First, length);
    NextPrev.First = window.First;
    NextPrev.Last = window.Last;
    if (FPageSelector) {
        FPageSelector->clear();
        if (length > 0) {
            FPageSelector->addItems(VerseListPageSelectorItems(verseList, NextPrev.Show, window, *FBible));
            FPageSelector->setCurrentIndex(NextPrev.Show ? NextPrev.First / kVerseListPageSize : 0);
        }
    }
    Page.FLastActiveVerseListIndex = NextPrev.First;

    TVersePageRequest request;
    request.VerseList = verseList;
    request.ProxRangeList = proxRangeList;
    request.AsVerseList = AsVerseList;
    request.SearchKeyData = ResultHighlightData;
    request.First = window.First;
    request.Last = window.Last;
    if (length > 0)
        request.PageNavigation = VerseListPageNavigation(NextPrev.Show, window, length,
                                                         static_cast<bool>(FOnVerseListResultMapClick));
    const TVersePage page = BuildVersePage(request, VersePageContext());
    FBibleViewProps.ShowFootnotes = page.ShowFootnotes;
    Page.KeyCount = page.KeyCount;
    Page.FResourceTextType = AsVerseList ? rttVerseList : rttBible;
    SetSource(page.Html);
    return page.VerseCount;
}

int TFrameResourceView::LoadVerses(const TVerseList& NewVerseList, bool AsVerseList)
{
    Page.FBibleTextProxRangeList.clear();
    return LoadVerses(NewVerseList, TVerseList(), AsVerseList, TQVSearchKeysData());
}

void TFrameResourceView::RebuildVersePage()
{
    const TVerseList verses = Page.FBibleTextVerseList;
    const TVerseList ranges = Page.FBibleTextProxRangeList;
    const TQVSearchKeysData keys = ResultHighlightData;
    LoadVerses(verses, ranges, Page.LAsVerseList, keys);
}

void TFrameResourceView::LoadPageForVerseListIndex(int ListIndex)
{
    if (Page.FResourceTextType != rttVerseList || (ListIndex >= NextPrev.First && ListIndex <= NextPrev.Last))
        return;
    NextPrev.First = VerseListPageStart(ListIndex);
    RebuildVersePage();
}

bool TFrameResourceView::VerseListSync(int VerseNum)
{
    const TVerseList& list = Page.FBibleTextVerseList;
    if (!Page.FLoaded || Page.FResourceTextType != rttVerseList || list.empty())
        return false;
    const int a = VerseListSyncIndex(list, Page.FBibleTextProxRangeList, VerseNum);
    if (a < 0 || a >= static_cast<int>(list.size()))
        return false;
    Requests.FScrollVerseOnIdle = list[a];
    if (a < NextPrev.First || a > NextPrev.Last) {
        NextPrev.First = VerseListPageStart(a);
        RebuildVersePage();
    }
    return true;
}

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

// --- links of verse pages

/// The links that concern the view itself and its owner. Numbers were checked by ParseViewLink.
bool TFrameResourceView::HandleVersePageLink(const TViewLinkAction& action, Qt::KeyboardModifiers keys)
{
    using enum TViewLinkKind;
    const bool shift = keys & Qt::ShiftModifier;
    switch (action.Kind) {
    case vlkResultMap:
        if (FOnVerseListResultMapClick)
            FOnVerseListResultMapClick(this);
        return true;
    case vlkNamedAnchor:
        PositionToNamedAnchor(action.Text);
        return true;
    case vlkPlayVerse:
        // The number is the list index on verse-list pages, the verse on Bible text.
        if (EventBibleVersePlayAudio)
            EventBibleVersePlayAudio(action.Number, shift);
        return true;
    case vlkHoverClick:
        Requests.FProcessHoverClickOnIdle = action.Text;
        Requests.FProcessHoverClickOnIdleAlt = keys & Qt::AltModifier;
        return true;
    case vlkWidgetCopy:
        if (shift && Page.FResourceTextType != rttVerseList)
            ShowCopyVerseRangeMenu(action.Number);
        else if (FBible)
            CopyVerseSpanToClipboard(action.Number, action.Number, *FBible);
        return true;
    case vlkWidgetSync:
        if (Main)
            Main->BibleVerseTagDoubleClicked(action.Number, true);
        SetActiveVerse(action.Number);
        // A view of another panel keeps the main Bible panel in step, without bringing it forward.
        if (Main && Main->FrameBible() && GetParentFrame() != Main->FrameBible())
            Main->SetFrameBibleVerseQuietly(action.Number);
        return true;
    case vlkClickNewEntry:
        if (EventOnClickNewEntry)
            EventOnClickNewEntry(action.Number);
        return true;
    case vlkPageNav:
        DoShouldStopAudio();
        NextPrev.First = action.Number;
        RebuildVersePage();
        return true;
    default:
        return false;
    }
}

/// The items break into columns of the grid popup: a range item whose absolute verse plus 1 is a
/// multiple of 20 starts a new column, never the first range item.
void TFrameResourceView::ShowCopyVerseRangeMenu(int verse)
{
    if (!FBible || verse < 1 || verse > FBible->NumberOfVerses())
        return;
    PopupMenuCopyVerses->Clear(); // the range items are its children; PUCopyVerse is the view's
    PopupMenuCopyVerses->AddItem(PUCopyVerse);
    int book = 0;
    int chapter = 0;
    int verseInChapter = 0;
    FBible->GetReference(verse, book, chapter, verseInChapter);
    const int lastVerse = FBible->GetVerseNum(book, chapter, 255);
    for (int v = verse + 1; v <= lastVerse; ++v) {
        int b = 0;
        int c = 0;
        int n = 0;
        FBible->GetReference(v, b, c, n);
        auto* item = new QAction(QStringLiteral("To v. %1").arg(n), PopupMenuCopyVerses);
        PopupMenuCopyVerses->AddItem(item, (v + 1) % 20 == 0 && v > verse + 1);
        item->setData(v);
        item->setStatusTip(
            QStringLiteral("Copy %1 to clipboard").arg(FBible->ReadableVerseRefs(verse, v, false)));
        connect(item, &QAction::triggered, this, [this, verse, v] {
            if (FBible)
                CopyVerseSpanToClipboard(verse, v, *FBible);
        });
    }
    const QString reference = FBible->ReadableVerseRef(static_cast<std::uint16_t>(verse), false);
    PUCopyVerse->setData(verse);
    PUCopyVerse->setText(reference);
    PUCopyVerse->setStatusTip(QStringLiteral("Copy %1 to clipboard").arg(reference));
    PopupMenuCopyVerses->Popup(QCursor::pos());
}
