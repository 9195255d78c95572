#include "render/widgets/FrameResourceView.h"

#include "modules/widgets/QVPropertiesUI.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/ViewVerseLinks.h"
#include "render/widgets/ViewHoverClick.h"
#include "render/widgets/ViewLinkHandler.h"
#include "render/widgets/ViewPrinting.h"
#include "render/widgets/ViewSelection.h"
#include "render/widgets/ViewStylesUI.h"
#include "render/widgets/ViewVerseColors.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

bool OpticalZoomSupported = true;

namespace {

/// The view that asked for the focus last; it gets it on the next idle turn.
QPointer<TFrameResourceView> PendingFocusFrame;

/// The view whose first page the others wait for (HoldFirstLoadsFor); null when none holds them.
QPointer<TFrameResourceView> FirstLoadLead;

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
    FLongPageCover = new QWidget(this);
    FLongPageCover->setAutoFillBackground(true);
    FLongPageCover->hide();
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
    // The owner (a panel whose members are already gone when it deletes its children) is not called
    // back while the members and children of this view go.
    FOnHoverClick = nullptr;
    FOnHoverClickHint = nullptr;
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
    if (text.size() >= kLongPageLength) {
        QPalette colors = FLongPageCover->palette();
        colors.setColor(QPalette::Window, ColorToQColor(FBGColor));
        FLongPageCover->setPalette(colors);
        FLongPageCover->setGeometry(EmbeddedWB1->geometry());
        FLongPageCover->show();
        FLongPageCover->raise();
    }
}

bool TFrameResourceView::PageCovered() const
{
    return !FLongPageCover->isHidden();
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
    // A long page is laid out once it is parsed (it is covered until it is loaded anyway), where it
    // can be only near the view.
    EmbeddedWB1->SetHtml(Page.FCurrentSource, Page.FCurrentSource.size() >= kLongPageLength);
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
        FLongPageCover->hide();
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
            const int page = EmbeddedWB1->PageSerial();
            if (!FHoverIdleWanted || mouse != FLastIdleMouseClientPos || alt != FHoverIdleAlt ||
                page != FHoverIdlePage) {
                FHoverIdleWanted = UpdateHoverClickRange(mouse, keys);
                FHoverIdlePage = page;
            }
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
                if (!MainNavigation)
                    return;
                MainNavigation->BibleVerseTagDoubleClicked(verse, false);
                if (FIsInClonedFrame)
                    MainNavigation->SetFrameBibleVerse(verse);
            },
        .HoverClicked =
            [this](const QString& text, bool alt) {
                ClearHoverClickRange();
                if (FOnHoverClick)
                    FOnHoverClick(this, text, alt);
            },
        .WordDoubleClicked =
            [this](const QString& word) {
                if (!FDoDblClickAction || !MainNavigation)
                    return;
                if (BibleTextShown())
                    MainNavigation->BibleWordDoubleClicked(word);
                else
                    MainNavigation->ResourceWordDoubleClicked(word);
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
    return Page.FLoaded && !Requests.FSetRedrawIdle && !Requests.PageRequestsParked() && EmbeddedWB1->IsLoaded() &&
           !EmbeddedWB1->IsBusy();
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
    return VerseLinksInPage(Page.FCurrentSource, MainModules ? MainModules->KJVBible() : nullptr, UseBreaks);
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

QWidget* TFrameResourceView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (QLatin1String(w->metaObject()->className()).startsWith(QLatin1String("TFrame")))
            return w;
    }
    return nullptr;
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
        FLongPageCover->setGeometry(target);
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
    // The mouse left the view: a link it was over is left too, also when the page did not report it.
    ClearLinkHover();
    QWidget::leaveEvent(event);
}
