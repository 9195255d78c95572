#include "mainwindow/widgets/chrome/StatusPopupMenu.h"

#include <QEvent>
#include <QScreen>

#include <algorithm>

TStatusPopupMenu::TStatusPopupMenu(QWidget* parent) : QMenu(parent) {}

void TStatusPopupMenu::showEvent(QShowEvent* Event)
{
    // The menu has its size and the place its opener chose; before the window appears, its bottom
    // moves to the component's top. The bar may still change its height as its button shows pressed:
    // the menu follows it while it is open.
    if (FHeightAdjustComponent) {
        FHeightAdjustComponent->installEventFilter(this);
        AlignBottom();
    }
    QMenu::showEvent(Event);
}

void TStatusPopupMenu::hideEvent(QHideEvent* Event)
{
    if (FHeightAdjustComponent)
        FHeightAdjustComponent->removeEventFilter(this);
    QMenu::hideEvent(Event);
}

bool TStatusPopupMenu::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FHeightAdjustComponent &&
        (Event->type() == QEvent::Move || Event->type() == QEvent::Resize))
        AlignBottom();
    return QMenu::eventFilter(Watched, Event);
}

void TStatusPopupMenu::AlignBottom()
{
    QWidget* component = FHeightAdjustComponent;
    if (!component || !component->isVisible())
        return;
    // The horizontal place stays the opener's; without room above, the top stays on the screen.
    int top = component->mapToGlobal(QPoint(0, 0)).y() - height();
    if (const QScreen* screen = component->screen())
        top = std::max(top, screen->availableGeometry().top());
    move(x(), top);
}
