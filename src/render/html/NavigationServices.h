#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

class QObject;
class TQVBibleModule;
class TQVDictionaryModule;

/// The main panels as the other panels and views move them: showing, focusing and setting the verse or
/// entry of the main Bible, commentary and book panels, their captions, the results panels, the
/// program links and clicks followed from a view, and the cloned panels.
///
/// The main window implements it and sets `MainNavigation` with its other roles (`SetMainServices`); tests
/// install a fake. Calls come from the user-interface thread.
class TNavigationServices
{
public:
    virtual ~TNavigationServices() = default;

    // Clicks in the text of a view.
    /// A verse number was double-clicked in Bible text (or its verse widget clicked, `fromWidget`):
    /// writes the verse's reference into the go-to-verse edit and, as the settings ask, performs
    /// the configured verse action. `verseNum` is an absolute verse number.
    virtual void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) = 0;
    /// A word was double-clicked in Bible text: looked up as the word double-click setting asks.
    virtual void BibleWordDoubleClicked(const QString& clickedWord) = 0;
    /// A word was double-clicked in book, commentary or other text: may go to the topic guide.
    virtual void ResourceWordDoubleClicked(const QString& clickedWord) = 0;

    // The main Bible panel.
    /// The main Bible panel (FrameBible): it alone brings the Bible panel forward and writes the
    /// go-to-verse text. Null while there is none.
    virtual QObject* FrameBible() const = 0;
    /// Brings the Bible docking panel into view and makes it the active docking control
    /// (ShowBibleView); nothing when it shows already or while the layout forbids it.
    virtual void ShowBibleView() = 0;
    /// The main Bible panel (FrameBible) shows the absolute verse `verse`.
    virtual void SetFrameBibleVerse(int verse) = 0;
    /// The main Bible panel moves to absolute verse `Verse` without bringing itself forward or
    /// following with the other panels (its SetVerseQuietly).
    virtual void SetFrameBibleVerseQuietly(int Verse) = 0;
    /// The main Bible panel selects `Bible` (its CurrentBible) when that is not its current Bible;
    /// nothing for a Bible that is not in Bibles().
    virtual void SetFrameBibleCurrentBible(TQVBibleModule* Bible) = 0;
    /// The main Bible panel shows `Bible` (its CurrentBible) at absolute verse `Verse` of that Bible.
    virtual void SetFrameBibleAndVerse(TQVBibleModule* Bible, int Verse) = 0;
    /// Gives the main Bible panel's view the focus (its FocusViewer).
    virtual void FocusFrameBible() = 0;
    /// The text of the go-to-verse edit (EditQuickJump).
    virtual void SetEditQuickJumpText(const QString& Text) = 0;
    /// Brings the Bible panel forward, selects Bibles()[Index] in the main Bible panel and focuses its
    /// text (BibleMenuItemClick).
    virtual void BibleMenuItemClick(int Index) = 0;

    // The main commentary and book panels.
    /// The main commentary panel (FrameComment): it alone brings the commentary panel forward. Null
    /// while there is none.
    virtual QObject* FrameComment() const = 0;
    /// Makes the commentary docking panel visible and the active docking control (ShowCommentary);
    /// nothing when it shows already, without commentaries, or while the main window suppresses it
    /// (a go-to-verse the commentary panel follows).
    virtual void ShowCommentary() = 0;
    /// The main commentary panel shows the note of Commentaries()[`MNum`] on 0-based verse
    /// `VerseIndex0` (LoadModuleAndEntryByVerse with Force off and no marking) and its view takes the
    /// focus.
    virtual void ShowCommentaryEntry(int MNum, int VerseIndex0) = 0;
    /// The main commentary panel shows the active commentary's note on 0-based verse `VerseIndex0`
    /// (its LoadEntryTextByVerse).
    virtual void LoadCommentaryEntryByVerse(int VerseIndex0) = 0;
    /// The tab menus' "All Commentaries" / "All Books and Dictionaries" items: the main commentary
    /// (book) panel comes forward and shows Commentaries()[Index] (Dictionaries()[Index]) as
    /// CommentaryMenuItemClick (DictionaryMenuItemClick) does.
    virtual void CommentaryMenuItemClick(int Index) = 0;
    virtual void DictionaryMenuItemClick(int Index) = 0;
    /// The main book panel (FrameDict): it alone brings the book panel forward. Null while there is
    /// none.
    virtual QObject* FrameDict() const = 0;
    /// Makes the book docking panel ("Books and Dictionaries") visible and its active docking control
    /// (ShowDictionary); nothing when it shows already, without books, or while the main window
    /// suppresses panel activation.
    virtual void ShowDictionary() = 0;
    /// The main book panel shows entry `EntryNum` of `Dict`, marking the references to the absolute
    /// verses `HiLightVerseLow`..`HiLightVerseHi` (0: none), and its view takes the focus (the panel's
    /// SetDictAndEntry and FocusViewer). The panel checks the entry against the book.
    virtual void ShowDictionaryEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                                     int HiLightVerseHi) = 0;

    // Docking captions, results panels, the reference links, the table of contents, cloned panels and
    // program links.
    /// The caption of the docking panel holding `SrcControl` (SetDockingCaption); nothing for the
    /// three main panels.
    virtual void SetDockingCaption(QObject* SrcControl, const QString& NewCaption) = 0;
    /// Makes the docking panel that holds `VerseListView` (a results panel) visible when it is not
    /// showing; nothing when the panel has no docking panel.
    virtual void ForceShowVerseList(QObject* VerseListView) = 0;
    /// Shows `Verses` (absolute verses of `Bible`) in a results panel titled `Desc`
    /// (LoadReferenceVerseList).
    virtual void LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                        TQVBibleModule* Bible) = 0;
    /// Shows the "Book Reference Links" dock with the reference-links panel's caption; when it is not
    /// showing, floats it at the panel's preferred size, centred on the mouse horizontally with its top
    /// 20 pixels above it, kept on the desktop (ShowBookRefControl). Nothing without the dock.
    virtual void ShowBookRefControl() = 0;
    /// Fills the reference-links panel with the entries `Entries` of `Book` that cite absolute verse
    /// `Ref` (written with `Bible`'s book names) and shows it near the mouse (the panel's ShowLinks,
    /// then ShowBookRefControl).
    virtual void ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                                   TQVBibleModule* Bible) = 0;
    /// Shows the library table of contents with entry `Entry` of book `Book` selected, its tree
    /// focused when it can be (FormTOC.SelectEntry with mtBook and the book's ModuleNum).
    virtual void ShowTOCEntry(TQVDictionaryModule* Book, int Entry) = 0;
    /// A "Cloned Panel" holding a copy of `SourceFrame` (a Bible, commentary or book panel), docked
    /// with the results or floating beside the source, with its content when `LoadContent`
    /// (SpawnClonePanel). Returns the copy's frame, owned by the main window; null when none was made.
    virtual QObject* SpawnClonePanel(QObject* SourceFrame, bool LoadContent) = 0;
    /// Executes the program link `SRC` clicked in a view: parses it and shows its verse, verse list,
    /// entry, image, search or guide (LoadResourceLink); a link that does not parse is shown as a
    /// message with its error. `CtrlAction` asks for the Ctrl-click behaviour of verse links, `Focus`
    /// gives the target panel the focus; `SenderFrame` is the panel the click came from (may be null).
    virtual void LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame) = 0;
};

/// Set with the main window's other roles; null until the main window exists (and in tests without a fake).
inline TNavigationServices* MainNavigation = nullptr;
