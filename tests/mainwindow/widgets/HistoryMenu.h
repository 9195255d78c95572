#pragma once

// A right-click on the edit of a box with history, as the mouse gives it, and a click on one item of
// the menu that pops up.

#include "platform/widgets/MRUComboBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

/// Right-clicks `Box`'s edit and clicks the menu item captioned `Item` (with its "&"); returns the
/// captions the menu offered, separators left out. The item is not clicked when it is missing or
/// disabled (the menu is then closed with Escape).
inline QStringList ClickHistoryMenuItem(TMRUComboBox& Box, const QString& Item)
{
    QStringList offered;
    QLineEdit* edit = Box.lineEdit();
    // The menu runs its own loop: the poll acts from inside it once the menu is up.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered << action->text();
            if (action->text() == Item && action->isEnabled())
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start();
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &event);
    return offered;
}
