/*
 * Turns away null, hidden or disabled widgets, then asks Qt for focus.
 */
#include "platform/widgets/TrySetFocus.h"

#include <QWidget>

bool TrySetFocus(QWidget* Control)
{
    if (!Control || !Control->isVisible() || !Control->isEnabled())
        return false;
    Control->setFocus(Qt::OtherFocusReason);
    return true;
}
