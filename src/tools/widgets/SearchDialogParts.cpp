#include "tools/widgets/SearchDialogParts.h"

#include "mainwindow/widgets/MainSearchWindows.h"
#include "render/html/MainServices.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

void ShowSearchDialogMessage(QWidget* Parent, const QString& Text)
{
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok,
                    Parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QPushButton* NewHelpButton(QWidget* Dialog, int HelpContext, const QString& Caption)
{
    auto* button = new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), Caption, Dialog);
    button->setObjectName(QStringLiteral("ButtonHelp"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, Dialog, [HelpContext] {
        if (Main)
            Main->ShowHelpContext(HelpContext);
    });
    return button;
}

QPushButton* NewCancelButton(QWidget* Dialog)
{
    auto* button = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), Dialog);
    button->setObjectName(QStringLiteral("ButtonCancel"));
    button->setAutoDefault(false);
    if (auto* dialog = qobject_cast<QDialog*>(Dialog))
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(kModalResultCancel); });
    return button;
}
