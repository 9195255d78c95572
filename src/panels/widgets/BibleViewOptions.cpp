/*
 * Builds a Bible panel's display toggles, compare-version menus and tab menu, and keeps them in
 * step with the panel's settings. CreateActions has to run before CreateMenus, because the
 * configuration menu reuses the toggle actions. A toggle copies the settings with Choices, lets a
 * free function change the copy and hands it to ApplyChoices, which stores it, reloads the panel
 * and refreshes the actions. Compare changes go through SetCompareVersion instead, which renders
 * again only when the change calls for it. The compare and information handlers test an item's
 * index against the current Bible list, since that list can change after a menu was filled.
 */
#include "panels/widgets/BibleViewOptions.h"

#include "modules/bible/QVBibleModule.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/ModuleMenuItems.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/PanelChrome.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

/// Marks the main window's actions that a menu shows, so that they are taken out before the menu is
/// filled again.
const char* const kMainItemProperty = "orrindelMainItem";

// Takes out just the actions carrying the marker property, so the menu's own entries stay.
// removeAction detaches an action without deleting it, which matters here because the actions
// fetched from the main window must live on.
void RemoveMainItems(QMenu* menu)
{
    // actions() returns its list by value, so removing from the menu inside the loop does not
    // disturb the iteration.
    for (QAction* item : menu->actions())
        if (item->property(kMainItemProperty).toBool())
            menu->removeAction(item);
}

// Fetches a main-window action and marks it for the next RemoveMainItems. The result is null when
// there is no dialog service or the object returned is not a QAction; callers then leave the item
// out.
QAction* MainItem(TMainAction which)
{
    auto* action = MainDialogs ? qobject_cast<QAction*>(MainDialogs->MainAction(which)) : nullptr;
    if (action)
        action->setProperty(kMainItemProperty, true);
    return action;
}

} // namespace

TBibleViewOptions::TBibleViewOptions(TFrameBibleView& panel) : QObject(&panel), Panel(panel) {}

// Makes seven toggles from one table, puts six of them straight on the second toolbar and gives
// the seventh to the compare button. UpdateActions dereferences the pointers stored here, so it
// must not run earlier.
void TBibleViewOptions::CreateActions()
{
    using TPanel = TFrameBibleView;
    struct TToggle
    {
        // A pointer to member, so that the loop below can store a new action in whichever panel
        // member the row names.
        QAction* TPanel::*Field;
        TPanelActionDef Def;
        void (TBibleViewOptions::*Handler)();
        TMarginItem Margin; ///< for the four margin items (Handler null)
    };
    const TToggle toggles[] = {
        {&TPanel::ActionShowMargin,
         {"ActionShowMargin", "Show Margin", "Toggle Margin Area Display", 10,
          QKeySequence(Qt::ALT | Qt::Key_F10), true},
         &TBibleViewOptions::ActionShowMarginExecute,
         {}},
        {&TPanel::ActionToggleFootnotes,
         {"ActionToggleFootnotes", "Show Footnotes", "Toggle Show Footnotes", 2, {}, true},
         nullptr,
         TMarginItem::miFootnotes},
        {&TPanel::ActionToggleCommentaryLinks,
         {"ActionToggleCommentaryLinks",
          "Show Commentary Links",
          "Toggle Show Commentary Links",
          3,
          {},
          true},
         nullptr,
         TMarginItem::miCommentaryLinks},
        {&TPanel::ActionToggleDictionaryLinks,
         {"ActionToggleDictionaryLinks",
          "Show Book Reference Links",
          "Toggle Show Book Reference Links",
          0,
          {},
          true},
         nullptr,
         TMarginItem::miDictionaryLinks},
        {&TPanel::ActionToggleEditLinks,
         {"ActionToggleEditLinks",
          "Show Edit Commentary Links",
          "Toggle Show Edit Links (for user commentaries)",
          7,
          {},
          true},
         nullptr,
         TMarginItem::miEditLinks},
        {&TPanel::ActionToggleParaMode,
         {"ActionToggleParaMode", "Paragraph Reading Mode", "Toggle Paragraph Reading Mode", 1, {}, true},
         &TBibleViewOptions::ActionToggleParaModeExecute,
         {}},
        {&TPanel::ActionToggleCompare,
         {"ActionToggleCompare", "Toggle Compare Mode", "", 11, {}, true},
         &TBibleViewOptions::ActionToggleCompareExecute,
         {}},
    };
    for (const TToggle& toggle : toggles) {
        QAction* action = NewPanelAction(&Panel, toggle.Def);
        // The handler and margin item are copied out because the table is a local array: it is
        // gone by the time a trigger fires, so the lambda must not refer to a row.
        const auto handler = toggle.Handler;
        const TMarginItem margin = toggle.Margin;
        // Connected to triggered, not toggled: setChecked does not emit triggered, so
        // UpdateActions can set check marks without starting a handler and another reload.
        connect(action, &QAction::triggered, this, [this, handler, margin] {
            if (Panel.ActionsSuspended())
                return;
            if (handler)
                (this->*handler)();
            else
                ToggleMargin(margin);
        });
        // Member access binds tighter than .*, so this reads as Panel.*(toggle.Field).
        Panel.*toggle.Field = action;
    }

    // The compare toggle is left out of this list because it reaches the bar through its tool
    // button, which has a context menu of its own.
    for (QAction* toggle :
         {Panel.ActionShowMargin, Panel.ActionToggleFootnotes, Panel.ActionToggleCommentaryLinks,
          Panel.ActionToggleDictionaryLinks, Panel.ActionToggleEditLinks, Panel.ActionToggleParaMode})
        Panel.RzPanel2->addAction(toggle);
    Panel.ToolButtonCompare->setDefaultAction(Panel.ActionToggleCompare);
    FCompareButtonAction = Panel.RzPanel2->addWidget(Panel.ToolButtonCompare); // the markup button follows
}

// Makes four menus and the "All Bibles" submenu, with the panel as owner of the menus. Three menus
// refresh themselves on aboutToShow; PUCompareVersion has no such connection and gets its items
// from PreparePUCompareVersion, which must run before it is shown. The tab menu also needs
// PrepareTabMenu first, because that stores the tab index its items work on.
void TBibleViewOptions::CreateMenus()
{
    TFrameBibleView& p = Panel;
    p.PopupMenuCompareVersion = new QMenu(&p);
    p.PopupMenuCompareVersion->setObjectName(QStringLiteral("PopupMenuCompareVersion"));

    p.PanelConfiguration1 = new QMenu(QStringLiteral("Panel and Margin Configuration"), &p);
    p.PanelConfiguration1->setObjectName(QStringLiteral("PanelConfiguration1"));
    p.PanelConfiguration1->addAction(p.ActionShowMargin);
    p.PanelConfiguration1->addAction(p.ActionToggleFootnotes);
    p.PanelConfiguration1->addAction(p.ActionToggleCommentaryLinks);
    p.PanelConfiguration1->addAction(p.ActionToggleDictionaryLinks);
    p.PanelConfiguration1->addAction(p.ActionToggleEditLinks);
    p.PanelConfiguration1->addSeparator(); // the main window's two configuration items go before it
    p.PanelConfiguration1->addAction(p.ActionToggleParaMode);

    p.PUCompareVersion = new QMenu(QStringLiteral("Compare Version"), &p);
    p.PUCompareVersion->setObjectName(QStringLiteral("PUCompareVersion"));

    p.PopupMenuTab = new QMenu(&p);
    p.PopupMenuTab->setObjectName(QStringLiteral("PopupMenuTab"));
    p.CompareVersionTabMenuItem = p.PopupMenuTab->addAction(QStringLiteral("Show as Comparison Version"));
    p.CompareVersionTabMenuItem->setObjectName(QStringLiteral("CompareVersionTabMenuItem"));
    p.CompareVersionTabMenuItem->setCheckable(true);
    p.CompareVersionTabMenuItem->setStatusTip(
        QStringLiteral("Show this Bible text in Bible display as comparison version."));
    p.PopupMenuItemModuleinformation = p.PopupMenuTab->addAction(QStringLiteral("Module Information..."));
    p.PopupMenuItemModuleinformation->setObjectName(QStringLiteral("PopupMenuItemModuleinformation"));
    p.PopupMenuTab->addSeparator();
    p.PopupSubmenuAllTabs = p.PopupMenuTab->addMenu(QStringLiteral("All Bibles"));
    p.PopupSubmenuAllTabs->setObjectName(QStringLiteral("PopupSubmenuAllTabs"));

    connect(p.PopupMenuCompareVersion, &QMenu::aboutToShow, this, [this] { PopupMenuCompareVersionPopup(); });
    // The signal gives a position in the button's own coordinates, while popup expects screen
    // coordinates.
    connect(p.ToolButtonCompare, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        Panel.PopupMenuCompareVersion->popup(Panel.ToolButtonCompare->mapToGlobal(pos));
    });
    connect(p.PanelConfiguration1, &QMenu::aboutToShow, this, [this] { PanelConfigurationPopup(); });
    connect(p.PopupMenuTab, &QMenu::aboutToShow, this, [this] { PopupMenuTabPopup(); });
    connect(p.CompareVersionTabMenuItem, &QAction::triggered, this,
            [this] { CompareVersionTabMenuItemClick(); });
    connect(p.PopupMenuItemModuleinformation, &QAction::triggered, this, [this] {
        // PrepareTabMenu stored this index. The range test covers a negative index as well as a
        // list that has become shorter since: with three Bibles, 0 to 2 pass and 3 is ignored.
        const int tag = Panel.PopupMenuItemModuleinformation->data().toInt();
        if (MainDialogs && tag >= 0 && tag < static_cast<int>(Panel.FBibles.size()))
            MainDialogs->ShowBibleAuthorDetail(Panel.FBibles[std::size_t(tag)]);
    });
}

// ---------------------------------------------------------------------------------------------
// Toggles
// ---------------------------------------------------------------------------------------------

TBibleDisplayChoices TBibleViewOptions::Choices() const
{
    // The choices live in two places, the panel's settings and the view's margin flag; this joins
    // them in one value that a toggle can change without touching the display.
    return TBibleDisplayChoices{Panel.FViewProperties, Panel.FrameResourceView1->HideMargin};
}

// The counterpart of Choices. Both halves are written back before the reload, so that it sees the
// new settings, and the actions are refreshed last, so that their check marks match what was
// stored.
void TBibleViewOptions::ApplyChoices(const TBibleDisplayChoices& choices)
{
    Panel.FViewProperties = choices.Props;
    Panel.FrameResourceView1->HideMargin = choices.HideMargin;
    Panel.Reload(false);
    UpdateActions();
}

// Serves the table rows whose Handler is null. What a toggle does to the settings is decided in
// ToggleMarginItem; this method wraps it in the copy, change and apply steps.
void TBibleViewOptions::ToggleMargin(TMarginItem item)
{
    TBibleDisplayChoices choices = Choices();
    ToggleMarginItem(choices, item);
    ApplyChoices(choices);
}

void TBibleViewOptions::ActionShowMarginExecute()
{
    TBibleDisplayChoices choices = Choices();
    ToggleShowMargin(choices);
    ApplyChoices(choices);
}

void TBibleViewOptions::ActionToggleParaModeExecute()
{
    TBibleDisplayChoices choices = Choices();
    ToggleParaMode(choices);
    ApplyChoices(choices);
}

// Does not use ApplyChoices as the other toggles do: CompareToggleTarget picks the module from the
// settings, the module compared now, the Bible list and the current Bible, and SetCompareVersion
// stores the choice and reloads if needed.
void TBibleViewOptions::ActionToggleCompareExecute()
{
    SetCompareVersion(CompareToggleTarget(Choices(), Panel.FrameResourceView1->CompareBible(), Panel.FBibles,
                                          Panel.CurrentBible()));
    // SetCompareVersion does not refresh the actions itself, so its callers here do it afterwards.
    UpdateActions();
}

// Gathers facts about the modules in a plain context, lets DisplayActionStates decide and copies
// the result onto the actions. A new rule therefore belongs in DisplayActionStates, and a new fact
// it needs in the context.
void TBibleViewOptions::UpdateActions()
{
    TFrameBibleView& p = Panel;
    const TQVBibleModule* current = p.CurrentBible();
    const TQVBibleModule* compare = p.FrameResourceView1->CompareBible();
    TDisplayActionContext context;
    // Counts the main window's Bibles, not the panel's own FBibles, and is 0 when there is no
    // module service.
    context.BibleCount = MainModules ? static_cast<int>(MainModules->Bibles().size()) : 0;
    context.HasCompareBible = compare != nullptr;
    context.CurrentHasFootnotes = current && current->HasFootnotes();
    context.CompareHasFootnotes = compare && compare->HasFootnotes();
    context.HasCommentaries = !p.FrameResourceView1->CommentaryModules().empty();
    context.HasDictionaries = !p.FrameResourceView1->DictionaryModules().empty();
    context.HasEditCommentaries = MainModules && !MainModules->EditCommentaries().empty();
    // True when the current Bible is the one being compared, and also when its short title is just
    // the remembered one. With no compare Bible, a remembered "ABC" and a current Bible "ABC", the
    // result is true. Testing current first keeps two null pointers from counting as a match.
    context.CurrentIsCompareVersion =
        current && (current == compare || current->ShortTitle() == p.FViewProperties.LastCompareVersion);
    const TDisplayActionStates s = DisplayActionStates(Choices(), context);
    const auto apply = [](QAction* action, const TToggleState& state) {
        action->setChecked(state.Checked);
        action->setEnabled(state.Enabled);
        action->setVisible(state.Visible);
    };
    apply(p.ActionShowMargin, s.ShowMargin);
    apply(p.ActionToggleFootnotes, s.Footnotes);
    apply(p.ActionToggleCommentaryLinks, s.CommentaryLinks);
    apply(p.ActionToggleDictionaryLinks, s.DictionaryLinks);
    apply(p.ActionToggleEditLinks, s.EditLinks);
    apply(p.ActionToggleParaMode, s.ParaMode);
    apply(p.ActionToggleCompare, s.Compare);
    p.ActionToggleCompare->setToolTip(RichHint(s.CompareHint));
    // The button sits in the bar under a separate action, so the visibility given to
    // ActionToggleCompare has to be passed on to it here.
    if (FCompareButtonAction)
        FCompareButtonAction->setVisible(s.Compare.Visible);
}

// ---------------------------------------------------------------------------------------------
// Compare version
// ---------------------------------------------------------------------------------------------

void TBibleViewOptions::SetCompareVersion(TQVBibleModule* B)
{
    // Works on a copy, so that ApplyCompareVersion can change the settings and weigh `B` against
    // the module compared now; its result tells whether the text must be rendered again.
    TBibleDisplayChoices choices = Choices();
    const bool reload = ApplyCompareVersion(choices, B, Panel.FrameResourceView1->CompareBible());
    // Stored before the early return, so that a change in the settings is kept even when nothing
    // has to be rendered.
    Panel.FViewProperties = choices.Props;
    if (!reload)
        return;
    // The view gets the new module and settings before the reload, which would otherwise render
    // with the previous ones.
    Panel.FrameResourceView1->SetCompareBible(B);
    Panel.FrameResourceView1->SetViewProperties(Panel.FViewProperties);
    Panel.Reload(false);
}

// A tag outside the list, such as 4 with three Bibles, changes no setting, but the actions are
// refreshed in that case too.
void TBibleViewOptions::OnCompareVersionClick(int Tag)
{
    if (Tag == -1)
        SetCompareVersion(nullptr);
    else if (Tag >= 0 && Tag < static_cast<int>(Panel.FBibles.size()))
        SetCompareVersion(Panel.FBibles[std::size_t(Tag)]);
    UpdateActions();
}

// The check mark goes by the remembered short title, so an item can be marked while compare mode
// is off. PreparePUCompareVersion differs: it marks the module that is actually being compared.
void TBibleViewOptions::PopupMenuCompareVersionPopup()
{
    QMenu* menu = Panel.PopupMenuCompareVersion;
    // Clearing deletes the actions the menu owns together with their connections, so no old item
    // is left with an outdated index.
    menu->clear();
    for (int i = 0; i < static_cast<int>(Panel.FBibles.size()); ++i) {
        const TQVBibleModule* bible = Panel.FBibles[std::size_t(i)];
        QAction* item = menu->addAction(ModuleMenuText(bible->ShortTitle(), bible->Title()));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(bible->ShortTitle() == Panel.FViewProperties.LastCompareVersion);
        connect(item, &QAction::triggered, this, [this, i] { OnCompareVersionClick(i); });
    }
}

void TBibleViewOptions::PreparePUCompareVersion()
{
    // Called before FBibles is read, so that the size test and the items below go by the list as
    // this call leaves it.
    Panel.ModulesChanged();
    QMenu* menu = Panel.PUCompareVersion;
    menu->clear();
    // Comparing needs a second Bible and is not offered in paragraph mode. Two Bibles with
    // ParaMode off enable the menu; one Bible, or ParaMode on, leaves it empty and disabled.
    const bool enabled = Panel.FBibles.size() >= 2 && !Panel.FViewProperties.ParaMode;
    menu->setEnabled(enabled);
    if (!enabled)
        return;
    TQVBibleModule* compare = Panel.FrameResourceView1->CompareBible();
    QAction* none = menu->addAction(QStringLiteral("None"));
    none->setData(-1);
    none->setCheckable(true);
    none->setChecked(compare == nullptr);
    connect(none, &QAction::triggered, this, [this] { OnCompareVersionClick(-1); });
    for (const TQVBibleModule* bible : Panel.FBibles) {
        QAction* item = menu->addAction(ModuleMenuText(bible->ShortTitle(), bible->Title()));
        item->setCheckable(true);
        item->setChecked(bible == compare);
        // The main window's Bible menu shows this menu too; the Bible is found again at the click.
        ConnectModuleItem(item, bible, [this]() -> const TQVBibleModuleArray& { return Panel.FBibles; },
                          [this](int index) { OnCompareVersionClick(index); });
    }
}

void TBibleViewOptions::PanelConfigurationPopup()
{
    // The main window's two configuration items, before the separator.
    QMenu* menu = Panel.PanelConfiguration1;
    // Items from the previous popup go first, so that one MainItem no longer returns does not
    // linger.
    RemoveMainItems(menu);
    // Found by kind, with the last separator winning if there are several. If it stays null,
    // insertAction appends at the end of the menu.
    QAction* separator = nullptr;
    for (QAction* item : menu->actions())
        if (item->isSeparator())
            separator = item;
    // Both items are inserted before the same separator, so they appear in the order of this list.
    for (TMainAction which : {TMainAction::maConfigureBibleMarginLinks, TMainAction::maConfigureVerseWidgets})
        if (QAction* action = MainItem(which))
            menu->insertAction(separator, action);
}

// ---------------------------------------------------------------------------------------------
// Tab menu
// ---------------------------------------------------------------------------------------------

void TBibleViewOptions::PrepareTabMenu(int index)
{
    // Stores the tab index in both tab items, where their click handlers and PopupMenuTabPopup
    // read it back. Both items need more than one Bible, and the compare item also needs paragraph
    // mode to be off.
    TFrameBibleView& p = Panel;
    p.ModulesChanged();
    const bool several = p.FBibles.size() > 1;
    p.CompareVersionTabMenuItem->setEnabled(several && !p.FViewProperties.ParaMode);
    p.CompareVersionTabMenuItem->setData(index);
    // The range is tested before the list is read: with two Bibles, index 2 or -1 simply leaves
    // the item unchecked.
    p.CompareVersionTabMenuItem->setChecked(index >= 0 && index < static_cast<int>(p.FBibles.size()) &&
                                            p.FBibles[std::size_t(index)] ==
                                                p.FrameResourceView1->CompareBible());
    p.PopupMenuItemModuleinformation->setEnabled(several);
    p.PopupMenuItemModuleinformation->setData(index);
    // Texts and submenu are filled at once. aboutToShow runs this again, which does not double
    // anything because the method clears its earlier items before it adds new ones.
    PopupMenuTabPopup();
}

// Builds the item texts from the caption of the stored tab: "ABC" gives "ABC Module
// Information..." and "Show ABC as Compare Version". An index outside the strip gives an empty
// caption.
void TBibleViewOptions::PopupMenuTabPopup()
{
    TFrameBibleView& p = Panel;
    const int tag = p.PopupMenuItemModuleinformation->data().toInt();
    const QString caption =
        tag >= 0 && tag < p.RzTabStrip->Count() ? p.RzTabStrip->Tab(tag).Caption : QString();
    p.PopupMenuItemModuleinformation->setText(MenuText(caption + QStringLiteral(" Module Information...")));
    p.CompareVersionTabMenuItem->setText(
        MenuText(QStringLiteral("Show ") + caption + QStringLiteral(" as Compare Version")));

    p.PopupSubmenuAllTabs->clear();
    // Bounded by the strip and the Bible list, since the two can differ in length: five tabs and
    // four Bibles give four items.
    for (int i = 0; i < p.RzTabStrip->Count() && i < static_cast<int>(p.FBibles.size()); ++i) {
        const TQVBibleModule* bible = p.FBibles[std::size_t(i)];
        QAction* item = p.PopupSubmenuAllTabs->addAction(
            MenuText(QStringLiteral("[%1] %2").arg(bible->ShortTitle(), bible->Title())));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == p.RzTabStrip->TabIndex());
        // The click goes to the main window's navigation, not to this panel, and the service is
        // tested at the click because it may have changed since the menu was filled.
        connect(item, &QAction::triggered, this, [i] {
            if (MainNavigation)
                MainNavigation->BibleMenuItemClick(i);
        });
    }

    // After "All Bibles": the main window's tab configuration, a separator and its Bible chooser.
    RemoveMainItems(p.PopupMenuTab);
    if (QAction* configure = MainItem(TMainAction::maTabsConfigure))
        p.PopupMenuTab->addAction(configure);
    if (QAction* choose = MainItem(TMainAction::maChooseBible)) {
        // The separator is marked too; otherwise RemoveMainItems would leave it behind and each
        // popup would add another.
        p.PopupMenuTab->addSeparator()->setProperty(kMainItemProperty, true);
        p.PopupMenuTab->addAction(choose);
    }
}

// Works as a toggle: choosing the Bible that is already compared passes null and ends the
// comparison. It compares the modules and not the check mark, because Qt has already flipped the
// mark when triggered arrives.
void TBibleViewOptions::CompareVersionTabMenuItemClick()
{
    const int tag = Panel.CompareVersionTabMenuItem->data().toInt();
    if (tag < 0 || tag >= static_cast<int>(Panel.FBibles.size()))
        return;
    TQVBibleModule* bible = Panel.FBibles[std::size_t(tag)];
    SetCompareVersion(bible == Panel.FrameResourceView1->CompareBible() ? nullptr : bible);
    UpdateActions();
}
