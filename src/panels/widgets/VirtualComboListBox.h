#pragma once

#include <QListView>
#include <QString>

#include <functional>

class QAbstractListModel;
class QPainter;
class QStyleOptionViewItem;

/// The list of the entry picker's drop-down: virtual and drawn by its owner. It holds only a row count
/// and asks OnData for the text of the rows it paints (and OnDrawItem, when set, draws them), so a
/// list of tens of thousands of entries costs nothing to fill. Rows are of one height (ItemHeight),
/// the list scrolls by whole rows and never scrolls sideways, and it takes no keyboard focus: the
/// picker's edit keeps it and moves the highlighted row itself.
///
/// The mouse: moving over a row highlights it, a left press highlights the row under it, a left
/// release on a row reports it through OnItemSelect; right and middle buttons do nothing inside the
/// list. While the mouse is captured (StartMouseCapture, until ReleaseMouseCapture or hiding), a press
/// anywhere in the application outside the list cancels it (OnCancelList) and goes no further.
class TQVvListBox : public QListView
{
    Q_OBJECT

public:
    explicit TQVvListBox(QWidget* parent = nullptr);
    ~TQVvListBox() override;

    /// Number of rows; setting it empties the list (no highlighted row) and asks for texts anew.
    int Count() const { return FCount; }
    void SetCount(int count);
    /// The highlighted row, -1 for none. Setting a row out of range highlights none; a row set is
    /// scrolled into view.
    int ItemIndex() const;
    void SetItemIndex(int row);
    /// The first row shown; setting scrolls as far as the list allows.
    int TopIndex() const;
    void SetTopIndex(int row);
    /// Height of every row in pixels (at least 1).
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    /// One row inside the frame: a short list's window shrinks to its rows (the scroll area's own
    /// minimum, room for its scroll bar, would leave empty space below them).
    QSize minimumSizeHint() const override;
    /// The row at `pos` (viewport coordinates), -1 for none.
    int RowAt(const QPoint& pos) const;
    /// The text of `row` as OnData gives it; empty without OnData or out of range.
    QString ItemText(int row) const;
    /// Scrolls one row down (`down`) or up.
    void ScrollLine(bool down);

    /// Starts reporting presses outside the list as a cancel; idempotent.
    void StartMouseCapture();
    void ReleaseMouseCapture();
    bool MouseCaptured() const { return FCaptured; }

    /// Text of a row (the owner's data request).
    std::function<QString(int row)> OnData;
    /// Draws a row into `option.rect` (selection state in `option.state`); without it the style draws
    /// the row's text.
    std::function<void(QPainter* painter, const QStyleOptionViewItem& option, int row)> OnDrawItem;
    /// A press outside the list while the mouse is captured.
    std::function<void()> OnCancelList;
    /// A left release on a row, with the highlighted row.
    std::function<void(int row)> OnItemSelect;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TModel;
    class TDelegate;

    /// Whether `widget` is this list or inside it (its viewport, its scroll bars).
    bool IsInside(const QWidget* widget) const;

    TModel* FModel = nullptr;
    int FCount = 0;
    int FItemHeight = 16;
    bool FCaptured = false;
};
