/*
 * Keeps two bars side by side while their preferred widths fit and moves the second below the
 * first when they don't. Each resize compares the width needed with the width present, and the
 * grid is rebuilt only when the answer changes.
 */
#include "panels/widgets/ToolBarRows.h"

#include <QGridLayout>
#include <QToolBar>

namespace {

/// Pixels between the two bars of one row.
constexpr int kToolBarRowsSpacing = 6;

QToolBar* NewToolBar(const QString& name)
{
    auto* bar = new QToolBar;
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

} // namespace

TToolBarRows::TToolBarRows(const QString& firstName, const QString& secondName, QWidget* parent)
    : TToolBarRows(NewToolBar(firstName), NewToolBar(secondName), false, parent)
{
}

TToolBarRows::TToolBarRows(QWidget* first, QWidget* second, bool firstStretches, QWidget* parent)
    : QWidget(parent), FFirst(first), FSecond(second)
{
    FLayout = new QGridLayout(this);
    FLayout->setContentsMargins(2, 1, 2, 1);
    FLayout->setHorizontalSpacing(kToolBarRowsSpacing);
    FLayout->setVerticalSpacing(0);
    FLayout->addWidget(FFirst, 0, 0);
    FLayout->addWidget(FSecond, 0, 1);
    // Column 2 stays empty in one-row mode, so stretching it keeps both bars packed to the left.
    FLayout->setColumnStretch(firstStretches ? 0 : 2, 1);
}

QToolBar* TToolBarRows::First() const
{
    return qobject_cast<QToolBar*>(FFirst);
}

QToolBar* TToolBarRows::Second() const
{
    return qobject_cast<QToolBar*>(FSecond);
}

void TToolBarRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TToolBarRows::Arrange()
{
    const QMargins margins = FLayout->contentsMargins();
    // Preferred widths of 200 and 150 need 200 + 6 + 150 + 2 + 2 = 360 pixels: a width of 360
    // keeps one row, 359 wraps.
    const int needed = FFirst->sizeHint().width() + kToolBarRowsSpacing + FSecond->sizeHint().width() +
                       margins.left() + margins.right();
    const bool oneRow = needed <= width();
    // FOneRow starts true to match the constructor's placement.
    if (oneRow == FOneRow)
        return;
    FOneRow = oneRow;
    FLayout->removeWidget(FSecond);
    if (oneRow)
        FLayout->addWidget(FSecond, 0, 1);
    else
        FLayout->addWidget(FSecond, 1, 0, 1, 3);
}
