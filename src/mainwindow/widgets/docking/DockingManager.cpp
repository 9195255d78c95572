#include "mainwindow/widgets/docking/DockingManager.h"

#include "mainwindow/widgets/docking/DockAutoHide.h"
#include "mainwindow/widgets/docking/DockAutoHideFrame.h"
#include "mainwindow/widgets/docking/DockSeparatorStyle.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QUuid>

// --- TDockPanel

TDockPanel::TDockPanel(TDockingManager& Manager, const QString& Key, const QString& Caption, QWidget* Parent)
    : QDockWidget(Caption, Parent), FManager(Manager), FManagerGuard(&Manager)
{
    setObjectName(Key);
    FCaptionBar = new TDockCaptionBar(this);
    setTitleBarWidget(FCaptionBar);

    FCloseAction = new QAction(tr("Hide"), this);
    FUndockAction = new QAction(tr("Undock"), this);
    FAutoHideAction = new QAction(tr("Auto Hide"), this);
    FAutoHideAction->setCheckable(true);
    FCustomAction = new QAction(tr("Maximize/Restore"), this);
    connect(FCloseAction, &QAction::triggered, this, [this] {
        if (OnClose)
            OnClose(this);
        else
            FManager.HidePanel(this);
    });
    connect(FUndockAction, &QAction::triggered, this,
            [this] { FManager.FloatPanel(this, QRect(mapToGlobal(QPoint(0, 0)), size())); });
    connect(FAutoHideAction, &QAction::triggered, this,
            [this] { FManager.SetAutoHide(this, !FManager.IsAutoHidden(this)); });
    connect(FCustomAction, &QAction::triggered, this, [this] { Q_EMIT FManager.CustomButtonClicked(this); });

    connect(FCaptionBar, &TDockCaptionBar::CloseClicked, FCloseAction, &QAction::trigger);
    connect(FCaptionBar, &TDockCaptionBar::AutoHideClicked, FAutoHideAction, &QAction::trigger);
    connect(FCaptionBar, &TDockCaptionBar::MaximizeClicked, FCustomAction, &QAction::trigger);
}

void TDockPanel::SetPreferredSize(const QSize& Size)
{
    FPreferredSize = Size;
    updateGeometry();
}

void TDockPanel::SetMinimumPanelSize(const QSize& Size)
{
    setMinimumSize(Size.width(), Size.height() + FCaptionBar->sizeHint().height());
}

QWidget* TDockPanel::Content() const
{
    return FManagerGuard ? FManagerGuard->ContentOf(this) : widget();
}

QSize TDockPanel::sizeHint() const
{
    return FPreferredSize.expandedTo(minimumSize());
}

// --- TDockingManager: set-up

TDockingManager::TDockingManager(QMainWindow& Window)
    : QObject(&Window), FWindow(Window), FWindowGuard(&Window)
{
    Q_ASSERT(!Window.centralWidget());
    // No animated docks: a split or a tab is in place as soon as the layout is activated, which the
    // presets and the measurements after them rely on.
    FWindow.setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    FWindow.setDockNestingEnabled(true);
    FWindow.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    FSeparatorStyle = new TDockSeparatorStyle();
    FWindow.setStyle(FSeparatorStyle);
    FAutoHide = new TDockAutoHide(FWindow);
    connect(FAutoHide, &TDockAutoHide::PinClicked, this, [this](QDockWidget* Dock) {
        if (auto* panel = qobject_cast<TDockPanel*>(Dock); panel && FControls.contains(panel))
            SetAutoHide(panel, false);
    });
    connect(qApp, &QApplication::focusChanged, this, &TDockingManager::FocusChanged);
}

TDockingManager::~TDockingManager()
{
    delete FAutoHide.data();
    // The window must not keep a style that is freed here.
    if (FWindowGuard && FWindowGuard->style() == FSeparatorStyle)
        FWindowGuard->setStyle(nullptr);
    delete FSeparatorStyle;
}

// --- panels

TDockPanel* TDockingManager::AddPanel(const QString& Key, const QString& Caption)
{
    Q_ASSERT(Key.isEmpty() || !FindPanel(Key));
    const QString key = Key.isEmpty() ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper() : Key;
    auto* panel = new TDockPanel(*this, key, Caption, &FWindow);
    // In the window's layout from the start (hidden), so that every saved arrangement names every
    // panel and loading one hides the panels it has hidden; `FPlaced` tells whether it was ever shown.
    FWindow.addDockWidget(Qt::LeftDockWidgetArea, panel);
    panel->hide();
    FControls.append(panel);
    connect(panel, &QObject::destroyed, this, [this, panel] {
        FControls.removeOne(panel);
        FMaximizeHidden.removeAll(nullptr);
    });
    connect(panel, &QDockWidget::topLevelChanged, this, [this, panel](bool Floating) {
        UpdatePanel(panel);
        // Docked by Qt itself (the layer takes a panel off this list before it docks one): its size is
        // set once Qt has laid it out.
        if (!Floating && FNoDockedSize.contains(panel))
            QMetaObject::invokeMethod(
                this,
                [this, guard = QPointer<TDockPanel>(panel)] {
                    if (guard)
                        GiveRoomAfterQtDocked(guard);
                },
                Qt::QueuedConnection);
    });
    UpdatePanel(panel);
    if (OnRegister)
        OnRegister(panel);
    return panel;
}

TDockPanel* TDockingManager::FindPanel(const QString& Key) const
{
    for (TDockPanel* panel : FControls)
        if (panel->Key() == Key)
            return panel;
    return nullptr;
}

QWidget* TDockingManager::ContentOf(const TDockPanel* Panel) const
{
    if (!Panel)
        return nullptr;
    return FAutoHide ? FAutoHide->ContentOf(Panel) : Panel->widget();
}

TDockPanel* TDockingManager::PanelOf(QWidget* Widget)
{
    for (QWidget* w = Widget; w; w = w->parentWidget()) {
        if (auto* panel = qobject_cast<TDockPanel*>(w))
            return panel;
        // The content of a slid-out panel lives in the slide-out frame meanwhile.
        if (auto* frame = qobject_cast<TDockAutoHideFrame*>(w))
            return qobject_cast<TDockPanel*>(frame->Dock());
    }
    return nullptr;
}

void TDockingManager::FreePanel(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    Forget(Panel);
    delete Panel;
}

bool TDockingManager::SetPanelKey(TDockPanel* Panel, const QString& Key)
{
    if (!Panel || !FControls.contains(Panel) || Key.isEmpty())
        return false;
    const TDockPanel* owner = FindPanel(Key);
    if (owner && owner != Panel)
        return false;
    Panel->setObjectName(Key);
    return true;
}

void TDockingManager::Forget(TDockPanel* Panel)
{
    if (FMaximized == Panel)
        RestoreMaximized();
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    const bool tab = TabBarOf(Panel) != nullptr;
    FWindow.removeDockWidget(Panel);
    if (tab)
        ActivateLayout(); // the tab bar lets the panel go and names the new front tab
    FControls.removeOne(Panel);
    FMaximizeHidden.removeAll(Panel);
    if (FLastDocked == Panel)
        FLastDocked = nullptr;
    if (FActiveControl == Panel)
        SetActive(nullptr);
}

// --- active control

void TDockingManager::SetActiveControl(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    ShowPanel(Panel);
    QWidget* focus = nullptr;
    if (QWidget* content = Panel->Content()) {
        if (content->focusPolicy() != Qt::NoFocus || content->focusProxy()) {
            focus = content;
        } else {
            const auto children = content->findChildren<QWidget*>();
            for (QWidget* child : children)
                if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden()) {
                    focus = child;
                    break;
                }
        }
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes; the panel is the active control all the same.
    SetActive(Panel);
}

void TDockingManager::FocusChanged(QWidget* Old, QWidget* Now)
{
    Q_UNUSED(Old);
    TDockPanel* panel = PanelOf(Now);
    if (panel && FControls.contains(panel))
        SetActive(panel);
}

void TDockingManager::SetActive(TDockPanel* Panel)
{
    if (FActiveControl == Panel)
        return;
    if (FActiveControl)
        FActiveControl->CaptionBar()->SetActive(false);
    FActiveControl = Panel;
    if (Panel)
        Panel->CaptionBar()->SetActive(true);
    Q_EMIT ActiveControlChanged(Panel);
}

// --- lock and actions

void TDockingManager::SetLocked(bool Locked)
{
    FLocked = Locked;
    UpdateDocking();
}

void TDockingManager::UpdateDocking()
{
    const QList<TDockPanel*> panels = FControls;
    for (TDockPanel* panel : panels)
        UpdatePanel(panel);
    ActivateLayout();
}

void TDockingManager::UpdatePanel(TDockPanel* Panel)
{
    TDockPanelActions actions;
    actions.UndockEnabled = !FLocked && !FMaximized && !IsAutoHidden(Panel);
    if (OnUpdateActions)
        OnUpdateActions(Panel, actions);
    const bool floating = Panel->isFloating();
    Panel->FUndockAction->setEnabled(actions.UndockEnabled && !floating);
    if (floating && !Panel->updatesEnabled()) {
        // A panel that becomes a window of its own keeps the painting switch its parent had then: one
        // floated while the main window rebuilds its site unseen (a layout loaded with a floating
        // panel) would stay unpainted, black, as switching the main window's painting on again does
        // not reach the windows among its children. A window of its own paints for itself.
        Panel->setUpdatesEnabled(true);
    }
    if (floating) {
        // A floating panel moves by its caption whatever its features; it may dock (by dragging or
        // double-clicking the caption) only when allowed.
        const bool canDock = !FLocked && (!OnCanDock || OnCanDock(Panel));
        Panel->setAllowedAreas(canDock ? Qt::AllDockWidgetAreas : Qt::NoDockWidgetArea);
        Panel->setFeatures(canDock ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                                   : QDockWidget::NoDockWidgetFeatures);
        Panel->CaptionBar()->SetDragEnabled(true);
    } else {
        Panel->setAllowedAreas(Qt::AllDockWidgetAreas);
        Panel->setFeatures(actions.UndockEnabled
                               ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                               : QDockWidget::NoDockWidgetFeatures);
        Panel->CaptionBar()->SetDragEnabled(actions.UndockEnabled);
    }
    Panel->CaptionBar()->SetLocked(FLocked);
    Panel->CaptionBar()->SetCaptionStyle(FCaptionStyle);
    if (FDockingStyle)
        Panel->CaptionBar()->SetStyleMetrics(FDockingStyle->CaptionFontHeight,
                                             FDockingStyle->ActiveCaptionFontHeight,
                                             FDockingStyle->CaptionButtonSize);
    Panel->CaptionBar()->SetAutoHideAllowed(FAutoHideEnabled);
    const bool autoHidden = IsAutoHidden(Panel);
    Panel->FAutoHideAction->setEnabled(FAutoHideEnabled || autoHidden);
    Panel->FAutoHideAction->setChecked(autoHidden);
}

// --- auto-hide

void TDockingManager::SetAutoHideEnabled(bool Enabled)
{
    FAutoHideEnabled = Enabled;
    UpdateDocking();
}

void TDockingManager::SetAutoHide(TDockPanel* Panel, bool AutoHide)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    if (AutoHide) {
        if (!FAutoHideEnabled || IsAutoHidden(Panel) || !IsDocked(Panel) || FMaximized == Panel)
            return;
        Panel->FAutoHidePlace = PlaceRect(Panel).translated(-SiteRect().topLeft());
        FAutoHide->Add(Panel, TDockAutoHide::NearestEdge(FWindow, Panel));
    } else {
        if (!IsAutoHidden(Panel))
            return;
        FAutoHide->Remove(Panel);
    }
    UpdatePanel(Panel);
    ActivateLayout();
}

bool TDockingManager::IsAutoHidden(TDockPanel* Panel) const
{
    return Panel && FAutoHide && FAutoHide->Contains(Panel);
}

Qt::DockWidgetArea TDockingManager::AutoHideEdge(TDockPanel* Panel) const
{
    return FAutoHide ? FAutoHide->Edge(Panel) : Qt::NoDockWidgetArea;
}

// --- maximise

void TDockingManager::MaximizePanel(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel) || FMaximized == Panel)
        return;
    if (FMaximized) {
        // Another replaces the maximised one; the kept arrangement stays the one from before the first.
        FMaximized->CaptionBar()->SetMaximized(false);
    } else {
        ActivateLayout();
        FMaximizeState = FWindow.saveState();
    }
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    for (TDockPanel* other : FControls)
        if (other != Panel && !other->isHidden()) {
            other->hide();
            FMaximizeHidden.append(other);
        }
    if (IsDocked(Panel)) {
        Panel->show();
        Panel->FPlaced = true;
        FMaximizeHidden.removeAll(Panel);
    } else {
        DockAloneAndShow(Panel);
    }
    FMaximized = Panel;
    Panel->CaptionBar()->SetMaximized(true);
    UpdateDocking();
}

void TDockingManager::RestoreMaximized()
{
    if (!FMaximized && FMaximizeState.isEmpty())
        return;
    const QByteArray state = FMaximizeState;
    const QList<QPointer<TDockPanel>> hidden = FMaximizeHidden;
    if (FMaximized)
        FMaximized->CaptionBar()->SetMaximized(false);
    FMaximized = nullptr;
    FMaximizeState.clear();
    FMaximizeHidden.clear();
    if (!RestoreWindowState(state))
        for (const QPointer<TDockPanel>& panel : hidden)
            if (panel)
                panel->show();
    UpdateDocking();
}

void TDockingManager::DiscardMaximized()
{
    if (FMaximized)
        FMaximized->CaptionBar()->SetMaximized(false);
    FMaximized = nullptr;
    FMaximizeState.clear();
    FMaximizeHidden.clear();
    UpdateDocking();
}

// --- look

void TDockingManager::SetCaptionStyle(TDockCaptionStyle Style)
{
    FCaptionStyle = Style;
    for (TDockPanel* panel : FControls)
        panel->CaptionBar()->SetCaptionStyle(Style);
}

void TDockingManager::SetDockingStyle(const TDockingStyle& Style)
{
    FDockingStyle = Style;
    for (TDockPanel* panel : FControls)
        UpdatePanel(panel);
}

void TDockingManager::SetSplitterSize(int Pixels)
{
    FSeparatorStyle->SetSeparatorExtent(Pixels);
    ActivateLayout();
}

int TDockingManager::SplitterSize() const
{
    return FSeparatorStyle->SeparatorExtent();
}

TDockAutoHide& TDockingManager::AutoHide() const
{
    return *FAutoHide;
}
