/*
 * Draws a drop-down list from a bare row count: the model passes that count to the view, and a
 * row's text is fetched through ItemText only when the view asks for it. The highlighted row is
 * the view's own selection, so moves, presses and calls to SetItemIndex all change the same state,
 * and a release reports it. Outside presses are caught by an event filter on the whole
 * application, which is installed only between StartMouseCapture and a release, a hide or
 * destruction. Changing the count or the row height drops the highlight, so set these first, then
 * ItemIndex or TopIndex.
 */
#include "panels/widgets/VirtualComboListBox.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

/// The list's rows: a count, with each text asked for when a row is painted.
class TQVvListBox::TModel : public QAbstractListModel
{
public:
    explicit TModel(TQVvListBox* owner) : QAbstractListModel(owner), FOwner(owner) {}

    // The reset makes the view forget its selection and scroll range along with the old rows;
    // without it the view would keep indexes into rows that may be gone.
    void SetCount(int count)
    {
        beginResetModel();
        FCount = count;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return FOwner->ItemText(index.row());
    }

private:
    TQVvListBox* FOwner;
    int FCount = 0;
};

/// Rows of one height, drawn by the owner when it asks to.
class TQVvListBox::TDelegate : public QStyledItemDelegate
{
public:
    explicit TDelegate(TQVvListBox* owner) : QStyledItemDelegate(owner), FOwner(owner) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The text is never measured, so the size stays cheap to get and a long entry adds no
        // width.
        return {1, FOwner->ItemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (FOwner->OnDrawItem)
            FOwner->OnDrawItem(painter, option, index.row());
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TQVvListBox* FOwner;
};

TQVvListBox::TQVvListBox(QWidget* parent) : QListView(parent), FModel(new TModel(this))
{
    setModel(FModel);
    setItemDelegate(new TDelegate(this));
    // The view measures one row and uses that size for all, instead of calling sizeHint for tens
    // of thousands of rows.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the scroll bar's value a row number, which TopIndex and SetTopIndex
    // rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
    setDragEnabled(false);
    // Without tracking, moves arrive only while a button is held, and hovering would highlight
    // nothing.
    viewport()->setMouseTracking(true);
}

TQVvListBox::~TQVvListBox()
{
    ReleaseMouseCapture();
}

void TQVvListBox::SetCount(int count)
{
    // FCount changes before the model resets, because ItemText checks rows against it and the
    // reset can make the view ask for texts. A negative count becomes 0.
    FCount = std::max(count, 0);
    FModel->SetCount(FCount);
}

int TQVvListBox::ItemIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TQVvListBox::SetItemIndex(int row)
{
    if (row < 0 || row >= FCount) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = FModel->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // After a new count or height the layout is still pending; it is done now so that scrollTo
    // works with the real scroll range.
    executeDelayedItemsLayout();
    scrollTo(index);
}

int TQVvListBox::TopIndex() const
{
    return FCount > 0 ? verticalScrollBar()->value() : 0;
}

void TQVvListBox::SetTopIndex(int row)
{
    if (row < 0 || row >= FCount)
        return;
    // The scroll bar clamps to its range, which must be up to date first. With 100 rows and 10 of
    // them visible, asking for row 95 puts row 90 at the top.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row);
}

void TQVvListBox::SetItemHeight(int height)
{
    FItemHeight = std::max(height, 1);
    // Uniform rows keep the first row's size: make the view measure again.
    reset();
    updateGeometry(); // the minimum size follows the row height
}

QSize TQVvListBox::minimumSizeHint() const
{
    return {QListView::minimumSizeHint().width(), FItemHeight + 2 * frameWidth()};
}

int TQVvListBox::RowAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

QString TQVvListBox::ItemText(int row) const
{
    if (!OnData || row < 0 || row >= FCount)
        return {};
    return OnData(row);
}

void TQVvListBox::ScrollLine(bool down)
{
    verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                            : QAbstractSlider::SliderSingleStepSub);
}

void TQVvListBox::StartMouseCapture()
{
    if (FCaptured)
        return;
    FCaptured = true;
    // A filter on the application object sees events for all widgets, not just the list's own.
    qApp->installEventFilter(this);
}

void TQVvListBox::ReleaseMouseCapture()
{
    if (!FCaptured)
        return;
    FCaptured = false;
    qApp->removeEventFilter(this);
}

bool TQVvListBox::IsInside(const QWidget* widget) const
{
    return widget == this || isAncestorOf(widget);
}

bool TQVvListBox::eventFilter(QObject* watched, QEvent* event)
{
    // The application's events while the mouse is captured: a press on any widget outside the list
    // cancels it and is not delivered, as a press outside a captured list is not.
    if (FCaptured &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A press can pass through here first for the window object, which is no widget; it goes
        // on and is judged when it reaches the widget itself.
        const QWidget* widget = qobject_cast<const QWidget*>(watched);
        if (widget && !IsInside(widget)) {
            if (OnCancelList)
                OnCancelList();
            return true;
        }
    }
    return QListView::eventFilter(watched, event);
}

void TQVvListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = RowAt(event->position().toPoint());
        if (row >= 0)
            SetItemIndex(row);
    }
    event->accept();
}

void TQVvListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair arrives as a double click; treated as a plain press, it
    // still highlights its row.
    mousePressEvent(event);
}

void TQVvListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int row = RowAt(event->position().toPoint());
    // Acting only on a change of row saves a new selection and scroll for every pixel moved.
    if (row >= 0 && row != ItemIndex())
        SetItemIndex(row);
    viewport()->unsetCursor();
    event->accept();
}

void TQVvListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A release below the last row has no row under it and reports nothing, so the list stays as
    // it is.
    if (event->button() == Qt::LeftButton && RowAt(event->position().toPoint()) >= 0 && OnItemSelect)
        OnItemSelect(ItemIndex());
    event->accept();
}

void TQVvListBox::hideEvent(QHideEvent* event)
{
    // A hidden list must not go on swallowing presses meant for the rest of the application.
    ReleaseMouseCapture();
    QListView::hideEvent(event);
}
