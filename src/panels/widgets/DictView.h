#pragma once

#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/PanelHistory.h"
#include "panels/widgets/TextPanel.h"
#include "render/widgets/FrameResourceView.h"

#include <QString>

class QToolBar;
class TDictMenus;
class TQVVirtualComboEdit;

/// The book panel: one entry of one book at a time (dictionaries, lexicons, encyclopedias,
/// devotionals, the user's own books) in its HTML view, a tab per book of the main window, an entry
/// picker with suggestions over the entry titles, back and forward history, previous/next stepping,
/// and tabs coloured where a book has an entry of the shown entry's title. Switching books keeps the
/// title when the new book has it. The main window holds one (its FrameDict); every further one is a
/// clone, which shows only the text.
///
/// Entries are addressed by their index in the book's title list (titles in case-insensitive order).
/// Modules belong to the main window: the panel takes a book only as an entry of the main window's
/// list that its tabs still stand for, history items name their book by identity and are dropped
/// when it is gone. All of the panel runs on the user-interface thread.
class TFrameDictView : public TFrameTextPanel
{
    Q_OBJECT

public:
    explicit TFrameDictView(QWidget* owner = nullptr);
    ~TFrameDictView() override;

    // --- set-up by the main window
    /// Resets the panel (no entry shown, history empty, view settings BookViewProperties) and builds
    /// one tab per book; the first book becomes current, showing nothing yet.
    void Initialize(const TQVDictionaryModuleArray& AllDictionaries);
    /// The book list changed (user books made, renamed or deleted): tabs anew, both history lists
    /// emptied. The book shown stays current, with the entry of the shown title, when it is still
    /// listed; otherwise the book at the same tab position, when the list still reaches it, shows the
    /// entry of that title, else its first; with none there, no tab is selected and the view is empty.
    /// The idle handler does the same when it notices that the main window's list changed, but
    /// keeps the history items of the books still listed.
    void ReInitTabs(const TQVDictionaryModuleArray& AllDictionaries);

    // --- showing entries
    /// Shows entry `EntryNum` of the current book, marking its references to the verse span
    /// HiLightVerseLow..HiLightVerseHi (Low 0: none). Asking again for the entry shown, with the
    /// same highlight, keeps the page; Low 60000 always renders anew (marking nothing). An entry at
    /// or past the book's end clears the view. Raises EEntryPageError (naming book and entry) for an
    /// entry text that cannot be made a page; the view is then empty.
    void LoadEntryTextByNum(int EntryNum, int HiLightVerseLow, int HiLightVerseHi);
    /// Selects `NewDict` and shows its entry `EntryNum`, recording one history item: the usual entry
    /// point of links, search results and the main window. A book that is not in the main window's
    /// list leaves the panel as it is.
    void SetDictAndEntry(TQVDictionaryModule* NewDict, int EntryNum, int HiLightVerseLow, int HiLightVerseHi);
    /// Selects a book; the tab change then shows its entry with the picker's title, else its first.
    void SetDictByClass(TQVDictionaryModule* NewDict);
    /// Selects the first book whose short title or title equals `DictName` ignoring case (a book
    /// bookmark); nothing when none does.
    void SetDictByName(const QString& DictName);
    /// The view's "new entry" link.
    void ClickedNewEntry(int Value) { LoadEntryTextByNum(Value, 0, 0); }
    /// Renders the shown entry anew with the current settings, found again by its title (editing a
    /// user book may move it); an entry that is gone shows "Entry <title> no longer exists.".
    void Reload();
    /// Shows item `N` of the back (forward) list (0: the most recent); nothing without one.
    void HistoryBack(int N) override;
    void HistoryForward(int N) override;
    /// The next / previous entry of the current book, wrapping at the ends.
    void NextEntry();
    void PrevEntry();
    /// Text dropped onto the picker: the entry whose title best matches its first 100 characters.
    void DMTextTarget1Drop(const QString& Text);

    // --- tabs
    /// Selects the next visible tab coloured as holding the shown entry's title (wrapping).
    void NextTab();
    void ShowFavoriteTabs();
    /// Tabs of books that have an entry titled as the shown entry in RzTabsCorrespondingColor, the
    /// others in RzTabsInactiveColor; pens on user books' tabs as UserTabIcon says.
    void UpdateTabCorrespondence();

    // --- properties
    /// The book of the selected tab: null without books, without a selected tab, or when the tabs no
    /// longer stand for the main window's list.
    TQVDictionaryModule* CurrentDictionary() const;
    /// The shown entry's index in the current book's titles; -1 for none.
    int Entry() const { return CurrentEntry; }
    /// The shown entry's title; empty for none.
    const QString& EntryTitle() const { return CurrentEntryByTitle; }
    /// Turns this new panel into a clone of `Source` as the main window's clone command does: a clone
    /// of the main window's books showing the source's book and entry, captioned "<short title>:
    /// <entry title>".
    void LoadClone(const TFrameDictView& Source);
    /// While set, Reload does nothing (the panel deleting an entry itself reloads the others).
    void SetIgnoreReload(bool value) { FIgnoreReload = value; }

    const TPanelHistory& History() const { return FHistory; }
    /// The books the tabs stand for (tab i: Dictionaries()[i]), the main window's list when last taken.
    const TQVDictionaryModuleArray& Dictionaries() const { return FDictionaries; }
    /// Runs the update handlers of the panel's actions (as the idle handler does).
    void ActionListUpdate();

    // --- components (owned by the panel; named as in the form description)
    QToolBar* ToolBar1 = nullptr; ///< back, forward, the entry picker, previous/next entry
    TQVVirtualComboEdit* vComboEdit = nullptr;

    // --- menus and commands (TDictMenus: actions, right-click and tab menus, user-book entries)
    /// The panel's menus and commands; owned by the panel.
    TDictMenus* Menus = nullptr;
    /// After a command changed the current book: the picker takes the book's titles anew and entry
    /// `Entry` shows (an entry the book does not hold empties the view).
    void ShowEntryAfterEdit(int Entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction phases.
    void CreateComponents();
    void CreateActions();
    void ConnectComponents();
    void ScaleToTouch();
    /// Shows the entry `StepIndex` (NextEntryIndex, PrevEntryIndex) finds from the current item; nothing
    /// when it finds none.
    void StepEntry(int (*StepIndex)(int ItemIndex, int ItemCount, int EntryCount));

    // Hooks of the panel base.
    TPanelModule HoverModule() const override { return TPanelModule{nullptr, CurrentDictionary()}; }
    void StepPrevious() override { PrevEntry(); }
    void StepNext() override { NextEntry(); }
    void RzTabControl1Change() override;
    std::vector<THistoryMenuItem> HistoryMenuItems(bool back) override;
    void ApplicationEvents1Idle(bool& done) override;
    /// The tab menu of TDictMenus.
    void TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos) override;

    /// The history push of a new display: the entry shown (when there is one) is recorded, and the
    /// forward list emptied; nothing while history itself navigates.
    void RecordHistory();
    /// The item of the entry on show; none when no entry is shown.
    std::optional<TPanelHistoryItem> ShownItem() const;
    /// Removes history items of books the main window no longer has.
    void DropGoneHistory();
    /// Shows a history item of a live book at its scroll position, recording nothing.
    void ShowHistoryItem(const TPanelHistoryItem& item);
    void LoadPickerList();
    void AddTabs();
    /// The tab of `book` made visible and selected (running the tab-change handler); false when the
    /// book is not one of the tabs' books.
    bool SelectBookTab(const TQVDictionaryModule* book);
    bool IsMainFrame() const;
    /// Compares the tabs' books with the main window's list and rebuilds them when it changed.
    void CheckModules();
    /// ReInitTabs; with `KeepHistory` (the main window's list changed under the panel) the history
    /// keeps the items of the books still listed.
    void RebuildTabs(const TQVDictionaryModuleArray& AllDictionaries, bool KeepHistory);

    TQVDictionaryModuleArray FDictionaries;
    /// The book whose entry the view shows (an identity: compared with the live list before use);
    /// null when none is shown.
    const void* FShownDict = nullptr;
    int CurrentEntry = -1;
    int CurrentHighlight = 0;
    QString CurrentEntryByTitle;
    /// History recording on (off while history itself navigates and during reloads).
    bool UpdateList = true;
    /// The tab-change handler shows an entry of the new book (off while the caller shows one itself).
    bool FTabChangeShowsEntry = true;
    TPanelHistory FHistory;
    bool FIgnoreReload = false;
    /// The picker's entries: a copy of the current book's titles, so that the picker never reads a
    /// book the main window has deleted; taken anew with each book and reload.
    TStringList FPickerTitles;
    /// The picker's drop-down width at the design size, scaled to the screen.
    int FOriginalDropDownWidth = 0;
    TImageList DVImageList_hc16;
    TImageList DVImageList_hc24;
};
