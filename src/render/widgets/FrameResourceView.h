#pragma once

#include "modules/common/BooleanArray.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/settings/QVProperties.h"
#include "platform/StringList.h"
#include "render/html/EntryPage.h"
#include "render/html/ResourceViewScroll.h"
#include "render/html/VersePage.h"
#include "render/html/ViewIdleRequests.h"
#include "render/html/ViewLinkActions.h"
#include "render/html/ViewInputRules.h"
#include "render/html/ViewPageState.h"

#include <QColor>
#include <QComboBox>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QTimer;
class TBrowserView;
class TViewLinkHandler;
class TViewPrinting;
class TViewSelection;
class TGridPopupMenu;
class TViewHoverClick;
class TViewVerseColors;
struct TBrowserHit;
struct TViewHoverTarget;
class TQVBibleModule;
class TQVStrongsDataModule;

/// The verse-list page window: `First` is the list index of the first entry shown.
struct TVLNextPrev
{
    bool Show = false;
    std::int32_t First = 0;
    std::int32_t Last = 0;
};

/// State of a drag selection. The engine's native selection is used (the view's own-selection mode
/// is off), so the place where the left button went down is kept as a document point.
struct TQVCustomMouseInput
{
    std::optional<QPoint> DownPoint;
    std::uint32_t DownTime = 0;
    bool Selecting = false;
    bool Dragging = false;
};

/// One text span to highlight.
struct TResourceViewHighlightListNode
{
    std::int32_t StartPos = 0;
    std::int32_t EndPos = 0;
};

using TNotifyEvent = std::function<void(QObject* sender)>;
using THoverClickEvent = std::function<void(QObject* sender, const QString& clickText, bool alt)>;
using THoverClickHoverHintEvent =
    std::function<void(QObject* sender, const QString& clickText, bool alt, QString& hint)>;
using TResourceCustomLinkActionEvent =
    std::function<void(QObject* sender, const QString& linkSrc, bool& done)>;
using TResourceClickNewEntryEvent = std::function<void(int value)>;
using TResourceRightClickEvent =
    std::function<void(const QString& url, const QString& target, const QString& clickedWord,
                       const QString& selectedText, int x, int y)>;
using TBibleTextRightClickEvent = std::function<void(
    const QString& url, const QString& target, const QString& clickedWord, const QString& selectedText,
    int clickedVerse, int clickedVerseListIndex, int x, int y)>;
using TBibleVersePlayAudioEvent = std::function<void(int index, bool shiftClicked)>;

/// The one HTML view of the program: every text panel, the clone panels and several dialogs embed
/// one and render only through it. Pages are handed over as one HTML string (SetSource) and loaded
/// on the next idle turn; every request that needs the document is parked in a pending field (a
/// later request of a kind replaces an earlier one) and performed by the idle handler, in a fixed
/// order, once the page is complete and repainted. The engine never navigates by itself; link
/// clicks come to the view. A 1-pixel border shows black while the view has the focus.
///
/// Positions (Position, scroll requests) are document pixels. Module pointers are not owned: the
/// owning panel sets them and resets them when the main window's module lists change.
///
/// Where each role lives: what the view knows of the page it shows (source, loaded, kind of text,
/// verse links, verse state) is `Page` (TViewPageState); the work parked for the idle handler is
/// `Requests` (TViewIdleRequests), which also fixes the order of a complete page's requests; the
/// rest of the state is grouped by role below `private:`.
class TFrameResourceView : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameResourceView(QWidget* owner = nullptr);
    ~TFrameResourceView() override;

    // --- page cycle
    /// Hands over a new page: stops smooth scrolling, freezes redraw, drops the document events;
    /// nothing reaches the browser until the next idle turn.
    void SetSource(const QString& text);
    /// An empty page in the current styles; type becomes rttGeneric.
    void ClearViewer();
    /// A page has been handed over and not yet to the browser.
    bool SourcePending() const { return Requests.FLoadSourceOnIdle; }
    /// Gives a pending page to the browser now rather than on the next idle turn.
    void LoadSourceNow()
    {
        if (Requests.FLoadSourceOnIdle)
            LoadPendingSource();
    }
    /// The style blocks for book and commentary text; does not reload the page.
    void SetViewProperties(const TPropertiesResourceView& props);
    /// The style blocks for Bible text (the write accessor of BibleViewProperties); does not reload
    /// the page: the owning panel rebuilds it.
    void SetViewProperties(const TPropertiesBibleView& props);
    const TPropertiesBibleView& BibleViewProperties() const { return FBibleViewProps; }
    /// The idle handler: runs the deferred work of the view (see the .cpp for the order).
    void ApplicationEvents1Idle(bool& done);

    // --- focus, state queries
    /// Asks for the focus; given on the next idle turn, and of several views asked in one turn the
    /// last one asked gets it.
    void FocusViewer();
    bool ViewerFocused() const;
    /// Loaded, redraw not frozen, the requests parked for the complete page performed, and the browser
    /// reports the document complete and is not busy. A scroll asked for once this holds is not undone
    /// by one parked before.
    bool DocumentReady() const;
    bool Loaded() const { return Page.FLoaded; }
    /// A long page (kLongPageLength characters and more) is on its way: until it is loaded, a cover in
    /// the page's background stands over the view, so that the page before it (another entry, another
    /// verse) does not show under this page's title and picker for the seconds the long page takes.
    bool PageCovered() const;
    static constexpr qsizetype kLongPageLength = 1000000;
    /// The verse of the verse container at the top-left of the view (Bible text only, else -1);
    /// the active verse when there is none.
    int TopVerse() const;
    void SetTopVerse(int verse);
    /// The verse under the mouse, else the active verse.
    int HotVerse() const { return Page.HotVerse(); }
    int ActiveVerse() const { return Page.FLastActiveVerse; }
    void SetActiveVerse(int verse);
    int Position() const;
    void SetPosition(int value);
    bool HasHighlights() const { return Page.HasHighlights(); }
    bool HasVerseLinks() const { return Page.HasVerseLinks(); }
    /// The verses linked from the shown book or commentary text, ascending (bit n-1 of
    /// VersesLinkedBitmap = verse n); empty while no page is loaded. Raises Exception "Invalid
    /// function for Bible view" for Bible text: the caller asked the wrong view.
    TVerseList VerseLinkListChrono() const { return Page.VerseLinkListChrono(); }
    /// The verses of the page's verse links in text order, duplicates kept, read against the
    /// KJV (see VerseLinksInPage); with UseBreaks the links are separated by the group separator.
    TVerseList GetVerseLinkListNonChrono(bool UseBreaks) const;
    /// Set by the entry page builders with the page they hand over (null: no verse links).
    void SetVersesLinkedBitmap(std::unique_ptr<TBooleanArray> bitmap)
    {
        Page.VersesLinkedBitmap = std::move(bitmap);
    }
    bool SelectionExists() const;
    bool ScrollBarsEnabled() const { return FScrollBarsEnabled; }
    void SetScrollBarsEnabled(bool value);
    QString DocumentSource() const { return Page.FCurrentSource; }
    TResourceTextType ResourceTextType() const { return Page.FResourceTextType; }
    /// Set by the page builders with the page they hand over.
    void SetResourceTextType(TResourceTextType value) { Page.FResourceTextType = value; }
    QString Title() const { return Page.FTitle; }

    // --- zoom
    int ZoomPct() const { return FLastZoomAdjust; }
    /// Clamped to 25..400; applies only to a loaded page.
    void SetZoomPct(int value);
    /// The zoom in effect: the GlobalZoomPct setting while no page is loaded, the zoom last set while
    /// the view is hidden, else from the widths of the view and of the document's visible area.
    int GetRealZoomPct() const;
    /// ZoomPct += 25 x delta; delta 0 resets to 100.
    void AdjustZoom(int delta);

    // --- commands
    /// Finds and marks the first occurrence of the text (while not loaded: parked). Always true.
    bool FindFirst(const QString& findString);
    void CopyToClipboard();
    /// Shows the browser's own find dialog for the shown page.
    void FindDialog();
    void DoBackMessage();
    void DoForwardMessage();
    /// The nearest ancestor that is a panel (a widget class named "TFrame..."), or null.
    QWidget* GetParentFrame() const;

    // --- scrolling. Requests that need the document are parked while no page is loaded and
    // performed by the idle handler; an id, anchor or verse that is not in the page changes nothing.
    /// The element with that id to the middle of the view.
    void ScrollToID(const QString& id);
    /// The first element named `anchor` (a leading "#" removed), else named "#" + that, to the top.
    void PositionToNamedAnchor(const QString& anchor);
    /// The verse container to the top (`top` is not read); the list's first verse scrolls to the very
    /// top, so that a heading above it stays in view; nothing while a top verse is parked.
    void ScrollToVerse(int verse, bool top);
    /// Takes effect on the next idle turn, which calls it again with the parked id.
    void ScrollIDToTop(const QString& id);
    /// The element with that id to the middle of the view, smoothly with `smooth`.
    void ScrollElementToMiddle(const QString& id, bool smooth);
    /// The next or previous marked search hit ("skey" + number) to the middle, its text selected.
    void ScrollToKey(TRscScrollKeyDirection Direction);
    /// Follows playing chapter audio: the point at fraction `ScrollPct` of the document to the middle
    /// of the view; a position already applied is not applied again (until the next page or
    /// realignment).
    void ScrollMidToPercent(double ScrollPct);
    /// The same with the point at fraction `VersePos` of a verse's container.
    void ScrollVerseMiddlePct(int Verse, double VersePos);
    /// Eases from the position to `target` (document pixels) over 500 ms; only on a loaded page.
    void SmoothScrollTo(int target);
    void SmoothScrollStep();

    // --- selection and copy
    void SelectAll();
    void SelectNone();
    /// Selects the word at a screen point.
    void SelectWordAtPos(int ScreenX, int ScreenY);
    /// Runs `done` once the selection queries answer with the selection the page has after every
    /// selection command given so far (a right click's menu is built from it); not when the page is
    /// replaced first.
    void WhenSelectionCurrent(std::function<void()> done);
    /// Selects the text of a verse's tag ("Xqvbidvt" + verse); nothing for Verse <= 0.
    void SelectVerseTagText(int Verse);
    /// The selection as plain text (Bible text reduced by the copy markers).
    QString SelText() const;
    /// The selection as HTML (Bible text reduced by the copy markers).
    QString SelectedTextRawHTML() const;
    /// GetSelectedText: the selection as HTML or plain text; see TViewSelection::SelectedText.
    QString GetSelectedText(bool AsHTML) const;
    /// The HTML of the selection widened to whole words, answered at once; the page's selection
    /// follows (see TViewSelection::SpanExpand).
    QString SelectionSpanExpand();
    /// Copies Bible or verse-list text (the selection, or the whole page with `copyAll`) as the copy
    /// markers mark it: as plain text with `plainText`, appended to the clipboard's text with
    /// `append`, else as HTML and plain text. Nothing without a selection unless `copyAll`.
    void SmartBibleCopy(bool plainText, bool append, bool copyAll);
    /// No text selection and no border from now on, for this and every later page.
    void SetNoSelectMode();

    // --- printing
    /// Asks for the printer with the print dialog (which offers printing to a PDF file) and prints
    /// the page with a blank header and footer, once it is complete.
    void Print();

    // --- internal operations shared with the page builders and event handlers
    void FreezeRedraw();
    void AlignBrowser();
    void ConnectDocumentEvents();
    void DisconnectDocumentEvents();
    /// Own-selection mode: always off, the engine's native selection is used.
    bool CustomSelectionActive() const { return false; }
    /// Document pixels per view pixel: the visible area's width over the view's (1 while no page is
    /// loaded).
    double DocumentScale() const;
    int DocumentScalePct() const;
    QPoint ClientToDocument(const QPoint& clientPos) const;
    TBrowserView* Browser() const { return EmbeddedWB1; }
    /// Follows the links that leave the view and shows the hover hints; its shell (question, opener,
    /// messages) may be replaced.
    TViewLinkHandler& LinkHandler() const { return *FLinkHandler; }

    // --- entry pages and generic text
    /// Shows a book, dictionary, lexicon or commentary entry (`Text`, the module's HTML after
    /// ConvertModuleLinks) under the title block `Title` (HTML: callers escape the module text they
    /// put into it, see EntryPageTitle) and `SpecialSubTitle`. Reference tags become program links;
    /// references touching the absolute verse span HiLightVerseLow..HiLightVerseHi (Low 0: none)
    /// are marked and the first is scrolled to, or, while `ResultHighlightData` holds a search, its
    /// hits are. `AssetFolder` is the module's folder for pictures (empty: none). The page is
    /// loaded on the next idle turn. Raises EEntryPageError, naming `Origin`, for a reference tag
    /// that cannot be read; the view is then empty.
    void LoadResourceText(const QString& Text, const QString& Title, const TEntryOrigin& Origin,
                          int HiLightVerseLow, int HiLightVerseHi, const QString& AssetFolder);
    /// Shows arbitrary HTML (reports, help texts) in the resource styles; no title, no verse links.
    void LoadGenericText(const QString& Text);

    // --- verse pages (chapters and verse lists)
    /// Builds the page of `NewVerseList` (absolute verses; a chapter, or with `AsVerseList` a verse
    /// list or search result whose hits `SearchKeyData` marks) and hands it over; with paging on
    /// (`NextPrev.Show`) only the page starting at `NextPrev.First` is written. Returns the verses
    /// written (separators not counted).
    int LoadVerses(const TVerseList& NewVerseList, const TVerseList& NewProxRangeList, bool AsVerseList,
                   const TQVSearchKeysData& SearchKeyData);
    /// The same with no ranges and no search.
    int LoadVerses(const TVerseList& NewVerseList, bool AsVerseList);
    /// Shows the page holding list index `ListIndex` when another page is shown.
    void LoadPageForVerseListIndex(int ListIndex);
    /// Keeps a shown verse list in step with absolute verse `VerseNum` (turning to its page and
    /// scrolling to it); false when the list does not hold it.
    bool VerseListSync(int VerseNum);

    // --- verses under a point. Points are document points (ClientToDocument of a point in the
    // browser). The page script reports what lies under the mouse with each mouse report and under
    // a context-menu request made with the mouse; a look-up answers from the report made at the point
    // (within 2 pixels) and finds nothing elsewhere. The mouse-move handler asks VerseAtPoint at the
    // mouse point; the context-menu handlers ask VerseAtPoint, VerseListIndexAtPoint and
    // WordAtPosIsHighlightSpan at the menu's point; the drag selection asks VerseTagCellAtPoint at
    // the mouse point. The verse at the view's top-left corner comes with the scroll reports
    // (TopVerse).
    /// The verse of the nearest verse container ("Zqvbidvctnr" + verse) at the point; -1 none.
    int VerseAtPoint(const QPoint& documentPos) const;
    /// The list index of the nearest verse-list entry (class "Wqvvli" + index) at the point; -1 none.
    int VerseListIndexAtPoint(const QPoint& documentPos) const;
    /// The id of the nearest verse-number cell (class exactly "Cqvbcvtag") at the point; empty when
    /// none or while no page is loaded.
    QString VerseTagCellAtPoint(const QPoint& documentPos) const;
    /// True when the page is loaded and the word at the screen point lies in a word span of the
    /// user's highlights (an element or ancestor with an id starting "qv_vw_").
    bool WordAtPosIsHighlightSpan(const QPoint& screenPos) const;
    /// References of the elements that carry a verse's colours (see TBrowserView): the verse
    /// container of `verse`, or the entry at list index `listIndex` of a verse list. Empty when the
    /// loaded page holds no such element.
    QString VerseContainerElement(int verse) const;
    QString VerseListItemElement(int listIndex) const;

    // --- verse colours: the active verse and the verse chapter audio plays
    void HighlightPrimaryVerse(int verse);
    void HighlightSecondaryVerse(int verse);
    void HighlightSecondaryListItem(int listIndex);
    void ClearActiveHighlighting();
    void HighlightVerseAudio(int Verse, bool Scroll);
    void HighlightVerseAudioInList(int ListIndex, bool Scroll);

    // --- verse-list paging
    QComboBox* PageSelector() const { return FPageSelector; }
    void SetPageSelector(QComboBox* selector);
    void PageSelectorChange();
    void DoShouldStopAudio();

    // --- properties
    bool IsInClonedFrame() const { return FIsInClonedFrame; }
    void SetIsInClonedFrame(bool value) { FIsInClonedFrame = value; }
    bool DoDblClickAction() const { return FDoDblClickAction; }
    void SetDoDblClickAction(bool value) { FDoDblClickAction = value; }
    bool HighlightActiveVerse() const { return FHighlightActiveVerse; }
    void SetHighlightActiveVerse(bool value) { FHighlightActiveVerse = value; }
    bool HasAudioLinks() const { return Page.FHasAudioLinks; }
    bool ForceSmoothScrollOnNextAudioHilight() const { return FForceSmoothScrollOnNextAudioHilight; }
    void SetForceSmoothScrollOnNextAudioHilight(bool value) { FForceSmoothScrollOnNextAudioHilight = value; }
    TQVBibleModule* Bible() const { return FBible; }
    void SetBible(TQVBibleModule* value) { FBible = value; }
    TQVBibleModule* CompareBible() const { return FCompareBible; }
    void SetCompareBible(TQVBibleModule* value) { FCompareBible = value; }
    void SetStrongsDataModule(TQVStrongsDataModule* value) { StrongsData = value; }
    void SetGreekLex(TQVDictionaryModule* value) { GrkLex = value; }
    void SetHebrewLex(TQVDictionaryModule* value) { HebLex = value; }
    const TQVCommentaryModuleArray& CommentaryModules() const { return CommentsArray; }
    void SetCommentaryModules(const TQVCommentaryModuleArray& value) { CommentsArray = value; }
    const TQVDictionaryModuleArray& DictionaryModules() const { return DictsArray; }
    void SetDictionaryModules(const TQVDictionaryModuleArray& value) { DictsArray = value; }

    // Events (unassigned at start).
    void SetOnClinkNewEntry(TResourceClickNewEntryEvent value) { EventOnClickNewEntry = std::move(value); }
    void SetOnResourceRightClick(TResourceRightClickEvent value)
    {
        EventOnResourceRightClick = std::move(value);
    }
    const THoverClickHoverHintEvent& OnHoverLinkGetHint() const { return FOnHoverClickHint; }
    void SetOnHoverLinkGetHint(THoverClickHoverHintEvent value) { FOnHoverClickHint = std::move(value); }
    const THoverClickEvent& OnHoverLinkClick() const { return FOnHoverClick; }
    void SetOnHoverLinkClick(THoverClickEvent value) { FOnHoverClick = std::move(value); }
    const TResourceCustomLinkActionEvent& OnCustomLinkHover() const { return FOnCustomLinkHover; }
    void SetOnCustomLinkHover(TResourceCustomLinkActionEvent value) { FOnCustomLinkHover = std::move(value); }
    const TResourceCustomLinkActionEvent& OnCustomLinkClick() const { return FOnCustomLinkClick; }
    void SetOnCustomLinkClick(TResourceCustomLinkActionEvent value) { FOnCustomLinkClick = std::move(value); }
    const TNotifyEvent& OnBrowseForward() const { return FOnBrowseForward; }
    void SetOnBrowseForward(TNotifyEvent value) { FOnBrowseForward = std::move(value); }
    const TNotifyEvent& OnBrowseBack() const { return FOnBrowseBack; }
    void SetOnBrowseBack(TNotifyEvent value) { FOnBrowseBack = std::move(value); }
    const TNotifyEvent& OnVerseListResultMapClick() const { return FOnVerseListResultMapClick; }
    void SetOnVerseListResultMapClick(TNotifyEvent value) { FOnVerseListResultMapClick = std::move(value); }
    const TBibleTextRightClickEvent& OnBibleTextRightClickEvent() const { return EventOnBibleTextRightClick; }
    void SetOnBibleTextRightClickEvent(TBibleTextRightClickEvent value)
    {
        EventOnBibleTextRightClick = std::move(value);
    }
    const TBibleVersePlayAudioEvent& OnBibleVersePlayAudioEvent() const { return EventBibleVersePlayAudio; }
    void SetOnBibleVersePlayAudioEvent(TBibleVersePlayAudioEvent value)
    {
        EventBibleVersePlayAudio = std::move(value);
    }
    const TNotifyEvent& OnShouldStopAudio() const { return EventShouldStopAudio; }
    void SetOnShouldStopAudio(TNotifyEvent value) { EventShouldStopAudio = std::move(value); }
    const TNotifyEvent& OnUserHighlightKeyPress() const { return FOnHighlightKeyPress; }
    void SetOnUserHighlightKeyPress(TNotifyEvent value) { FOnHighlightKeyPress = std::move(value); }

    // Set by the owning panel before it builds a page.
    bool IsEnglishStrongsIndex = false;
    QString SpecialSubTitle;
    QObject* CurrentModule = nullptr; ///< the book or commentary module shown (not owned)
    bool IsCommentary = false;
    TQVSearchKeysData ResultHighlightData;
    bool ShowLinkToNextVerse = false;
    bool ShowLinkToPrevVerse = false;
    TVLNextPrev NextPrev;
    bool HideMargin = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// The pending requests of a loaded page, in their fixed order (idle step 7).
    void RunPendingRequests();
    /// The double clicks and hover clicks of the last turn, for the main window and the owner.
    void RunPendingMouseActions();
    void LoadPendingSource();
    void SetBorderColor(const QColor& color);
    /// The page background of the styles: the frame's inside and the browser's own background.
    void SetBackground(TColor color);
    /// Takes away the hint and the status text of the link under the mouse, when one is shown.
    void ClearLinkHover();
    bool BibleTextShown() const { return Page.BibleTextShown(); }
    bool LeftButtonDown() const;

    // Browser events.
    void EmbeddedWB1DocumentComplete();
    void EmbeddedWB1StatusTextChange(const QString& text);
    void EmbeddedWB1ShowContextMenu(const QPoint& screenPos, bool fromKeyboard);
    void DocumentClick(const QString& href);
    void DocumentDblClick(const TBrowserHit& hit);
    void DocumentMouseDown(const TBrowserHit& hit);
    void DocumentMouseMove(const TBrowserHit& hit);
    void DocumentMouseUp(const TBrowserHit& hit);
    void DocumentMouseWheel(const TBrowserHit& hit);
    void DocumentSelectStart(const TBrowserHit& hit);
    /// A key the view keeps for itself (see ViewKeyRoute): Ctrl+H for the owner, "+" and "-".
    void EmbeddedWB1KeyDown(const QKeyEvent& event);
    void HandleLinkClick(const QString& linkSrc);
    void HandleLinkHover(const QString& linkSrc);
    /// Shows, keeps or removes the hover-click link for the browser client point (view pixels) with
    /// the keys held there: a link is wanted while Ctrl is held and the point lies in the browser.
    /// False when the view cannot deal with it now (see UpdateHoverClickAt): it is to be asked again.
    bool UpdateHoverClickRange(const QPoint& clientPos, Qt::KeyboardModifiers keys);
    /// The same for a document point already known to lie in the page.
    bool UpdateHoverClickAt(const QPoint& documentPos, bool wanted);
    /// Takes the hover-click link out of the page; true when there was one.
    bool ClearHoverClickRange();
    /// The link of a hover-click target: the verse link of a verse number in the view's Bible, the
    /// hover-click link of a text; empty when none can be made.
    QString HoverClickLinkFor(const TViewHoverTarget& target) const;
    void HighlightStringMatches();
    void PUCopyVerseClick();
    /// The page script's report made at the document point: the context-menu report, else the last
    /// mouse report; null when neither was made there or no page is loaded.
    const TBrowserHit* HitAt(const QPoint& documentPos) const;
    /// The links that concern the view itself and its owner (widgets, page navigation, anchors, the
    /// result map, entry links for the owner); true when `action` was one.
    bool HandleVersePageLink(const TViewLinkAction& action, Qt::KeyboardModifiers keys);
    /// What the shown page is, as far as links care.
    TViewLinkPage LinkPage() const;
    /// The menu of the copy widget with Shift: the verse alone, or from it to a later verse of its
    /// chapter.
    void ShowCopyVerseRangeMenu(int verse);
    /// Builds the page window starting at NextPrev.First anew from the kept lists and keys.
    void RebuildVersePage();
    /// The view and main-window state a verse page is built from.
    TVersePageContext VersePageContext() const;
    /// Scrolls the verse that has the audio colour into the view's upper half (see HighlightVerseAudio).
    /// The audio colour moved by `colour`, then the playing element followed when `Scroll`.
    void MoveAudioHighlight(bool Scroll, const std::function<void()>& colour);
    void FollowAudioElement(bool smooth);
    /// Scrolls to a position of ScrollMidToPercent or ScrollVerseMiddlePct unless it was the last one
    /// applied.
    void ApplyScrollPctPos(int pos);

    // --- components (children of the view)
    QColor FBorderColor = Qt::white; ///< RzBorder1's flat colour
    TBrowserView* EmbeddedWB1 = nullptr;
    QTimer* TimerScrollUpdate = nullptr;
    QTimer* TimerSelectionScrollUpdate = nullptr;
    TGridPopupMenu* PopupMenuCopyVerses = nullptr;
    QAction* PUCopyVerse = nullptr;

    // --- the page shown and the work parked for it
    TViewPageState Page;
    TViewIdleRequests Requests;
    /// The verse colours and hit marks of the page (made with the browser, reads Page and NextPrev).
    std::unique_ptr<TViewVerseColors> Colors;
    /// The selection's reads and commands, and the printing of the page (made with the browser).
    std::unique_ptr<TViewSelection> Selection;
    std::unique_ptr<TViewPrinting> Printing;

    // --- display settings and modules (modules not owned)
    QString FStylesR; ///< style block of resource text
    QString FStylesB; ///< style block of Bible text
    TColor FBGColor = 0xFFFFFF;
    TPropertiesBibleView FBibleViewProps;
    std::array<TQVCommentaryModule*, 3> FFavoriteCommentaries{};
    TQVBibleModule* FBible = nullptr;
    TQVBibleModule* FCompareBible = nullptr;
    TQVStrongsDataModule* StrongsData = nullptr;
    TQVDictionaryModule* GrkLex = nullptr;
    TQVDictionaryModule* HebLex = nullptr;
    TQVCommentaryModuleArray CommentsArray;
    TQVDictionaryModuleArray DictsArray;

    // --- work state of the page builders: the verse span whose references the entry page marks
    int FHilightVerseHi = 0;
    int FHilightVerseLo = 0;

    // --- document events: mouse, links under the mouse, hover-click
    bool FSinkConnected = false; ///< the document events reach the handlers
    bool FNoSelectMode = false;
    TQVCustomMouseInput MouseInput;
    QPoint FLastIdleMouseClientPos;
    QString FCurrentStatusLink;
    bool FHasHoverClickRange = false;
    /// The hover-click link in the page (a child of the view).
    TViewHoverClick* HoverClick = nullptr;
    /// Ctrl was held over the browser on the last idle turn and the page was asked then, with the
    /// Alt state and the page then: the idle turn asks again only when the mouse, Ctrl, Alt or the
    /// page changed, or when the view could not ask (its page on its way, a modal form open).
    bool FHoverIdleWanted = false;
    bool FHoverIdleAlt = false;
    int FHoverIdlePage = -1;
    TWheelZoomSteps WheelZoom;
    QString FCurrentHoverClickText;
    QString FLastHoverLinkSrc;
    /// While a clicked link is handled: the keys held at the click (else the keys are read anew).
    std::optional<Qt::KeyboardModifiers> FClickModifiers;
    bool FLastHoverLinkAlt = false;
    /// Follows the links that leave the view and shows the hover hints.
    std::unique_ptr<TViewLinkHandler> FLinkHandler;

    // --- zoom, scrolling and verse-list paging
    int FLastZoomAdjust = 100;
    int FLastScrollPctPos = -1;
    TSmoothScrollProgress SmoothScrollingProgress;
    bool FScrollBarsEnabled = true;
    /// A page went to the browser. Until then the browser stays hidden and the view shows the page's
    /// background: an engine that never had a page paints its area black.
    bool FPageHandedOver = false;
    /// Stands over the browser while a long page loads (PageCovered).
    QWidget* FLongPageCover = nullptr;
    QPointer<QComboBox> FPageSelector;

    // --- properties
    bool FIsInClonedFrame = false;
    bool FDoDblClickAction = true;
    bool FHighlightActiveVerse = false;
    bool FForceSmoothScrollOnNextAudioHilight = false;

    // --- events of the owner (unassigned at start)
    TNotifyEvent FOnBrowseForward;
    TNotifyEvent FOnBrowseBack;
    TNotifyEvent FOnHighlightKeyPress;
    TNotifyEvent EventShouldStopAudio;
    TNotifyEvent FOnVerseListResultMapClick;
    TResourceClickNewEntryEvent EventOnClickNewEntry;
    TResourceRightClickEvent EventOnResourceRightClick;
    TBibleTextRightClickEvent EventOnBibleTextRightClick;
    TBibleVersePlayAudioEvent EventBibleVersePlayAudio;
    TResourceCustomLinkActionEvent FOnCustomLinkClick;
    TResourceCustomLinkActionEvent FOnCustomLinkHover;
    THoverClickHoverHintEvent FOnHoverClickHint;
    THoverClickEvent FOnHoverClick;
};

/// True when the engine zooms pages optically (ZoomPct): set once, from the engine's version.
extern bool OpticalZoomSupported;

/// While the lead view's first page loads, every other view keeps its page parked (and its browser
/// hidden): the browser engine then starts one page process at a time, and the lead's text is on
/// screen first. The hold ends when the lead's page completes, when the lead goes, or after
/// `FallbackMs` whatever happened; the parked pages load on the next idle turn.
void HoldFirstLoadsFor(TFrameResourceView* Lead, int FallbackMs);

/// The view that asked for the keyboard focus last (FocusViewer) and takes it on its next idle
/// turn; null when none waits (or it was destroyed). The main window leaves the docking focus alone
/// while one waits.
TFrameResourceView* PendingFocusView();
