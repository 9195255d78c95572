/*
 * Builds the preset arrangements of the docking site and keeps the layout lock around every
 * rearrangement. Choosing a preset runs one path: the site is emptied, a table of steps docks the
 * main panels in order, results and clone panels follow as tabs, and panels without modules are
 * hidden. The lock lives both in the settings and in the docking layer; a scope guard clears both
 * while panels move and puts them back before lock and auto-hide are applied again. Work on
 * results, clones and module lists goes through optional hooks. The menu actions only mirror the
 * settings, so each command ends by refreshing them.
 */
#include "mainwindow/widgets/layouts/MainLayouts.h"

#include "mainwindow/widgets/docking/DockingManager.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "render/widgets/DlgWarnInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFile>
#include <QInputDevice>
#include <QLabel>
#include <QMainWindow>
#include <QProxyStyle>
#include <QSet>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace {

const char* const kLayoutCustomText =
    "Enabling layout customization is an advanced feature that allows you to undock or move the Bible, "
    "Books, Commentaries, and Search panels by clicking and dragging their <i>caption bars</i>. Please "
    "see the documentation for detailed instructions.<br><br>At any time, you can use the <b>Restore "
    "Layout</b> function on the View menu or toolbar to reset the locations of the panels.";
constexpr int kLayoutCustomHelpContext = 1650;

using P = TLayoutPanel;
using R = TDockRegion;
using E = TDockEdge;

// The pictures: Classic: results over books on the left, Bible over commentaries on the right.
// Bible on Left: Bible over results, books over commentaries. Right Tabbed: the Bible over the full
// height, results over books and commentaries as tabs. Results/Cmty/Books: Bible over books, results
// over commentaries.
const TLayoutPreset kClassic{P::Results,
                             {{P::Bibles, R::Right, P::Results, E::Left, 0.45},
                              {P::Books, R::Bottom, P::Results, E::Top, 0.4},
                              {P::Commentaries, R::Bottom, P::Bibles, E::Top, 0.6}}};
// On a 1000 by 800 site the left edge of Books goes to 500, the top of Results to 544 (0.68 of
// 800) and the top of Commentaries to 400. Books must come before Commentaries, which docks below
// it.
const TLayoutPreset kBibleLeft{P::Bibles,
                               {{P::Books, R::Right, P::Bibles, E::Left, 0.5},
                                {P::Results, R::Bottom, P::Bibles, E::Top, 0.68},
                                {P::Commentaries, R::Bottom, P::Books, E::Top, 0.5}}};
// The last step makes a tab, so its edge and its 0.0 are never used: both `PlaceStep` and
// `PlaceEdge` leave early for `Inside`.
const TLayoutPreset kBibleLeftRightTabbed{P::Bibles,
                                          {{P::Results, R::Right, P::Bibles, E::Left, 0.5},
                                           {P::Commentaries, R::Bottom, P::Results, E::Top, 0.4},
                                           {P::Books, R::Inside, P::Commentaries, E::Top, 0.0}}};
// The first step splits the site into two columns; the next two each split one column, so they
// must come after it.
const TLayoutPreset kBibleResultsCmtyBooks{P::Bibles,
                                           {{P::Results, R::Right, P::Bibles, E::Left, 0.5},
                                            {P::Books, R::Bottom, P::Bibles, E::Top, 0.5},
                                            {P::Commentaries, R::Bottom, P::Results, E::Top, 0.5}}};

// Asks for the devices known at the moment of the call. `CreateActions` calls it once, so a touch
// screen attached later does not make the splitter action appear.
bool HasTouchScreen()
{
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice* device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

// The parent owns the action, so the pointer is valid as long as the window is.
QAction* MakeAction(QWidget* parent, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

// Both old values are read in the initialiser list, before the body clears them. Guards may nest:
// an inner one saves and restores "unlocked", and only the outermost brings the real lock back.
TLayoutUnlock::TLayoutUnlock(TDockingManager& Docking)
    : FDocking(Docking), FSetting(Properties.LayoutLocked), FLayer(Docking.Locked())
{
    Properties.LayoutLocked = false;
    FDocking.SetLocked(false);
}

// Restores the values saved at construction, so a change of the lock made during the guard's life
// is overwritten.
TLayoutUnlock::~TLayoutUnlock()
{
    Properties.LayoutLocked = FSetting;
    FDocking.SetLocked(FLayer);
}

// The result points to a constant of this file and must not be freed. `ltCustom` gives null like
// an unknown number, because a custom layout has no steps here.
const TLayoutPreset* LayoutPreset(int LayoutType)
{
    switch (LayoutType) {
    case ltClassic:
        return &kClassic;
    case ltBibleLeft:
        return &kBibleLeft;
    case ltBibleLeftRightTabbed:
        return &kBibleLeftRightTabbed;
    case ltBibleResultsCmtyBooks:
        return &kBibleResultsCmtyBooks;
    default:
        return nullptr;
    }
}

bool VisualThemesEnabled(const QStyle& Style)
{
    // The application's style is a proxy over the style chosen (for the hint timing): its base names it.
    const auto* proxy = qobject_cast<const QProxyStyle*>(&Style);
    // A proxy without a base style is judged by its own name. A proxy over "Windows" gives false,
    // one over "Fusion" gives true.
    const QStyle& chosen = proxy && proxy->baseStyle() ? *proxy->baseStyle() : Style;
    return chosen.name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

TMainLayouts::TMainLayouts(TDockingManager& Docking, const TMainLayoutPanels& Panels)
    : QObject(&Docking), FDocking(Docking), FPanels(Panels)
{
    // The actions come first because every later refresh uses them without a null check.
    CreateActions();
    // The handler catches panels registered from now on; the loop below it handles those the
    // manager already holds.
    FDocking.OnRegister = [this](TDockPanel* Panel) { RegisterPanel(Panel); };
    for (TDockPanel* panel : FDocking.Controls())
        RegisterPanel(panel);
    FDocking.OnCanDock = [this](TDockPanel* Panel) { return CanDock(Panel); };
    connect(&FDocking, &TDockingManager::CustomButtonClicked, this, &TMainLayouts::MaximizeButtonExecute);
}

TMainLayouts::~TMainLayouts() = default;

QWidget* TMainLayouts::Window() const
{
    return &FDocking.Window();
}

void TMainLayouts::CreateActions()
{
    QWidget* window = Window();
    ActionSetLayoutClassic = MakeAction(window, "ActionSetLayoutClassic", QStringLiteral("Orrindel Classic"));
    ActionSetLayoutBibleLeft =
        MakeAction(window, "ActionSetLayoutBibleLeft", QStringLiteral("Bible on Left"));
    ActionSetLayoutBibleLeft_RightTabbed =
        MakeAction(window, "ActionSetLayoutBibleLeft_RightTabbed",
                   QStringLiteral("Bible on Left; Results on Right; Books and Commentaries below Results"));
    ActionSetLayoutlsBibleResultsCmtyBooks = MakeAction(
        window, "ActionSetLayoutlsBibleResultsCmtyBooks",
        QStringLiteral("Bible on Left; Results on Right; Books below Bible; Commentaries below Results"));

    // The preset in force is checked; none while a custom layout is.
    FPresetGroup = new QActionGroup(this);
    // The optional form of exclusivity lets the checked action be unchecked. With the strict form
    // `UpdateActions` could not clear the last tick when no preset is in force.
    FPresetGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QAction*, int> presets[] = {
        {ActionSetLayoutClassic, ltClassic},
        {ActionSetLayoutBibleLeft, ltBibleLeft},
        {ActionSetLayoutBibleLeft_RightTabbed, ltBibleLeftRightTabbed},
        {ActionSetLayoutlsBibleResultsCmtyBooks, ltBibleResultsCmtyBooks},
    };
    for (const auto& [action, type] : presets) {
        action->setCheckable(true);
        FPresetGroup->addAction(action);
        // `triggered` comes from a user's choice and not from `setChecked`, so `UpdateActions` can
        // set ticks without applying a layout. Choosing the ticked preset again unticks it but
        // still rebuilds the layout, and the refresh at the end ticks it again.
        connect(action, &QAction::triggered, this, [this, type = type] { ApplyLayoutType(type); });
    }

    ActionLayoutCustom =
        MakeAction(window, "ActionLayoutCustom", QStringLiteral("Enable Layout Customization"));
    ActionLayoutCustom->setCheckable(true);
    connect(ActionLayoutCustom, &QAction::triggered, this, &TMainLayouts::LayoutCustomExecute);

    ActionUseBigSplitters =
        MakeAction(window, "ActionUseBigSplitters", QStringLiteral("Use Touch-Size Splitters"));
    ActionUseBigSplitters->setCheckable(true);
    ActionUseBigSplitters->setVisible(HasTouchScreen());
    connect(ActionUseBigSplitters, &QAction::triggered, this, &TMainLayouts::UseBigSplittersExecute);
    UpdateActions();
}

void TMainLayouts::RegisterPanel(TDockPanel* Panel)
{
    const QString hint = QStringLiteral("Maximize/Restore");
    Panel->CustomAction()->setToolTip(hint);
    Panel->CustomAction()->setStatusTip(hint);
    if (TDockCaptionBar* bar = Panel->CaptionBar()) {
        if (QToolButton* button = bar->MaximizeButton())
            button->setToolTip(hint);
        // A right-click on a caption opens no menu: without this the main window would offer its
        // dock and toolbar list there.
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

TDockPanel* TMainLayoutPanels::Panel(TLayoutPanel Which) const
{
    switch (Which) {
    case TLayoutPanel::Bibles:
        return Bibles;
    case TLayoutPanel::Books:
        return Books;
    case TLayoutPanel::Commentaries:
        return Commentaries;
    case TLayoutPanel::Results:
        return Results;
    }
    return nullptr;
}

// The last-layout file goes first, for custom layouts too, so an arrangement saved earlier cannot
// come back over the one chosen now.
void TMainLayouts::ApplyLayoutType(int LayoutType)
{
    if (!LastLayoutFile.isEmpty())
        QFile::remove(LastLayoutFile);
    // The hook does all the loading. This branch does not write `LastSetLayout6` itself, so the
    // refresh shows whatever the setting holds after the hook.
    if (LayoutType == ltCustom) {
        if (LoadCustomLayout)
            LoadCustomLayout();
        UpdateActions();
        return;
    }

    {
        // The arrangement is rebuilt unlocked; the lock comes back however the rebuild ends.
        TLayoutUnlock unlock(FDocking);
        RebuildForPreset(LayoutType);
    }
    // Must run after the guard's scope has closed: inside it `LayoutLocked` would read false, and
    // auto-hide would be enabled for a locked layout.
    ApplyLockAndAutoHide();
    // Stored only after the rebuild, so an exception on the way leaves the previous type in the
    // settings.
    Properties.LastSetLayout6 = LayoutType;
    UpdateActions();
}

void TMainLayouts::RebuildForPreset(int LayoutType)
{
    // The arrangement kept for the maximised panel is dropped, not restored, since the whole site
    // is about to be rebuilt.
    if (FDocking.MaximizedPanel())
        FDocking.DiscardMaximized();

    // The site is rebuilt unseen; the main window's next idle turn paints it again.
    Window()->setUpdatesEnabled(false);

    // Works on a list of its own, because taking a panel out of auto-hide may change the
    // manager's.
    const QList<TDockPanel*> controls = FDocking.Controls();
    for (TDockPanel* panel : controls) {
        try {
            if (FDocking.IsAutoHidden(panel))
                FDocking.SetAutoHide(panel, false);
        } catch (...) {
            // One panel that cannot leave auto-hide does not stop the others.
        }
    }

    // The flag covers just the hiding of all panels; the panels hidden further down are treated in
    // the ordinary way.
    if (SetIgnorePanelHideDestroy)
        SetIgnorePanelHideDestroy(true);
    FDocking.HideAllPanels();
    if (SetIgnorePanelHideDestroy)
        SetIgnorePanelHideDestroy(false);
    // Stays off while the steps run; `ApplyLockAndAutoHide` decides it again afterwards.
    FDocking.SetAutoHideEnabled(false);
    FDocking.UpdateDocking();

    // A type without a preset skips the placing, but the results, clones and module checks below
    // still run.
    if (const TLayoutPreset* preset = LayoutPreset(LayoutType))
        PlacePreset(*preset);

    // Needs the preset in place, because these panels join the results area as tabs. Clones follow
    // the results, in creation order.
    DockHiddenResults();
    if (ClonePanels && DockInResultsArea) {
        for (TDockPanel* clone : ClonePanels())
            DockInResultsArea(clone);
    }
    // The hook is called for its effect as well as its answer, so it stands before the check of
    // the panel. The panel is docked and then hidden at once, so it ends out of sight.
    if (ResetReferenceLinksDialog && ResetReferenceLinksDialog() && FPanels.BookRefLinks) {
        if (DockInResultsArea)
            DockInResultsArea(FPanels.BookRefLinks);
        FDocking.HidePanel(FPanels.BookRefLinks);
    }

    // Hidden only after all steps have run, because another step may use the panel as its target:
    // "Bible on Left" docks Commentaries below Books. With no hook set, the panel stays.
    if (HasBooks && !HasBooks()) {
        if (HideDictionary)
            HideDictionary();
        else
            FDocking.HidePanel(FPanels.Books);
    }
    if (HasCommentaries && !HasCommentaries()) {
        if (HideCommentary)
            HideCommentary();
        else
            FDocking.HidePanel(FPanels.Commentaries);
    }
    // The tabs that came and went in the results area moved its edge (a tab bar takes room, and the
    // room stays when the bar goes): the preset's edges are set once more.
    if (const TLayoutPreset* preset = LayoutPreset(LayoutType))
        for (const TLayoutStep& step : preset->Steps)
            PlaceEdge(step);
}

// The main item has to fill the site first, since the first step docks against it. A refused step
// does not stop the later ones.
void TMainLayouts::PlacePreset(const TLayoutPreset& Preset)
{
    FDocking.SetMainItem(FPanels.Panel(Preset.MainItem));
    for (const TLayoutStep& step : Preset.Steps)
        PlaceStep(step);
}

bool TMainLayouts::PlaceStep(const TLayoutStep& Step)
{
    TDockPanel* panel = FPanels.Panel(Step.Panel);
    if (!FDocking.DockPanel(panel, FPanels.Panel(Step.Target), Step.Region))
        return false;
    if (Step.Region == TDockRegion::Inside)
        return true;
    PlaceEdge(Step);
    return true;
}

// The fraction is taken of the whole site, not of the target panel. For a left edge at 0.45 on a
// site 1001 pixels wide, 450.45 rounds to 450. A panel hidden for lack of modules is not docked,
// so the second round of edges passes over it.
void TMainLayouts::PlaceEdge(const TLayoutStep& Step)
{
    TDockPanel* panel = FPanels.Panel(Step.Panel);
    if (Step.Region == TDockRegion::Inside || !FDocking.IsDocked(panel))
        return;
    const QRect site = FDocking.SiteRect();
    const bool across = Step.Edge == TDockEdge::Left || Step.Edge == TDockEdge::Right;
    const int extent = across ? site.width() : site.height();
    FDocking.SetPanelEdge(panel, Step.Edge, int(std::lround(Step.Fraction * extent)));
}

void TMainLayouts::DockHiddenResults()
{
    if (!HoldsResults || !DockInResultsArea)
        return;
    // Docking one panel may reorder or free others, so the search starts again after each; a panel
    // that stays hidden is not tried twice.
    QSet<TDockPanel*> tried;
    // Every restart adds one panel to `tried`, so the search ends even when docking fails; a pass
    // that finds no candidate is the last.
    for (bool again = true; again;) {
        again = false;
        const QList<TDockPanel*> controls = FDocking.Controls();
        for (TDockPanel* panel : controls) {
            if (tried.contains(panel) || FDocking.IsInArrangement(panel) || !HoldsResults(panel))
                continue;
            tried.insert(panel);
            DockInResultsArea(panel);
            again = true;
            break;
        }
    }
}

// A locked layout turns auto-hide off whatever `AllowAutoHide` says, without changing that
// setting, so unlocking brings it back.
void TMainLayouts::ApplyLockAndAutoHide()
{
    FDocking.SetLocked(Properties.LayoutLocked);
    FDocking.SetAutoHideEnabled(Properties.AllowAutoHide && !Properties.LayoutLocked);
    FDocking.UpdateDocking();
}

// The style object is a temporary that carries the computed size; just its splitter width reaches
// the layer.
void TMainLayouts::SetAqSplitterSizes()
{
    TDockingStyle style;
    SetDockSplitterSize(style);
    FDocking.SetSplitterSize(style.SplitterWidth);
}

void TMainLayouts::LayoutCustomExecute()
{
    // Switching customization off never asks, since the layout is then unlocked.
    if (Properties.LayoutLocked && Properties.WarnLayoutCustom) {
        TFormWarnInfo form(Window());
        form.setWindowTitle(QStringLiteral("Layout customization"));
        form.SetHelpContext(kLayoutCustomHelpContext);
        form.HTMLabel()->setText(QString::fromLatin1(kLayoutCustomText));
        form.CheckBoxNoShowAgain()->setChecked(false);
        const int result = form.exec();
        // Read before the result is tested, so "do not show again" counts even when the form is
        // cancelled.
        Properties.WarnLayoutCustom = !form.CheckBoxNoShowAgain()->isChecked();
        if (result != QDialog::Accepted) {
            // The click has already ticked the action; this takes the tick back because the lock
            // did not change.
            UpdateActions();
            return;
        }
    }
    Properties.LayoutLocked = !Properties.LayoutLocked;
    ApplyLockAndAutoHide();
    UpdateActions();
}

void TMainLayouts::UseBigSplittersExecute()
{
    // Flipped before the sizes are computed, so the new width follows the new choice.
    UseTouchSizeSplitters = !UseTouchSizeSplitters;
    SetAqSplitterSizes();
    UpdateActions();
}

void TMainLayouts::MaximizeButtonExecute(TDockPanel* Panel)
{
    ToggleMaximizePanel(Panel);
}

void TMainLayouts::ToggleMaximizePanel(TDockPanel* Control)
{
    TDockPanel* maximized = FDocking.MaximizedPanel();
    if (!maximized && !Control)
        return;
    {
        TLayoutUnlock unlock(FDocking);
        // The site is rearranged unseen; the main window's next idle turn paints it again.
        Window()->setUpdatesEnabled(false);
        // With A maximised, null, A itself or an auto-hidden panel restores the arrangement; a
        // docked panel B is maximised instead. With none maximised, `Control` is not null here
        // because of the early return.
        if (maximized && (!Control || Control == maximized || FDocking.IsAutoHidden(Control))) {
            FDocking.RestoreMaximized();
        } else {
            FDocking.MaximizePanel(Control);
            // The focus must not stay in a panel set aside: the idle turn would move it to a panel
            // that is not showing, which undoes the maximisation.
            if (TDockPanel* active = FDocking.ActiveControl(); !active || !FDocking.IsShowing(active))
                FDocking.SetActiveControl(Control);
        }
    }
    // Runs after the guard has ended, so the layer updates with the user's lock back in place.
    FDocking.UpdateDocking();
}

void TMainLayouts::UpdateActions()
{
    ActionLayoutCustom->setChecked(!Properties.LayoutLocked);
    ActionUseBigSplitters->setChecked(UseTouchSizeSplitters);
    // All ticks are cleared first, so a stored type that is no preset, such as 4, leaves none.
    for (QAction* action : FPresetGroup->actions())
        action->setChecked(false);
    const std::pair<QAction*, int> presets[] = {
        {ActionSetLayoutClassic, ltClassic},
        {ActionSetLayoutBibleLeft, ltBibleLeft},
        {ActionSetLayoutBibleLeft_RightTabbed, ltBibleLeftRightTabbed},
        {ActionSetLayoutlsBibleResultsCmtyBooks, ltBibleResultsCmtyBooks},
    };
    for (const auto& [action, type] : presets)
        if (type == Properties.LastSetLayout6)
            action->setChecked(true);
}

// Answers from the setting that `TLayoutUnlock` clears, so the program's own rearranging is not
// refused while the user has the layout locked. Results and the main panels may dock even when
// locked.
bool TMainLayouts::CanDock(TDockPanel* Panel) const
{
    if (!Properties.LayoutLocked)
        return true;
    if (Panel == FPanels.BookRefLinks)
        return false;
    return !(ClonePanels && ClonePanels().contains(Panel));
}
