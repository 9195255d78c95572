/*
 * Shows one chapter of the Bible chosen on the panel's tabs and keeps selectors, history, audio
 * and page in step with it. Chapter steps, selectors, history and tab changes each work out a
 * verse number and end in ShowVerseInPanel, which decides whether a new page is needed. Pages load
 * with a delay, so FPendingVerse holds the wanted verse until the page has caught up, and Verse()
 * prefers it. FLastSetVerse holds the verse last shown; setting it to 0 or -1 forces a fresh page.
 * Idle calls to CheckModules follow changes in the main window's module list.
 */
#include "panels/widgets/BibleView.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/BibleNavigation.h"
#include "panels/models/ModuleRefs.h"
#include "panels/widgets/BibleAudioBar.h"
#include "panels/widgets/BibleContextMenu.h"
#include "panels/widgets/BibleMarkupMenu.h"
#include "panels/widgets/BibleSelectors.h"
#include "panels/widgets/BibleViewOptions.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/ToolBarRows.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/EditorServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/StudyTools.h"
#include "render/html/VersePage.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace {

// A static list, so that the reference CheckModules binds to it stays valid.
const TQVBibleModuleArray& NoBibles()
{
    static const TQVBibleModuleArray none;
    return none;
}

} // namespace

// The order matters. FOptions exists before CreateActions and CreateMenus, which both call it; the
// components exist before anything connects to them; and ScaleToTouch comes last because it
// reaches for the button made by the markup menu.
TFrameBibleView::TFrameBibleView(QWidget* owner) : TFrameTextPanel(owner)
{
    Today = [] { return QDate::currentDate(); };
    FOptions = new TBibleViewOptions(*this);
    CreateComponents();
    CreateActions();
    CreateMenus();
    ConnectComponents();
    CreateAudioBar();
    CreateContextMenu();
    ScaleToTouch();
    // Registered after the view's own idle work, so that a turn sees the requests the view performed.
    TIdleDispatcher::Instance().Add(this, [this](bool&) {
        // Settled first, because SettleStartPlace waits until no verse is pending. In this order
        // both can finish within the same idle turn.
        FPendingVerse.Settle(*FrameResourceView1);
        SettleStartPlace();
    });
}

TFrameBibleView::~TFrameBibleView()
{
    // The audio bar is a child widget and still exists here; children are destroyed only after
    // this body has finished.
    StopOwnAudio();
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::CreateComponents()
{
    CreateFrame();
    ToolBarRow = new TToolBarRows(QStringLiteral("ToolBar4"), QStringLiteral("RzPanel2"), RzBorder1);
    ToolBarRow->setObjectName(QStringLiteral("ToolBarRow"));
    ToolBar4 = ToolBarRow->First();
    RzPanel2 = ToolBarRow->Second();
    FPageLayout->addWidget(ToolBarRow);

    CreateHistoryButtons(ToolBar4);

    FSelectors = std::make_unique<TBibleSelectors>(ToolBar4);
    ComboBoxBook = FSelectors->Book();
    ComboBoxChapter = FSelectors->Chapter();

    CreateSpinButtons(ToolBar4,
                      QStringLiteral("Previous/Next chapter|Go to the previous or next Bible chapter."));

    ToolButtonCompare = new QToolButton(RzPanel2);
    ToolButtonCompare->setObjectName(QStringLiteral("ToolButtonCompare"));
    ToolButtonCompare->setAutoRaise(true);
    // Makes a right click on the button arrive as a signal instead of being handled by the widget
    // itself.
    ToolButtonCompare->setContextMenuPolicy(Qt::CustomContextMenu);

    CreateView();
    FrameResourceView1->NextPrev.Show = false;

    BVImageList_hc16 = ThemeImageList(TDesignImageList::ilBibleView);
    BVImageList_hc24 = BVImageList_hc16;
    SetToolbarImages(ToolBar4, &BVImageList_hc16);
    SetToolbarImages(RzPanel2, &BVImageList_hc16);
}

// Each table row names the member that receives the action, its definition and the method it runs.
// All of them run through Execute, so suspending the actions silences the whole table at once.
void TFrameBibleView::CreateActions()
{
    struct TAction
    {
        QAction* TFrameBibleView::*Field;
        TPanelActionDef Def;
        void (TFrameBibleView::*Handler)();
    };
    const TAction actions[] = {
        {&TFrameBibleView::ActionBack,
         {"ActionBack", "Back", "Back", 4, {}, false},
         &TFrameBibleView::ActionBackExecute},
        {&TFrameBibleView::ActionForward,
         {"ActionForward", "Forward", "Forward", 5, {}, false},
         &TFrameBibleView::ActionForwardExecute},
        {&TFrameBibleView::ActionNextChapter,
         {"ActionNextChapter", "Next Chapter", "Next Chapter", -1, QKeySequence(Qt::ALT | Qt::Key_PageDown),
          false},
         &TFrameBibleView::NextChapter},
        {&TFrameBibleView::ActionPrevChapter,
         {"ActionPrevChapter", "Previous Chapter", "Previous Chapter", -1,
          QKeySequence(Qt::ALT | Qt::Key_PageUp), false},
         &TFrameBibleView::PrevChapter},
        {&TFrameBibleView::ActionProverb,
         {"ActionProverb", "Today's Proverb", "Read Today's Chapter in Proverbs", -1, {}, false},
         &TFrameBibleView::ShowTodaysProverb},
    };
    for (const TAction& a : actions) {
        QAction* action = NewPanelAction(this, a.Def);
        // Copied, because the table is local to this method and gone by the time the action is
        // triggered.
        const auto handler = a.Handler;
        connect(action, &QAction::triggered, this, [this, handler] { Execute(handler); });
        this->*a.Field = action;
    }
    // Its table row has image index -1, so the icon comes from a separate list.
    ActionProverb->setIcon(ThemeIcon(TDesignImageList::ilPanelExtras, peiTodaysProverb));

    RzToolButton1->setDefaultAction(ActionBack);
    RzToolButton2->setDefaultAction(ActionForward);
    AddHistoryToolBarItems(ToolBar4, {ComboBoxBook, ComboBoxChapter});
    FOptions->CreateActions();
    // Done once before in CreateComponents, when the actions made here did not exist yet.
    SetToolbarImages(ToolBar4, &BVImageList_hc16);
    SetToolbarImages(RzPanel2, &BVImageList_hc16);
    // Actions on tool buttons of their own are not the toolbars' actions: their icons are set here.
    ActionBack->setIcon(BVImageList_hc16.value(4));
    ActionForward->setIcon(BVImageList_hc16.value(5));
    ActionToggleCompare->setIcon(BVImageList_hc16.value(11));
}

void TFrameBibleView::CreateMenus()
{
    CreateHistoryMenus();
    FOptions->CreateMenus();
}

void TFrameBibleView::ConnectComponents()
{
    ConnectFrame();
    FrameResourceView1->SetOnBibleTextRightClickEvent(
        [this](const QString& url, const QString& target, const QString& word, const QString& selected,
               int verse, int listIndex, int x,
               int y) { OnViewRightClick(url, target, word, selected, verse, listIndex, x, y); });
    // The activated signal is sent only when the user chooses a row. Rows set in code by
    // ShowReference or FillBooks therefore do not start another navigation.
    connect(ComboBoxBook, &QComboBox::activated, this, [this] { ComboBoxBookChange(); });
    connect(ComboBoxChapter, &QComboBox::activated, this, [this] { ComboBoxChapterChange(); });
}

void TFrameBibleView::SpinStep(bool next)
{
    // The spin buttons are not actions, so they go through Execute to respect the same suspension.
    Execute(next ? &TFrameBibleView::NextChapter : &TFrameBibleView::PrevChapter);
}

void TFrameBibleView::TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos)
{
    // The index is negative when the click hit no tab. The menu is prepared for the clicked tab
    // before it opens, since that tab need not be the selected one.
    if (button == Qt::RightButton && index >= 0) {
        PrepareTabMenu(index);
        PopupMenuTab->popup(globalPos);
    }
}

void TFrameBibleView::ScaleToTouch()
{
    ScaleFrameToTouch({ToolBar4, RzPanel2}, &BVImageList_hc16, &BVImageList_hc24,
                      {ToolButtonCompare, FMarkupMenu->RzToolButtonMarkup});
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::Initialize(const TQVBibleModuleArray& AllBibles,
                                 const TQVCommentaryModuleArray& AllCommentaries,
                                 const TQVDictionaryModuleArray& AllDictionaries,
                                 const TPropertiesBibleView& ViewProperties, bool HighlightActiveVerse)
{
    // Stored before the tabs are built from it. Initialize also empties the history and picks a
    // compare Bible of its own, so CheckModules, which calls it again when the Bibles change,
    // saves both beforehand and puts them back.
    FBibles = AllBibles;
    FViewProperties = ViewProperties;
    ReInitilializeCmtDct(AllCommentaries, AllDictionaries);
    FrameResourceView1->SetHighlightActiveVerse(HighlightActiveVerse);
    UpdateMarkupButton();
    UpdateList = true;
    FHistory.Clear();

    BuildModuleTabs(FBibles);

    TQVBibleModule* m = CurrentBible();
    // Without a selected tab the book box still gets names, from the King James Bible if there is
    // one. FillBooks accepts null and then leaves the box empty.
    if (!m && MainModules)
        m = MainModules->KJVBible();
    FSelectors->FillBooks(m);

    FrameResourceView1->NextPrev.Show = false;
    // A cloned panel never offers the links to the neighbouring chapters, whatever the settings
    // say.
    FrameResourceView1->ShowLinkToNextVerse = !FClonedFrame && Properties.IncChNext;
    FrameResourceView1->ShowLinkToPrevVerse = !FClonedFrame && Properties.IncChPrev;
    FrameResourceView1->SetCompareBible(InitialCompareBible(FViewProperties, FBibles));
    FrameResourceView1->SetViewProperties(FViewProperties);
    ActionListUpdate();
}

void TFrameBibleView::SetWebsterVolumes(TQVDictionaryModule* AJ, TQVDictionaryModule* KZ)
{
    WebsterAJ = AJ;
    WebsterKZ = KZ;
}

// Brings the panel in line with the main window's modules and returns whether a list or lexicon
// changed. It runs at idle and before a verse is shown, so that removed modules are dropped before
// they are used. First come commentaries, dictionaries and lexicons, then the Bibles, whose change
// rebuilds the tabs and shows the same verse again.
bool TFrameBibleView::CheckModules()
{
    const TQVBibleModuleArray& bibles = MainModules ? MainModules->Bibles() : NoBibles();
    bool changed = false;

    // Books, commentaries and lexicons: drop what the main window no longer has.
    if (MainModules) {
        const TQVCommentaryModuleArray& commentaries = MainModules->Commentaries();
        const TQVDictionaryModuleArray& dictionaries = MainModules->Dictionaries();
        const TQVCommentaryModuleArray keptCommentaries =
            LiveModules(commentaries, FrameResourceView1->CommentaryModules());
        const TQVDictionaryModuleArray keptDictionaries =
            LiveModules(dictionaries, FrameResourceView1->DictionaryModules());
        if (!SameModules(keptCommentaries, FrameResourceView1->CommentaryModules()) ||
            !SameModules(keptDictionaries, FrameResourceView1->DictionaryModules())) {
            ReInitilializeCmtDct(keptCommentaries, keptDictionaries);
            changed = true;
        }
        // Keeps a lexicon that is null, is the main window's own or is still listed among the
        // dictionaries. Any other is replaced by the main window's lexicon of the same language.
        const auto liveLexicon = [&](TQVDictionaryModule* lexicon, TQVDictionaryModule* mainLexicon) {
            if (!lexicon || ModuleId(lexicon) == ModuleId(mainLexicon) || LiveModule(dictionaries, lexicon))
                return lexicon;
            return mainLexicon;
        };
        TQVDictionaryModule* heb = liveLexicon(HebLex, MainModules->HebLex());
        TQVDictionaryModule* grk = liveLexicon(GrkLex, MainModules->GrkLex());
        if (ModuleId(heb) != ModuleId(HebLex) || ModuleId(grk) != ModuleId(GrkLex)) {
            SetLexicons(heb, grk);
            changed = true;
        }
        if (WebsterAJ && !LiveModule(dictionaries, WebsterAJ))
            WebsterAJ = nullptr;
        if (WebsterKZ && !LiveModule(dictionaries, WebsterKZ))
            WebsterKZ = nullptr;
    }

    if (SameModules(bibles, FBibles))
        return changed;

    // The Bibles changed: keep the current and the compare Bible when they are still there,
    // otherwise stay at the same tab position (another Bible) or show nothing.
    const int oldIndex = RzTabStrip->TabIndex();
    // The module may be gone already, so only its address is kept, as a pointer that cannot be
    // dereferenced. It serves to find the same Bible in the new list.
    const void* oldCurrent = oldIndex >= 0 && oldIndex < static_cast<int>(FBibles.size())
                                 ? static_cast<const void*>(FBibles[std::size_t(oldIndex)])
                                 : nullptr;
    TQVBibleModule* compare = LiveModule(bibles, FrameResourceView1->CompareBible());
    // Verse and top verse are read while the view still has its Bible; the steps below take the
    // Bible away and rebuild the panel.
    const int verse = Verse();
    const int top = TopVerse();
    FrameResourceView1->SetBible(nullptr);
    FrameResourceView1->SetCompareBible(nullptr);
    // These are copies, because Initialize passes them on to replace the very lists they were read
    // from.
    const TQVCommentaryModuleArray commentaries = FrameResourceView1->CommentaryModules();
    const TQVDictionaryModuleArray dictionaries = FrameResourceView1->DictionaryModules();
    const bool highlight = FrameResourceView1->HighlightActiveVerse();
    const TBibleHistory history = FHistory;
    Initialize(bibles, commentaries, dictionaries, FViewProperties, highlight);
    FHistory = history; // verse numbers only: the history stays valid
    // Overrides the compare Bible that Initialize has just picked. If the former one is no longer
    // listed, compare is null and no compare Bible is set.
    FrameResourceView1->SetCompareBible(compare);

    int index = ModuleIndex(bibles, oldCurrent);
    // The old Bible is gone, so the nearest tab position is taken. Old index 3 with three Bibles
    // left becomes 2, and -1 becomes 0. With an empty list the index stays negative and no tab is
    // selected.
    if (index < 0 && !bibles.empty())
        index = std::clamp(oldIndex, 0, static_cast<int>(bibles.size()) - 1);
    {
        // The strip stays silent here because the selectors and the page are updated by hand
        // below; a reported tab change would show the page a second time.
        const QSignalBlocker block(RzTabStrip);
        if (index >= 0)
            RzTabStrip->SetTabVisible(index, true);
        RzTabStrip->SetTabIndex(index);
    }
    if (TQVBibleModule* current = CurrentBible()) {
        FSelectors->FillBooks(current);
        if (verse > 0) {
            // Makes ShowVerseInPanel load the page anew even though the chapter is the same. That
            // method calls CheckModules again, but the nested call finds equal lists and returns
            // without another rebuild.
            FLastSetVerse = -1;
            const bool keepList = UpdateList;
            UpdateList = false; // the same verse again: nothing to record
            ShowVerseInPanel(verse, false, false);
            UpdateList = keepList;
            if (top > 0 && top != verse)
                SetTopVerse(top);
        }
    } else {
        // No Bible is left: the chapter, the remembered verse and any pending request are dropped
        // together, so that Verse() does not go on reporting a verse of a removed Bible through
        // them.
        FVerseList.clear();
        FLastSetVerse = 0;
        FPendingVerse.Set(0);
        FrameResourceView1->ClearViewer();
        FSelectors->Clear();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------

TQVBibleModule* TFrameBibleView::CurrentBible() const
{
    return MainModules ? SelectedTabModule(MainModules->Bibles(), FBibles) : nullptr;
}

void TFrameBibleView::SetCurrentBible(TQVBibleModule* module)
{
    CheckModules(); // the tabs must stand for the main window's list before an index is taken from it
    if (!MainModules)
        return;
    const TQVBibleModuleArray& bibles = MainModules->Bibles();
    // The position in the main window's list serves as the tab index. A module that is not in the
    // list leaves the selected tab as it is.
    for (int i = 0; i < static_cast<int>(bibles.size()); ++i) {
        if (bibles[std::size_t(i)] == module) {
            RzTabStrip->SetTabVisible(i, true);
            RzTabStrip->SetTabIndex(i);
            return;
        }
    }
}

// A verse still waiting for its page comes first, then the one the view reports, then the one last
// set. If verse 1000 was asked for while the view still reports 990, the answer is 1000. The
// result can be 0 or -1 when there is no verse, so callers test for a value above 0.
int TFrameBibleView::Verse() const
{
    if (FPendingVerse.Verse() > 0)
        return FPendingVerse.Verse();
    const int active = FrameResourceView1->ActiveVerse();
    return active > 0 ? active : FLastSetVerse;
}

int TFrameBibleView::ScrollPosition() const
{
    // Position 0 is the top of the page and a valid request, so only a negative value means that
    // none is pending.
    return FPendingVerse.ScrollPosition() >= 0 ? FPendingVerse.ScrollPosition()
                                               : FrameResourceView1->Position();
}

void TFrameBibleView::SetScrollPosition(int value)
{
    FPendingVerse.SetScrollPosition(*FrameResourceView1, value);
}

// The verse goes first, because showing it clears every position request parked in the view. The
// pair is then remembered, so that SettleStartPlace can check the place once the page is ready.
void TFrameBibleView::RestoreStartPlace(int Verse, int Position)
{
    SetVerse(Verse);
    SetScrollPosition(Position);
    FStartPlace = {Verse, Position};
}

void TFrameBibleView::SettleStartPlace()
{
    // Tried at each idle turn until the document is ready and no verse is pending; verse 0 means
    // there is nothing to restore.
    if (FStartPlace.Verse == 0 || !FrameResourceView1->DocumentReady() || FPendingVerse.Verse() > 0)
        return;
    const int verse = FStartPlace.Verse;
    const int position = FStartPlace.Position;
    // Cleared before the checks below, so the place is settled at most once, even when another
    // verse has been chosen meanwhile.
    FStartPlace = {};
    if (Verse() != verse)
        return; // another verse was asked for meanwhile
    // Decided in the page, against the document as it stands now.
    FrameResourceView1->Browser()->RunScript(QStringLiteral("qvview.scrollToShowing(%1, '%2%3')")
                                                 .arg(position)
                                                 .arg(kVerseContainerPrefix)
                                                 .arg(verse));
}

void TFrameBibleView::SetActiveViewProperties(const TPropertiesBibleView& value)
{
    FViewProperties = value;
    // Without a verse there is no page to redraw, and the new values simply wait in
    // FViewProperties.
    if (Verse() > 0)
        Reload(false);
}

void TFrameBibleView::ClonedFrameSet()
{
    FrameResourceView1->ShowLinkToNextVerse = false;
    FrameResourceView1->ShowLinkToPrevVerse = false;
    // The clone's text stands above the audio bar: the bar goes back to the end of the panel's layout.
    FFrameLayout->removeWidget(ToolBarAudio);
    FFrameLayout->addWidget(ToolBarAudio);
    ActionShowMargin->setShortcut(QKeySequence());
    FContextMenu->ClonedFrameSet();
    for (QAction* action : {ActionPrevChapter, ActionNextChapter}) {
        action->setVisible(false);
        // A disabled action no longer answers its shortcut, so the chapter keys of these two
        // actions are off in a clone.
        action->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Showing verses
// ---------------------------------------------------------------------------------------------

bool TFrameBibleView::IsMainFrame() const
{
    return MainNavigation && MainNavigation->FrameBible() == this;
}

void TFrameBibleView::SetVerse(int AVerseNum)
{
    ShowVerseInPanel(AVerseNum, true, false);
}

void TFrameBibleView::SetVerseNoScroll(int AVerseNum)
{
    // The verse becomes active without being scrolled to. The call that follows covers the case
    // where the chapter was already shown as well as that of a new page.
    ShowVerseInPanel(AVerseNum, false, false);
    FrameResourceView1->SetActiveVerse(AVerseNum);
}

// Loads the chapter without bringing the Bible view forward and without stopping audio. In quiet
// mode ShowVerseInPanel leaves the new page with no position request, so the active verse and the
// top verse are asked for here.
void TFrameBibleView::SetVerseQuietly(int AVerseNum)
{
    ShowVerseInPanel(AVerseNum, false, true);
    FrameResourceView1->SetActiveVerse(AVerseNum);
    FrameResourceView1->SetTopVerse(AVerseNum);
    if (!FrameResourceView1->Loaded() && FLastSetVerse > 0)
        FPendingVerse.Set(FLastSetVerse); // the verse as the Bible numbers it
}

// The one way to show a verse. Scroll moves the page to the verse, otherwise it only becomes
// active. Quiet always reloads the page and leaves positioning to the caller. The history and the
// old reference must be taken before UpdateSelectors, because that call overwrites FLastSetVerse.
void TFrameBibleView::ShowVerseInPanel(int Verse, bool Scroll, bool Quiet)
{
    CheckModules();
    TQVBibleModule* m = CurrentBible();
    if (!m || m->NumberOfVerses() < 1)
        return; // no Bible to show it in
    // A verse the Bible does not number (a Bible of fewer verses than the one shown before) shows its
    // last chapter: the panel always shows one whole chapter.
    Verse = std::clamp(Verse, 1, m->NumberOfVerses());
    if (!Quiet && IsMainFrame())
        MainNavigation->ShowBibleView();
    LastHighlightedVerseAudio = 0;

    if (UpdateList)
        FHistory.Navigate(FLastSetVerse, this->Verse());

    int oldBook = 0, oldChapter = 0, oldVerse = 0;
    // With FLastSetVerse at 0 or -1 the old book and chapter stay 0, which matches no real
    // chapter. The comparison below then calls for a new page; this is how tab changes and Reload
    // force one.
    if (FLastSetVerse >= 1 && FLastSetVerse <= m->NumberOfVerses())
        m->GetReference(FLastSetVerse, oldBook, oldChapter, oldVerse);
    int book = 0, chapter = 0, verse = 0;
    m->GetReference(Verse, book, chapter, verse);

    UpdateSelectors(Verse);

    TFrameResourceView* view = FrameResourceView1;
    const bool newPage = Quiet || chapter != oldChapter || book != oldBook;
    if (newPage) {
        if (!Quiet && StudyTools && StudyTools->IsAudioAvailable()) {
            const TAudioPlayState state = StudyTools->GetAudioPlayState();
            int playBook = 0, playChapter = 0, playVerse = 0;
            // Only audio started from this panel is stopped, and only if it plays another chapter.
            // Reloading the chapter that is being read therefore does not interrupt it.
            if (state.PlayerView == this) {
                m->GetReference(state.StartVerse, playBook, playChapter, playVerse);
                if (playBook != book || playChapter != chapter)
                    StopOwnAudio();
            }
        }
        // Also the starting point for NextChapter and PrevChapter, which look for the neighbouring
        // chapter from this list.
        FVerseList = ChapterVerseList(*m, book, chapter);
        view->SetBible(m);
        if (SearchNodeCount(KeyHighlightData) > 0)
            view->LoadVerses(FVerseList, EmptyVerseList, false, KeyHighlightData);
        else
            view->LoadVerses(FVerseList, false);
        // Position requests parked for the page this one replaces (two verse changes within one idle
        // turn) must not act on it: the page is not loaded now, so these only clear them.
        view->ScrollToVerse(-1, true);
        view->SetTopVerse(-1);
        view->SetActiveVerse(-1);
        view->SetPosition(-1);
        if (!Quiet) {
            if (Scroll)
                view->ScrollToVerse(Verse, true);
            else
                view->SetActiveVerse(Verse);
        }
    } else if (Scroll) {
        view->ScrollToVerse(Verse, false);
    } else {
        view->SetActiveVerse(Verse);
    }
    // A page being loaded reports its first verse as active until it performs the requests parked
    // above; a chapter shown again meanwhile, or the remembered verse at closing, must see `Verse`.
    if (newPage)
        FPendingVerse.Set(0);
    // A quiet call is left out because SetVerseQuietly sets the pending verse itself, after its
    // own requests.
    if (!view->Loaded() && !Quiet)
        FPendingVerse.Set(Verse);

    // The quick jump box uses the King James book names, whatever Bible the panel shows.
    // MainModules cannot be null here, since CurrentBible has returned a module.
    if (IsMainFrame())
        if (const TQVBibleModule* kjv = MainModules->KJVBible())
            MainNavigation->SetEditQuickJumpText(QuickJumpText(*kjv, book, chapter, verse));
}

// Reads the old book from FLastSetVerse before storing the new verse there; the other way round
// the book would never seem to change and the chapter box would keep the list of the previous
// book.
void TFrameBibleView::UpdateSelectors(int Verse)
{
    TQVBibleModule* m = CurrentBible();
    if (!m)
        return;
    int oldBook = 0, chapter = 0, verse = 0;
    if (FLastSetVerse != 0)
        m->GetReference(FLastSetVerse, oldBook, chapter, verse);
    int book = 0;
    m->GetReference(Verse, book, chapter, verse);
    FSelectors->ShowReference(*m, oldBook, book, chapter);
    FLastSetVerse = Verse;

    if (FClonedFrame && MainNavigation) {
        TQVBibleModule* compare = FrameResourceView1->CompareBible();
        // A compare Bible equal to the current one gives an empty title, so the caption does not
        // name it twice.
        const QString compareTitle = compare && compare != m ? compare->ShortTitle() : QString();
        MainNavigation->SetDockingCaption(
            this, CloneCaption(m->ShortTitle(), compareTitle, m->BookName(book, false), chapter));
    }
}

// Shows the same place in the newly chosen Bible. Without a verse shown before, only the book
// names change.
void TFrameBibleView::RzTabControl1Change()
{
    FSelectors->FillBooks(CurrentBible());
    if (FLastSetVerse == 0)
        return;
    // At 0, Verse() can only answer with a pending verse or the view's active one. The -1 set
    // afterwards makes ShowVerseInPanel load a page from the new Bible even for the same chapter.
    FLastSetVerse = 0;
    const int t = TopVerse();
    const int v = Verse();
    FLastSetVerse = -1;
    // If the top verse is unknown or is the verse itself, scrolling to the verse is enough. With
    // verse 5 at the top and verse 9 active, 9 is made active without scrolling and 5 is put back
    // at the top.
    if (t <= 0 || t == v) {
        ShowVerseInPanel(v, true, false);
    } else {
        ShowVerseInPanel(v, false, false);
        SetTopVerse(t);
    }
}

void TFrameBibleView::ComboBoxBookChange()
{
    if (TQVBibleModule* m = CurrentBible())
        if (const std::optional<int> verse = FSelectors->ChosenBookVerse(*m))
            ShowVerseInPanel(*verse, true, false);
}

void TFrameBibleView::ComboBoxChapterChange()
{
    if (TQVBibleModule* m = CurrentBible())
        if (const std::optional<int> verse = FSelectors->ChosenChapterVerse(*m))
            ShowVerseInPanel(*verse, true, false);
}

void TFrameBibleView::NextChapter()
{
    // A result of 0 means there is no chapter to go to, and the panel stays where it is.
    if (TQVBibleModule* m = CurrentBible())
        if (const int next = NextChapterVerse(FVerseList, *m))
            SetVerse(next);
}

void TFrameBibleView::PrevChapter()
{
    if (TQVBibleModule* m = CurrentBible())
        if (const int previous = PrevChapterVerse(FVerseList, *m))
            SetVerse(previous);
}

// N is a position in the back list, as numbered by HistoryMenuItems; a position outside the list
// is ignored.
void TFrameBibleView::HistoryBack(int N)
{
    if (N < 0 || N >= static_cast<int>(FHistory.BackList().size()))
        return;
    const int target = FHistory.Back(N, Verse());
    // FHistory has already made the step, so recording is off while the verse is shown; otherwise
    // going back would count as a new navigation.
    UpdateList = false;
    ShowVerseInPanel(target, true, false);
    UpdateList = true;
}

void TFrameBibleView::HistoryForward(int N)
{
    if (N < 0 || N >= static_cast<int>(FHistory.ForwardList().size()))
        return;
    const int target = FHistory.Forward(N, Verse());
    UpdateList = false;
    ShowVerseInPanel(target, true, false);
    UpdateList = true;
}

std::vector<TFrameTextPanel::THistoryMenuItem> TFrameBibleView::HistoryMenuItems(bool back)
{
    TQVBibleModule* m = CurrentBible();
    if (!m)
        return {};
    std::vector<THistoryMenuItem> items;
    const std::vector<int>& list = back ? FHistory.BackList() : FHistory.ForwardList();
    // The number stored with each caption is the position that HistoryBack and HistoryForward
    // expect.
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        items.push_back({i, HistoryItemCaption(*m, list[std::size_t(i)])});
    return items;
}

void TFrameBibleView::ShowTodaysProverb()
{
    // The date comes through the replaceable Today function, not directly from the clock.
    if (TQVBibleModule* m = CurrentBible())
        SetVerse(TodaysProverbVerse(*m, Today()));
}

// Applies the current settings and draws the chapter again. The scroll position is read first,
// before anything replaces the page it belongs to.
void TFrameBibleView::Reload(bool SaveScrollPos)
{
    const int p = ScrollPosition();
    RefreshViewProperties();
    FrameResourceView1->ShowLinkToNextVerse = !FClonedFrame && Properties.IncChNext;
    FrameResourceView1->ShowLinkToPrevVerse = !FClonedFrame && Properties.IncChPrev;
    FrameResourceView1->SetViewProperties(FViewProperties);
    if (FBibles.empty() || Verse() <= 0)
        return;
    const int t = TopVerse();
    const int v = Verse();
    // Set only after Verse() has been read, because Verse() can fall back on this very value.
    FLastSetVerse = -1;
    // Four cases: while audio scrolls the page, the verse is only made active; a different top
    // verse is restored if the position need not be kept; a position to keep is set again;
    // otherwise the page scrolls to the verse.
    if (AudioScrolling()) {
        ShowVerseInPanel(v, false, false);
    } else if (t >= 1 && t != v && !SaveScrollPos) {
        ShowVerseInPanel(v, false, false);
        SetTopVerse(t);
    } else if (SaveScrollPos) {
        ShowVerseInPanel(v, false, false);
        // Has to follow ShowVerseInPanel, which clears any position request made before it.
        FrameResourceView1->SetPosition(p);
    } else {
        ShowVerseInPanel(v, true, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Tabs
// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// Compare version and display choices
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::ActionListUpdate()
{
    // While the editor's form is active, Execute and the markup handlers ignore the panel's
    // commands. The flag is refreshed at every idle turn.
    FActionsSuspended = EditorForm && EditorForm->IsActiveForm();
    ActionBack->setEnabled(FHistory.CanGoBack());
    ActionForward->setEnabled(FHistory.CanGoForward());
    FOptions->UpdateActions();
    // One test covers both helpers, since CreateContextMenu makes the markup menu before the
    // context menu.
    if (FContextMenu) {
        FContextMenu->UpdateActions();
        FMarkupMenu->UpdateActions();
    }
}

void TFrameBibleView::NextTab()
{
    RzTabStrip->SelectNextVisibleTab();
}

void TFrameBibleView::ShowAllTabs()
{
    if (RzTabStrip->Count() < 2)
        return;
    TFrameTextPanel::ShowAllTabs();
}

void TFrameBibleView::ShowFavoriteTabs()
{
    if (MainModules)
        ShowFavoriteTabsOf(MainModules->Bibles());
}

void TFrameBibleView::RefreshViewProperties()
{
    FViewProperties = MergePanelOwnSettings(Properties.BibleViewProperties, FViewProperties);
    FrameResourceView1->SetViewProperties(FViewProperties);
    // The merged settings may have switched the user's highlights on or off, and the button's
    // state and hint depend on that.
    UpdateMarkupButton();
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

TVerseRange TFrameBibleView::CurrentVerseRange() const
{
    const TQVBibleModule* m = CurrentBible();
    // The markup menu recognises this empty result by its First value and then neither asks nor
    // clears.
    if (!m || Verse() <= 0)
        return {};
    return ChapterRangeOfVerse(*m, Verse());
}

// ---------------------------------------------------------------------------------------------
// Later operations: the right-click menu, markup and audio
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::CreateContextMenu()
{
    FMarkupMenu = new TBibleMarkupMenu(*this);
    FMarkupMenu->CreateActions();
    FContextMenu = new TBibleContextMenu(*this);
    FContextMenu->CreateActions();
    FContextMenu->CreateMenus();
    FrameResourceView1->SetOnUserHighlightKeyPress([this](QObject*) { FMarkupMenu->HighlightKeyPress(); });
    // Both updates wait until the two menus and their actions exist.
    UpdateMarkupButton();
    ActionListUpdate();
}

void TFrameBibleView::OnViewRightClick(const QString& URL, const QString&, const QString& ClickedWord,
                                       const QString& SelectedText, int ClickedVerse, int, int X, int Y)
{
    FContextMenu->OnViewRightClick(URL, ClickedWord, SelectedText, ClickedVerse, X, Y);
}

void TFrameBibleView::UpdateMarkupButton()
{
    // The check lets callers ask for an update before CreateContextMenu has made the markup menu.
    if (FMarkupMenu)
        FMarkupMenu->UpdateMarkupButton();
}

// ---------------------------------------------------------------------------------------------
// Chapter audio
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::CreateAudioBar()
{
    // The bar must exist before the first idle turn and before Reload, both of which use it
    // without a check.
    ToolBarAudio = new TBibleAudioBar(*this);
    FFrameLayout->addWidget(ToolBarAudio);
    FrameResourceView1->SetOnBibleVersePlayAudioEvent(
        [this](int index, bool shiftClicked) { OnBibleVersePlayAudioEvent(index, shiftClicked); });
    // Scrolling by estimate, for recordings without verse timing.
    ToolBarAudio->ScrollMidToPercent = [this](double fraction) {
        FrameResourceView1->ScrollMidToPercent(fraction);
    };
    ToolBarAudio->ScrollVerseMiddlePct = [this](int verse, double fraction) {
        FrameResourceView1->ScrollVerseMiddlePct(verse, fraction);
    };
}

void TFrameBibleView::StopOwnAudio()
{
    ToolBarAudio->StopOwnAudio();
}

void TFrameBibleView::DoPlayChapterAudio()
{
    ToolBarAudio->DoPlayChapterAudio();
}

bool TFrameBibleView::AudioScrolling() const
{
    // Reload asks this so as not to scroll the page away from the verse being read aloud.
    return ToolBarAudio->AudioScrolling();
}

void TFrameBibleView::OnBibleVersePlayAudioEvent(int Index, bool ShiftClicked)
{
    ToolBarAudio->OnBibleVersePlayAudioEvent(Index, ShiftClicked);
}

// ---------------------------------------------------------------------------------------------
// Idle work, action updates, layout
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::Execute(void (TFrameBibleView::*handler)())
{
    if (FActionsSuspended)
        return;
    (this->*handler)();
}

void TFrameBibleView::ApplicationEvents1Idle(bool& done)
{
    (void)done;
    // Comes first, so that the action states and audio controls below are worked out from the
    // current modules.
    CheckModules();
    ActionListUpdate();
    ToolBarAudio->UpdateAudioControls();
}

void TFrameBibleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The selectors' lists are as tall as the text area.
    const int rows = std::max(5, FrameResourceView1->height() / (QFontMetrics(font()).height() + 2));
    // At least 5 rows, otherwise as many as fit the text area. A view 600 pixels high with a font
    // height of 16 gives 600 / 18, that is 33 rows; at 80 pixels the quotient is 4, so 5 is used.
    ComboBoxBook->setMaxVisibleItems(rows);
    ComboBoxChapter->setMaxVisibleItems(rows);
}
