#pragma once

// The results panels of the main window: the fixed "Search Results" panel and the panels made at run
// time, each holding one verse list or one results tree; which of them the results commands act on;
// making, docking, closing and finding them.

#include "mainwindow/widgets/docking/DockingManager.h"
#include "modules/common/QVModuleCommonTypes.h"

#include <QFont>
#include <QString>

class QMenu;
class QWidget;
class TFrameVerseListView;
class TMain;
class TResultsTreeFrame;
struct TQVBibleSearchDataStruct;

/// The caption of the fixed results panel, and of any results panel that lost its content.
inline constexpr const char* kSearchResultsCaption = "Search Results";

/// Finding frames in docking panels. A panel's frames are the direct children of its client widget
/// (`TDockPanel::widget`), or that widget itself when it is the frame; for any other widget, its own
/// direct children. Names compare without case.
namespace ResultsFrames {
/// The widget whose direct children are `Control`'s frames: a panel's client widget, else `Control`.
QWidget* ClientOf(QWidget* Control);
/// The direct child named "FrameVerseListView"; null when none (or `Control` is null).
TFrameVerseListView* FindVerseList(QWidget* Control);
/// The direct child named "FrameSearchResultsTree"; null when none.
TResultsTreeFrame* FindResultsTree(QWidget* Control);
/// `FindResultsTree` when that tree shows a verse guide; else null.
TResultsTreeFrame* FindVerseGuideTree(QWidget* Control);
/// Puts `Frame` into results panel `Panel` (moving it out of any other panel), filling the client
/// area in front of whatever the panel held behind it, and shows it. The panel owns it from then on.
void PutFrame(TDockPanel* Panel, QWidget* Frame);
/// The font of results and clone panels: the main form's font with the desktop's menu font face and
/// height when the desktop gives one.
QFont PanelFont(const QWidget& Form);
/// `Caption` with "&" doubled, so that a panel caption shows it rather than take it as a mnemonic.
QString QuoteAmpersands(const QString& Caption);
/// Takes `Panel` out of auto-hide and into the arrangement in front of its tab group.
void ForceVisible(TDockingManager& Docking, TDockPanel* Panel);
/// A results frame reused for new content: its panel (when it sits in one) takes `Caption` and is
/// forced visible.
void RecaptionAndShow(TDockingManager& Docking, QWidget* Frame, const QString& Caption);
} // namespace ResultsFrames

/// The results panels' bookkeeping for `TMain`, which keeps the state the other parts of the main
/// window read (`ResultsPanels`, the active frames and panel, `FIgnorePanelHideDestroy`) and forwards
/// the operations of its interface here. Panels are made and freed through the owner's docking
/// manager; frames are freed deferred (`deleteLater`) after every pointer to them is cleared, since a
/// close may start inside the frame itself. User-interface thread only.
class TResultsPanels
{
public:
    /// `Owner` outlives this object and has its docking manager before any operation runs.
    explicit TResultsPanels(TMain& Owner);

    /// The View menu's "Close All Search Result Panels" (Ctrl+F9), stored as the owner's
    /// `ActionCloseAllResults`; its enabled state follows on idle (`UpdateActions`).
    void CreateActions(QMenu& ViewMenu);
    void UpdateActions();

    /// The fixed panel was made: it gets the panel font, a client area with
    /// `RzPanelEmptySearchPanel` behind any frame, and its own close and hide handlers.
    void aqDockingControlResultsCreate();

    /// A results panel for new content: the fixed panel while it is empty and `ReuseFixedPanel`
    /// asks for it, else a new panel; unless `Quiet`, docked as a tab of the results area and shown
    /// (a verse guide in the fixed panel then gives the fixed panel up to the new content).
    TDockPanel* CreateResultsPanel(const QString& Caption, bool ReuseFixedPanel, bool Quiet);
    /// A results panel with a new, empty tree in front; null, and no panel made, when the program has
    /// no results trees (the owner's factory is empty or gives none).
    TResultsTreeFrame* CreateResultsTreePanel(const QString& Caption, bool IsGuide, bool Quiet,
                                              bool ReuseFixedPanel);
    /// A results panel with a new, empty verse list set up from the main window's modules and the
    /// verse-list settings; it becomes the active control and the active verse list.
    TFrameVerseListView* CreateVerseListPanel(const QString& Caption);
    /// Shows Bible search results: in the active verse list when "ReuseVerseLists" is on, else in a
    /// new verse-list panel; the list is focused on the next idle turn.
    TFrameVerseListView* LoadBibleSearchVerseList(const TVerseList& Verses, const QString& Desc,
                                                  const TQVBibleSearchDataStruct& SearchData);

    /// Counts a results tree of a search about to be shown and tells whether it comes in a flood (more
    /// than a few within seconds, as search links in bulk bring them): it then goes into the active
    /// tree, which frees the results it held, instead of a new panel, as verse lists do.
    bool ResultsTreeFlood();

    /// Docks `Control` as a further tab of the results area (the fixed panel's tab group, else the
    /// first tab group of a results panel without a verse guide, else the last with one, else the
    /// fixed panel itself), whatever the layout lock says.
    void DockInResultsArea(TDockPanel* Control);
    /// The same for each of `Controls` in turn (the last ends in front), with one layout pass for the
    /// ones after the first, which join the group the first joined. Null entries are passed over.
    void DockInResultsArea(const QList<TDockPanel*>& Controls);
    bool FixedResultsPanelIsEmpty() const;

    /// Closes every added results panel (freed) and then the fixed one (emptied, hidden or refilled).
    void CloseAllResultsPanels();
    /// The docking manager's active control changed: the active frames and panel follow the results
    /// it holds; a control without results leaves them as they are.
    void ActiveControlChange(TDockPanel* Control);
    /// Shows and focuses `ResultsPanels[Tag]`; nothing for an index outside the list.
    void ResultsPanelMenuClick(int Tag);

    // --- handlers bound to the panels (public for the docking events; not for other callers)
    /// The close action of an added results panel: frees it and its frame.
    void ResultsPanelClose(TDockPanel* Panel);
    /// An added results panel is hidden: it is freed (unless `FIgnorePanelHideDestroy`).
    void ResultsPanelHideEx(TDockPanel* Panel, TDockHideAction& Action);
    /// The close action of the fixed panel: empties it and refills it from a tabbed neighbour, or
    /// hides it when there is none.
    void FixedResultsPanelClose(TDockPanel* Panel);
    /// The fixed panel is hidden: it is emptied (unless `FIgnorePanelHideDestroy`), never freed.
    void aqDockingControlResultsHideEx(TDockPanel* Panel, TDockHideAction& Action);

private:
    TDockingManager& Docking() const;
    TDockPanel* FixedPanel() const;
    /// Clears every active pointer that names `Frame` (null: nothing).
    void ForgetFrame(QWidget* Frame);
    /// `ForgetFrame`, then takes the frame out of its panel and frees it deferred.
    void FreeFrame(QWidget* Frame);
    /// When `Panel` holds results frames: `FreeFrame` (or, not `Free`, `ForgetFrame`) on each and the
    /// empty results caption back; false when it holds none.
    bool ReleaseFrames(TDockPanel* Panel, bool Free);
    /// The panel font, the preferred size and the handlers of an added results panel.
    void SetUpAddedPanel(TDockPanel* Panel);

    TMain& FOwner;
};
