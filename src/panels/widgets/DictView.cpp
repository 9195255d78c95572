/*
 * Shows one entry of one book at a time and keeps the tabs, picker, history and view in step with
 * it. Picker choices, links, stepping, drops, tab changes and history items end in
 * LoadEntryTextByNum, which checks the index and renders the page. CurrentEntry,
 * CurrentEntryByTitle and FShownDict together describe what is shown, so history must be recorded
 * before they change. Two flags steer nested calls: UpdateList turns recording off, and
 * FTabChangeShowsEntry stops the tab-change handler from showing an entry of its own. CheckModules
 * may rebuild the tabs, so a current book is fetched only after it has run.
 */
#include "panels/widgets/DictView.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/DictEntries.h"
#include "panels/models/ModuleRefs.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ThemeIcons.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/EntryPage.h"
#include "render/html/ExportProcs.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/StudyTools.h"
#include "render/links/LinkConversion.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// Design pixels: the picker's width, its drop-down's width and greatest height.
constexpr int kDesignPickerWidth = 200;
constexpr int kDesignDropDownWidth = 300;
constexpr int kDesignDropDownHeight = 225;
/// A highlight above every verse number: the entry renders anew and marks nothing.
constexpr int kRenderAnewHighlight = 60000;
/// Dropped text is matched against the titles by its start only.
constexpr int kDroppedTextMatchLength = 100;

// LiveDictionaries returns a reference, so the case without MainModules needs an empty list that
// outlives the call.
const TQVDictionaryModuleArray& NoDictionaries()
{
    static const TQVDictionaryModuleArray none;
    return none;
}

// The main window's list as it is at this moment, read anew on each call. FDictionaries is the
// panel's own copy and can lag behind it until CheckModules runs.
const TQVDictionaryModuleArray& LiveDictionaries()
{
    return MainModules ? MainModules->Dictionaries() : NoDictionaries();
}

} // namespace

// The order matters: CreateActions places its items around the picker and uses the image list,
// both made by CreateComponents, and ConnectComponents needs the picker and view to exist before
// it hooks their callbacks.
TFrameDictView::TFrameDictView(QWidget* owner) : TFrameTextPanel(owner)
{
    CreateComponents();
    CreateActions();
    CreateHistoryMenus();
    ConnectComponents();
    ScaleToTouch();
}

TFrameDictView::~TFrameDictView()
{
    StopOwnAudio();
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

void TFrameDictView::CreateComponents()
{
    CreateFrame();
    ToolBar1 = NewPageToolBar(QStringLiteral("ToolBar1"));
    FPageLayout->addWidget(ToolBar1);
    ToolBar1->installEventFilter(this);
    CreateHistoryButtons(ToolBar1);

    vComboEdit = new TQVVirtualComboEdit(ToolBar1);
    vComboEdit->setObjectName(QStringLiteral("vComboEdit"));
    vComboEdit->setFixedWidth(ScaleValue(kDesignPickerWidth));
    vComboEdit->SetListBoxHeight(ScaleValue(kDesignDropDownHeight));
    vComboEdit->SetAllowSuggestions(true);
    vComboEdit->SetBoldSuggestionMatches(true);
    vComboEdit->SetAllowUnlistedTextEntry(false);
    // The full scaled width is kept apart from the picker's current one, so that eventFilter can
    // narrow the list in a small toolbar and widen it again later.
    FOriginalDropDownWidth = ScaleValue(kDesignDropDownWidth);
    vComboEdit->SetListBoxWidth(FOriginalDropDownWidth);

    CreateSpinButtons(
        ToolBar1,
        QStringLiteral("Previous/Next entry|Go to the previous or next available entry in this book."));
    CreateView();

    DVImageList_hc16 = ThemeImageList(TDesignImageList::ilDictView);
    DVImageList_hc24 = DVImageList_hc16;
    SetToolbarImages(ToolBar1, &DVImageList_hc16);
}

void TFrameDictView::CreateActions()
{
    CreateHistoryActions(DVImageList_hc16, 0, 1);
    AddHistoryToolBarItems(ToolBar1, {vComboEdit});
    // Menus and commands: TDictMenus.
    Menus = new TDictMenus(this);
    Menus->AddToolBarItems(ToolBar1);
    // Applied a second time because the history and menu items joined the toolbar after
    // CreateComponents had set the images.
    SetToolbarImages(ToolBar1, &DVImageList_hc16);
}

void TFrameDictView::ConnectComponents()
{
    ConnectFrame();
    // Choosing the entry already shown does nothing, so its highlight and scroll position stay.
    // With CurrentEntry 4, item 4 is ignored and item 5 calls LoadEntryTextByNum(5, 0, 0).
    vComboEdit->OnItemSelect = [this](int ItemIndex) {
        TQVDictionaryModule* book = CurrentDictionary();
        if (ItemIndex >= 0 && book && book->EntryCount() > 0 && ItemIndex != CurrentEntry)
            LoadEntryTextByNum(ItemIndex, 0, 0);
    };
    vComboEdit->OnMouseWheelUp = [this] { PrevEntry(); };
    vComboEdit->OnMouseWheelDown = [this] { NextEntry(); };
    vComboEdit->OnTextDropped = [this](const QString& text) { DMTextTarget1Drop(text); };
    FrameResourceView1->SetOnResourceRightClick([this](const QString& url, const QString&, const QString&,
                                                       const QString&, int x,
                                                       int y) { Menus->RightClicked(url, x, y); });
}

void TFrameDictView::ScaleToTouch()
{
    ScaleFrameToTouch({ToolBar1}, &DVImageList_hc16, &DVImageList_hc24);
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void TFrameDictView::Initialize(const TQVDictionaryModuleArray& AllDictionaries)
{
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    FShownDict = nullptr;
    vComboEdit->SetStringList(nullptr);
    FrameResourceView1->SetViewProperties(Properties.BookViewProperties);
    UpdateList = true;
    FHistory.Clear();
    FDictionaries = AllDictionaries;
    FrameResourceView1->IsCommentary = false;
    FrameResourceView1->IsEnglishStrongsIndex = false;
    FrameResourceView1->SpecialSubTitle.clear();
    AddTabs();
    {
        // The first book is current, with nothing shown until the owner asks for an entry.
        const QSignalBlocker block(RzTabStrip);
        RzTabStrip->SetTabIndex(FDictionaries.empty() ? -1 : 0);
    }
    // The blocked signals kept the tab-change handler from running, so the picker's titles have to
    // be loaded here.
    if (CurrentDictionary())
        LoadPickerList();
    FrameResourceView1->SetOnClinkNewEntry([this](int value) { ClickedNewEntry(value); });
    ActionListUpdate();
}

void TFrameDictView::AddTabs()
{
    BuildModuleTabs(FDictionaries);
}

void TFrameDictView::ReInitTabs(const TQVDictionaryModuleArray& AllDictionaries)
{
    RebuildTabs(AllDictionaries, false);
}

void TFrameDictView::RebuildTabs(const TQVDictionaryModuleArray& AllDictionaries, bool KeepHistory)
{
    const int oldIndex = RzTabStrip->TabIndex();
    // Held as a bare address because the book may already be deleted by the time the list changes.
    // It serves only to find the same book in the new list.
    const void* oldBook = oldIndex >= 0 && oldIndex < static_cast<int>(FDictionaries.size())
                              ? static_cast<const void*>(FDictionaries[std::size_t(oldIndex)])
                              : nullptr;
    // The title has to be saved before the resets below empty it; it is later put into the picker
    // to find the entry again.
    const QString oldTitle = CurrentEntryByTitle;
    vComboEdit->SetStringList(nullptr);
    FDictionaries = AllDictionaries;
    // History items name their books by identity: a list that changed under the panel keeps those of
    // books still listed; the main window's new list starts the history afresh.
    if (KeepHistory)
        FHistory.DropItems(
            [this](const void* module) { return LiveModule(FDictionaries, module) != nullptr; });
    else
        FHistory.Clear();
    AddTabs();
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    FShownDict = nullptr;
    vComboEdit->SetItemIndex(-1);
    // The list is ordered by title and changes when a user book is made, renamed or deleted, so the
    // tab at the old index may now stand for another book: the book shown stays while it is listed.
    // A book that went gives its place to the book now at its index, when there is one; after the
    // last book went no tab is selected (its deletion selects a book of its own).
    int index = ModuleIndex(FDictionaries, oldBook);
    // With books A, B, C and B shown at index 1, deleting B leaves A, C: the old index 1 is below
    // the size 2, so C takes over. Had C been shown at index 2 and deleted, 2 is not below 2 and
    // the index stays -1.
    if (index < 0 && oldIndex < static_cast<int>(FDictionaries.size()))
        index = oldIndex;
    if (index < 0) {
        FrameResourceView1->ClearViewer();
        ActionListUpdate();
        return;
    }
    // The tab change shows the entry of the picker's text: the title shown before. A new list is no
    // navigation: nothing is recorded.
    vComboEdit->SetEditText(oldTitle);
    const TFlagScope quiet(UpdateList, false);
    RzTabStrip->SetTabVisible(index, true);
    RzTabStrip->SetTabIndex(index);
    ActionListUpdate();
}

// Does nothing while the two lists match, so it can run before each use of a book and on idle.
// When they differ, the rebuild can change the selected tab and the entry shown, so callers must
// not carry a book pointer from CurrentDictionary across this call.
void TFrameDictView::CheckModules()
{
    if (MainModules && !SameModules(MainModules->Dictionaries(), FDictionaries))
        RebuildTabs(MainModules->Dictionaries(), true);
}

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------

TQVDictionaryModule* TFrameDictView::CurrentDictionary() const
{
    return SelectedTabModule(LiveDictionaries(), FDictionaries);
}

void TFrameDictView::LoadClone(const TFrameDictView& Source)
{
    SetIsClonedFrame(true);
    Initialize(MainModules ? MainModules->Dictionaries() : Source.Dictionaries());
    TQVDictionaryModule* book = Source.CurrentDictionary();
    // A source with no entry passes -1, which LoadEntryTextByNum rejects, so the clone has the
    // book selected and an empty view.
    SetDictAndEntry(book, Source.Entry(), 0, 0);
    if (MainNavigation && book)
        MainNavigation->SetDockingCaption(
            this, QStringLiteral("%1: %2").arg(book->ShortTitle(), Source.EntryTitle()));
}

// ---------------------------------------------------------------------------------------------
// Showing entries
// ---------------------------------------------------------------------------------------------

bool TFrameDictView::IsMainFrame() const
{
    // True only for the main window's own panel. A clone loading an entry therefore does not bring
    // up the main dictionary panel.
    return MainNavigation && MainNavigation->FrameDict() == this;
}

void TFrameDictView::LoadPickerList()
{
    // The picker works on a pointer to FPickerTitles, so it is detached before the list is
    // replaced and attached again only when there is a book.
    vComboEdit->SetStringList(nullptr);
    TQVDictionaryModule* book = CurrentDictionary();
    FPickerTitles = book ? book->EntryTitles() : TStringList();
    if (book)
        vComboEdit->SetStringList(&FPickerTitles);
}

// Built from the current fields and the view's scroll position, so it describes the entry being
// left only as long as neither the fields nor the page have been changed.
std::optional<TPanelHistoryItem> TFrameDictView::ShownItem() const
{
    if (CurrentEntry < 0 || !FShownDict)
        return std::nullopt;
    return TPanelHistoryItem{FShownDict, CurrentEntry, Position()};
}

void TFrameDictView::RecordHistory()
{
    if (UpdateList)
        FHistory.Record(ShownItem());
}

// Checks the request, decides whether a new page is needed, records the entry being left, and only
// then updates the shown state and renders. The picker and the tab colours follow last, since they
// depend on the new CurrentEntry.
void TFrameDictView::LoadEntryTextByNum(int EntryNum, int HiLightVerseLow, int HiLightVerseHi)
{
    StopOwnAudio();
    if (IsMainFrame())
        MainNavigation->ShowDictionary();
    CheckModules(); // the tabs must stand for the main window's list before a book is taken from it
    TQVDictionaryModule* book = CurrentDictionary();
    // An index from a link or a history item is checked against the book as it is now.
    if (!book || EntryNum < 0 || EntryNum >= book->EntryCount() || EntryNum >= book->EntryTitles().Count()) {
        FrameResourceView1->ClearViewer();
        CurrentEntry = -1;
        CurrentEntryByTitle.clear();
        FShownDict = nullptr;
        UpdateTabCorrespondence();
        return;
    }
    // Search highlight data in the view also forces a render. Otherwise, with entry 7 shown and no
    // highlight, a request for (7, 0, 0) keeps the page, while (7, 16, 18) renders because 16
    // differs from CurrentHighlight 0. Callers that need a fresh page set CurrentEntry to -1
    // first, which no valid index equals.
    const bool render = SearchNodeCount(FrameResourceView1->ResultHighlightData) != 0 ||
                        EntryNum != CurrentEntry || HiLightVerseLow != CurrentHighlight ||
                        HiLightVerseLow == kRenderAnewHighlight || ModuleId(book) != ModuleId(FShownDict);
    if (!render)
        return; // the same entry with the same highlight: page and scroll position stay
    CurrentHighlight = HiLightVerseLow;
    // Must come before the three assignments below: ShownItem reads those fields, and afterwards
    // it would describe the new entry instead of the one being left.
    RecordHistory();
    CurrentEntry = EntryNum;
    CurrentEntryByTitle = book->EntryTitles()[EntryNum];
    FShownDict = book;

    TLexiconKind lexicon = TLexiconKind::lkNone;
    if (ModuleId(book) == ModuleId(MainModules->HebLex()))
        lexicon = TLexiconKind::lkHebrew;
    else if (ModuleId(book) == ModuleId(MainModules->GrkLex()))
        lexicon = TLexiconKind::lkGreek;
    const TQVBibleModule* strongsBible = MainModules->KJVSLBible();
    // The emptiness test is passed as a function, so the entry text is fetched for it only if
    // DictEntrySubTitle asks.
    FrameResourceView1->SpecialSubTitle =
        DictEntrySubTitle(lexicon, strongsBible ? strongsBible->ShortTitle() : QString(), book->IsReadOnly(),
                          CurrentEntry, [book, EntryNum] { return book->GetEntryText(EntryNum).isEmpty(); });

    QString text = book->GetEntryText(EntryNum);
    // Links are rewritten in the local string, so the text the book holds is not altered.
    ConvertModuleLinks(text, *book);
    try {
        // The title is HTML-encoded where it becomes part of the page title, but goes into
        // TEntryOrigin as plain text.
        FrameResourceView1->LoadResourceText(
            text, EntryPageTitle(book->Title(), HTMLEncodeText(CurrentEntryByTitle)),
            TEntryOrigin{book->Title(), CurrentEntryByTitle}, HiLightVerseLow, HiLightVerseHi,
            book->AssetPath());
    } catch (...) {
        // The view is empty; picker and tabs still tell which entry was asked for.
        vComboEdit->SetItemIndex(EntryNum);
        UpdateTabCorrespondence();
        throw;
    }
    vComboEdit->SetItemIndex(EntryNum);
    UpdateTabCorrespondence();
}

// Going from book A, entry 3, to book B, entry 9, passes several places that record history: this
// method, SetDictByClass, the tab change and LoadEntryTextByNum. Recording once here and then
// switching UpdateList off leaves a single item, A with entry 3.
void TFrameDictView::SetDictAndEntry(TQVDictionaryModule* NewDict, int EntryNum, int HiLightVerseLow,
                                     int HiLightVerseHi)
{
    StopOwnAudio();
    CheckModules();
    if (!LiveModule(FDictionaries, NewDict))
        return; // not a book of the tabs: nothing would show it
    const bool otherBook = ModuleId(NewDict) != ModuleId(CurrentDictionary());
    // A request that changes only the highlight of the entry shown skips this block, so it adds no
    // history item.
    if (otherBook || EntryNum != CurrentEntry) {
        CurrentHighlight = 0;
        RecordHistory();
    }
    {
        const TFlagScope quiet(UpdateList, false);
        if (otherBook) {
            // The requested entry is shown below: the tab change shows none in between.
            const TFlagScope noEntry(FTabChangeShowsEntry, false);
            SetDictByClass(NewDict);
        }
        LoadEntryTextByNum(EntryNum, HiLightVerseLow, HiLightVerseHi);
    }
}

void TFrameDictView::SetDictByClass(TQVDictionaryModule* NewDict)
{
    StopOwnAudio();
    CheckModules();
    const int index = ModuleIndex(FDictionaries, NewDict);
    if (index < 0 || index >= RzTabStrip->Count())
        return; // not a book of the tabs: the panel stays as it is
    if (index == RzTabStrip->TabIndex())
        return;
    // The new book's tab change looks for the picker's title: emptied, it shows the first entry.
    vComboEdit->SetItemIndex(-1);
    CurrentHighlight = 0;
    // Recorded while the old entry is still known. Once CurrentEntry is -1, the tab-change
    // handler's own RecordHistory finds no shown item, so the entry is not recorded twice.
    RecordHistory();
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    // A tab can be hidden, so it is made visible before it is selected.
    RzTabStrip->SetTabVisible(index, true);
    RzTabStrip->SetTabIndex(index);
    UpdateTabCorrespondence();
}

// Unlike SetDictByClass, this leaves the picker's text alone, so the tab change looks for the
// title shown before in the newly selected book. The first match in tab order wins, by either
// title, and an unknown name changes nothing.
void TFrameDictView::SetDictByName(const QString& DictName)
{
    StopOwnAudio();
    CheckModules();
    int index = -1;
    for (int i = 0; i < static_cast<int>(FDictionaries.size()); ++i) {
        const TQVDictionaryModule* book = FDictionaries[std::size_t(i)];
        if (book->ShortTitle().compare(DictName, Qt::CaseInsensitive) == 0 ||
            book->Title().compare(DictName, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0 || index >= RzTabStrip->Count())
        return;
    CurrentHighlight = 0;
    // Runs before the check for the same tab because the caller goes on to another entry even when
    // the book stays the same.
    RecordHistory();
    if (index == RzTabStrip->TabIndex())
        return; // the caller shows the bookmarked entry of the book shown
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    RzTabStrip->SetTabVisible(index, true);
    RzTabStrip->SetTabIndex(index);
    UpdateTabCorrespondence();
}

void TFrameDictView::Reload()
{
    TQVDictionaryModule* book = CurrentDictionary();
    if (FIgnoreReload || !book || FDictionaries.empty())
        return;
    FrameResourceView1->SetViewProperties(Properties.BookViewProperties);
    // The index may have moved since the entry was shown. If "Ark" was entry 12 and a title
    // sorting before it was added, the search gives 13.
    const int k = FindEntryTitle(book->EntryTitles(), CurrentEntryByTitle);
    // A reload is no navigation: nothing is recorded and the forward list stays.
    const TFlagScope quiet(UpdateList, false);
    LoadPickerList(); // the titles as the book has them now
    // Forces LoadEntryTextByNum past its test for an unchanged entry; without it, an entry whose
    // index did not move would keep its old page.
    CurrentEntry = -1;
    if (k >= 0) {
        LoadEntryTextByNum(k, 0, 0);
    } else if (!CurrentEntryByTitle.isEmpty()) {
        // CurrentEntryByTitle is left set on purpose of the lookup above: a later reload finds the
        // entry again if its title returns.
        FShownDict = nullptr;
        FrameResourceView1->LoadGenericText(QStringLiteral("Entry ") + HTMLEncodeText(CurrentEntryByTitle) +
                                            QStringLiteral(" no longer exists."));
        UpdateTabCorrespondence();
    } else {
        FShownDict = nullptr;
        FrameResourceView1->ClearViewer();
    }
}

void TFrameDictView::NextEntry()
{
    StepEntry(&NextEntryIndex);
}

void TFrameDictView::PrevEntry()
{
    StepEntry(&PrevEntryIndex);
}

// Shared by both directions, which differ only in the index function passed in. The step starts
// from the picker's item, not from CurrentEntry, and a negative result leaves the panel unchanged.
void TFrameDictView::StepEntry(int (*StepIndex)(int ItemIndex, int ItemCount, int EntryCount))
{
    TQVDictionaryModule* book = CurrentDictionary();
    const TStringList* items = vComboEdit->StringList();
    if (!book || !items)
        return;
    const int k = StepIndex(vComboEdit->ItemIndex(), items->Count(), book->EntryCount());
    if (k < 0)
        return;
    vComboEdit->SetItemIndex(k);
    LoadEntryTextByNum(k, 0, 0);
}

void TFrameDictView::DMTextTarget1Drop(const QString& Text)
{
    // The text is cut to 100 characters before it is trimmed, so leading blanks count towards the
    // limit. A result outside the book's range clears the view in LoadEntryTextByNum.
    if (TQVDictionaryModule* book = CurrentDictionary())
        LoadEntryTextByNum(book->GetBestMatchingEntry(Text.left(kDroppedTextMatchLength).trimmed()), 0, 0);
}

// ---------------------------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------------------------

void TFrameDictView::DropGoneHistory()
{
    // Checks against the main window's list rather than FDictionaries, so items of a deleted book
    // go even before the tabs have been rebuilt.
    const TQVDictionaryModuleArray& books = LiveDictionaries();
    FHistory.DropItems([&books](const void* module) { return LiveModule(books, module) != nullptr; });
}

void TFrameDictView::HistoryBack(int N)
{
    // Dropping items shifts the positions behind them, so it has to happen before N is checked and
    // used.
    DropGoneHistory();
    if (N < 0 || N >= static_cast<int>(FHistory.BackList().size()))
        return;
    if (const std::optional<TPanelHistoryItem> item = FHistory.Back(N, ShownItem()))
        ShowHistoryItem(*item);
}

void TFrameDictView::HistoryForward(int N)
{
    DropGoneHistory();
    if (N < 0 || N >= static_cast<int>(FHistory.ForwardList().size()))
        return;
    if (const std::optional<TPanelHistoryItem> item = FHistory.Forward(N, ShownItem()))
        ShowHistoryItem(*item);
}

void TFrameDictView::ShowHistoryItem(const TPanelHistoryItem& item)
{
    TQVDictionaryModule* book = LiveModule(LiveDictionaries(), item.Module);
    if (!book)
        return; // dropped above; a book cannot go while the user interface waits here
    const TFlagScope quiet(UpdateList, false);
    // Makes SetDictAndEntry render even if the item names the entry already on show.
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    SetDictAndEntry(book, item.Entry, 0, 0);
    // The scroll position belongs to the item's page, so it can be restored only after that page
    // has been loaded.
    FrameResourceView1->SetPosition(item.Position);
}

std::vector<TFrameTextPanel::THistoryMenuItem> TFrameDictView::HistoryMenuItems(bool back)
{
    DropGoneHistory();
    std::vector<THistoryMenuItem> items;
    const std::vector<TPanelHistoryItem>& list = back ? FHistory.BackList() : FHistory.ForwardList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TPanelHistoryItem& item = list[std::size_t(i)];
        // The number i is the item's place in its list, with 0 the most recent, as HistoryBack and
        // HistoryForward count.
        items.push_back({i, DictHistoryCaption(LiveModule(LiveDictionaries(), item.Module), item.Entry)});
    }
    return items;
}

// ---------------------------------------------------------------------------------------------
// Tabs
// ---------------------------------------------------------------------------------------------

void TFrameDictView::RzTabControl1Change()
{
    // The strip already has the new tab selected, but the shown-entry fields and the view still
    // belong to the old book. Recording must therefore come before ClearViewer and the resets
    // below.
    RecordHistory(); // records the entry left, if one is shown
    // Read before LoadPickerList replaces the picker's list, as this text is what carries the
    // entry over to the new book.
    const QString title = vComboEdit->EditText();
    FrameResourceView1->ClearViewer();
    {
        const TWaitCursor wait;
        LoadPickerList();
    }
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    FShownDict = nullptr;
    TQVDictionaryModule* book = CurrentDictionary();
    // With FTabChangeShowsEntry off, SetDictAndEntry loads the entry itself; the handler stops
    // with the picker filled and nothing shown.
    if (!book || !FTabChangeShowsEntry) {
        UpdateTabCorrespondence();
        return;
    }
    // If the old title is "Grace" and the new book has it at 41, entry 41 shows. If it is missing,
    // the search's negative result becomes 0, the first entry. In an empty book 0 is out of range
    // too, and the view is cleared.
    const int k = std::max(0, FindEntryTitle(book->EntryTitles(), title));
    LoadEntryTextByNum(k, 0, 0);
}

void TFrameDictView::UpdateTabCorrespondence()
{
    const TQVDictionaryModule* book = CurrentDictionary();
    if (!book)
        return;
    const QColor corresponding = ColorToQColor(Properties.RzTabsCorrespondingColor, palette());
    const QColor inactive = ColorToQColor(Properties.RzTabsInactiveColor, palette());
    // When no entry is shown, every tab gets the inactive colour and the icons are left as they
    // are.
    const bool shown = CurrentEntry >= 0 && CurrentEntry < book->EntryTitles().Count();
    const QString title = shown ? book->EntryTitles()[CurrentEntry] : QString();
    const QIcon pen = ThemeIcon(TDesignImageList::ilTabs, 0);
    // The smaller of the two counts keeps the loop within both the strip and the book list should
    // they differ.
    const int count = std::min(RzTabStrip->Count(), static_cast<int>(FDictionaries.size()));
    for (int i = 0; i < count; ++i) {
        const TQVDictionaryModule* other = FDictionaries[std::size_t(i)];
        RzTabStrip->SetTabColor(i, shown && HasEntryTitled(other->EntryTitles(), title) ? corresponding
                                                                                        : inactive);
        if (shown)
            RzTabStrip->SetTabIcon(i, Properties.UserTabIcon && !other->IsReadOnly() ? pen : QIcon());
    }
}

// Recognises matching books by tab colour alone, so it depends on UpdateTabCorrespondence having
// coloured them for the current entry. With five tabs and tab 3 selected it tries 4, 0, 1, 2 and
// stops on returning to 3.
void TFrameDictView::NextTab()
{
    const int count = RzTabStrip->Count();
    const int current = RzTabStrip->TabIndex();
    if (count < 2 || current < 0)
        return;
    const QColor corresponding = ColorToQColor(Properties.RzTabsCorrespondingColor, palette());
    for (int i = (current + 1) % count; i != current; i = (i + 1) % count)
        if (RzTabStrip->TabVisible(i) && RzTabStrip->Tab(i).Color == corresponding) {
            RzTabStrip->SetTabIndex(i);
            return;
        }
}

void TFrameDictView::ShowFavoriteTabs()
{
    ShowFavoriteTabsOf(LiveDictionaries());
}

// ---------------------------------------------------------------------------------------------
// Idle work, action updates, layout
// ---------------------------------------------------------------------------------------------

void TFrameDictView::ActionListUpdate()
{
    // Done first, so that back and forward are not enabled for items whose books are gone.
    DropGoneHistory();
    ActionBack->setEnabled(FHistory.CanGoBack());
    ActionForward->setEnabled(FHistory.CanGoForward());
    Menus->UpdateActions();
}

// ---------------------------------------------------------------------------------------------
// Menus and commands (TDictMenus)
// ---------------------------------------------------------------------------------------------

void TFrameDictView::TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos)
{
    Menus->TabMouseReleased(index, button, globalPos);
}

// The picker's titles are renewed first, because the load selects the entry by index in that list.
// Clearing the shown state forces a render, and it also means the entry shown before the edit is
// not recorded in the history.
void TFrameDictView::ShowEntryAfterEdit(int Entry)
{
    LoadPickerList();
    CurrentEntry = -1;
    CurrentEntryByTitle.clear();
    FShownDict = nullptr;
    LoadEntryTextByNum(Entry, 0, 0);
}

void TFrameDictView::ApplicationEvents1Idle(bool& done)
{
    (void)done;
    if (!isVisible())
        StopOwnAudio();
    CheckModules();
    ActionListUpdate();
}

bool TFrameDictView::eventFilter(QObject* watched, QEvent* event)
{
    // The toolbar has placed the picker when its resize reaches the filter: the drop-down never
    // reaches past the toolbar, and is at least as wide as the picker.
    if (watched == ToolBar1 && event->type() == QEvent::Resize) {
        // With the toolbar's right edge at 399 and the picker at 150, the room is 250, so a full
        // width of 300 is cut to 250. With a room of only 180, a picker 200 wide still gets a list
        // 200 wide.
        const int room = ToolBar1->contentsRect().right() + 1 - vComboEdit->geometry().left();
        vComboEdit->SetListBoxWidth(std::max(vComboEdit->width(), std::min(FOriginalDropDownWidth, room)));
    }
    // The event is only observed here: the base filter returns false, so the toolbar still handles
    // its own resize.
    return QWidget::eventFilter(watched, event);
}
