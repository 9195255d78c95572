/*
 * Answers the calls that panels, menus and links make on TMain, mostly by passing them unchanged
 * to the helper object that does the work. Those helpers are dereferenced without a check, so they
 * must exist before a call arrives. Decisions made here concern the three fixed panels, such as
 * which module may be selected or which panels reload, and the timing of toolbar layout, which two
 * flags carry from one call to a later one. Links take a longer path: both overloads of
 * LoadResourceLink end in one dispatch, where a search expression error becomes a message.
 */
#include "mainwindow/widgets/window/Main.h"

#include "editor/widgets/EditorForm.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/chrome/MainChrome.h"
#include "mainwindow/widgets/commands/MainCommands.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/commands/MainHelp.h"
#include "mainwindow/widgets/commands/MainLookups.h"
#include "mainwindow/widgets/commands/MainPrinting.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/layouts/ClonePanels.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/links/LinkDispatch.h"
#include "mainwindow/widgets/links/MainLinkTargets.h"
#include "mainwindow/widgets/links/MainToolWindows.h"
#include "mainwindow/widgets/links/VerseActions.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/MainHotKey.h"
#include "mainwindow/widgets/window/MainRestLog.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/DictView.h"
#include "platform/widgets/OrrindelApplication.h"
#include "render/highlighter/BibleHighlighter.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

// --- TMainServices

void TMain::ShowHelpContext(int HelpContext)
{
    FHelp->ShowHelpContext(HelpContext);
}

void TMain::ShowBibleAuthorDetail(TQVBibleModule* Bible)
{
    FCommands->ShowBibleAuthorDetail(Bible);
}

void TMain::ShowResourceAuthorDetail(TQVDictionaryModule* Resource)
{
    FCommands->ShowResourceAuthorDetail(Resource);
}

void TMain::ShowInfoWindow(const QString& HTMLInfo, const QString& InfoCaption, const QString& InfoSubCaption,
                           const QString& ScrollToID)
{
    FCommands->ShowInfoWindow(HTMLInfo, InfoCaption, InfoSubCaption, ScrollToID);
}

void TMain::AddMostRecentUserCommentaryToFavoriteWidgets()
{
    FUserModules->AddMostRecentUserCommentaryToFavoriteWidgets();
}

void TMain::BibleVerseTagDoubleClicked(int verseNum, bool fromWidget)
{
    FVerseActions->BibleVerseTagDoubleClicked(verseNum, fromWidget);
}

// The Bible panel must exist by now: unlike CurrentBible, this does not test the pointer.
void TMain::SetFrameBibleVerse(int verse)
{
    FFrameBible_->SetVerse(verse);
}

// No copy is made here; the reference is to the list the library hands out. Positions in it
// matter, because ListMarkupVersesMenuClick takes its menu tag as an index into this list.
const std::vector<TQVBibleModule*>& TMain::Bibles() const
{
    return FLibrary->Bibles();
}

const std::vector<TQVCommentaryModule*>& TMain::Commentaries() const
{
    return FLibrary->Commentaries();
}

const std::vector<TQVDictionaryModule*>& TMain::Dictionaries() const
{
    return FLibrary->Dictionaries();
}

const std::vector<TQVCommentaryModule*>& TMain::EditCommentaries() const
{
    return FLibrary->EditCommentaries();
}

TQVBibleModule* TMain::KJVBible() const
{
    return FLibrary->KJVBible();
}

TQVBibleModule* TMain::KJVSLBible() const
{
    return FLibrary->KJVSLBible();
}

TQVDictionaryModule* TMain::HebLex() const
{
    return FLibrary->HebLex();
}

TQVDictionaryModule* TMain::GrkLex() const
{
    return FLibrary->GrkLex();
}

// Null while the Bible panel has not been created, so callers must be ready for no module at all.
// The commentary and dictionary getters below follow the same rule.
TQVBibleModule* TMain::CurrentBible() const
{
    return FFrameBible_ ? FFrameBible_->CurrentBible() : nullptr;
}

TQVCommentaryModule* TMain::CurrentCommentary() const
{
    return FFrameComment_ ? FFrameComment_->CurrentCommentary() : nullptr;
}

TQVDictionaryModule* TMain::CurrentDictionary() const
{
    return FFrameDict_ ? FFrameDict_->CurrentDictionary() : nullptr;
}

// Turning highlights off makes this return null while the highlighter itself stays alive in
// FUserHighlighter, so turning them on again needs no new object. The pointer is borrowed: callers
// must test it and must not delete it.
TBibleHighlighter* TMain::UserHighlighter() const
{
    return FHighlightsOff ? nullptr : FUserHighlighter.get();
}

// The flag is stored inverted: DisableAutoHint true leaves FStatusAutoHint false, and a later call
// that passes false switches it back on.
void TMain::SetStatusText(const QString& StatusText, bool DisableAutoHint)
{
    FStatusAutoHint = !DisableAutoHint;
    RzStatusPaneText->setText(StatusText);
    // Paints at once instead of waiting for the event loop, so the text appears even when the
    // caller goes straight on with long work on this thread.
    RzStatusPaneText->repaint();
}

void TMain::EnableHotKey(bool Enabled)
{
    FHotKey->EnableHotKey(Enabled);
}

// Also false while the action has not been created, so it can be asked early.
bool TMain::TopicGuideEnabled() const
{
    return ActionTopicGuide && ActionTopicGuide->isEnabled();
}

// Supplies empty search keys and goes through the full overload, so a link without highlighting
// gets the same activity note and error handling.
void TMain::LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame)
{
    LoadResourceLink(SRC, TQVSearchKeysData(), CtrlAction, Focus, SenderFrame);
}

// --- results and clone panels (TResultsPanels, TClonePanels)

TDockPanel* TMain::CreateResultsPanel(const QString& Caption, bool ReuseFixedPanel, bool Quiet)
{
    return FResultsPanels->CreateResultsPanel(Caption, ReuseFixedPanel, Quiet);
}

TResultsTreeFrame* TMain::CreateResultsTreePanel(const QString& Caption, bool IsGuide, bool Quiet,
                                                 bool ReuseFixedPanel)
{
    return FResultsPanels->CreateResultsTreePanel(Caption, IsGuide, Quiet, ReuseFixedPanel);
}

TFrameVerseListView* TMain::CreateVerseListPanel(const QString& Caption)
{
    return FResultsPanels->CreateVerseListPanel(Caption);
}

void TMain::DockInResultsArea(TDockPanel* Control)
{
    FResultsPanels->DockInResultsArea(Control);
}

bool TMain::FixedResultsPanelIsEmpty() const
{
    return FResultsPanels->FixedResultsPanelIsEmpty();
}

void TMain::CloseAllResultsPanels()
{
    FResultsPanels->CloseAllResultsPanels();
}

void TMain::CloseClonePanels()
{
    FClonePanels->CloseClonePanels();
}

void TMain::CloseClonePanelsWithModule(const TQVDictionaryModule* Module)
{
    FClonePanels->CloseClonePanelsWithModule(Module);
}

void TMain::ResultsPanelMenuClick(int Tag)
{
    FResultsPanels->ResultsPanelMenuClick(Tag);
}

void TMain::ClonePanelMenuClick(int Tag)
{
    FClonePanels->ClonePanelMenuClick(Tag);
}

TFrameVerseListView* TMain::LoadBibleSearchVerseList(const TVerseList& Verses, const QString& Desc,
                                                     const TQVBibleSearchDataStruct& SearchData)
{
    return FResultsPanels->LoadBibleSearchVerseList(Verses, Desc, SearchData);
}

// A source that is null or no widget reaches the clone panels as null, since the cast yields null
// for both.
QObject* TMain::SpawnClonePanel(QObject* SourceFrame, bool LoadContent)
{
    return FClonePanels->SpawnClonePanel(qobject_cast<QWidget*>(SourceFrame), LoadContent);
}

// Renames the dock panel that holds the given control. The three fixed panels are left out, so
// their captions do not change through this call, and a control that sits in no dock panel is
// ignored.
void TMain::SetDockingCaption(QObject* SrcControl, const QString& NewCaption)
{
    if (SrcControl == FFrameBible_ || SrcControl == FFrameDict_ || SrcControl == FFrameComment_)
        return;
    // Captions name modules and entries: "&" is theirs, never a mnemonic.
    if (TDockPanel* panel = TDockingManager::PanelOf(qobject_cast<QWidget*>(SrcControl)))
        panel->SetCaption(ResultsFrames::QuoteAmpersands(NewCaption));
}

void TMain::UpdateBibleTextDisplays(bool SaveScrollPos)
{
    UpdateTextDisplays(Docking(), FFrameBible_, SaveScrollPos, Commentaries(), Dictionaries());
}

// --- the panels' entries and their reload

void TMain::ShowDictionaryEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow, int HiLightVerseHi)
{
    // The entry is loaded before the viewer takes the focus. The two verse bounds are passed on as
    // they come.
    FFrameDict_->SetDictAndEntry(Dict, EntryNum, HiLightVerseLow, HiLightVerseHi);
    FFrameDict_->FocusViewer();
}

// Selects both module and entry, then moves the focus to the commentary.
// LoadCommentaryEntryByVerse below passes just a verse and asks for no focus, which suits callers
// that must leave the user where they are.
void TMain::ShowCommentaryEntry(int MNum, int VerseIndex0)
{
    FFrameComment_->LoadModuleAndEntryByVerse(MNum, VerseIndex0, false, 0, 0);
    FFrameComment_->FocusViewer();
}

void TMain::LoadCommentaryEntryByVerse(int VerseIndex0)
{
    FFrameComment_->LoadEntryTextByVerse(VerseIndex0);
}

void TMain::FocusFrameBible()
{
    FFrameBible_->FocusViewer();
}

void TMain::SetFrameBibleVerseQuietly(int Verse)
{
    FFrameBible_->SetVerseQuietly(Verse);
}

// Changes the Bible panel's module, ignoring null, the module already current and a module that is
// not in the library's list. The list is searched by address, so Bible itself is not dereferenced
// before it is found there.
void TMain::SetFrameBibleCurrentBible(TQVBibleModule* Bible)
{
    const std::vector<TQVBibleModule*>& bibles = Bibles();
    if (Bible && Bible != FFrameBible_->CurrentBible() &&
        std::find(bibles.begin(), bibles.end(), Bible) != bibles.end())
        FFrameBible_->SetCurrentBible(Bible);
}

void TMain::SetFrameBibleAndVerse(TQVBibleModule* Bible, int Verse)
{
    // The module goes first, so that the verse is set with the new Bible in place. The verse is
    // set even if the module was refused: with a null Bible and verse 5, the panel keeps its
    // current Bible and is sent to verse 5.
    SetFrameBibleCurrentBible(Bible);
    FFrameBible_->SetVerse(Verse);
}

// Reloads commentary and dictionary panels, clones included where the docking search finds them.
// Null reloads all that are found; otherwise a panel reloads if its current module is the very
// object given.
void TMain::ReloadCmtyAndDictPanels(const TQVDictionaryModule* OnlyWithModule)
{
    for (TFrameCommentView* commentary : Docking().FindInPanels<TFrameCommentView>()) {
        // Done for each commentary panel found, even one showing another module that will not be
        // reloaded, because the module filter applies to the reload alone.
        commentary->UpdateTabCorrespondence();
        if (!OnlyWithModule || commentary->CurrentCommentary() == OnlyWithModule)
            commentary->Reload();
    }
    for (TFrameDictView* book : Docking().FindInPanels<TFrameDictView>())
        if (!OnlyWithModule || book->CurrentDictionary() == OnlyWithModule)
            book->Reload();
}

void TMain::HighlightsChanged()
{
    // True asks for the scroll positions to be kept, so a changed highlight does not move the
    // reader's place in the text.
    UpdateBibleTextDisplays(true);
    FForms->ReloadMarkupVerses();
}

// --- printing, the save dialog and the hosted tool windows

void TMain::DoPrint(const QString& HTML)
{
    FPrinting->DoPrint(HTML);
}

TSaveDialogAnswer TMain::ExecuteSaveDialog(const TSaveDialogRequest& Request)
{
    return FPrinting->ExecuteSaveDialog(Request);
}

bool TMain::NoPrinterInstalled() const
{
    return FPrinting->NoPrinterInstalled();
}

void TMain::InvalidateTOC()
{
    FForms->InvalidateTOC();
}

void TMain::ShowTOCEntry(TQVDictionaryModule* Book, int Entry)
{
    FForms->ShowTOCEntry(Book, Entry);
}

QObject* TMain::MainAction(TMainAction Action) const
{
    return FForms->MainAction(Action);
}

// Tag is a position in Bibles(), looked up at the time of the click. With three Bibles, tags 0 to
// 2 open a list, while -1 and 3 do nothing.
void TMain::ListMarkupVersesMenuClick(int Tag)
{
    if (Tag >= 0 && std::size_t(Tag) < Bibles().size())
        FForms->ShowMarkupVerses(Bibles()[std::size_t(Tag)]);
}

// --- panels shown, hidden and focused (TMainPanels)

void TMain::ShowBibleView()
{
    FPanels->ShowBibleView();
}

void TMain::ShowDictionary()
{
    FPanels->ShowDictionary();
}

void TMain::ShowCommentary()
{
    FPanels->ShowCommentary();
}

void TMain::ShowBookRefControl()
{
    FPanels->ShowBookRefControl();
}

void TMain::BibleMenuItemClick(int Index)
{
    FPanels->BibleMenuItemClick(Index);
}

void TMain::CommentaryMenuItemClick(int Index)
{
    FPanels->CommentaryMenuItemClick(Index);
}

void TMain::DictionaryMenuItemClick(int Index)
{
    FPanels->DictionaryMenuItemClick(Index);
}

void TMain::ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                              TQVBibleModule* Bible)
{
    FPanels->ShowResourceLinks(Book, Ref, Entries, Bible);
}

// --- link dispatch, verse lists, verse guide and Go To Verse actions

void TMain::LoadResourceLink(const QString& SRC, const TQVSearchKeysData& HighLightData, bool CtrlAction,
                             bool Focus, QObject* SenderFrame)
{
    // Comes before the dispatch so that the logged activity time marks the start of the link's
    // work, not its end. It has no effect while the rest log is not installed.
    TMainRestLog::NoteActivity(); // a link handed over by another start comes with no input here
    TOrrindelApplication::BeginUserAction(); // nor does a failure it meets count as told before it
    // Declared outside the try block because the handler needs it to show the message. Exceptions
    // of other types pass through to the caller.
    TMainLinkTargets targets(*this);
    try {
        DispatchResourceLink(targets, SRC, HighLightData, CtrlAction, Focus, SenderFrame,
                             Properties.VerseLinkCtrlClickAction);
    } catch (const ESearchExpressionError& e) {
        // A search link beyond the expression limits is told like the links' other faults.
        targets.ShowMessage(e.Message());
    }
}

TFrameVerseListView* TMain::LoadVerseList(const TVerseList& Verses, const QString& PanelCaption,
                                          const QString& Desc, TQVBibleModule* Bible)
{
    return FVerseActions->LoadVerseList(Verses, PanelCaption, Desc, Bible);
}

void TMain::LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc, TQVBibleModule* Bible)
{
    FVerseActions->LoadReferenceVerseList(Verses, Desc, Bible);
}

void TMain::LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock)
{
    FVerseActions->LoadVerseGuide(First, Last, Desc, NoDock);
}

// A QObject that is no widget arrives at the verse actions as null.
void TMain::ForceShowVerseList(QObject* VerseListView)
{
    FVerseActions->ForceShowVerseList(qobject_cast<QWidget*>(VerseListView));
}

void TMain::GoToVerseRange(const TVerseRangeList& Ranges, int Verse)
{
    FVerseActions->GoToVerseRange(Ranges, Verse);
}

void TMain::SyncCommentaryAndVerseGuide(const TVerseRangeList& Ranges, int Verse, bool WithVerseGuide)
{
    FVerseActions->SyncCommentaryAndVerseGuide(Ranges, Verse, WithVerseGuide);
}

void TMain::ShowTopicGuideFor(const QString& Text)
{
    ToolWindows().ShowTopicGuideFor(Text);
}

// Lays the toolbars out now, or with Deferred just records the request in two flags and returns.
// Repeated deferred requests merge into one and the last Wrap wins: true followed by false leaves
// a request without wrapping.
void TMain::ResetToolbars(bool Deferred, bool Wrap)
{
    if (Deferred) {
        FResetToolbarsOnIdle = true;
        FWrapToolbarsOnIdle = Wrap;
        return;
    }
    // An immediate reset replaces a pending one. The flags are cleared before the layout runs, so
    // that a deferred request raised during it stays recorded instead of being wiped afterwards.
    FResetToolbarsOnIdle = false;
    FWrapToolbarsOnIdle = false;
    FChrome->ResetToolbars(Wrap);
}

void TMain::FormResize()
{
    // Resizes before the window is visible or its panels are placed are skipped. Outside a move
    // the reset is deferred, so in a burst of resizes the first sets the flag and the rest stop
    // here until it is cleared; during a move the toolbars are laid out at once. A request already
    // pending keeps its own Wrap value.
    if (isVisible() && FPanelsPlaced && !FResetToolbarsOnIdle)
        ResetToolbars(!FInMoving, true);
}

void TMain::SetToolTipFontsColors()
{
    FChrome->SetToolTipFontsColors();
}

void TMain::SetResourceTabSettings()
{
    FChrome->SetResourceTabSettings();
}

void TMain::SetEditQuickJumpText(const QString& Text)
{
    if (EditQuickJump)
        EditQuickJump->setText(Text);
}

// --- search execution (TMainSearch)

void TMain::ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                               const TVerseRangeList* SearchRanges)
{
    FSearch->ExecuteBibleSearch(SearchText, BibleAbbreviation, Prompt, SearchRanges);
}

void TMain::ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module, bool Prompt)
{
    FSearch->ExecuteSimpleResourceSearch(SearchText, Module, Prompt);
}

void TMain::ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse)
{
    FSearch->ExecuteRelatedVerseSearch(BibleModule, StartVerse, EndVerse);
}

void TMain::ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule, const TVerseRangeList& VRL)
{
    FSearch->ExecuteRelatedVerseSearchFromResults(BibleModule, VRL);
}

// Takes ownership of the results: the caller's pointer is empty after the call, so anything still
// needed from the store must be read beforehand.
TResultsTreeFrame* TMain::LoadSearchResultsTree(std::unique_ptr<TSearchResultStore> SearchResults,
                                                const QString& Desc)
{
    return FSearch->LoadSearchResultsTree(std::move(SearchResults), Desc);
}

// --- the entry editor

bool TMain::InitUserEditor()
{
    // The form is built on the first call and kept in FEditorForm, so later calls reuse the same
    // editor. The result is true on each normal return, whether or not a form was built.
    if (!FEditorForm)
        FEditorForm = std::make_unique<TEditorForm>(*this, this);
    return true;
}

// Does nothing while the dictionary panel or its menus do not exist. The edit itself runs through
// the panel's own menu command; EditCommentaryEntry works the same way.
void TMain::EditDictionaryEntry()
{
    if (FFrameDict_ && FFrameDict_->Menus)
        FFrameDict_->Menus->EditEntry();
}

void TMain::EditCommentaryEntry()
{
    if (FFrameComment_ && FFrameComment_->Menus)
        FFrameComment_->Menus->EditComment();
}

// --- look-ups (TMainLookups)

void TMain::BibleWordDoubleClicked(const QString& clickedWord)
{
    FLookups->BibleWordDoubleClicked(clickedWord);
}

void TMain::ResourceWordDoubleClicked(const QString& clickedWord)
{
    FLookups->ResourceWordDoubleClicked(clickedWord);
}

QString TMain::GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& Text, bool Immediately)
{
    return FLookups->GetHoverClickBibleSearchPreview(Bible, Text, Immediately);
}

// The sending object is ignored: what happens depends on the source module, the clicked text and
// Alternate. GetHoverClickHint takes the same inputs, so a hint and its click must be given equal
// values to agree.
void TMain::HandleHoverClick(QObject*, const TPanelModule& SourceModule, const QString& ClickedText, bool Alternate)
{
    FLookups->HandleHoverClick(SourceModule, ClickedText, Alternate);
}

QString TMain::GetHoverClickHint(QObject*, const TPanelModule& SourceModule, const QString& ClickedText,
                                 bool Alternate)
{
    return FLookups->GetHoverClickHint(SourceModule, ClickedText, Alternate);
}

TQVDictionaryModule* TMain::DictModuleFromName(const QString& ModuleShortTitle) const
{
    return FLookups->DictModuleFromName(ModuleShortTitle);
}

void TMain::LoadBestMatchInWebster(const QString& Text)
{
    FLookups->LoadBestMatchInWebster(Text);
}
