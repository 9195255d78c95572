/*
 * Shows a modal notice and returns once the user has closed it, whichever way that was done.
 */
#include "tools/widgets/SearchDialogMessages.h"

#include <QGuiApplication>
#include <QMessageBox>

void ShowSearchDialogMessage(QWidget* Parent, const QString& Text)
{
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok,
                    Parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
