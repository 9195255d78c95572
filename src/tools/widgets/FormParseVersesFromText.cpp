/*
 * Finds verse references in the text of an editor, marks them, and acts on the one under the
 * mouse, at the caret or clicked. An edit raises a generation number in ContentsChange, which
 * queues a scan for the next turn of the event loop, starts the pause timer, or both. ScanText
 * then runs the recognizer here or hands a long text to a worker, whose result counts only while
 * its generation is still current. Results go through SetNodes, which replaces FNodes and the
 * editor's marks together, and the hover, caret and click code uses the editor's mark numbers as
 * indexes into FNodes. Copying in standard form and loading a verse list call StandardizedText
 * first, which scans on the spot when the marks are behind the text.
 */
#include "tools/widgets/FormParseVersesFromText.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "modules/widgets/SafeClipboardText.h"
#include "platform/Exception.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/QVHTMLHintWindow.h"
#include "render/html/DialogServices.h"
#include "render/html/LinkPreview.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "tools/search/ScanTextWorker.h"
#include "tools/widgets/FormParseVersesFromTextSettings.h"
#include "tools/widgets/ScanTextMemo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kParseVersesFromTextHelpTopic = 1702;
constexpr QSize kParseVersesFromTextMinimumSize(490, 385);
constexpr QSize kParseVersesFromTextFirstSize(620, 480);

const QString kVersesFromText = QStringLiteral("Verses from text");
const QString kRecognized = QStringLiteral("Recognized: ");

/// A separator of the passages menu, measured and drawn by the style (the grid menu draws only items).
QStyleOptionMenuItem SeparatorOption(const QWidget& Menu)
{
    QStyleOptionMenuItem option;
    // Takes the menu's palette, font metrics, direction and state, so that the style measures and
    // draws the line as part of this menu.
    option.initFrom(&Menu);
    option.menuItemType = QStyleOptionMenuItem::Separator;
    return option;
}

} // namespace

TFormParseVersesFromText::TFormParseVersesFromText(QWidget* parent)
    : TToolWindow(parent, QStringLiteral("FormParseVersesFromText"),
                  QStringLiteral("Scan Text for Verse References"), QStringLiteral("ParseVersesForm"))
{
    setMinimumSize(kParseVersesFromTextMinimumSize);
    resize(kParseVersesFromTextFirstSize);
    // The controls come first: CreateActions fills ToolBar1 and reads the editor and
    // ButtonLoadVerseListClose. The editor's signals connected here lead to UpdateActions, which
    // uses the action pointers unchecked, so the text must not change between the two calls.
    CreateControls();
    CreateActions();
    ApplyTouchScaleUp(this);
}

// Defaulted here and not in the header, which only declares TScanTextWorker: unique_ptr needs the
// complete type to delete the worker.
TFormParseVersesFromText::~TFormParseVersesFromText() = default;

void TFormParseVersesFromText::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral(
            "Enter text in the box below, and it will be scanned for verse references which will be "
            "highlighted when found. Move the mouse pointer over recognized verse references to view "
            "verse text. Tip: you can copy text from any source, such as a web page, and paste it here."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(ToolBar1);

    PlusMemo1 = new TScanTextMemo(this);
    layout->addWidget(PlusMemo1, 1);
    Label1->setBuddy(PlusMemo1);

    auto* buttons = new QHBoxLayout;
    ButtonLoadVerseListClose = new QPushButton(this);
    ButtonLoadVerseListClose->setObjectName(QStringLiteral("ButtonLoadVerseListClose"));
    buttons->addWidget(ButtonLoadVerseListClose);
    buttons->addStretch(1);
    ButtonClose =
        new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    buttons->addWidget(ButtonClose);
    ButtonHelp =
        new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("&Help"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    buttons->addWidget(ButtonHelp);
    layout->addLayout(buttons);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    StatusBarPane = new QLabel(statusBar);
    StatusBarPane->setObjectName(QStringLiteral("StatusBarPane"));
    // Status texts are shown literally; with automatic detection an error message that looks like
    // markup would be rendered as rich text.
    StatusBarPane->setTextFormat(Qt::PlainText);
    statusBar->addWidget(StatusBarPane, 1);
    layout->addWidget(statusBar);

    PopupMenuPassages = new TGridPopupMenu(this);
    PopupMenuPassages->setObjectName(QStringLiteral("PopupMenuPassages"));
    // A separator passes an empty content size and leaves its height to the style. An item passes
    // its text width plus 8 and the font height, so a caption 90 pixels wide in a 16 pixel font
    // gives 98 by 16 before the style adds its own margins.
    PopupMenuPassages->MeasureItem = [this](const QAction* Action) {
        QStyleOptionMenuItem option = SeparatorOption(*PopupMenuPassages);
        QSize content(0, 0);
        if (!Action->isSeparator()) {
            option.menuItemType = QStyleOptionMenuItem::Normal;
            option.text = Action->text();
            const QFontMetrics metrics = PopupMenuPassages->fontMetrics();
            content = QSize(metrics.horizontalAdvance(option.text) + 8, metrics.height());
        }
        return PopupMenuPassages->style()->sizeFromContents(QStyle::CT_MenuItem, &option, content,
                                                            PopupMenuPassages);
    };
    // Returns false for an ordinary item, which is left to the menu to draw, and true once the
    // style has drawn a separator.
    PopupMenuPassages->DrawItem = [this](QPainter& Painter, const QAction* Action, const QRect& Rect, bool) {
        if (!Action->isSeparator())
            return false;
        QStyleOptionMenuItem option = SeparatorOption(*PopupMenuPassages);
        option.rect = Rect;
        option.menuRect = PopupMenuPassages->rect();
        PopupMenuPassages->style()->drawControl(QStyle::CE_MenuItem, &option, &Painter, PopupMenuPassages);
        return true;
    };

    TimerRescan = new QTimer(this);
    TimerRescan->setObjectName(QStringLiteral("TimerRescan"));
    // One shot per start, and start() on a running timer begins the interval again, so the scan
    // comes only after a full pause in the changes.
    TimerRescan->setSingleShot(true);
    TimerRescan->setInterval(kScanPauseMilliseconds);
    connect(TimerRescan, &QTimer::timeout, this, &TFormParseVersesFromText::ScanText);

    // After the editor's own handler, which moves the marks with the edit.
    connect(PlusMemo1->document(), &QTextDocument::contentsChange, this,
            &TFormParseVersesFromText::ContentsChange);
    connect(PlusMemo1, &QPlainTextEdit::selectionChanged, this, &TFormParseVersesFromText::UpdateActions);
    connect(PlusMemo1, &QPlainTextEdit::cursorPositionChanged, this,
            &TFormParseVersesFromText::ShowCaretReference);
    PlusMemo1->OnMouseMoved = [this](const QPoint& Pos) { MemoMouseMove(Pos); };
    // A negative x is MemoMouseMove's sign for no position, so leaving the editor ends the hover
    // as moving off a reference does.
    PlusMemo1->OnMouseLeft = [this] { MemoMouseMove(QPoint(-1, -1)); };
    PlusMemo1->OnMarkClicked = [this](int Index, const QPoint& GlobalPos) {
        ReferenceClicked(Index, GlobalPos);
    };
    // Dropped text does not wait for the pause: ScanText stops the timer and cancels a rescan
    // queued by the edit.
    PlusMemo1->OnTextDropped = [this] { ScanText(); };
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // Kept in a field because UpdateActions runs on every edit and so need not ask the
        // clipboard each time.
        FClipboardHasText = SafeClipboardHasText();
        UpdateActions();
    });
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(kParseVersesFromTextHelpTopic);
    });
}

void TFormParseVersesFromText::CreateActions()
{
    ActionClear = AddWindowAction("ActionClear", QStringLiteral("Clear"), "edit-clear",
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
    ActionPaste = AddWindowAction("ActionPaste", QStringLiteral("Paste"), "edit-paste",
                                  QKeySequence(Qt::CTRL | Qt::Key_V));
    ActionCopy = AddWindowAction("ActionCopy", QStringLiteral("Copy Selected"), "edit-copy",
                                 QKeySequence(Qt::CTRL | Qt::Key_C));
    ActionCopyStandardized =
        AddWindowAction("ActionCopyStandardized", QStringLiteral("Copy All Standardized"), "edit-copy",
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    ActionSelectAll = AddWindowAction("ActionSelectAll", QStringLiteral("Select All"), "edit-select-all",
                                      QKeySequence(Qt::CTRL | Qt::Key_A));
    // These four have no caption and go on no toolbar or menu here; they are reached by their
    // shortcuts.
    ActionFirstChar =
        AddWindowAction("ActionFirstChar", QString(), "", QKeySequence(Qt::CTRL | Qt::Key_Home));
    ActionLastChar = AddWindowAction("ActionLastChar", QString(), "", QKeySequence(Qt::CTRL | Qt::Key_End));
    ActionFirstVisibleLine =
        AddWindowAction("ActionFirstVisibleLine", QString(), "", QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    ActionLastVisibleLine =
        AddWindowAction("ActionLastVisibleLine", QString(), "", QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    ActionLoadVerseListClose =
        AddWindowAction("ActionLoadVerseListClose",
                        QStringLiteral("Load verses into Verse List Panel and Close"), "view-list-text", {});
    ActionSettings = AddWindowAction("ActionSettings", QStringLiteral("Settings"), "configure", {});
    ActionClose =
        AddWindowAction("ActionClose", QStringLiteral("Close"), "window-close", QKeySequence(Qt::Key_Escape));

    ToolBar1->addAction(ActionClear);
    ToolBar1->addAction(ActionPaste);
    PopupMenuCopy = new QMenu(this);
    PopupMenuCopy->setObjectName(QStringLiteral("PopupMenuCopy"));
    PopupMenuCopy->addAction(ActionCopy);
    PopupMenuCopy->addAction(ActionCopyStandardized);
    ToolButtonCopy = new QToolButton(ToolBar1);
    ToolButtonCopy->setObjectName(QStringLiteral("ToolButtonCopy"));
    ToolButtonCopy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The face of the button and its arrow act apart: the face emits clicked, connected below to
    // ActionCopy, and the arrow opens the menu with both kinds of copy.
    ToolButtonCopy->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButtonCopy->setMenu(PopupMenuCopy);
    ToolButtonCopy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    ToolButtonCopy->setText(QStringLiteral("Copy"));
    ToolButtonCopy->setAutoRaise(true);
    ToolBar1->addWidget(ToolButtonCopy);
    ToolBar1->addAction(ActionSettings);
    // The push button is not tied to the action: it takes the caption and icon once here, and
    // UpdateActions copies the enabled state to it.
    ButtonLoadVerseListClose->setText(ActionLoadVerseListClose->text());
    ButtonLoadVerseListClose->setIcon(ActionLoadVerseListClose->icon());

    connect(ActionClear, &QAction::triggered, this, [this] { PlusMemo1->ReplaceAllText(QString()); });
    connect(ActionPaste, &QAction::triggered, this, [this] {
        PlusMemo1->paste();
        // The paste itself only sets off ContentsChange, which makes a long text wait for the
        // pause; this starts the scan without it.
        ScanText();
    });
    connect(ActionCopy, &QAction::triggered, this, [this] {
        // With nothing selected the clipboard keeps what it holds.
        if (PlusMemo1->textCursor().hasSelection())
            PlusMemo1->copy();
    });
    connect(ToolButtonCopy, &QToolButton::clicked, ActionCopy, &QAction::trigger);
    connect(ActionCopyStandardized, &QAction::triggered, this, &TFormParseVersesFromText::CopyStandardized);
    connect(ActionSelectAll, &QAction::triggered, PlusMemo1, &QPlainTextEdit::selectAll);
    // The cursors passed in are copies, so moving one has no effect until setTextCursor hands it
    // back to the editor. They are moved without keeping the anchor, which drops the selection.
    const auto moveCaret = [this](QTextCursor Cursor) {
        if (PlusMemo1->document()->isEmpty())
            return;
        PlusMemo1->setTextCursor(Cursor);
        PlusMemo1->ensureCursorVisible();
    };
    connect(ActionFirstChar, &QAction::triggered, this, [this, moveCaret] {
        QTextCursor cursor = PlusMemo1->textCursor();
        cursor.movePosition(QTextCursor::Start);
        moveCaret(cursor);
    });
    connect(ActionLastChar, &QAction::triggered, this, [this, moveCaret] {
        QTextCursor cursor = PlusMemo1->textCursor();
        cursor.movePosition(QTextCursor::End);
        moveCaret(cursor);
    });
    connect(ActionFirstVisibleLine, &QAction::triggered, this,
            [this, moveCaret] { moveCaret(PlusMemo1->cursorForPosition(QPoint(0, 0))); });
    connect(ActionLastVisibleLine, &QAction::triggered, this, [this, moveCaret] {
        // Aims at the middle of the last line that fits whole. A viewport 200 pixels high with a
        // spacing of 16 holds 12 lines, so the point is at 11 * 16 + 8 = 184. The lower limits of
        // 1 prevent a division by zero and a negative line number in a very low viewport.
        const int lineHeight = std::max(1, PlusMemo1->fontMetrics().lineSpacing());
        const int lines = std::max(1, PlusMemo1->viewport()->height() / lineHeight);
        moveCaret(PlusMemo1->cursorForPosition(QPoint(0, (lines - 1) * lineHeight + lineHeight / 2)));
    });
    connect(ActionLoadVerseListClose, &QAction::triggered, this, [this] {
        StandardizedText(); // brings the references up to date with the text
        // Must come before close(), because closeEvent clears FNodes.
        LoadNodes(FNodes);
        close();
    });
    connect(ButtonLoadVerseListClose, &QPushButton::clicked, ActionLoadVerseListClose, &QAction::trigger);
    connect(ActionSettings, &QAction::triggered, this, &TFormParseVersesFromText::ShowScanSettings);
    connect(ActionClose, &QAction::triggered, this, &QWidget::close);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
    UpdateActions();
}

// Brings the actions in line with the text, the selection, the references and the clipboard flag.
// It must be called after a change to any of these, as nothing here is bound to them
// automatically.
void TFormParseVersesFromText::UpdateActions()
{
    const bool hasText = !PlusMemo1->document()->isEmpty();
    ActionClear->setEnabled(hasText);
    ActionPaste->setEnabled(FClipboardHasText);
    ActionCopy->setEnabled(PlusMemo1->textCursor().hasSelection());
    // The text is tested too because FNodes can lag behind it: just after Clear the document is
    // empty while the old references stay until the rescan.
    ActionCopyStandardized->setEnabled(hasText && !FNodes.empty());
    ActionLoadVerseListClose->setEnabled(!FNodes.empty());
    ButtonLoadVerseListClose->setEnabled(ActionLoadVerseListClose->isEnabled());
}

// Drops all that was made with the former Bible: the marks, a scan on the worker and the
// recognizer, which Recognizer() builds again when next asked. The text is not rescanned here, so
// it stays unmarked until the next ScanText. Null is accepted and leaves the form without a
// recognizer.
void TFormParseVersesFromText::SetBibleForRegex(TQVBibleModule* Bible)
{
    if (Bible == FBibleForRegex)
        return;
    ClearScan();
    FVerseLinkRegex.reset();
    FBibleForRegex = Bible;
}

// Returns null when there is no Bible or the recognizer can't be made, and callers must then treat
// the text as holding no references. A failure leaves the pointer empty, so the next call tries
// again.
TVerseLinkRegex* TFormParseVersesFromText::Recognizer()
{
    if (!FVerseLinkRegex && FBibleForRegex) {
        try {
            FVerseLinkRegex = CreateScanTextRecognizer(*FBibleForRegex);
        } catch (const Exception& e) {
            Message(e.Message());
        }
    }
    return FVerseLinkRegex.get();
}

TScanTextOptions TFormParseVersesFromText::Options() const
{
    // Read from the settings for each scan, so a changed setting takes effect with the next one.
    return {Properties.ParseToolAllowChapterOutRange, Properties.ParseToolAllowVerseOutRange};
}

// Prefers the Bible chosen for pop-up verse text and falls back to the recognizer's own. The
// result is null when there is neither, which callers have to check.
TQVBibleModule* TFormParseVersesFromText::NamesBible() const
{
    TQVBibleModule* bible = GetPopUpVerseTextBible();
    return bible ? bible : FBibleForRegex;
}

QString TFormParseVersesFromText::Text() const
{
    return PlusMemo1->toPlainText();
}

// The old marks go before the new text comes in, since their positions mean nothing in it. The
// closing ScanText also replaces the rescan that the change of text may have queued.
void TFormParseVersesFromText::SetText(const QString& Text)
{
    ClearScan();
    if (FVerseLinkRegex)
        FVerseLinkRegex->Clear();
    PlusMemo1->setPlainText(Text);
    ScanText();
}

bool TFormParseVersesFromText::RescanPending() const
{
    // The three ways a scan can be outstanding: waiting for the pause, queued for the next turn of
    // the event loop, or running on the worker.
    return TimerRescan->isActive() || FRescanQueued || FWorkerGeneration != 0;
}

QString TFormParseVersesFromText::StatusText() const
{
    return StatusBarPane->text();
}

void TFormParseVersesFromText::SetStatus(const QString& Text)
{
    StatusBarPane->setText(Text);
}

// A queued single shot can't be withdrawn, so clearing FRescanQueued makes it return without
// scanning. Raising the generation makes a late worker result stale: with FGeneration at 7 this
// returns 8, and a result stamped 7 is dropped in WorkerDone. Counting starts from 1, which leaves
// 0 free to mean that no worker scan is awaited.
std::uint64_t TFormParseVersesFromText::StopPendingScans()
{
    TimerRescan->stop();
    FRescanQueued = false;
    if (FWorker)
        FWorker->Cancel();
    FWorkerGeneration = 0;
    return ++FGeneration;
}

// FScannedGeneration is left behind the raised FGeneration on purpose of the check in
// StandardizedText, which then scans again instead of taking the emptied list as the result for
// the text.
void TFormParseVersesFromText::ClearScan()
{
    StopPendingScans();
    FNodes.clear();
    PlusMemo1->SetMarks({});
    LastHoverContext = 0;
    FHint.clear();
    UpdateActions();
}

void TFormParseVersesFromText::ScanText()
{
    // Comes first, so that no older scan can deliver after this one and SetNodes records the new
    // generation.
    const std::uint64_t generation = StopPendingScans();
    const QString text = Text();
    TVerseLinkRegex* recognizer = text.isEmpty() ? nullptr : Recognizer();
    if (!recognizer) {
        if (FVerseLinkRegex)
            FVerseLinkRegex->Clear();
        SetNodes({});
        return;
    }
    // A text of exactly kScanOnWorkerLength characters is still scanned here. On the worker path
    // the present references and marks stay until WorkerDone replaces them.
    if (text.size() > kScanOnWorkerLength) {
        if (!FWorker)
            FWorker = std::make_unique<TScanTextWorker>(
                *this, [this](const TScanTextResult& Result) { WorkerDone(Result); });
        FWorkerGeneration = generation;
        // The Bible can't be null here: a recognizer exists only if it was made from
        // FBibleForRegex, and changing that Bible resets the recognizer.
        FWorker->Request(*FBibleForRegex, Options(), text, generation);
        return;
    }
    SetNodes(ScanTextReferences(*recognizer, text, Options()));
}

void TFormParseVersesFromText::WorkerDone(const TScanTextResult& Result)
{
    // Example: a scan is asked for as generation 12, then an edit sets FWorkerGeneration to 0 and
    // FGeneration to 13, so the result stamped 12 matches neither.
    if (Result.Generation != FWorkerGeneration || Result.Generation != FGeneration)
        return; // the text (or the scan asked for) changed since
    FWorkerGeneration = 0;
    if (!Result.Error.isEmpty())
        SetStatus(Result.Error);
    SetNodes(Result.Nodes);
}

// Callers must pass references found in the present text, because the list is recorded as standing
// for the current generation. ScanText has just raised that generation, and WorkerDone has
// compared it.
void TFormParseVersesFromText::SetNodes(TVerseLinkParseNodes Nodes)
{
    FNodes = std::move(Nodes);
    FScannedGeneration = FGeneration;
    // characterCount() includes the closing paragraph separator, hence the minus one: a document
    // with "abc" counts 4 and has a length of 3.
    PlusMemo1->SetMarks(ScanMarksOf(FNodes, PlusMemo1->document()->characterCount() - 1));
    // References may be numbered anew. If one is added before the second, another reference now
    // has number 2, and the old number would make MemoMouseMove take it for the one already shown.
    LastHoverContext = 0;
    UpdateActions();
}

// Chooses when to rescan by length. With limits of 5000 and 100,000, a text of 3000 characters is
// queued at once; one of 20,000 starts the timer and is also queued if a boundary character was
// typed; one of 200,000 waits for the timer alone.
void TFormParseVersesFromText::ContentsChange()
{
    ++FGeneration;
    if (FWorkerGeneration != 0) {
        FWorker->Cancel();
        FWorkerGeneration = 0;
    }
    UpdateActions();
    const int length = PlusMemo1->document()->characterCount() - 1;
    const QChar typed = PlusMemo1->TypingChar();
    // Worked out before start() below, which would make the timer active in every case. A boundary
    // character counts only when an earlier change is still waiting for its scan.
    const bool boundary = TimerRescan->isActive() && !typed.isNull() && IsScanBoundaryChar(typed);
    if (length > kScanAtOnceLength)
        TimerRescan->start();
    if (length > kScanAtOnceLength && (length > kScanOnWorkerLength || !boundary))
        return;
    // Once the edit is complete: the document is still settling its layout while it reports a change.
    if (FRescanQueued)
        return;
    // Further changes in the same turn of the event loop find this set and share the one scan.
    FRescanQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (!FRescanQueued)
            return;
        // ScanText stops the timer, so its state is read first and the pause begins again
        // afterwards. A scan at a boundary character thus does not cancel the one due after the
        // pause.
        const bool keepTimer = TimerRescan->isActive();
        ScanText();
        if (keepTimer)
            TimerRescan->start();
    });
}

QString TFormParseVersesFromText::StandardizedText()
{
    // Scans on this thread whatever the length, since the caller needs the result as the return
    // value and can't wait for the worker.
    if (FScannedGeneration != FGeneration || RescanPending()) {
        // The marks are behind the text (a long text waits for its pause or its worker): scan here.
        StopPendingScans();
        const QString text = Text();
        TVerseLinkRegex* recognizer = text.isEmpty() ? nullptr : Recognizer();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors are stacked, so each one set needs its own restore; the guard does this
        // at the end of the block, even if the scan throws.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        SetNodes(recognizer ? ScanTextReferences(*recognizer, text, Options()) : TVerseLinkParseNodes());
    }
    const QString text = Text();
    const TQVBibleModule* names = NamesBible();
    if (text.isEmpty() || FNodes.empty() || !names)
        return text;
    return StandardizeTextReferences(text, FNodes, *names);
}

// Replaces the editor's text as well as the clipboard's. The references still hold positions in
// the former text, so the new text is scanned without waiting for the pause.
void TFormParseVersesFromText::CopyStandardized()
{
    const QString text = StandardizedText();
    SafeSetClipboardText(text);
    PlusMemo1->ReplaceAllText(text);
    ScanText();
}

void TFormParseVersesFromText::ShowCaretReference()
{
    const int mark = PlusMemo1->MarkAtCaret();
    const TQVBibleModule* names = NamesBible();
    // The editor's number is checked against the list because ClearScan and SetNodes change FNodes
    // before they change the marks.
    if (mark < 0 || mark >= int(FNodes.size()) || !names) {
        SetStatus(QString());
        return;
    }
    SetStatus(kRecognized + names->ReadableVerseRefs(FNodes[std::size_t(mark)].VerseRangeList, false, false));
}

void TFormParseVersesFromText::MemoMouseMove(const QPoint& Pos)
{
    const int mark = Pos.x() < 0 ? -1 : PlusMemo1->MarkAtPoint(Pos);
    // Numbers references from 1 so that 0 can mean none: mark 0 becomes context 1, and mark -1 or
    // one beyond the list becomes 0. While the context stays the same, moving within a reference
    // does not build its preview again.
    const int context = mark >= 0 && mark < int(FNodes.size()) ? mark + 1 : 0;
    if (context == LastHoverContext)
        return;
    LastHoverContext = context;
    if (context == 0) {
        TQVHTMLHintWindow::HideHint();
        SetStatus(QString());
        FHint.clear();
        return;
    }
    ShowHoverReference(mark);
}

// NodeIndex must be valid, as it is used unchecked; MemoMouseMove has compared it with the size of
// FNodes.
void TFormParseVersesFromText::ShowHoverReference(int NodeIndex)
{
    const TQVBibleModule* names = NamesBible();
    if (!names)
        return;
    const TVerseRangeList& ranges = FNodes[std::size_t(NodeIndex)].VerseRangeList;
    FHint = BuildVersePreview(ranges, *names);
    SetStatus(kRecognized + names->ReadableVerseRefs(ranges, true, false));
    TQVHTMLHintWindow::ShowHint(QCursor::pos(), FHint, PlusMemo1);
}

void TFormParseVersesFromText::ReferenceClicked(int NodeIndex, const QPoint& ScreenPos)
{
    if (NodeIndex < 0 || NodeIndex >= int(FNodes.size()))
        return;
    const TVerseLinkParseNode& node = FNodes[std::size_t(NodeIndex)];
    // 1 is the id the settings dialog gives to loading a verse list; other values go on to the
    // Bible panel.
    if (Properties.ParseToolClickAction == 1) {
        LoadNodes({node});
        return;
    }
    // One range goes straight to its first verse, two or more open the menu to choose from, and an
    // empty list does nothing.
    if (node.VerseRangeList.size() == 1) {
        if (MainNavigation) {
            MainNavigation->SetFrameBibleVerse(node.VerseRangeList.front().First);
            MainNavigation->FocusFrameBible();
        }
    } else if (node.VerseRangeList.size() > 1) {
        BuildPassagesMenu(NodeIndex);
        PopupMenuPassages->PopupBeside(ScreenPos);
    }
}

void TFormParseVersesFromText::BuildPassagesMenu(int NodeIndex)
{
    PopupMenuPassages->Clear();
    const TQVBibleModule* names = NamesBible();
    if (!names)
        return;
    const TVerseLinkParseNode& node = FNodes[std::size_t(NodeIndex)];
    for (const TPassageItem& item : PassageItems(node.VerseRangeList, *names)) {
        auto* action = new QAction(item.Caption, PopupMenuPassages);
        // The item lives only for this turn of the loop, so the handler keeps the number and not a
        // reference to the item.
        const int verse = item.Verse;
        connect(action, &QAction::triggered, this, [verse] {
            if (MainNavigation) {
                MainNavigation->SetFrameBibleVerse(verse);
                MainNavigation->FocusFrameBible();
            }
        });
        PopupMenuPassages->AddItem(action, item.NewColumn);
    }
    if (node.VerseRangeList.size() <= 1)
        return;
    auto* separator = new QAction(PopupMenuPassages);
    separator->setSeparator(true);
    separator->setEnabled(false);
    PopupMenuPassages->AddItem(separator);
    auto* load = new QAction(QStringLiteral("Load Verse List"), PopupMenuPassages);
    load->setObjectName(QStringLiteral("PassagesLoadVerseList"));
    // The handler runs when the item is chosen, and a rescan may have replaced FNodes by then; a
    // reference into the list would dangle.
    const TVerseLinkParseNode copy = node;
    connect(load, &QAction::triggered, this, [this, copy] { LoadNodes({copy}); });
    PopupMenuPassages->AddItem(load);
}

void TFormParseVersesFromText::LoadNodes(const TVerseLinkParseNodes& Nodes)
{
    bool truncated = false;
    // The list stops at kMaxScanListVerses, and truncated tells whether verses were left out,
    // which the status text below reports. Without any verses nothing is loaded.
    const TVerseList verses = ScanVerseList(Nodes, kMaxScanListVerses, &truncated);
    if (!MainNavigation || verses.empty())
        return;
    MainNavigation->LoadReferenceVerseList(verses, kVersesFromText, MainModules->CurrentBible());
    if (truncated)
        MainDialogs->SetStatusText(
            QStringLiteral("Only the first %1 verses were loaded.").arg(kMaxScanListVerses), false);
}

// The dialog edits only its own controls, so Properties stays as it was on Cancel. After OK the
// text is scanned again, because the range options are part of what ScanTextReferences is given.
void TFormParseVersesFromText::ShowScanSettings()
{
    TFormParseVersesFromTextSettings dialog(this);
    dialog.LoadFrom(Properties);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.StoreTo(Properties);
    ScanText();
}

void TFormParseVersesFromText::showEvent(QShowEvent* Event)
{
    TimerRescan->stop();
    // A Bible set before the form is shown is kept; the KJV is only the default.
    if (!FBibleForRegex && MainModules)
        SetBibleForRegex(MainModules->KJVBible());
    // The editor looks like the Bible panel's text.
    const TPropertiesBibleView& view = Properties.BibleViewProperties;
    // A system colour is the application's, not what the editor was given before.
    const QPalette system = QApplication::palette(PlusMemo1);
    // Starts from the editor's own palette, so that only the background and text colours change.
    QPalette palette = PlusMemo1->palette();
    palette.setColor(QPalette::Base, ColorToQColor(view.BackgroundColor, system));
    palette.setColor(QPalette::Text, ColorToQColor(view.TextColor, system));
    PlusMemo1->setPalette(palette);
    QFont font = PlusMemo1->font();
    // An empty family or a size of 0 or less leaves that part of the font alone. This runs at each
    // showing, so changed Bible view settings are picked up then.
    if (!view.MainFont.isEmpty())
        font.setFamily(view.MainFont);
    if (view.MainSize > 0)
        font.setPointSize(view.MainSize);
    PlusMemo1->setFont(font);
    // dataChanged tells only of later changes, so what the clipboard already holds is looked up
    // here.
    FClipboardHasText = SafeClipboardHasText();
    // closeEvent drops the marks but leaves the text in the editor, so a form shown again needs a
    // new scan.
    ScanText();
    TToolWindow::showEvent(Event);
}

// The hint is a window of its own and is hidden explicitly. ClearScan cancels waiting scans and
// makes a late worker result stale, so none can set marks after the form is closed.
void TFormParseVersesFromText::closeEvent(QCloseEvent* Event)
{
    TQVHTMLHintWindow::HideHint();
    ClearScan();
    if (FVerseLinkRegex)
        FVerseLinkRegex->Clear();
    TToolWindow::closeEvent(Event);
}
