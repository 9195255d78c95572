#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <vector>

class QObject;
class TBibleHighlighter;
class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;
class TSettingsStore;

/// A module a panel shows, as the main window's look-ups take it: a Bible, or a book or commentary.
struct TPanelModule
{
    TQVBibleModule* Bible = nullptr;
    TQVDictionaryModule* Resource = nullptr;
};

/// The main window's actions that panels put into their menus (the panels show them as they are:
/// caption, enabled state and handler stay the main window's).
enum class TMainAction
{
    maConfigureBibleMarginLinks, ///< ActionConfigureBibleMarginLinks
    maConfigureVerseWidgets,     ///< ActionConfigureVerseWidgets
    maTabsConfigure,             ///< ActionTabsConfigure, "Select Which Tabs to Show..."
    maChooseBible,               ///< ActionChooseBible
    maChooseCommentary,          ///< ActionChooseCommentary, "Select Commentary..."
    maChooseBook,                ///< ActionChooseBook, "Select Book..."
};

/// What the main window's shared save dialog is asked: the title, the file types in the form
/// "description|patterns|description|patterns" (patterns joined by ";"), the type chosen at first
/// (1-based), the extension added to a name typed without one, and whether replacing a file asks.
struct TSaveDialogRequest
{
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    bool OverwritePrompt = true;
    /// The name the dialog offers (without a folder); empty offers none.
    QString FileName;
};

/// The answer of the save dialog: the file chosen and the type chosen (1-based), or not accepted.
struct TSaveDialogAnswer
{
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 0;
};

/// What the HTML view and the panels need of the main window. The main window implements it and
/// sets `Main` when it is created; tests install a fake. Calls come from the user-interface thread.
class TMainServices
{
public:
    virtual ~TMainServices() = default;

    /// A verse number was double-clicked in Bible text (or its verse widget clicked, `fromWidget`):
    /// writes the verse's reference into the go-to-verse edit and, as the settings ask, performs
    /// the configured verse action. `verseNum` is an absolute verse number.
    virtual void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) = 0;
    /// A word was double-clicked in Bible text: looked up as the word double-click setting asks.
    virtual void BibleWordDoubleClicked(const QString& clickedWord) = 0;
    /// A word was double-clicked in book, commentary or other text: may go to the topic guide.
    virtual void ResourceWordDoubleClicked(const QString& clickedWord) = 0;
    /// The main Bible panel (FrameBible) shows the absolute verse `verse`.
    virtual void SetFrameBibleVerse(int verse) = 0;

    /// The loaded modules, in tab order (module tab i of a panel shows item i). Not owned by callers.
    virtual const std::vector<TQVBibleModule*>& Bibles() const = 0;
    virtual const std::vector<TQVCommentaryModule*>& Commentaries() const = 0;
    /// The loaded books and dictionaries.
    virtual const std::vector<TQVDictionaryModule*>& Dictionaries() const = 0;
    /// The KJV: its book names and numbering serve link targets and reference recognition; null
    /// while none is loaded.
    virtual TQVBibleModule* KJVBible() const = 0;
    /// The KJV with Strong's numbers, target of Strong's searches; null when not installed.
    virtual TQVBibleModule* KJVSLBible() const = 0;
    /// The Hebrew and Greek Strong's lexicons; null when absent.
    virtual TQVDictionaryModule* HebLex() const = 0;
    virtual TQVDictionaryModule* GrkLex() const = 0;
    /// The modules the main Bible, commentary and book panels show (FrameBible's CurrentBible and
    /// so on): targets of program links that name no module. Null when a panel shows none.
    virtual TQVBibleModule* CurrentBible() const = 0;
    virtual TQVCommentaryModule* CurrentCommentary() const = 0;
    virtual TQVDictionaryModule* CurrentDictionary() const = 0;

    /// The one word highlighter ("Default Highlighter", data file "Highlighting.qv6hilite" in the
    /// user folder), owned by the main window for the life of the program. The main window binds its
    /// OnSave, raised by every save, to re-render the Bible text panels (scroll positions kept) and
    /// refresh the marked-verses list when that is showing.
    virtual TBibleHighlighter* UserHighlighter() const = 0;

    // Verse formatting and hover previews.
    /// The paragraph map (PMap); null while none is loaded (no verse then begins a paragraph).
    virtual const TParagraphMap* PMap() const = 0;
    /// The short summary of a word search in `Bible` that a hover over a search link shows after
    /// the search text (GetHoverClickBibleSearchPreview); `Immediately` asks for it without delay.
    /// Empty when there is nothing to add.
    virtual QString GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& Text,
                                                    bool Immediately) = 0;

    // Verse pages.
    /// The user-editable commentaries, in tab order: verse pages offer an edit link to each whose
    /// link flag is set. Not owned by callers.
    virtual const std::vector<TQVCommentaryModule*>& EditCommentaries() const = 0;

    // The Bible panels. Panels are passed as the QObject of their widget.
    /// The main Bible panel (FrameBible): it alone brings the Bible panel forward and writes the
    /// go-to-verse text. Null while there is none.
    virtual QObject* FrameBible() const = 0;
    /// Brings the Bible docking panel into view and makes it the active docking control
    /// (ShowBibleView); nothing when it shows already or while the layout forbids it.
    virtual void ShowBibleView() = 0;
    /// The text of the go-to-verse edit (EditQuickJump).
    virtual void SetEditQuickJumpText(const QString& Text) = 0;
    /// The caption of the docking panel holding `SrcControl` (SetDockingCaption); nothing for the
    /// three main panels.
    virtual void SetDockingCaption(QObject* SrcControl, const QString& NewCaption) = 0;
    /// Performs the configured look-up of a Ctrl+hover-clicked text (HandleHoverClick); an empty text
    /// (after trimming) does nothing.
    virtual void HandleHoverClick(QObject* SourceFrame, const TPanelModule& SourceModule,
                                  const QString& ClickedText, bool Alternate) = 0;
    /// The hint describing that look-up (GetHoverClickHint); empty when there is none to show.
    virtual QString GetHoverClickHint(QObject* SourceFrame, const TPanelModule& SourceModule,
                                      const QString& ClickedText, bool Alternate) = 0;
    /// Opens the module information window of a Bible (ShowBibleAuthorDetail).
    virtual void ShowBibleAuthorDetail(TQVBibleModule* Bible) = 0;
    /// Brings the Bible panel forward, selects Bibles()[Index] in the main Bible panel and focuses its
    /// text (BibleMenuItemClick).
    virtual void BibleMenuItemClick(int Index) = 0;
    /// The main window's action (a QAction) to put into a panel's menu; null leaves the item out.
    virtual QObject* MainAction(TMainAction Action) const = 0;

    // Results panels and their commands.
    /// Makes the docking panel that holds `VerseListView` (a results panel) visible when it is not
    /// showing; nothing when the panel has no docking panel.
    virtual void ForceShowVerseList(QObject* VerseListView) = 0;
    /// Shows `StatusText` in the main status pane at once; while `DisableAutoHint` is set, hints do
    /// not overwrite it.
    virtual void SetStatusText(const QString& StatusText, bool DisableAutoHint) = 0;
    /// Prints the HTML document through the main window's print dialog and the browser engine's
    /// printing (printing to a PDF file counts as a printer).
    virtual void DoPrint(const QString& HTML) = 0;
    /// Runs the shared save dialog modally.
    virtual TSaveDialogAnswer ExecuteSaveDialog(const TSaveDialogRequest& Request) = 0;
    /// A Bible search for `SearchText`: with `Prompt` the search dialog opens with the text and the
    /// Bible named by `BibleAbbreviation` (a short title, any case; empty: the current Bible);
    /// without it the search runs at once over `SearchRanges` (null: the whole Bible) and shows its
    /// result in a results panel.
    virtual void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                                    const TVerseRangeList* SearchRanges) = 0;

    // The book panels.
    /// The main book panel (FrameDict): it alone brings the book panel forward. Null while there is
    /// none.
    virtual QObject* FrameDict() const = 0;
    /// Makes the book docking panel ("Books and Dictionaries") visible and its active docking control
    /// (ShowDictionary); nothing when it shows already, without books, or while the main window
    /// suppresses panel activation.
    virtual void ShowDictionary() = 0;

    // The reference-links panel.
    /// Shows the "Book Reference Links" dock with the reference-links panel's caption; when it is not
    /// showing, floats it at the panel's preferred size, centred on the mouse horizontally with its top
    /// 20 pixels above it, kept on the desktop (ShowBookRefControl). Nothing without the dock.
    virtual void ShowBookRefControl() = 0;

    // The commentary panels.
    /// The main commentary panel (FrameComment): it alone brings the commentary panel forward. Null
    /// while there is none.
    virtual QObject* FrameComment() const = 0;
    /// Makes the commentary docking panel visible and the active docking control (ShowCommentary);
    /// nothing when it shows already, without commentaries, or while the main window suppresses it
    /// (a go-to-verse the commentary panel follows).
    virtual void ShowCommentary() = 0;

    // Links clicked in the HTML views.
    /// Executes the program link `SRC` clicked in a view: parses it and shows its verse, verse list,
    /// entry, image, search or guide (LoadResourceLink); a link that does not parse is shown as a
    /// message with its error. `CtrlAction` asks for the Ctrl-click behaviour of verse links, `Focus`
    /// gives the target panel the focus; `SenderFrame` is the panel the click came from (may be null).
    virtual void LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame) = 0;
    /// Opens the related-verse search dialog for the absolute verses `StartVerse`..`EndVerse` of
    /// `BibleModule` (ExecuteRelatedVerseSearch).
    virtual void ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse) = 0;
    /// The same dialog in its from-results mode, for the ranges `VRL` of a results panel's list
    /// (ExecuteRelatedVerseSearchFromResults).
    virtual void ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule, const TVerseRangeList& VRL) = 0;
    /// The main Bible panel moves to absolute verse `Verse` without bringing itself forward or
    /// following with the other panels (its SetVerseQuietly).
    virtual void SetFrameBibleVerseQuietly(int Verse) = 0;
    /// Gives the main Bible panel's view the focus (its FocusViewer).
    virtual void FocusFrameBible() = 0;
    /// The main book panel shows entry `EntryNum` of `Dict`, marking the references to the absolute
    /// verses `HiLightVerseLow`..`HiLightVerseHi` (0: none), and its view takes the focus (the panel's
    /// SetDictAndEntry and FocusViewer). The panel checks the entry against the book.
    virtual void ShowDictionaryEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                                     int HiLightVerseHi) = 0;
    /// The main commentary panel shows the note of Commentaries()[`MNum`] on 0-based verse
    /// `VerseIndex0` (LoadModuleAndEntryByVerse with Force off and no marking) and its view takes the
    /// focus.
    virtual void ShowCommentaryEntry(int MNum, int VerseIndex0) = 0;
    /// Shows `Verses` (absolute verses of `Bible`) in a results panel titled `Desc`
    /// (LoadReferenceVerseList).
    virtual void LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc, TQVBibleModule* Bible) = 0;
    /// Fills the reference-links panel with the entries `Entries` of `Book` that cite absolute verse
    /// `Ref` (written with `Bible`'s book names) and shows it near the mouse (the panel's ShowLinks,
    /// then ShowBookRefControl).
    virtual void ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                                   TQVBibleModule* Bible) = 0;
    /// The main book panel's "edit this entry" and the main commentary panel's "edit this comment"
    /// actions (ActionEditEntry, ActionEditComment), asked for by the edit lines of their pages.
    virtual void EditDictionaryEntry() = 0;
    virtual void EditCommentaryEntry() = 0;
    /// Creates the single user-module editor on first use (it then sets `EditorForm`); true when it
    /// exists (InitUserEditor).
    virtual bool InitUserEditor() = 0;

    // The panels' menus.
    /// Opens the module information window of a book or commentary (ShowResourceAuthorDetail).
    virtual void ShowResourceAuthorDetail(TQVDictionaryModule* Resource) = 0;
    /// Searches `Module` for `SearchText`: with `Prompt` through the book-search dialog, else at once;
    /// the hits go to a results panel (ExecuteSimpleResourceSearch). Nothing without a module.
    virtual void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                             bool Prompt) = 0;
    /// Creates (or reuses and re-captions with `Desc`) the verse-guide panel and fills it for the
    /// absolute verses `First`..`Last` (LoadVerseGuide); with `NoDock` it is not docked.
    virtual void LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock) = 0;
    /// A "Cloned Panel" holding a copy of `SourceFrame` (a Bible, commentary or book panel), docked
    /// with the results or floating beside the source, with its content when `LoadContent`
    /// (SpawnClonePanel). Returns the copy's frame, owned by the main window; null when none was made.
    virtual QObject* SpawnClonePanel(QObject* SourceFrame, bool LoadContent) = 0;
    /// Every Bible and verse-list panel takes the current commentary and book lists and renders anew,
    /// the Bible panels keeping their scroll positions with `SaveScrollPos` (UpdateBibleTextDisplays).
    /// The highlighter's OnSave runs it.
    virtual void UpdateBibleTextDisplays(bool SaveScrollPos) = 0;
    /// True when no printer is installed or the list cannot be read (NoPrinterInstalled); printing
    /// to a PDF file counts as a printer.
    virtual bool NoPrinterInstalled() const = 0;
    /// Whether the main window's topic and verse guide action (ActionTopicGuide) is enabled.
    virtual bool TopicGuideEnabled() const = 0;
    /// The main commentary panel shows the active commentary's note on 0-based verse `VerseIndex0`
    /// (its LoadEntryTextByVerse).
    virtual void LoadCommentaryEntryByVerse(int VerseIndex0) = 0;
    /// The tab menus' "All Commentaries" / "All Books and Dictionaries" items: the main commentary
    /// (book) panel comes forward and shows Commentaries()[Index] (Dictionaries()[Index]) as
    /// CommentaryMenuItemClick (DictionaryMenuItemClick) does.
    virtual void CommentaryMenuItemClick(int Index) = 0;
    virtual void DictionaryMenuItemClick(int Index) = 0;
    /// Every commentary and book panel reloads when it shows `OnlyWithModule` (null: all of them);
    /// commentary panels recolour their tabs (ReloadCmtyAndDictPanels).
    virtual void ReloadCmtyAndDictPanels(const TQVDictionaryModule* OnlyWithModule) = 0;
    /// The library table of contents rebuilds when next shown (InvalidateTOC).
    virtual void InvalidateTOC() = 0;
    /// Shows the library table of contents with entry `Entry` of book `Book` selected, its tree
    /// focused when it can be (FormTOC.SelectEntry with mtBook and the book's ModuleNum).
    virtual void ShowTOCEntry(TQVDictionaryModule* Book, int Entry) = 0;

    // Dialogs of the main window.
    /// The main Bible panel selects `Bible` (its CurrentBible) when that is not its current Bible;
    /// nothing for a Bible that is not in Bibles().
    virtual void SetFrameBibleCurrentBible(TQVBibleModule* Bible) = 0;
    /// The main window's settings store (RzRegIniFilePrefs), where dialogs keep their position and
    /// size; owned by the main window. Null: nothing is kept.
    virtual TSettingsStore* RzRegIniFilePrefs() const = 0;
    /// Opens the help file at topic `HelpContext`, or tells the user that there is no help file.
    virtual void ShowHelpContext(int HelpContext) = 0;

    // The library table of contents.
    /// The main Bible panel shows `Bible` (its CurrentBible) at absolute verse `Verse` of that Bible.
    virtual void SetFrameBibleAndVerse(TQVBibleModule* Bible, int Verse) = 0;
};

/// The main window's services; null until the main window exists (and in tests without a fake).
inline TMainServices* Main = nullptr;
