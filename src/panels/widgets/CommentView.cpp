/*
 * Shows one commentary entry at a time, with tabs for the commentaries, a verse picker and a back
 * and forward history. Tab changes, the picker, dropped text, the wheel and history steps lead to
 * ShowEntry, after BeginEntryDisplay has recorded the entry being left. CurrentEntry counts verses
 * from 0, with -1 for none. FCommentaries is the list the tabs were built from; CheckModules
 * compares it with the main window's list and rebuilds the tabs when they differ. UpdateList and
 * FSelectingTab keep internal moves from being recorded or from loading a verse twice.
 */
#include "panels/widgets/CommentView.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/CommentaryNavigation.h"
#include "panels/models/ModuleRefs.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/DialogServices.h"
#include "render/html/EntryPage.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/StudyTools.h"
#include "render/links/LinkConversion.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// Design pixels: the picker's width and its drop-down's greatest height.
constexpr int kPickerWidth = 170;
constexpr int kPickerListHeight = 225;

// A static empty array, so that LiveCommentaries can return a reference even without a module
// service.
const TQVCommentaryModuleArray& NoCommentaries()
{
    static const TQVCommentaryModuleArray none;
    return none;
}

// The main window's list as it is now. FCommentaries can lag behind it until CheckModules runs, so
// an index into one is not always good for the other.
const TQVCommentaryModuleArray& LiveCommentaries()
{
    return MainModules ? MainModules->Commentaries() : NoCommentaries();
}

/// A verse the panel can address: a commentary slot, or -1 for none.
bool ValidVerse(int verse)
{
    return verse >= -1 && verse < kStandardVerseCount;
}

} // namespace

// The order matters: CreateActions adds to the toolbar and picker that CreateComponents makes, and
// ScaleToTouch resizes them, so it comes last.
TFrameCommentView::TFrameCommentView(QWidget* owner) : TFrameTextPanel(owner)
{
    CreateComponents();
    CreateActions();
    CreateHistoryMenus();
    ConnectComponents();
    ScaleToTouch();
}

TFrameCommentView::~TFrameCommentView()
{
    StopOwnAudio();
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

void TFrameCommentView::CreateComponents()
{
    CreateFrame();
    ToolBar = NewPageToolBar(QStringLiteral("ToolBar"));
    ToolBar->setContentsMargins(2, 1, 2, 1);
    FPageLayout->addWidget(ToolBar);
    CreateHistoryButtons(ToolBar);

    vComboEdit = new TQVVirtualComboEdit(ToolBar);
    vComboEdit->setObjectName(QStringLiteral("vComboEdit"));
    vComboEdit->SetListBoxHeight(kPickerListHeight);
    // Text that matches no title is then accepted and arrives in vComboEditInvalidItemSelected,
    // which parses it as a verse reference.
    vComboEdit->SetAllowUnlistedTextEntry(true);
    vComboEdit->setFixedWidth(kPickerWidth);
    vComboEdit->SetListBoxWidth(kPickerWidth);

    CreateSpinButtons(
        ToolBar,
        QStringLiteral("Previous/Next entry|Go to the previous or next available entry in this commentary."));
    CreateView();

    CVImageList_hc16 = ThemeImageList(TDesignImageList::ilCommentaryView);
    CVImageList_hc24 = CVImageList_hc16;
}

// TCommentMenus takes the picker in its constructor, so the components must exist by now. The
// images are set at the end, when the history buttons and the menu commands are all on the bar.
void TFrameCommentView::CreateActions()
{
    CreateHistoryActions(CVImageList_hc16, 0, 1);
    AddHistoryToolBarItems(ToolBar, {vComboEdit});
    // Menus and commands: TCommentMenus.
    Menus = new TCommentMenus(this);
    Menus->AddToolBarItems(ToolBar);
    SetToolbarImages(ToolBar, &CVImageList_hc16);
}

void TFrameCommentView::ConnectComponents()
{
    ConnectFrame();
    vComboEdit->OnItemSelect = [this](int index) { vComboEditItemSelect(index); };
    vComboEdit->OnInvalidItemSelected = [this](const QString& text) { vComboEditInvalidItemSelected(text); };
    vComboEdit->OnGetNoEntrySelectEditText = [this](QString& text) {
        vComboEditGetNoEntrySelectEditText(text);
    };
    vComboEdit->OnMouseWheelUp = [this] { PreviousEntry(); };
    vComboEdit->OnMouseWheelDown = [this] { NextEntry(); };
    vComboEdit->OnGetCustomSuggestList = [this](const TStringList* list, TSuggestList& suggestions,
                                                const QString& text, bool& doSuggest) {
        vComboEditGetCustomSuggestList(list, suggestions, text, doSuggest);
    };
    vComboEdit->OnTextDropped = [this](const QString& text) { DMTextTarget1Drop(text); };
    FrameResourceView1->SetOnResourceRightClick([this](const QString& url, const QString&, const QString&,
                                                       const QString&, int x,
                                                       int y) { Menus->RightClicked(url, x, y); });

    // Entering the panel (FrameEnter): the first click into the picker then selects its text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // True when focus comes into the panel from outside. A move between two of its child
        // widgets has `old` inside as well and is passed over.
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old)))
            vComboEdit->SetActivating(true);
    });
}

void TFrameCommentView::ScaleToTouch()
{
    ScaleFrameToTouch({ToolBar}, &CVImageList_hc16, &CVImageList_hc24);
    // Computed from the design constants and not from the present sizes, so that a second call
    // does not scale an already scaled value.
    vComboEdit->setFixedWidth(ScaleValue(kPickerWidth));
    vComboEdit->SetListBoxWidth(ScaleValue(kPickerWidth));
    vComboEdit->SetListBoxHeight(ScaleValue(kPickerListHeight));
}

// ---------------------------------------------------------------------------------------------
// Set-up and tabs
// ---------------------------------------------------------------------------------------------

void TFrameCommentView::Initialize(const TQVCommentaryModuleArray& AllCommentaries)
{
    // State that belongs to the previous modules is dropped first: the cached verse list, the
    // shown module and the picker's titles must not outlive the list they came from.
    FModuleCommentsVerseList.clear();
    CurrentEntry = -1;
    FShownModule = nullptr;
    vComboEdit->SetStringList(nullptr);
    FrameResourceView1->SetViewProperties(Properties.CommentaryViewProperties);
    UpdateList = true;
    FHistory.Clear();
    FrameResourceView1->SpecialSubTitle.clear();

    FCommentaries = AllCommentaries;
    FrameResourceView1->IsCommentary = true;
    FrameResourceView1->IsEnglishStrongsIndex = false;
    BuildTabs();
    if (RzTabStrip->Count() > 0) {
        // With signals blocked, selecting the first tab does not start the tab-change handler in
        // the middle of the set-up; the picker is loaded explicitly below instead.
        const QSignalBlocker block(RzTabStrip);
        RzTabStrip->SetTabIndex(0);
    }
    // Until this is set, CheckModules prunes the history but does not rebuild tabs.
    FInitialized = true;
    if (CurrentCommentary())
        LoadPickerList();
    FrameResourceView1->SetOnClinkNewEntry([this](int value) { ClickedNewEntry(value); });
    ActionListUpdate();
}

void TFrameCommentView::BuildTabs()
{
    BuildModuleTabs(FCommentaries);
}

// Starts the history afresh, unlike the rebuild that CheckModules makes, which keeps the items
// that still have a module.
void TFrameCommentView::ReInitTabs(const TQVCommentaryModuleArray& AllCommentaries)
{
    RebuildTabs(AllCommentaries, false);
}

// Replaces the tabs while staying on the same commentary if the new list still has it, even at
// another index: a module that moves from position 3 to 1 is selected at 1.
void TFrameCommentView::RebuildTabs(const TQVCommentaryModuleArray& AllCommentaries, bool KeepHistory)
{
    FModuleCommentsVerseList.clear();
    // The picker lets go of its titles before the modules change; LoadPickerList attaches a new
    // set.
    vComboEdit->SetStringList(nullptr);
    // The tabs' own list names the selected commentary (the main window's may have changed already);
    // the address is compared, never used.
    int index = RzTabStrip->TabIndex();
    const void* selected = index >= 0 && index < static_cast<int>(FCommentaries.size())
                               ? FCommentaries[std::size_t(index)]
                               : nullptr;
    // Drops just the items whose module is missing from the new list, so that going back still
    // works for the rest.
    if (KeepHistory)
        FHistory.DropItems([&AllCommentaries](const void* module) {
            return LiveModule(AllCommentaries, module) != nullptr;
        });
    else
        FHistory.Clear();
    // Assigned before a tab is selected below: the tab-change handler can load a verse, which
    // calls CheckModules, and that would start another rebuild if the two lists still differed.
    FCommentaries = AllCommentaries;
    if (const int found = ModuleIndex(FCommentaries, selected); found >= 0)
        index = found;
    BuildTabs();
    FInitialized = true;
    // When the selected commentary went and was the last, the one before it takes its place; tabs
    // that come to a panel without any select the first, as Initialize does.
    index = std::min(std::max(index, 0), RzTabStrip->Count() - 1);
    // The index is below 0 only when no tab is left, as min(0, 0 - 1) gives -1. With three tabs
    // left, an old index of 3 has become 2, and -1 has become 0.
    if (index >= 0) {
        // The tab-change handler shows the verse there; a list that changed under the panel is no
        // navigation of the user's.
        const TFlagScope record(UpdateList, UpdateList && !KeepHistory);
        RzTabStrip->SetTabIndex(index);
    } else {
        FShownModule = nullptr;
        FrameResourceView1->ClearViewer();
    }
}

// Loads the picker for the newly selected commentary and shows the current verse in it. The view
// is emptied first, so that a tab without a usable commentary does not keep the previous text.
void TFrameCommentView::RzTabControl1Change()
{
    FrameResourceView1->ClearViewer();
    if (!CurrentCommentary())
        return;
    FModuleCommentsVerseList.clear();
    LoadPickerList();
    // The verse stays when the user switches commentaries. LoadModuleAndEntryByVerse shows its own
    // verse right after the change.
    if (!FSelectingTab && CurrentEntry >= 0)
        LoadEntryTextByVerse(CurrentEntry);
}

void TFrameCommentView::LoadPickerList()
{
    // The picker is given the address of FPickerTitles, so it is detached while that list is
    // replaced and attached again afterwards.
    vComboEdit->SetStringList(nullptr);
    const TQVCommentaryModule* commentary = CurrentCommentary();
    // A copy of the titles, so that the picker does not point into a module that the main window
    // may drop.
    FPickerTitles = commentary ? commentary->EntryTitles() : TStringList();
    if (commentary)
        vComboEdit->SetStringList(&FPickerTitles);
    // Shows the verse's reference even when this commentary has no title for it.
    if (CurrentEntry >= 0)
        vComboEdit->SetEditText(VerseRefText(CurrentEntry));
}

// Found from the selected tab, the live list and the list behind the tabs. Callers take null as
// "nothing usable is selected" and stop.
TQVCommentaryModule* TFrameCommentView::CurrentCommentary() const
{
    return SelectedTabModule(LiveCommentaries(), FCommentaries);
}

// Goes to the next visible tab whose commentary has an entry for the current verse, and stays put
// if there is none.
void TFrameCommentView::NextTab()
{
    const TQVCommentaryModuleArray& live = LiveCommentaries();
    const int count = RzTabStrip->Count();
    const int current = RzTabStrip->TabIndex();
    if (!CurrentCommentary())
        return;
    for (int step = 1; step < count; ++step) {
        // Wraps round and stops short of the current tab: with four tabs and tab 2 current it
        // tries 3, 0 and 1.
        const int i = (current + step) % count;
        if (RzTabStrip->TabVisible(i) && live[std::size_t(i)]->EntryExists(CurrentEntry)) {
            RzTabStrip->SetTabIndex(i);
            return;
        }
    }
}

void TFrameCommentView::ShowFavoriteTabs()
{
    ShowFavoriteTabsOf(LiveCommentaries());
}

// Colours a tab by whether its commentary has an entry for CurrentEntry, so it has to run again
// whenever that changes.
void TFrameCommentView::UpdateTabCorrespondence()
{
    if (!CurrentCommentary())
        return;
    const TQVCommentaryModuleArray& live = LiveCommentaries();
    const QColor corresponding = ColorToQColor(Properties.RzTabsCorrespondingColor, palette());
    const QColor inactive = ColorToQColor(Properties.RzTabsInactiveColor, palette());
    const QIcon pen = ThemeIcon(TDesignImageList::ilTabs, 0);
    // The smaller count is used because the live list can change before the tabs have been rebuilt
    // from it.
    const int count = std::min(RzTabStrip->Count(), static_cast<int>(live.size()));
    for (int i = 0; i < count; ++i) {
        const TQVCommentaryModule* commentary = live[std::size_t(i)];
        RzTabStrip->SetTabColor(i, commentary->EntryExists(CurrentEntry) ? corresponding : inactive);
        // An empty icon is set otherwise, which takes away a pen left from an earlier state of the
        // setting.
        RzTabStrip->SetTabIcon(i, Properties.UserTabIcon && !commentary->IsReadOnly() ? pen : QIcon());
    }
    RzTabStrip->update();
}

// ---------------------------------------------------------------------------------------------
// Showing entries
// ---------------------------------------------------------------------------------------------

bool TFrameCommentView::IsMainFrame() const
{
    // Tells the main window's own commentary panel from others of its class; just that one calls
    // ShowCommentary when it shows an entry.
    return MainNavigation && MainNavigation->FrameComment() == this;
}

const TQVBibleModule* TFrameCommentView::KJV() const
{
    return MainModules ? MainModules->KJVBible() : nullptr;
}

// Converts to the 1-based verse number the KJV expects: entry 0 asks for verse 1. The result is
// empty for -1 or without a KJV module, and the loaders then select no picker item.
QString TFrameCommentView::VerseRefText(int verse) const
{
    const TQVBibleModule* kjv = KJV();
    if (verse < 0 || !kjv)
        return QString();
    return kjv->ReadableVerseRef(static_cast<std::uint16_t>(verse + 1), false);
}

std::optional<TPanelHistoryItem> TFrameCommentView::ShownItem() const
{
    // FShownModule may point to a module that is gone, so it is looked up in the live list before
    // it is used.
    const TQVCommentaryModule* shown = LiveModule(LiveCommentaries(), FShownModule);
    // A verse without a comment yields no item, so passing through one leaves nothing to return to
    // in the history.
    if (CurrentEntry < 0 || !shown || !shown->EntryExists(CurrentEntry))
        return std::nullopt;
    return TPanelHistoryItem{shown, CurrentEntry, FrameResourceView1->Position()};
}

// Has to run before ShowEntry and before a tab change, while CurrentEntry, FShownModule and the
// view still describe the entry being left; ShownItem reads all three.
void TFrameCommentView::BeginEntryDisplay()
{
    FModuleCommentsVerseList.clear();
    StopOwnAudio();
    if (IsMainFrame())
        MainNavigation->ShowCommentary();
    // UpdateList is false during reloads, history steps and rebuilds that keep the history: none
    // of these is a move by the user.
    if (!UpdateList)
        return;
    FHistory.Record(ShownItem());
}

// Shows verse `VerseIndex0` in tab `MNum`, optionally marking a span. `Force` clears the view and
// selects the tab again even when it is already the current one.
void TFrameCommentView::LoadModuleAndEntryByVerse(int MNum, int VerseIndex0, bool Force,
                                                  int HighLightVerseLow, int HighLightVerseHi)
{
    // Comes first because it may rebuild the tabs; `MNum` is then tested against the live list as
    // well as the tab count.
    CheckModules();
    if (!ValidVerse(VerseIndex0) || MNum < 0 || MNum >= static_cast<int>(LiveCommentaries().size()) ||
        MNum >= RzTabStrip->Count())
        return;
    BeginEntryDisplay();
    if (Force || MNum != RzTabStrip->TabIndex()) {
        FrameResourceView1->ClearViewer();
        RzTabStrip->SetTabVisible(MNum, true);
        // CurrentEntry still holds the old verse here. Without this flag the tab-change handler
        // would load that verse in the new commentary just before the right one is shown.
        const TFlagScope selecting(FSelectingTab, true);
        RzTabStrip->SetTabIndex(MNum);
    }
    if (!CurrentCommentary())
        return;
    const QString reference = VerseRefText(VerseIndex0);
    const TStringList* titles = vComboEdit->StringList();
    // A verse without a title in this commentary gives -1, which takes away the picker's
    // selection, while its reference still appears as the edit text.
    const int item = titles && !reference.isEmpty() ? titles->IndexOf(reference) : -1;
    if (item != vComboEdit->ItemIndex())
        vComboEdit->SetItemIndex(item);
    vComboEdit->SetEditText(reference);
    // A span that does not start at a verse marks nothing (the callers' -1).
    const bool mark = HighLightVerseLow > 0 && HighLightVerseHi > 0;
    // A span of -1 to 5 is passed on as 0 and 0, the values the other loaders use for no mark.
    ShowEntry(VerseIndex0, mark ? HighLightVerseLow : 0, mark ? HighLightVerseHi : 0);
}

void TFrameCommentView::LoadEntryTextByVerse(int VNum0base)
{
    CheckModules();
    // ValidVerse lets -1 through, which is what Reload hands over when no verse has been shown
    // yet.
    if (!ValidVerse(VNum0base) || !CurrentCommentary())
        return;
    BeginEntryDisplay();
    const QString reference = VerseRefText(VNum0base);
    const TStringList* titles = vComboEdit->StringList();
    // The verse's item is selected, also when it is selected already (the bookmark commands need a
    // selected item); a verse without comment has none.
    const int item = titles && !reference.isEmpty() ? titles->IndexOf(reference) : -1;
    if (item != vComboEdit->ItemIndex())
        vComboEdit->SetItemIndex(item);
    vComboEdit->SetEditText(reference);
    ShowEntry(VNum0base, 0, 0);
}

// `Value` is a position in the title list and not a verse. The title found there is parsed as a
// reference, and the first verse of its first range is shown: a range starting at 31 gives entry
// 30.
void TFrameCommentView::LoadEntryTextByNum(int Value)
{
    CheckModules();
    const TQVCommentaryModule* commentary = CurrentCommentary();
    if (!commentary)
        return;
    // The index comes from the picker or from a "cen:" link of a module's text: one the title list
    // does not hold shows nothing, as a title that is no reference does.
    const TStringList& titles = commentary->EntryTitles();
    TVerseRangeList ranges;
    if (Value >= 0 && Value < titles.Count() && KJV()) {
        int end = 0;
        ParseVerseReference(titles[Value], KJV(), end, ranges);
    }
    // The lower bound needs a test of its own: a First of 0 becomes -1, which ValidVerse accepts
    // as "none".
    if (ranges.empty() || !ValidVerse(ranges.front().First - 1) || ranges.front().First < 1) {
        // Nothing is recorded and CurrentEntry stays as it was, but the panel still comes forward
        // in the main window.
        StopOwnAudio();
        if (IsMainFrame())
            MainNavigation->ShowCommentary();
        UpdateTabCorrespondence();
        return;
    }
    BeginEntryDisplay();
    if (vComboEdit->ItemIndex() != Value)
        vComboEdit->SetItemIndex(Value);
    ShowEntry(ranges.front().First - 1, 0, 0);
}

// Every loader ends here. A current commentary is a precondition, which the callers test, and
// BeginEntryDisplay must already have run because the fields it reads are overwritten here.
void TFrameCommentView::ShowEntry(int verse, int low, int high)
{
    TQVCommentaryModule* commentary = CurrentCommentary();
    const TQVBibleModule* kjv = KJV();
    CurrentEntry = verse;
    TFrameResourceView* view = FrameResourceView1;
    view->SpecialSubTitle = kjv ? CommentarySubTitle(*commentary, verse, !FClonedFrame, *kjv) : QString();
    QString text = commentary->GetEntryText(verse);
    ConvertModuleLinks(text, *commentary);
    const QString title =
        EntryPageTitle(commentary->Title(), kjv ? CommentaryBibleLink(verse, *kjv) : QString());
    // Kept apart from the selected tab, so that ShownItem knows which module the displayed text
    // came from even after the tab has changed.
    FShownModule = commentary;
    try {
        view->LoadResourceText(text, title, TEntryOrigin{commentary->ShortTitle(), VerseRefText(verse)}, low,
                               high, commentary->AssetPath());
    } catch (...) {
        // CurrentEntry has already changed when rendering fails, so the tab colours are brought
        // into line with it before the exception goes on.
        UpdateTabCorrespondence();
        throw;
    }
    UpdateTabCorrespondence();
}

// Shows the current verse again after the settings or the module's contents have changed.
void TFrameCommentView::Reload()
{
    if (FCommentaries.empty() || !CurrentCommentary())
        return;
    FModuleCommentsVerseList.clear();
    FrameResourceView1->SetViewProperties(Properties.CommentaryViewProperties);
    // The titles may have changed (an edited user commentary): the picker takes them before the
    // entry is shown, which then selects its item.
    LoadPickerList();
    const int verse = CurrentEntry;
    CurrentEntry = -1;
    // Showing the same verse again is no navigation, so it must not add a step to the history.
    const TFlagScope noHistory(UpdateList, false);
    LoadEntryTextByVerse(verse);
}

// Steps from the current verse to the previous one that has a comment, not from the picker's
// position, so it also works from a verse without a comment.
void TFrameCommentView::PreviousEntry()
{
    const TStringList* titles = vComboEdit->StringList();
    const TQVCommentaryModule* commentary = CurrentCommentary();
    if (!titles || titles->IsEmpty() || !commentary)
        return;
    // A negative result means there is no such verse in that direction, and the display stays as
    // it is.
    if (const int verse = StepCommentedVerse(*commentary, CurrentEntry, false); verse >= 0)
        LoadEntryTextByVerse(verse);
}

void TFrameCommentView::NextEntry()
{
    const TStringList* titles = vComboEdit->StringList();
    const TQVCommentaryModule* commentary = CurrentCommentary();
    if (!titles || titles->IsEmpty() || !commentary)
        return;
    if (const int verse = StepCommentedVerse(*commentary, CurrentEntry, true); verse >= 0)
        LoadEntryTextByVerse(verse);
}

// ---------------------------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------------------------

void TFrameCommentView::HistoryBack(int N)
{
    StepHistory(N, true);
}

void TFrameCommentView::HistoryForward(int N)
{
    StepHistory(N, false);
}

// Goes `N` items back or forward and restores the tab, the verse and the scroll position.
void TFrameCommentView::StepHistory(int N, bool back)
{
    CheckModules(); // drops the items of commentaries that went away: N counts the items shown
    // Taken before the load below replaces what is shown.
    const std::optional<TPanelHistoryItem> shown = ShownItem();
    const std::optional<TPanelHistoryItem> item = back ? FHistory.Back(N, shown) : FHistory.Forward(N, shown);
    if (!item)
        return;
    // Without this, BeginEntryDisplay would record the step itself as a new move.
    const TFlagScope noHistory(UpdateList, false);
    // The history holds the module and not its index, as the index may have changed since the item
    // was recorded.
    LoadModuleAndEntryByVerse(ModuleIndex(LiveCommentaries(), item->Module), item->Entry, false, 0, 0);
    // Set after the load, because the position refers to the text that has just been put in the
    // view.
    FrameResourceView1->SetPosition(item->Position);
}

std::vector<TFrameTextPanel::THistoryMenuItem> TFrameCommentView::HistoryMenuItems(bool back)
{
    CheckModules();
    const TQVBibleModule* kjv = KJV();
    if (!kjv)
        return {};
    std::vector<THistoryMenuItem> items;
    const std::vector<TPanelHistoryItem>& list = back ? FHistory.BackList() : FHistory.ForwardList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TPanelHistoryItem& entry = list[std::size_t(i)];
        const TQVCommentaryModule* commentary = LiveModule(LiveCommentaries(), entry.Module);
        if (!commentary)
            continue; // CheckModules dropped these; kept as a guard for the index below
        // `i` stays the position in the history list even when an entry before it was skipped:
        // without entry 1 the items are 0 and 2.
        items.push_back({i, CommentaryHistoryCaption(commentary->ShortTitle(), entry.Entry, *kjv)});
    }
    return items;
}

// ---------------------------------------------------------------------------------------------
// Picker, stepping and dropped text
// ---------------------------------------------------------------------------------------------

void TFrameCommentView::vComboEditItemSelect(int ItemIndex)
{
    if (ItemIndex >= 0 && CurrentCommentary())
        LoadEntryTextByNum(ItemIndex);
}

// Takes typed text that matches no title. Blank text is ignored, text that does not parse gets a
// message, and otherwise the first verse of the first range is shown: 5 to 8 loads entry 4.
void TFrameCommentView::vComboEditInvalidItemSelected(const QString& Text)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return;
    TVerseRangeList ranges;
    int end = 0;
    if (KJV())
        ParseVerseReference(text, KJV(), end, ranges);
    if (ranges.empty()) {
        QMessageBox::information(this, QApplication::applicationDisplayName(),
                                 QStringLiteral("Unrecognized reference."));
        return;
    }
    // The verse shows whether or not the commentary has a comment on it.
    if (ranges.front().First > 0)
        LoadEntryTextByVerse(ranges.front().First - 1);
}

void TFrameCommentView::vComboEditGetNoEntrySelectEditText(QString& DisplayText)
{
    // Without a shown entry the text stays as the picker passed it.
    if (CurrentEntry >= 0)
        DisplayText = VerseRefText(CurrentEntry);
}

void TFrameCommentView::vComboEditGetCustomSuggestList(const TStringList* CurrentStringList,
                                                       std::vector<int>& SuggestList, const QString& Text,
                                                       bool& DoSuggest)
{
    // Set first, so that the early return below means no suggestions.
    DoSuggest = false;
    const TQVCommentaryModule* commentary = CurrentCommentary();
    const TQVBibleModule* kjv = KJV();
    if (!CurrentStringList || CurrentStringList->IsEmpty() || !commentary || !kjv)
        return;
    // The verse list runs parallel to the titles and is cached between keystrokes. Loading an
    // entry or changing tabs empties it; a size that differs from the title count, say 120 against
    // 121, also shows that it is out of date.
    if (FModuleCommentsVerseList.empty() ||
        FModuleCommentsVerseList.size() != std::size_t(CurrentStringList->Count()))
        FModuleCommentsVerseList = CommentedVerseList(*commentary, kjv->NumberOfVerses());
    TVerseRangeList ranges;
    int end = 0;
    ParseVerseReference(Text, kjv, end, ranges);
    SuggestList = CommentarySuggestions(*CurrentStringList, FModuleCommentsVerseList, Text, ranges);
    // An empty result is reported as no suggestion, so callers need not test the list as well.
    DoSuggest = !SuggestList.empty();
}

void TFrameCommentView::DMTextTarget1Drop(const QString& Text)
{
    if (!CurrentCommentary() || !KJV())
        return;
    // Unlike typed text, dropped text may be a whole passage: it is searched for references, the
    // first one found is shown, and a beep says there was none.
    const TVerseRangeList ranges = FindVerseRangesInText(*KJV(), Text, false);
    if (ranges.empty()) {
        QApplication::beep();
        return;
    }
    LoadEntryTextByVerse(ranges.front().First - 1);
}

// ---------------------------------------------------------------------------------------------
// View operations
// ---------------------------------------------------------------------------------------------

void TFrameCommentView::PrintDisplayedHTML()
{
    // Printing to a file counts as a printer: the main window's print dialog always has one.
    if (MainDialogs)
        MainDialogs->DoPrint(FrameResourceView1->DocumentSource());
}

bool TFrameCommentView::Find(const QString& FindString, bool MatchCase)
{
    (void)MatchCase;
    return FrameResourceView1->FindFirst(FindString);
}

// ---------------------------------------------------------------------------------------------
// Idle work, action updates, layout
// ---------------------------------------------------------------------------------------------

bool TFrameCommentView::CheckModules()
{
    // Returns true only when the tabs were rebuilt. The history is pruned on every call, also when
    // the result is false, so it does not keep items of commentaries that are gone.
    const TQVCommentaryModuleArray& live = LiveCommentaries();
    FHistory.DropItems([&live](const void* module) { return LiveModule(live, module) != nullptr; });
    if (!FInitialized || SameModules(live, FCommentaries))
        return false;
    // Keeps the history, since the module list changed under the panel without the user asking for
    // a fresh start.
    RebuildTabs(live, true);
    return true;
}

void TFrameCommentView::ActionListUpdate()
{
    // Runs before the history tests, so that items of removed commentaries do not leave Back or
    // Forward enabled.
    CheckModules();
    ActionBack->setEnabled(FHistory.CanGoBack());
    ActionForward->setEnabled(FHistory.CanGoForward());
    Menus->UpdateActions();
}

void TFrameCommentView::TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos)
{
    Menus->TabMouseReleased(index, button, globalPos);
}

void TFrameCommentView::ApplicationEvents1Idle(bool& done)
{
    (void)done;
    // Idle time is when a changed module list is noticed even though the user does nothing in the
    // panel.
    ActionListUpdate();
    if (!isVisible())
        StopOwnAudio();
}

void TFrameCommentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the drop-down as wide as the picker after a change of layout.
    vComboEdit->SetListBoxWidth(vComboEdit->width());
}
