/*
 * Stacks the tab strip on a framed page, which takes all the height the strip leaves over.
 */
#include "panels/widgets/ModuleTabControl.h"

#include "panels/widgets/ModuleTabStrip.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

/// The page: a frame line in the palette's mid colour on the left, right and bottom.
class TModuleTabPage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        // Starts one pixel above the page, so the side lines reach its upper edge. No line is
        // drawn along the top, where the strip's own bottom line separates the two.
        const QRect r = rect().adjusted(0, -1, -1, -1);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

} // namespace

TModuleTabControl::TModuleTabControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);
    FStrip = new TModuleTabStrip(this);
    FStrip->setObjectName(QStringLiteral("RzTabStrip"));
    layout->addWidget(FStrip);
    FPage = new TModuleTabPage(this);
    FPage->setObjectName(QStringLiteral("RzBorder1"));
    layout->addWidget(FPage, 1);
}
