/*
 * Shows a list in a pop-up window that takes no focus, sizes it to whole rows and reports how it
 * was closed. The list box calls back for painting, cancelling and choosing; the last two store
 * the outcome, free the mouse and hide the window before the owner's handler runs. Showing starts
 * the mouse capture and the watch on the owner's window, and hiding ends both. Row height follows
 * the font, so a new font must be set before AdjustHeight.
 */
#include "panels/widgets/VirtualComboDropDown.h"

#include "panels/widgets/VirtualComboListBox.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace {

/// Blank space left of a row's text, in pixels.
constexpr int kTextIndent = 4;
/// Blank space above and below a row's text together, in pixels: the rows of today's desktop lists
/// breathe a little more than a text's own height.
constexpr int kRowPadding = 6;

} // namespace

TFormQVvlbDropDown::TFormQVvlbDropDown(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    FvListBox = new TQVvListBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FvListBox);
    FvListBox->OnDrawItem = [this](QPainter* painter, const QStyleOptionViewItem& option, int row) {
        DrawItem(painter, option, row);
    };
    FvListBox->OnCancelList = [this] { CancelList(); };
    FvListBox->OnItemSelect = [this](int row) { ItemSelect(row); };
    // The row height must be set before AdjustHeight or PageRows runs, as both divide by it.
    UpdateItemHeight();
}

TFormQVvlbDropDown::~TFormQVvlbDropDown() = default;

int TFormQVvlbDropDown::ActiveSelection() const
{
    // The handlers run after the window is hidden, so inside them this gives the stored choice,
    // not the list's highlight.
    return isVisible() ? FvListBox->ItemIndex() : FLastItemSelect;
}

void TFormQVvlbDropDown::SetActiveSelection(int value)
{
    FvListBox->SetItemIndex(value);
    FvListBox->SetTopIndex(value);
    FLastItemSelect = value;
}

void TFormQVvlbDropDown::SetBoldText(const QString& value)
{
    if (FBoldText == value)
        return;
    FBoldText = value;
    FvListBox->viewport()->update();
}

void TFormQVvlbDropDown::AdjustHeight(int MaxHeight)
{
    const int itemHeight = FvListBox->ItemHeight();
    // Whole rows only, and room for one row even when the list is empty or MaxHeight is tiny.
    const qint64 rowsHeight = qint64(std::max(FvListBox->Count(), 1)) * itemHeight;
    // With 22-pixel rows, 50 entries and MaxHeight 200, 200 / 22 gives 9 rows, so the list gets
    // 198 pixels plus its frame. The 64-bit product above keeps a very long list from overflowing.
    const int shownRows = std::max<qint64>(std::min<qint64>(MaxHeight, rowsHeight) / itemHeight, 1);
    const int border = 2 * FvListBox->frameWidth();
    resize(width(), shownRows * itemHeight + border);
}

int TFormQVvlbDropDown::PageRows() const
{
    return std::max(FvListBox->viewport()->height() / FvListBox->ItemHeight(), 1);
}

void TFormQVvlbDropDown::Move(TDropDownMove move)
{
    const int row = FvListBox->ItemIndex();
    const int moved = MovedDropDownRow(move, row, FvListBox->TopIndex(), PageRows(), FvListBox->Count());
    if (moved != row)
        FvListBox->SetItemIndex(moved);
}

void TFormQVvlbDropDown::SelectUp()
{
    Move(TDropDownMove::dmUp);
}

void TFormQVvlbDropDown::SelectDown()
{
    Move(TDropDownMove::dmDown);
}

void TFormQVvlbDropDown::SelectPageUp()
{
    Move(TDropDownMove::dmPageUp);
}

void TFormQVvlbDropDown::SelectPageDown()
{
    Move(TDropDownMove::dmPageDown);
}

void TFormQVvlbDropDown::CancelList()
{
    // Stored before hide() so that ActiveSelection already answers -1 when the handler asks.
    FLastItemSelect = -1;
    FvListBox->ReleaseMouseCapture();
    hide();
    if (OnDropDownCancelled)
        OnDropDownCancelled();
}

void TFormQVvlbDropDown::ItemSelect(int ItemIndex)
{
    FLastItemSelect = ItemIndex;
    FvListBox->ReleaseMouseCapture();
    hide();
    if (OnItemSelected)
        OnItemSelected(ItemIndex);
}

void TFormQVvlbDropDown::UpdateItemHeight()
{
    // A font 16 pixels high gives rows of 22. The window itself is not resized here; that takes
    // another AdjustHeight.
    FvListBox->SetItemHeight(fontMetrics().height() + kRowPadding);
}

void TFormQVvlbDropDown::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FvListBox->StartMouseCapture();
    // The filter goes on the top-level window, because moving that window does not send the owner
    // widget a move event.
    if (parentWidget() && !FOwnerWindow) {
        FOwnerWindow = parentWidget()->window();
        FOwnerWindow->installEventFilter(this);
    }
}

void TFormQVvlbDropDown::hideEvent(QHideEvent* event)
{
    FvListBox->ReleaseMouseCapture();
    if (FOwnerWindow)
        FOwnerWindow->removeEventFilter(this);
    // Cleared so that the next show looks up the owner's window afresh, in case the owner was
    // moved to another one.
    FOwnerWindow = nullptr;
    QWidget::hideEvent(event);
}

bool TFormQVvlbDropDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FOwnerWindow && isVisible()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            CancelList();
            break;
        default:
            break;
        }
    }
    // The event is only observed: the owner's window still gets it after the list has closed.
    return QWidget::eventFilter(watched, event);
}

void TFormQVvlbDropDown::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        UpdateItemHeight();
    QWidget::changeEvent(event);
}

void TFormQVvlbDropDown::DrawItem(QPainter* painter, const QStyleOptionViewItem& option, int row) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = FvListBox->ItemText(row);
    QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetrics plainMetrics(plain), boldMetrics(bold);
    // Bold and plain pieces share the plain font's baseline, so a row's text stays on one line. In
    // a 22-pixel row at top 0, with font height 16 and ascent 13, it lies at 3 + 13 = 16.
    const int baseline =
        option.rect.top() + (option.rect.height() - plainMetrics.height()) / 2 + plainMetrics.ascent();
    int x = option.rect.left() + kTextIndent;
    for (const TTextRun& run : BoldTextRuns(text, FBoldText)) {
        const QString piece = text.mid(run.Start, run.Length);
        painter->setFont(run.Bold ? bold : plain);
        painter->drawText(QPoint(x, baseline), piece);
        // Each piece advances by the width of the font it was drawn in; the loop stops once the
        // next piece would start beyond the row's right edge.
        x += (run.Bold ? boldMetrics : plainMetrics).horizontalAdvance(piece);
        if (x > option.rect.right())
            break;
    }
    painter->restore();
}
