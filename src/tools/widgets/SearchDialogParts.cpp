/*
 * Builds small parts for dialogs: a modal notice, two buttons and a history menu. What is made
 * becomes a child of the widget passed in, which frees it and also serves as the context of its
 * signal handlers. Placing the buttons in a layout is left to the caller.
 */
#include "tools/widgets/SearchDialogParts.h"

#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "tools/widgets/MainSearchWindows.h"

#include <QDialog>
#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

void ShowSearchDialogMessage(QWidget* Parent, const QString& Text)
{
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok,
                    Parent);
    // Keeps characters such as < in typed text from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QPushButton* NewHelpButton(QWidget* Dialog, int HelpContext, const QString& Caption)
{
    auto* button = new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), Caption, Dialog);
    button->setObjectName(QStringLiteral("ButtonHelp"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, Dialog, [HelpContext] {
        // Looked up at each click, so the button may be made before the main window sets it.
        if (MainDialogs)
            MainDialogs->ShowHelpContext(HelpContext);
    });
    return button;
}

QPushButton* NewCancelButton(QWidget* Dialog)
{
    auto* button = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), Dialog);
    button->setObjectName(QStringLiteral("ButtonCancel"));
    button->setAutoDefault(false);
    // For a widget that is not a QDialog the button is made without a click handler.
    if (auto* dialog = qobject_cast<QDialog*>(Dialog))
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(kModalResultCancel); });
    return button;
}

void AddHistoryContextMenu(TMRUComboBox* Box)
{
    auto* remove = new QAction(QStringLiteral("&Remove item from history list"), Box);
    remove->setObjectName(QStringLiteral("RemoveFromHistory"));
    QObject::connect(remove, &QAction::triggered, Box, [Box] { Box->RemoveFromHistory(Box->currentText()); });
    QLineEdit* edit = Box->lineEdit();
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QLineEdit::customContextMenuRequested, Box, [Box, edit, remove](const QPoint& At) {
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        menu->addSeparator();
        // The standard menu is built anew for each request and freed after exec returns, while
        // this action belongs to the box and is only lent to it.
        remove->setEnabled(Box->History().contains(Box->currentText()));
        menu->addAction(remove);
        menu->exec(edit->mapToGlobal(At));
    });
}
