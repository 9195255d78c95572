#include "mainwindow/widgets/docking/DockAutoHideButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace {

/// Longest caption drawn in full, in pixels; longer ones are shortened.
constexpr int kMaxTextWidth = 160;
/// Room around the icon and text, and between them (pixels).
constexpr int kPadding = 5;
constexpr int kSpacing = 4;
constexpr int kVerticalPadding = 3;

} // namespace

TDockAutoHideButton::TDockAutoHideButton(Qt::Orientation Orientation, QWidget* Parent)
    : QToolButton(Parent), FOrientation(Orientation)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TDockAutoHideButton::SetCaption(const QString& Caption)
{
    setText(Caption);
    setToolTip(Caption);
    updateGeometry();
    update();
}

int TDockAutoHideButton::IconExtent() const
{
    return icon().isNull() ? 0 : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}

QSize TDockAutoHideButton::HorizontalSize() const
{
    const QFontMetrics metrics(font());
    const int iconExtent = IconExtent();
    const int textWidth = std::min(kMaxTextWidth, metrics.horizontalAdvance(text()));
    const int length =
        kPadding + iconExtent + (iconExtent > 0 && textWidth > 0 ? kSpacing : 0) + textWidth + kPadding;
    const int thickness = std::max(iconExtent, metrics.height()) + 2 * kVerticalPadding;
    return {length, thickness};
}

QSize TDockAutoHideButton::sizeHint() const
{
    const QSize size = HorizontalSize();
    return FOrientation == Qt::Horizontal ? size : size.transposed();
}

QSize TDockAutoHideButton::minimumSizeHint() const
{
    return sizeHint();
}

QString TDockAutoHideButton::ShownCaption() const
{
    const int length = FOrientation == Qt::Horizontal ? width() : height();
    const int iconExtent = IconExtent();
    const int available = length - 2 * kPadding - (iconExtent > 0 ? iconExtent + kSpacing : 0);
    const QFontMetrics metrics(font());
    // The size hint makes room for the rounded advance, which the shortening may measure as a
    // pixel wider.
    if (metrics.horizontalAdvance(text()) <= available)
        return text();
    return metrics.elidedText(text(), Qt::ElideRight, std::max(0, available));
}

void TDockAutoHideButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    // The style draws the button's face only; icon and caption are drawn here so side strips can
    // turn them.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The strip raises its buttons only under the pointer: an outline keeps neighbours apart.
    if (!(option.state & (QStyle::State_MouseOver | QStyle::State_On | QStyle::State_Sunken))) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    QRect area = rect();
    if (FOrientation == Qt::Vertical) {
        // Turned a quarter clockwise: the caption reads from top to bottom.
        painter.translate(width(), 0);
        painter.rotate(90);
        area = QRect(0, 0, height(), width());
    }
    int x = area.left() + kPadding;
    const int iconExtent = IconExtent();
    if (iconExtent > 0) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QRect iconRect(x, area.top() + (area.height() - iconExtent) / 2, iconExtent, iconExtent);
        icon().paint(&painter, iconRect, Qt::AlignCenter, mode);
        x += iconExtent + kSpacing;
    }
    const QRect textRect(x, area.top(), area.right() - kPadding - x + 1, area.height());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   isChecked() ? QPalette::ButtonText : QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, ShownCaption());
}
