#pragma once

#include "tools/search/ScanText.h"

#include <QPlainTextEdit>
#include <QPoint>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

/// Draws the marks of the scanner's editor: each mark bold and underlined, black on yellow. The
/// marks belong to the editor; they move with every edit before this highlighter sees it. Each line
/// remembers the version of the marks it was drawn with.
class TScanTextHighlighter : public QSyntaxHighlighter
{
public:
    TScanTextHighlighter(QTextDocument* Document, const TScanMarks& Marks);

    /// True when `Block` was drawn with the marks of `Version`.
    bool IsCurrent(const QTextBlock& Block) const;
    /// Raised with every new set of marks.
    int Version = 0;

protected:
    void highlightBlock(const QString& Text) override;

private:
    const TScanMarks& FMarks;
    QTextCharFormat FFormat;
};

/// The scanner's editor (PlusMemo1): plain text with the recognised references marked, a hand cursor
/// over them, and the mark under the mouse, under a click and at the caret reported by index. A drop
/// of text replaces the whole text in one step that Undo takes back.
class TScanTextMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TScanTextMemo(QWidget* parent = nullptr);

    /// Replaces the marks (mark i stands for reference i) and redraws the lines whose marks changed.
    void SetMarks(TScanMarks Marks);
    const TScanMarks& Marks() const { return FMarks; }
    /// The mark under `ViewportPos` (a point of the viewport), -1 when the point is on no marked
    /// character (beyond the text included).
    int MarkAtPoint(const QPoint& ViewportPos) const;
    /// The mark at the caret: the one holding the character after it, else the one before it; -1 none.
    int MarkAtCaret() const;
    /// Replaces the whole text in one undoable edit.
    void ReplaceAllText(const QString& Text);
    /// The character of the key being typed while its edit happens; null otherwise.
    QChar TypingChar() const { return FTypingChar; }

    /// The mouse moved over the text (viewport point).
    std::function<void(const QPoint& ViewportPos)> OnMouseMoved;
    /// The mouse left the editor.
    std::function<void()> OnMouseLeft;
    /// A click without a drag on mark `Index`, at screen point `GlobalPos`.
    std::function<void(int Index, const QPoint& GlobalPos)> OnMarkClicked;
    /// A drop of text replaced the whole text.
    std::function<void()> OnTextDropped;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    /// Keeps the marks with the text; connected before the highlighter so it draws moved marks.
    void ContentsChange(int Position, int Removed, int Added);
    /// The character (0-based) under the viewport point, -1 when none.
    int CharAtPoint(const QPoint& ViewportPos) const;
    /// A drop of text from outside the editor: it replaces the whole text.
    bool IsOutsideTextDrop(const QDropEvent& Event) const;
    /// Draws the marks anew on the lines in view that were drawn with older marks.
    void RedrawVisible();
    void RedrawVisibleLater();

    TScanMarks FMarks;
    TScanTextHighlighter* FHighlighter = nullptr;
    QChar FTypingChar;
    bool FRedrawQueued = false;
    int FPressMark = -1;
    QPoint FPressPos;
};
