#pragma once

// Executing a program link: what the main window does with every link that reaches it (clicked in a
// view or a results tree, given on the command line, forwarded by a second instance, tested in the
// editor). The dispatch decides; the main window carries out each step through TLinkDispatchTargets.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

class QObject;
class TQVBibleModule;
class TQVDictionaryModule;
struct TQVSearchKeysData;

/// Everything the link dispatch moves or asks, one operation per step; the main window implements it
/// over its panels, guides and searches, tests record the calls. Panels are passed as the QObject of
/// their frame. Modules are not owned and outlive the call. User-interface thread only.
class TLinkDispatchTargets
{
public:
    virtual ~TLinkDispatchTargets() = default;

    /// The main Bible panel (FrameBible); null while there is none.
    virtual QObject* FrameBible() const = 0;
    /// Shows absolute verse `Verse` in the Bible panel `BiblePanel` (FrameBible or a clone Bible panel)
    /// with the hits of `HighLightData` marked: the panel's KeyHighlightData := HighLightData; its
    /// CurrentBible := `Bible` when that differs; its Verse := `Verse` (the chapter loads with the
    /// marks); then KeyHighlightData := an empty record, so later chapters show no marks.
    virtual void ShowVerseInBiblePanel(QObject* BiblePanel, const TQVSearchKeysData& HighLightData,
                                       TQVBibleModule* Bible, int Verse) = 0;
    /// A new clone panel of `SourceFrame` (SpawnClonePanel), its content loaded when `LoadContent`; the
    /// new frame, owned by the main window, or null when none was made.
    virtual QObject* SpawnClonePanel(QObject* SourceFrame, bool LoadContent) = 0;
    /// The main Bible panel moves to absolute verse `Verse` without scrolling it into view
    /// (SetVerseNoScroll) or as a plain verse change that scrolls to it (its Verse property).
    virtual void SetFrameBibleVerseNoScroll(int Verse) = 0;
    virtual void SetFrameBibleVerse(int Verse) = 0;
    /// The Go To Verse actions for absolute verse `Verse` (BibleVerseTagDoubleClicked).
    virtual void BibleVerseTagDoubleClicked(int Verse, bool FromWidget) = 0;

    /// The active verse-list panel (FActiveVerseList) scrolls to absolute verse `Verse` and is made
    /// visible when it lists that verse (its SyncToVerse); false when it does not, or when there is no
    /// active verse list.
    virtual bool ActiveVerseListSyncToVerse(int Verse) = 0;
    /// Puts `Text` into the topic and verse guide window, shows it and looks the text up
    /// (ShowTopicGuideFor).
    virtual void ShowTopicGuideFor(const QString& Text) = 0;
    /// Fills the verse guide for the absolute verses `First`..`Last`, its panel captioned `Desc`
    /// (LoadVerseGuide).
    virtual void LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock) = 0;
    /// Shows `Verses` of `Bible` in a verse-list panel captioned "References", described by `Desc`
    /// (LoadReferenceVerseList).
    virtual void LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                        TQVBibleModule* Bible) = 0;

    // The main book panel (FrameDict).
    virtual void DictSetHighlightData(const TQVSearchKeysData& HighLightData) = 0;
    /// Shows entry `EntryNum` (0-based) of `Dict`, marking references to the absolute verses
    /// `HiLightVerseLow`..`HiLightVerseHi` (0: none) (SetDictAndEntry).
    virtual void DictSetDictAndEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                                     int HiLightVerseHi) = 0;
    virtual void DictFocusViewer() = 0;
    virtual void DictPositionToNamedAnchor(const QString& Anchor) = 0;

    // The main commentary panel (FrameComment).
    virtual void CommentSetHighlightData(const TQVSearchKeysData& HighLightData) = 0;
    /// Shows the note of Commentaries()[`MNum`] on 0-based verse `VerseIndex0`
    /// (LoadModuleAndEntryByVerse).
    virtual void CommentLoadModuleAndEntryByVerse(int MNum, int VerseIndex0, bool Force,
                                                  int HighLightVerseLow, int HighLightVerseHi) = 0;
    virtual void CommentFocusViewer() = 0;
    virtual void CommentPositionToNamedAnchor(const QString& Anchor) = 0;

    /// A Bible search for `SearchText` in the Bible whose short title is `BibleAbbreviation`, over
    /// `SearchRanges` (null: the whole Bible), with the search dialog when `Prompt` (ExecuteBibleSearch).
    virtual void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                                    const TVerseRangeList* SearchRanges) = 0;
    /// A search of one book or commentary (ExecuteSimpleResourceSearch).
    virtual void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                             bool Prompt) = 0;
    /// The image viewer shows the image named `Entry`; false when it does not know it (SelectImage).
    virtual bool SelectImage(const QString& Entry) = 0;

    /// A plain message box with `Text`.
    virtual void ShowMessage(const QString& Text) = 0;

    /// How many commentaries and books (dictionaries included) are loaded.
    virtual int CommentaryCount() const = 0;
    virtual int DictionaryCount() const = 0;
    /// The KJV, whose short book names write the verse guide's caption; null while none is loaded.
    virtual TQVBibleModule* KJVBible() const = 0;
};

/// Parses the program link `SRC` and executes it on `Targets`; failures are shown through
/// Targets.ShowMessage. `HighLightData` holds search keys whose hits the target panel marks while it
/// loads; `CtrlAction` is true when the user held Ctrl; `Focus` asks the book or commentary view to
/// take the keyboard focus; `SenderFrame` is the panel the link was clicked in (may be null).
/// `CtrlClickAction` is the setting VerseLinkCtrlClickAction: what a Ctrl-click on a verse link does
/// (0 clone panel, 1 verse guide, 2 topic guide, 3 Go To Verse; other values nothing).
/// Needs `MainModules` for module resolution (ParseLink); user-interface thread only.
void DispatchResourceLink(TLinkDispatchTargets& Targets, const QString& SRC,
                          const TQVSearchKeysData& HighLightData, bool CtrlAction, bool Focus,
                          QObject* SenderFrame, int CtrlClickAction);
