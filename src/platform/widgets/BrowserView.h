#pragma once

#include <QFileDevice>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QColor;
class QKeyEvent;
class QPageLayout;
class QPageRanges;
class QPrinter;
class QWebChannel;
class TBrowserBridge;
class TBrowserFindDialog;

/// What our page script reported for one mouse event in the document. Positions are CSS pixels
/// relative to the top-left corner of the visible area (document coordinates of the viewport).
struct TBrowserHit
{
    QPoint ClientPos;
    int Button = 0; ///< the DOM button: 0 left, 1 middle, 2 right
    Qt::KeyboardModifiers Modifiers;
    /// id of the element under the point; on a word of a verse text that keeps its word spans out
    /// of the document (attribute "data-qvwords"), the id of the word's span
    QString ElementId;
    QString LinkHref;        ///< raw href of the nearest A or AREA element, as written in the page
    int Verse = -1;          ///< number of the nearest verse container ("Zqvbidvctnr" + verse), -1 none
    int VerseTag = -1;       ///< number of the nearest verse tag or its cell ("Xqvbidvt", "Yqvbidvttd")
    int VerseListIndex = -1; ///< the index of the nearest verse-list entry (class "Wqvvli" + index)
    QString VerseTagCell;    ///< id of the nearest element whose class is exactly "Cqvbcvtag"; empty none
    /// the element or an ancestor is a highlighter word span ("qv_vw_" id), or the point lies on a word
    /// whose span its verse text keeps
    bool InHighlightSpan = false;
    bool Selectable = true; ///< not inside the margin, the verse widgets or an "Iqvnoselect" part
    QString Word;           ///< word under the point; for a double click the selection it made
    int WheelDelta = 0;     ///< wheel events: 120 per notch away from the user

    /// True when the report was made at `clientPos` (CSS pixels). Coordinates are rounded on the way
    /// from the page: a pixel or two apart is the same point.
    bool IsAt(const QPoint& clientPos) const { return (ClientPos - clientPos).manhattanLength() <= 2; }
};

/// The view's copy of the document's state, kept from the page script's last reports. It answers
/// the frame's synchronous questions; it may lag the document by one report.
struct TBrowserState
{
    bool Loaded = false; ///< the current page is complete (document and script)
    bool Busy = false;   ///< a page has been handed over and is not yet complete
    int ScrollX = 0;
    int ScrollY = 0;
    int ScrollHeight = 0;  ///< height of the whole document
    int ViewportWidth = 0; ///< width of the visible area in CSS pixels (shrinks as the zoom grows)
    int ViewportHeight = 0;
    int TopVerse = -1; ///< verse of the verse container at document point (2, 2), -1 none
    bool SelectionExists = false;
    QString SelectedText;
    QString SelectedHtml;
    /// The HTML the selection would have with each end that lies inside a word moved out to the
    /// whole word (the same as SelectedHtml when both ends lie between words).
    QString SelectedWordsHtml;
    QString LinkUnderMouse; ///< raw href of the link under the mouse, empty none
    TBrowserHit LastHit;    ///< the last mouse report
    /// The report of the last context-menu request made with the mouse (also kept in LastHit until
    /// the next mouse report replaces it).
    TBrowserHit ContextHit;
};

/// Where a key pressed in the page goes (see TBrowserView::SetKeyRouter).
enum class TBrowserKeyRoute
{
    Engine, ///< the engine acts on it, as without a router
    Owner,  ///< the owner takes it (KeyPressed); the engine and the window's shortcuts never see it
    Window  ///< the engine never sees it: the window's shortcuts get it, then the parent widgets
};

/// The browser control of the HTML view, on the engine behind QWebEngineView:
/// - a page is handed over as one HTML string and served from memory by our own URL scheme, with
///   no size limit; relative and absolute image paths resolve against a base folder (images are
///   the only files the page may load, and nothing leaves the machine);
/// - the page's own scripts never run; our page script runs in its own JavaScript world and
///   reports clicks on links (the raw href), double clicks, mouse, wheel, selection, scrolling and
///   document completion through a web channel into the state mirror and the signals below;
/// - commands to the page are queued until the page is complete;
/// - the engine never navigates by itself: no new windows, no context menu of its own, no reload,
///   no navigation on a click, back or forward (these arrive as signals for the owner to decide).
///
/// The page scheme is registered before main() by this unit; a program that uses the view must
/// create its application object in main(), as usual.
class TBrowserView : public QWebEngineView
{
    Q_OBJECT

public:
    /// The URL scheme that serves our pages (never the program's link scheme).
    static const QString kPageScheme;

    explicit TBrowserView(QWidget* parent = nullptr);
    ~TBrowserView() override;

    /// Loads `html` as the new page. The mirror is reset and queued commands are dropped: they were
    /// meant for the page this one replaces. With `holdLayout` the engine lays the page out only once
    /// it is parsed: while a page arrives the engine lays out what it has so far over and over, which
    /// grows with the square of the size on a long page that nobody sees before it is loaded. Then,
    /// where its paragraphs look the same laid out each alone, only those near the view are laid out
    /// (the page script decides, page.js).
    void SetHtml(const QString& html, bool holdLayout = false);
    /// The folder that relative image paths of the pages resolve against (the program's folder
    /// at start). Takes effect with the next page.
    void SetBaseFolder(const QString& folder);
    /// The colour shown where the page paints nothing, also before the engine painted its first
    /// page (the page's own background colour and the view's).
    void SetBackgroundColor(const QColor& color);
    QUrl CurrentPageUrl() const { return FPageUrl; }
    /// Changes with every page handed over: results of scripts run on an earlier page are stale.
    int PageSerial() const { return FSerial; }
    /// Ends the renderer of a page that stopped answering (an editing command or script that runs on
    /// and on), so that the next page handed over gets a renderer of its own and the machine gets its
    /// processor back; the view does not load the ended page again. Waits, processing events and at
    /// most `timeoutMs`, until the engine reports the end; false when there was no renderer or no
    /// report came. Only this view's page goes: each view has a renderer of its own. The view then
    /// has a new, empty page (PageReplaced); the next SetHtml loads into it.
    bool EndRenderer(int timeoutMs);

    // The mirror.
    const TBrowserState& State() const { return FState; }
    bool IsLoaded() const { return FState.Loaded; }
    bool IsBusy() const { return FState.Busy; }
    int ScrollPosition() const { return FState.ScrollY; }
    bool SelectionExists() const { return FState.SelectionExists; }
    QString SelectedText() const { return FState.SelectedText; }
    QString SelectedHtml() const { return FState.SelectedHtml; }
    /// The id of the element at `clientPos` (CSS pixels) when the last mouse report was made
    /// there (within 2 pixels); empty otherwise.
    QString ElementIdAt(const QPoint& clientPos) const;

    // Commands, run in order once the page is complete.
    void ScrollTo(int y);
    void ScrollBy(int dx, int dy);
    /// Brings the element with that id to the top of the view, when it exists.
    void ScrollIdToTop(const QString& id);
    /// Brings the middle of the element with that id to the middle of the view, when it exists.
    void ScrollIdToMiddle(const QString& id);
    /// Scrolls the first element named by the first of `names` that names any to the top left.
    void ScrollToNamedAnchor(const QStringList& names);
    /// Gives the first occurrence of `text` (case ignored) the background `cssColor` and brings it
    /// to the top.
    void FindFirst(const QString& text, const QString& cssColor);
    // Element references: an element id, or "." and a class name for the first element in document
    // order whose class is exactly that name. A reference to no element does nothing.
    /// The element's background colour (`cssColor` empty: none).
    void SetElementBackground(const QString& element, const QString& cssColor);
    /// The element's background becomes `cssColor` when it is the same element as `other`, else none.
    void RestoreElementBackground(const QString& element, const QString& other, const QString& cssColor);
    /// `done` receives the scroll position that brings the element's middle to the middle of the view
    /// when its top lies above the view or lower than half the view less half its own height; -1
    /// when it stands well, does not exist, or the page was replaced first.
    void ElementFollowTarget(const QString& element, std::function<void(int)> done);
    /// `done` receives the text of every element whose class is `className` (compared without case),
    /// in document order; not called when the page is replaced first.
    void ClassTexts(const QString& className, std::function<void(const QStringList&)> done);
    /// Marks hits in the elements that ClassTexts listed (`count` of them; nothing when the page
    /// changed since): each pair is an element index and (start, length) ranges, UTF-16 units of the
    /// element's text, ascending. Each range is wrapped in bold spans of background `cssColor`, one
    /// per text node it touches. `done` receives the number of ranges marked; not called when the
    /// page is replaced first.
    void MarkClassTextRanges(const QString& className, int count,
                             const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& hits,
                             const QString& cssColor, std::function<void(int)> done = {});
    /// Runs `script` in our JavaScript world (window.qvview holds the page script's commands);
    /// `done` receives its result.
    void RunScript(const QString& script, std::function<void(const QVariant&)> done = {});
    /// Asks the page for its state anew (the mirror is updated when the answer arrives). The answer
    /// follows every command sent before: `done` is called once the mirror holds their outcome (not
    /// when the page is replaced first).
    void RefreshState(std::function<void()> done = {});
    /// The browser's own copy of the selection to the clipboard.
    void CopySelection();

    // Selection commands, run in order once the page is complete; the mirror follows with the
    // page script's next selection report.
    void SelectAll();
    void SelectNone();
    /// Selects the word at the point (CSS pixels of the visible area), when a word lies there.
    void SelectWordAt(const QPoint& clientPos);
    /// Selects the text of the element with that id, when it exists.
    void SelectElementText(const QString& id);
    /// Widens a text selection so that neither end lies inside a word (SelectedWordsHtml).
    void ExpandSelectionToWords();
    /// Text selection on (the default) or off, for this page and the pages after it.
    void SetTextSelectable(bool selectable);
    /// `done` receives the element's top in the document and its height (CSS pixels), or nothing
    /// when it does not exist; not called when the page is replaced first.
    void ElementBox(const QString& id, std::function<void(std::optional<QRect>)> done);

    /// Prints the page (once it is complete) into `printer`, which must live until `done` is
    /// called with the outcome; false also when the page is replaced before printing starts or
    /// another print of this view is running. The engine prints no header or footer of its own.
    void PrintPage(QPrinter* printer, std::function<void(bool)> done);
    /// The same into the PDF file `filePath` through the engine's own PDF output, which keeps the
    /// text as text (PrintPage hands the printer pictures of the pages): pages of `layout`, the
    /// pages of `ranges` (empty: all).
    void PrintPageToPdf(const QString& filePath, const QPageLayout& layout, const QPageRanges& ranges,
                        std::function<void(bool)> done);
    bool Printing() const { return static_cast<bool>(FPrintDone); }
    /// The engine has painted a page: the view's area no longer shows its background cover.
    bool FirstPagePainted() const { return FCover->isHidden(); }
    /// Shows the browser's own find dialog over this view (made on first use), with the
    /// selection as its text when there is one.
    void ShowFindDialog();
    /// The find dialog, null until it was first shown.
    TBrowserFindDialog* FindDialogWindow() const { return FFindDialog; }

    // --- keys
    /// Decides for each key pressed or released in the page where it goes; without a router every
    /// key goes to the engine. Called for the shortcut check, the press and the release of a key.
    using TKeyRouter = std::function<TBrowserKeyRoute(const QKeyEvent& event)>;
    void SetKeyRouter(TKeyRouter router) { FKeyRouter = std::move(router); }

Q_SIGNALS:
    void DocumentComplete();
    /// EndRenderer gave the view a new page object: connections to the old page() are gone.
    void PageReplaced();
    /// A link was clicked; `href` is the attribute's text exactly as written in the page.
    void LinkClicked(const QString& href, const TBrowserHit& hit);
    /// The link under the mouse changed (empty: none), like a browser's status text.
    void LinkHovered(const QString& href);
    void DoubleClicked(const TBrowserHit& hit);
    void MouseDown(const TBrowserHit& hit);
    void MouseMoved(const TBrowserHit& hit);
    void MouseUp(const TBrowserHit& hit);
    void Wheel(const TBrowserHit& hit);
    void SelectStart(const TBrowserHit& hit);
    void SelectionChanged();
    void ScrollChanged(int y);
    /// The context menu was asked for, with the mouse or the keyboard; the engine shows none. A
    /// mouse request comes once the page script reported its point (ContextHit), or after a
    /// short wait without it.
    void ContextMenuRequested(const QPoint& globalPos, bool fromKeyboard);
    /// A key press that the key router gave to the owner.
    void KeyPressed(const QKeyEvent& event);
    /// The back or forward key or mouse button.
    void BackRequested();
    void ForwardRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TBrowserBridge;

    void RunWhenComplete(std::function<void()> command);
    /// Raises the context-menu request the engine made, once; nothing when none waits.
    void EmitPendingContextMenu();
    void ApplyViewState(const QVariantMap& view);
    void ApplySelectionState(const QVariantMap& selection);
    void MaybeComplete();
    /// Runs `start` once the page is complete, unless a print of this view is asked for already.
    void BeginPrint(std::function<void()> start, std::function<void(bool)> done);
    void FinishPrint(bool succeeded);
    void OnLoadingChanged(const QUrl& url, bool succeeded, bool finished);
    /// Whether `url` is the address of a page this view was handed before its current one.
    bool IsEarlierPageOfOurs(const QUrl& url) const;
    /// The renderer of the page ended abnormally (a crash, or killed): the page is loaded again, so
    /// the view does not stay blank. Each view has a renderer of its own (the engine's rule, which
    /// the program keeps), so a crash reaches one view.
    void ReloadAfterRendererEnd();
    /// A page of ours: settings, page script, web channel and the connections to this view.
    QWebEnginePage* NewPage();
    /// The mirror of a page about to load: busy, nothing loaded; the selection rule queued for it.
    void BeginPageLoad();
    /// Takes the cover away from the engine's area, for good.
    void Uncover();
    /// Routes a key event of the engine's input widget; true when the engine must not see it.
    bool RouteKey(QKeyEvent* event);

    int FViewId = 0;
    int FSerial = 0;
    QString FBaseFolder;
    QUrl FPageUrl;
    TBrowserState FState;
    bool FLoadFinished = false;   ///< the engine finished loading FPageUrl
    bool FScriptComplete = false; ///< the page script reported the document complete
    std::vector<std::function<void()>> FQueue;
    bool FTextSelectable = true;
    /// The outcome handler of the print asked for, empty when none is; FPrintStarted once the
    /// engine was asked to print.
    std::function<void(bool)> FPrintDone;
    bool FPrintStarted = false;
    /// The PDF file being printed and the permissions it gets once written: those of the file it
    /// replaces, else the user's usual ones (the engine makes its files readable by the owner only).
    QString FPdfFile;
    QFileDevice::Permissions FPdfPermissions;
    QWebChannel* FChannel = nullptr;
    TBrowserBridge* FBridge = nullptr;
    TBrowserFindDialog* FFindDialog = nullptr;
    /// A mouse context-menu request waiting for the page script's report of its point.
    std::optional<QPoint> FPendingContextMenu;
    /// How long that request waits for the report before it is raised without one.
    static constexpr int kContextReportWaitMs = 250;
    TKeyRouter FKeyRouter;
    /// Stands over the engine's area in the background colour until the first page is painted.
    QWidget* FCover = nullptr;
    static constexpr int kCoverFallbackMs = 3000;
    /// Renderer ends since the last completed page; past kMaxRendererRestarts the view stays empty
    /// rather than restart a renderer that ends on every load.
    int FRendererEnds = 0;
    static constexpr int kMaxRendererRestarts = 3;
    /// EndRenderer is ending the renderer: its end loads nothing again.
    bool FEndingRenderer = false;
};
