/*
 * Changes the percentage in Properties.GlobalZoomPct, pushes it to the resource views and shows
 * the result in the menus and on the status bar button. The zoom commands all end in
 * SetGlobalZoomPct, which stores the value, passes it to the collected views and refreshes the
 * button. Captions, icon and check marks are recomputed from the stored percentage and the views'
 * real zooms when a menu opens or the window falls idle. CreateControls has to run before
 * UpdateChecks, UpdateFontActions or StepFontSizes, which use its actions without a null test. The
 * font-size commands work separately, on the MainSize fields of Properties.
 */
#include "mainwindow/widgets/chrome/MainZoom.h"

#include "mainwindow/widgets/chrome/StatusPopupMenu.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/IdleDispatcher.h"
#include "render/widgets/FrameResourceView.h"
#include "tools/widgets/FormEnglishStrongs.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

// Percentage points that one zoom command moves; the steps count from the current value, so 110
// goes to 135 and not to 125.
constexpr int kZoomStep = 25;
/// Two views whose zooms differ by at most this many percentage points count as equal.
constexpr int kZoomTolerance = 4;
/// The range of the panels' font sizes that the font-size commands step through.
constexpr int kMinFontSize = 6;
// Both limits can be reached: 19 still steps up to 20, and 20 stays.
constexpr int kMaxFontSize = 20;

/// Moves `Size` one point by `Delta` unless it has reached the limit that way; true when it moved.
bool StepSize(int& Size, int Delta)
{
    // Just the limit in the direction of travel is tested, so a stored size outside the range can
    // come back: 24 stays at 24 for Delta 1 but becomes 23 for Delta -1.
    if (Delta > 0 ? Size >= kMaxFontSize : Size <= kMinFontSize)
        return false;
    Size += Delta;
    return true;
}

/// Whether one of the four panel sizes can still move by `Delta`.
bool CanStepPanelSizes(int Delta)
{
    // These tests are the reverse of the one in StepSize and must change with it, or a command
    // would be enabled and move nothing. The default font size is left out, so it alone does not
    // keep a command enabled.
    for (int size : {Properties.BibleViewProperties.MainSize, Properties.VerseListViewProperties.MainSize,
                     Properties.BookViewProperties.MainSize, Properties.CommentaryViewProperties.MainSize})
        if (Delta > 0 ? size < kMaxFontSize : size > kMinFontSize)
            return true;
    return false;
}

/// Appends the resource views below `Parent` in child order; a view's own children are not searched.
void CollectViewsBelow(QObject* Parent, QList<TFrameResourceView*>& List)
{
    // The children also include layouts, actions and other objects that are not widgets; the
    // search goes down through widgets only.
    for (QObject* child : Parent->children()) {
        if (auto* view = qobject_cast<TFrameResourceView*>(child))
            List.append(view);
        else if (child->isWidgetType())
            CollectViewsBelow(child, List);
    }
}

} // namespace

TMainZoom::TMainZoom(TMain& Owner) : QObject(&Owner), FOwner(Owner) {}

// The order matters: the actions and FPercentItems must exist before FillMenu copies them into the
// two menus. Meant for one call, as a second would append the percentage items again.
void TMainZoom::CreateControls(QMenu& ViewMenu, QStatusBar& StatusBar)
{
    ActionZoomIn = new QAction(QStringLiteral("Zoom In"), &FOwner);
    ActionZoomIn->setObjectName(QStringLiteral("ActionZoomIn"));
    ActionZoomIn->setIcon(QIcon::fromTheme(QStringLiteral("zoom-in")));
    // Ctrl+= reaches the command without Shift on keyboards where plus is the shifted equals key.
    // The keypad's plus carries its own modifier and so needs its own sequence.
    ActionZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))});
    connect(ActionZoomIn, &QAction::triggered, this, &TMainZoom::ActionZoomInExecute);

    ActionZoomOut = new QAction(QStringLiteral("Zoom Out"), &FOwner);
    ActionZoomOut->setObjectName(QStringLiteral("ActionZoomOut"));
    ActionZoomOut->setIcon(QIcon::fromTheme(QStringLiteral("zoom-out")));
    ActionZoomOut->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))});
    connect(ActionZoomOut, &QAction::triggered, this, &TMainZoom::ActionZoomOutExecute);

    ActionZoomResetAll = new QAction(QStringLiteral("100%"), &FOwner);
    ActionZoomResetAll->setObjectName(QStringLiteral("ActionZoomResetAll"));
    ActionZoomResetAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0));
    connect(ActionZoomResetAll, &QAction::triggered, this, [this] { SetGlobalZoomPct(100); });

    ActionZoomStatusButton = new QAction(&FOwner);
    ActionZoomStatusButton->setObjectName(QStringLiteral("ActionZoomStatusButton"));
    connect(ActionZoomStatusButton, &QAction::triggered, this, &TMainZoom::ActionZoomStatusButtonExecute);
    // The icon from the start (no panel differs yet): the status bar has its final height when the
    // window is first laid out, instead of growing under the panels at the first idle turn.
    SetStatusButtonIcon(QStringLiteral("zoom-original"));

    // The percentage items in menu order; the 100% place is the reset action's.
    for (int percent : {400, 200, 150, 125, 100, 75, 50}) {
        // For 100 the loop reuses the reset action, which already has its shortcut and its
        // connection; connecting it again here would set the zoom twice for one click.
        QAction* action = ActionZoomResetAll;
        if (percent != 100) {
            action = new QAction(QStringLiteral("%1%").arg(percent), &FOwner);
            action->setObjectName(QStringLiteral("ZoomP%1").arg(percent));
            connect(action, &QAction::triggered, this, [this, percent] { SetGlobalZoomPct(percent); });
        }
        // Clicking a checkable action flips its mark by itself, whatever the zoom is; UpdateChecks
        // puts the marks right before a menu shows them again.
        action->setCheckable(true);
        FPercentItems.append({action, percent});
    }

    ViewMenu.addSeparator();
    ZoomViewMenuItem = ViewMenu.addMenu(QStringLiteral("Zoom"));
    ZoomViewMenuItem->setObjectName(QStringLiteral("ZoomViewMenuItem"));
    FillMenu(*ZoomViewMenuItem);
    // Tied to the View menu and not to the submenu, because the submenu's title carries the
    // percentage and is already visible when the View menu opens.
    connect(&ViewMenu, &QMenu::aboutToShow, this, &TMainZoom::UpdateChecks);

    StatusPopupMenuZoom = new TStatusPopupMenu(&FOwner);
    StatusPopupMenuZoom->setObjectName(QStringLiteral("StatusPopupMenuZoom"));
    StatusPopupMenuZoom->SetHeightAdjustComponent(&StatusBar);
    FillMenu(*StatusPopupMenuZoom);
    connect(StatusPopupMenuZoom, &QMenu::aboutToShow, this, &TMainZoom::UpdateChecks);

    RzToolButtonGlobalZoom = new QToolButton(&StatusBar);
    RzToolButtonGlobalZoom->setObjectName(QStringLiteral("RzToolButtonGlobalZoom"));
    // The button takes its text, icon and enabled state from this action, so later updates change
    // the action alone.
    RzToolButtonGlobalZoom->setDefaultAction(ActionZoomStatusButton);
    RzToolButtonGlobalZoom->setMenu(StatusPopupMenuZoom);
    // A click on the main part triggers the default action, while the arrow beside it opens the
    // pop-up menu.
    RzToolButtonGlobalZoom->setPopupMode(QToolButton::MenuButtonPopup);
    RzToolButtonGlobalZoom->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    RzToolButtonGlobalZoom->setAutoRaise(true);
    StatusBar.insertWidget(0, RzToolButtonGlobalZoom);

    // Hiding the controls would leave the keys working, so the actions are disabled as well, which
    // switches off their shortcuts.
    if (!OpticalZoomSupported) {
        RzToolButtonGlobalZoom->hide();
        for (QAction* action : {ActionZoomStatusButton, ActionZoomResetAll, ActionZoomIn, ActionZoomOut})
            action->setEnabled(false);
        ZoomViewMenuItem->menuAction()->setVisible(false);
    }

    ActionFontPlus = new QAction(QStringLiteral("Increase Font Sizes"), &FOwner);
    ActionFontPlus->setObjectName(QStringLiteral("ActionFontPlus"));
    ActionFontPlus->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    connect(ActionFontPlus, &QAction::triggered, this, [this] { StepFontSizes(1); });
    ActionFontMinus = new QAction(QStringLiteral("Decrease Font Sizes"), &FOwner);
    ActionFontMinus->setObjectName(QStringLiteral("ActionFontMinus"));
    ActionFontMinus->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    connect(ActionFontMinus, &QAction::triggered, this, [this] { StepFontSizes(-1); });
    // The keys work through the window's own copies; the menu items are shown only without zoom.
    FOwner.addActions({ActionZoomIn, ActionZoomOut, ActionZoomResetAll, ActionFontPlus, ActionFontMinus});
    // The menu item is a separate action that triggers the real one. Hiding an action also turns
    // off its shortcut, so hiding this one leaves Ctrl+] on ActionFontPlus working.
    IncreaseFontSizes1 = ViewMenu.addAction(ActionFontPlus->text(), ActionFontPlus, &QAction::trigger);
    IncreaseFontSizes1->setObjectName(QStringLiteral("IncreaseFontSizes1"));
    DecreaseFontSizes1 = ViewMenu.addAction(ActionFontMinus->text(), ActionFontMinus, &QAction::trigger);
    DecreaseFontSizes1->setObjectName(QStringLiteral("DecreaseFontSizes1"));
    IncreaseFontSizes1->setVisible(!OpticalZoomSupported);
    DecreaseFontSizes1->setVisible(!OpticalZoomSupported);
    connect(&ViewMenu, &QMenu::aboutToShow, this, &TMainZoom::UpdateFontActions);

    // Brought up to date when the window falls idle: the panels come after the status bar, and the
    // views' zoom can change under it. Nothing wakes the window for it while it rests.
    TIdleDispatcher::Instance().Add(this, [this](bool&) {
        UpdateStatusButton();
        UpdateFontActions();
    });
    // Sets the caption alone, without asking the views for their zoom; the first idle turn does
    // the full update.
    ActionZoomStatusButton->setText(QStringLiteral("%1%").arg(Properties.GlobalZoomPct));
}

// Both menus get the same action objects, so one check mark or enabled state serves the two. The
// actions belong to the window and not to the menus.
void TMainZoom::FillMenu(QMenu& Menu)
{
    Menu.addAction(ActionZoomIn);
    Menu.addAction(ActionZoomOut);
    Menu.addSeparator();
    for (const TPercentItem& item : FPercentItems)
        Menu.addAction(item.Action);
}

void TMainZoom::SetGlobalZoomPct(int Value)
{
    // The value is stored as given, without a range check; the zoom in and out commands clamp
    // theirs before they call.
    Properties.GlobalZoomPct = Value;
    for (TFrameResourceView* view : CollectResourceViews())
        view->SetZoomPct(Value);
    UpdateStatusButton();
}

QList<TFrameResourceView*> TMainZoom::CollectResourceViews() const
{
    QList<TFrameResourceView*> list = FOwner.Docking().FindInPanels<TFrameResourceView>();
    // The index is looked up on every call and may not exist yet. While it is hidden, its views
    // neither receive a new percentage nor count in the comparison.
    if (auto* index = FOwner.findChild<TFormEnglishStrongs*>(); index && index->isVisible())
        CollectViewsBelow(index, list);
    return list;
}

// Each view is compared with the first one counted, not with its neighbour: 100, 104 and 96 are
// equal although the last two are 8 apart, while 100 and 105 are not. With no view to count the
// answer is true.
bool TMainZoom::GetAllVisiblePanelZoomsEqual() const
{
    bool haveReference = false;
    int reference = 0;
    for (TFrameResourceView* view : CollectResourceViews()) {
        // A view outside the docking panels has no panel here and is counted; a view in a panel
        // that is not visible is skipped.
        const TDockPanel* panel = TDockingManager::PanelOf(view);
        if (panel && !panel->isVisible())
            continue;
        const int zoom = view->GetRealZoomPct();
        if (!haveReference) {
            reference = zoom;
            haveReference = true;
        } else if (std::abs(zoom - reference) > kZoomTolerance) {
            return false;
        }
    }
    return true;
}

void TMainZoom::ActionZoomInExecute()
{
    // A step that would pass the maximum lands on it, so repeated commands stay there.
    SetGlobalZoomPct(std::min(Properties.GlobalZoomPct + kZoomStep, kMaxGlobalZoomPct));
}

void TMainZoom::ActionZoomOutExecute()
{
    // The same at the lower end: the minimum is where the steps stop.
    SetGlobalZoomPct(std::max(Properties.GlobalZoomPct - kZoomStep, kMinGlobalZoomPct));
}

void TMainZoom::ActionZoomStatusButtonExecute()
{
    // Views that differ are first brought to the stored percentage, without a step. Once they
    // agree, clicks go round 100, 125, 150 and back to 100; 75 goes to 100, and 140 goes to 165
    // and then to 100.
    const int percent = Properties.GlobalZoomPct;
    if (!GetAllVisiblePanelZoomsEqual())
        SetGlobalZoomPct(percent);
    else if (percent < 100 || percent >= 150)
        SetGlobalZoomPct(100);
    else
        SetGlobalZoomPct(percent + kZoomStep);
}

void TMainZoom::UpdateStatusButton()
{
    // The action is null until CreateControls has made it, so a zoom set before that is stored and
    // passed on without touching the button.
    if (!ActionZoomStatusButton)
        return;
    ActionZoomStatusButton->setText(QStringLiteral("%1%").arg(Properties.GlobalZoomPct));
    const bool equal = GetAllVisiblePanelZoomsEqual();
    SetStatusButtonIcon(equal ? QStringLiteral("zoom-original") : QStringLiteral("zoom-fit-best"));
}

void TMainZoom::SetStatusButtonIcon(const QString& Name)
{
    // The name is kept as a property of the action because a QIcon is not easily compared. Without
    // this test each idle turn would set the icon anew and make the button update.
    if (ActionZoomStatusButton->property("zoomIcon").toString() != Name) {
        ActionZoomStatusButton->setIcon(QIcon::fromTheme(Name));
        ActionZoomStatusButton->setProperty("zoomIcon", Name);
    }
}

void TMainZoom::UpdateChecks()
{
    // An item is checked only on an exact match: at 175, reached from 150 by zooming in, no item
    // has a mark. When the views differ, the marks go and the title loses its percentage.
    const bool equal = GetAllVisiblePanelZoomsEqual();
    for (const TPercentItem& item : FPercentItems)
        item.Action->setChecked(equal && item.Percent == Properties.GlobalZoomPct);
    QString caption = QStringLiteral("Zoom");
    if (equal)
        caption += QStringLiteral(" (%1%)").arg(Properties.GlobalZoomPct);
    ZoomViewMenuItem->setTitle(caption);
    UpdateStatusButton();
}

void TMainZoom::StepFontSizes(int Delta)
{
    // Lives until the end of the function, so that it covers the refresh and both reloads below.
    const TSuppressPanelShow suppress;
    // Both sizes move before the one display update that follows, so a single call serves the two.
    StepSize(Properties.BibleViewProperties.MainSize, Delta);
    StepSize(Properties.VerseListViewProperties.MainSize, Delta);
    FOwner.UpdateBibleTextDisplays(false);
    // StepSize stands first in the condition so that the size changes even when the panel does not
    // exist; the other way round, the step would be lost. The commentary below works the same way.
    if (StepSize(Properties.BookViewProperties.MainSize, Delta) && FOwner.FrameDict())
        FOwner.FrameDict()->Reload();
    if (StepSize(Properties.CommentaryViewProperties.MainSize, Delta) && FOwner.FrameComment())
        FOwner.FrameComment()->Reload();
    StepSize(Properties.DefaultFont.MainSize, Delta);
    UpdateFontActions();
}

void TMainZoom::UpdateFontActions()
{
    // Runs after a step, when the View menu opens and at idle. The menu items are separate
    // actions, so they have to copy the enabled state.
    ActionFontPlus->setEnabled(CanStepPanelSizes(1));
    ActionFontMinus->setEnabled(CanStepPanelSizes(-1));
    IncreaseFontSizes1->setEnabled(ActionFontPlus->isEnabled());
    DecreaseFontSizes1->setEnabled(ActionFontMinus->isEnabled());
}
