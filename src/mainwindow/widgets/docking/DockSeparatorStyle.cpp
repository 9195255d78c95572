#include "mainwindow/widgets/docking/DockSeparatorStyle.h"

#include "modules/settings/CustomScale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

#include <algorithm>

namespace {

int CurrentDockSplitterSize()
{
    TDockingStyle style;
    SetDockSplitterSize(style);
    return style.SplitterWidth;
}

} // namespace

TDockSeparatorStyle::TDockSeparatorStyle(QStyle* base) : QProxyStyle(base), FExtent(CurrentDockSplitterSize())
{
}

void TDockSeparatorStyle::SetSeparatorExtent(int extent)
{
    extent = std::max(1, extent);
    if (FExtent == extent)
        return;
    FExtent = extent;
    // A main window reads the separator width when its style changes; tell those drawn with this
    // style (set on them or on the application) that it did.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (widget->style() != this || !qobject_cast<QMainWindow*>(widget))
            continue;
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &change);
        widget->update();
    }
}

void TDockSeparatorStyle::ApplyDockSplitterSize()
{
    SetSeparatorExtent(CurrentDockSplitterSize());
}

int TDockSeparatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const
{
    if (metric == PM_DockWidgetSeparatorExtent)
        return FExtent;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
