/*
 * Keeps a set of marks in step with an editable text, paints them only where they are seen, and
 * turns mouse and caret positions into mark indexes. The editor owns the one list of marks and the
 * highlighter reads it by reference: an edit first shifts the list, then the touched lines are
 * drawn from it. A new set raises a version number, and a line that stored another number is
 * redrawn once it is in view. Clicks and the hand cursor rest on the same test for the character
 * under a point.
 */
#include "tools/widgets/ScanTextMemo.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

/// The marks version a line was last drawn with.
struct TScanLineData : QTextBlockUserData
{
    // Equal to the highlighter's first version, so a line drawn before any marks were set counts
    // as current.
    int Version = 0;
};

} // namespace

TScanTextHighlighter::TScanTextHighlighter(QTextDocument* Document, const TScanMarks& Marks)
    : QSyntaxHighlighter(Document), FMarks(Marks)
{
    FFormat.setFontWeight(QFont::Bold);
    FFormat.setFontUnderline(true);
    FFormat.setForeground(Qt::black);
    FFormat.setBackground(Qt::yellow);
}

// A line that was never drawn has no data and so is not current. The cast holds because this
// highlighter is what attaches data to the document's blocks.
bool TScanTextHighlighter::IsCurrent(const QTextBlock& Block) const
{
    const auto* data = static_cast<const TScanLineData*>(Block.userData());
    return data && data->Version == Version;
}

void TScanTextHighlighter::highlightBlock(const QString& Text)
{
    auto* data = static_cast<TScanLineData*>(currentBlockUserData());
    if (!data) {
        // The text block takes ownership of the data and frees it together with the line.
        data = new TScanLineData;
        setCurrentBlockUserData(data);
    }
    // Stored for a line without marks too; otherwise every scroll would draw such a line again.
    data->Version = Version;
    const int blockStart = currentBlock().position();
    // A mark may run on over the line break (a reference written across two lines).
    const int blockEnd = blockStart + int(Text.size()) + 1;
    // Finds the first mark that ends after the line's start, which needs marks sorted by their
    // ends, with End exclusive. For a line starting at 20, a mark 5 to 12 is skipped, while one
    // from 18 to 25 is drawn from column 0 to 5.
    auto it = std::upper_bound(FMarks.begin(), FMarks.end(), blockStart,
                               [](int position, const TScanMark& mark) { return position < mark.End; });
    for (; it != FMarks.end() && it->Start < blockEnd; ++it) {
        const int from = std::max(it->Start, blockStart) - blockStart;
        const int to = std::min(it->End, blockEnd) - blockStart;
        // An empty mark gives equal bounds and draws nothing.
        if (to > from)
            setFormat(from, to - from, FFormat);
    }
}

TScanTextMemo::TScanTextMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("PlusMemo1"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves would arrive only while a button is held, and the hand cursor would
    // not follow the mouse.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    // Before the highlighter: it must draw the marks as they stand after the edit.
    connect(document(), &QTextDocument::contentsChange, this, &TScanTextMemo::ContentsChange);
    FHighlighter = new TScanTextHighlighter(document(), FMarks);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TScanTextMemo::RedrawVisibleLater);
}

void TScanTextMemo::ContentsChange(int Position, int Removed, int Added)
{
    ShiftScanMarks(FMarks, Position, Removed, Added);
}

void TScanTextMemo::SetMarks(TScanMarks Marks)
{
    // The highlighter refers to this very object, so it sees the new marks at once. The version
    // must rise before the redraw, or the lines in view would still pass as current.
    FMarks = std::move(Marks);
    ++FHighlighter->Version;
    RedrawVisible();
}

void TScanTextMemo::RedrawVisibleLater()
{
    // Many scroll or resize events in one round of the event loop lead to a single redraw. The
    // timer is bound to this object, so nothing runs after the editor is gone.
    if (FRedrawQueued)
        return;
    FRedrawQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a scroll caused by the drawing can queue another round.
        FRedrawQueued = false;
        RedrawVisible();
    });
}

void TScanTextMemo::RedrawVisible()
{
    // Only the lines in view: marking every line of a long text takes seconds. The others are drawn
    // when they scroll into view (or are edited).
    const int bottom = viewport()->height();
    // Block geometry is in content coordinates; the offset turns it into viewport coordinates, to
    // be compared with the bottom edge.
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
        if (!FHighlighter->IsCurrent(block))
            FHighlighter->rehighlightBlock(block);
    }
}

void TScanTextMemo::resizeEvent(QResizeEvent* Event)
{
    QPlainTextEdit::resizeEvent(Event);
    // A taller or rewrapped view may show lines that have not been drawn with the present marks.
    RedrawVisibleLater();
}

int TScanTextMemo::CharAtPoint(const QPoint& ViewportPos) const
{
    const int position = cursorForPosition(ViewportPos).position();
    // The count includes the closing paragraph separator, so an empty document gives 0 and every
    // candidate is refused.
    const int length = document()->characterCount() - 1;
    // The cursor lands on the nearest character boundary: the character is the one after or before it.
    for (const int candidate : {position, position - 1}) {
        if (candidate < 0 || candidate >= length)
            continue;
        QTextCursor at(document());
        at.setPosition(candidate);
        const QRect left = cursorRect(at);
        at.setPosition(candidate + 1);
        const QRect right = cursorRect(at);
        if (left.top() != right.top())
            continue; // the last character of a line: its right edge is not known, take the caret's
        // The caret is snapped to the nearest position even for a point far from the text, so the
        // point itself must lie in the character's box. The right edge is exclusive, so two
        // neighbours never both match.
        if (ViewportPos.x() >= left.left() && ViewportPos.x() < right.left() &&
            ViewportPos.y() >= left.top() && ViewportPos.y() <= left.bottom())
            return candidate;
    }
    return -1;
}

int TScanTextMemo::MarkAtPoint(const QPoint& ViewportPos) const
{
    const int character = CharAtPoint(ViewportPos);
    return character < 0 ? -1 : ScanMarkAt(FMarks, character);
}

int TScanTextMemo::MarkAtCaret() const
{
    const int position = textCursor().position();
    // With a mark from 10 to 15, a caret at 15 stands just behind it and is matched by the second
    // look, at character 14.
    const int after = ScanMarkAt(FMarks, position);
    return after >= 0 ? after : ScanMarkAt(FMarks, position - 1);
}

void TScanTextMemo::ReplaceAllText(const QString& Text)
{
    // Goes through a cursor because setPlainText would clear the undo history.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(Text);
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void TScanTextMemo::keyPressEvent(QKeyEvent* Event)
{
    const QString text = Event->text();
    // Keys without text, such as the arrows, and input of more than one UTF-16 unit leave this
    // null. The base class makes the edit within its call, so handlers of the change can read the
    // character, and later edits cannot.
    FTypingChar = text.size() == 1 ? text.front() : QChar();
    QPlainTextEdit::keyPressEvent(Event);
    FTypingChar = QChar();
}

void TScanTextMemo::mouseMoveEvent(QMouseEvent* Event)
{
    QPlainTextEdit::mouseMoveEvent(Event);
    const QPoint pos = Event->position().toPoint();
    viewport()->setCursor(MarkAtPoint(pos) >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
    if (OnMouseMoved)
        OnMouseMoved(pos);
}

void TScanTextMemo::mousePressEvent(QMouseEvent* Event)
{
    FPressPos = Event->position().toPoint();
    // Any other button stores -1, so its release reports no click.
    FPressMark = Event->button() == Qt::LeftButton ? MarkAtPoint(FPressPos) : -1;
    QPlainTextEdit::mousePressEvent(Event);
}

void TScanTextMemo::mouseReleaseEvent(QMouseEvent* Event)
{
    QPlainTextEdit::mouseReleaseEvent(Event);
    const QPoint pos = Event->position().toPoint();
    const int mark = FPressMark;
    // Used up by this release, whatever comes of it, so that a later release cannot report the
    // same press.
    FPressMark = -1;
    // A click, not the end of a selection made by dragging.
    if (Event->button() != Qt::LeftButton || mark < 0 || textCursor().hasSelection() ||
        MarkAtPoint(pos) != mark)
        return;
    if (OnMarkClicked)
        OnMarkClicked(mark, Event->globalPosition().toPoint());
}

void TScanTextMemo::leaveEvent(QEvent* Event)
{
    QPlainTextEdit::leaveEvent(Event);
    if (OnMouseLeft)
        OnMouseLeft();
}

bool TScanTextMemo::IsOutsideTextDrop(const QDropEvent& Event) const
{
    // Text dragged within the editor moves as in any editor; it does not replace the whole text.
    return Event.mimeData()->hasText() && Event.source() != this && Event.source() != viewport();
}

void TScanTextMemo::dragEnterEvent(QDragEnterEvent* Event)
{
    if (IsOutsideTextDrop(*Event)) {
        // Copying is forced so that a source that offered to move its text does not delete it
        // after the drop.
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
    } else {
        QPlainTextEdit::dragEnterEvent(Event);
    }
}

void TScanTextMemo::dragMoveEvent(QDragMoveEvent* Event)
{
    if (IsOutsideTextDrop(*Event)) {
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
    } else {
        QPlainTextEdit::dragMoveEvent(Event);
    }
}

void TScanTextMemo::dropEvent(QDropEvent* Event)
{
    if (!IsOutsideTextDrop(*Event)) {
        QPlainTextEdit::dropEvent(Event);
        return;
    }
    // The new text is in place before OnTextDropped is called, so the handler can read it.
    ReplaceAllText(Event->mimeData()->text());
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    if (OnTextDropped)
        OnTextDropped();
}
