#pragma once

// The main window's search execution: the Bible search dialog loop, the direct Bible search by text,
// the words-of-Christ, related-verses, single-module and full-library searches, and how their results
// reach the results panels.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TFormReferencePattern;
class TFormSearchBible2Dlg;
class TMain;
class TMainSearchWindows;
class TQVBibleModule;
class TQVDictionaryModule;
class TResultsTreeFrame;
class TSearchResultStore;
struct TQVBibleSearchDataStruct;

/// The help topic of the search messages.
inline constexpr int kSearchMessageHelpContext = 1270;

/// `SearchText` with every run of the word splitter's separators (`WordSeparators`: the control
/// characters 0, 1 and 4 to 32, and ! " ( ) , . : ; < > ? [ ] ` { }) made one space, and trimmed.
/// Characters above 255 are never separators; 2 and 3 (Strong's markers) are kept.
QString CleanBibleSearchText(const QString& SearchText);

/// The search work of `TMain`, which forwards its search operations here. Owns the Bible search dialog
/// (made on first use and kept for the life of the window). Searches run on the progress form's
/// worker, so the window keeps answering: the search of one module shows the form (with its Stop
/// button) only when it takes more than a moment, the full-library search shows it at once. A search
/// the user stops shows nothing. Every search that finds nothing says so in a message and leaves the
/// panels as they were. User-interface thread only.
class TMainSearch
{
public:
    /// `Owner` outlives this object and has its panels and modules before any search runs.
    explicit TMainSearch(TMain& Owner);
    ~TMainSearch();
    TMainSearch(const TMainSearch&) = delete;
    TMainSearch& operator=(const TMainSearch&) = delete;

    /// The Search menu's actions with their captions and shortcuts, also added to the window so
    /// that their shortcuts work wherever the menus place them; "Search KJV Words of Christ..." follows
    /// on idle (`UpdateActions`).
    void CreateActions(QMenu& SearchMenu);
    /// "Search KJV Words of Christ..." is enabled only while the KJV Bible has red letters.
    void UpdateActions();

    QAction* ActionSearchBible = nullptr;
    QAction* ActionSearchDictionary = nullptr;
    QAction* ActionSearchCommentary = nullptr;
    QAction* ActionSearchWOC = nullptr;
    QAction* ActionBigSearch = nullptr;
    QAction* ActionRelatedVerseSearch = nullptr;
    QAction* ActionRefPatternSearch = nullptr;

    /// The search dialog loop: shows the Bible search dialog until a request finds verses (shown in a
    /// verse list) or the user cancels; a refused request or one that finds nothing is explained in a
    /// message and the dialog comes back unchanged. Nothing while the dialog is showing.
    void ActionSearchBibleExecute();
    /// See `TMainServices::ExecuteBibleSearch`. With `Prompt` the dialog opens on the normal page with
    /// the cleaned text (`CleanBibleSearchText`) and the Bible named by `BibleAbbreviation`; without it
    /// the text, unchanged, is searched as a Boolean expression in that Bible (else the Bible panel's).
    void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                            const TVerseRangeList* SearchRanges);
    /// The full-library search through its window: `SearchText` (when not empty) goes into the search
    /// box and `Bible` or `Resource` (or neither) is preselected as the single module.
    void ExecuteFullLibrarySearch(const QString& SearchText, TQVBibleModule* Bible = nullptr,
                                  TQVDictionaryModule* Resource = nullptr);
    /// A phrase search of `SearchText` over every Bible, book and commentary, without the window.
    void ExecuteFullLibrarySearchNoPrompt(const QString& SearchText);
    /// The KJV words-of-Christ search through its dialog; `SearchText` is not used.
    void ExecuteRedLetterSearch(const QString& SearchText);
    /// The related-verses dialog for the absolute verses `StartVerse`..`EndVerse` of `BibleModule`.
    void ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse);
    /// The related-verses dialog for the ranges of a result list.
    void ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule, const TVerseRangeList& VRL);
    /// A word or phrase search of one book or commentary through the search-resource dialog
    /// (`Prompt`), or a Boolean-expression search of `SearchText` at once. Nothing without a module.
    void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module, bool Prompt);

    /// Shows `SearchResults` in the active results tree ("ReuseResultTrees", or when trees come in a
    /// flood: TResultsPanels::ResultsTreeFlood) or a new one described by `Desc`; the tree owns the
    /// store from then on, and frees the one it held. Null, and the store freed, when the program
    /// has no results trees.
    TResultsTreeFrame* LoadSearchResultsTree(std::unique_ptr<TSearchResultStore> SearchResults,
                                             const QString& Desc);

    /// The reference pattern search over the Bible panel's current Bible; its verses go to a verse list.
    void ActionRefPatternSearchExecute();
    /// The reference pattern form, made on first use.
    TFormReferencePattern& FormReferencePattern();

    /// Runs the Bible search `Data` on the worker (see the class) and counts the matches of the verses
    /// found there too (CountVerseListMatchesAhead), so that their verse list shows at once; the
    /// verses go to `Verses`. False, with nothing found, when the user stopped it; raises what the
    /// search raises.
    bool RunBibleSearch(TQVBibleSearchDataStruct& Data, TVerseList& Verses);

    /// The Bible search dialog, made on first use.
    TFormSearchBible2Dlg& FormSearchBible2Dlg();
    /// The dialog when it has been made; null before.
    TFormSearchBible2Dlg* SearchBibleDialog() const { return FSearchBibleDialog.get(); }
    /// What closing remembers as "LastSearchedVersion": the position in the Bible list of the
    /// dialog's chosen Bible; before the dialog was made, of the Bible remembered last time; -1 when
    /// there is none.
    int LastSearchedBibleIndex() const;

private:
    TMainSearchWindows& Windows() const;
    /// Runs `Search` of the module titled `Title` on the worker (RunModuleSearch) with the hourglass,
    /// and "Searching..." in the status bar when `WithStatus`; false when the user stopped it.
    bool RunModuleSearch(const QString& Title, const std::function<void()>& Search, bool WithStatus = true);
    /// An information box with OK (and Help, which opens help topic `kSearchMessageHelpContext` and
    /// shows the box again, when `WithHelp`); returns when the user has read it.
    void ShowSearchMessage(const QString& Text, bool WithHelp) const;
    /// The last Bible whose short title equals `Abbreviation` (locale-aware, any case); null when
    /// none does.
    TQVBibleModule* BibleByAbbreviation(const QString& Abbreviation) const;

    TMain& FOwner;
    std::unique_ptr<TFormSearchBible2Dlg> FSearchBibleDialog;
    std::unique_ptr<TFormReferencePattern> FReferencePattern;
};
