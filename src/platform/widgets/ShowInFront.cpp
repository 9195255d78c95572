/*
 * Restores or shows the window first, since show() alone keeps it minimised.
 */
#include "platform/widgets/ShowInFront.h"

#include <QWidget>

void ShowInFront(QWidget* Window)
{
    if (Window->isMinimized())
        Window->showNormal();
    else
        Window->show();
    Window->raise();
    Window->activateWindow();
}
