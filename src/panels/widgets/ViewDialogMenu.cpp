/*
 * Creates the Copy, Select All and Print actions of a dialog's HTML view and routes them to that
 * view. The constructor does all the wiring; after that UpdateActions is where Copy and Print get
 * their enabled state, while Select All stays enabled.
 */
#include "panels/widgets/ViewDialogMenu.h"

#include "platform/IdleDispatcher.h"
#include "render/html/DialogServices.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QMenu>

TViewDialogMenu::TViewDialogMenu(QDialog& Dialog, TFrameResourceView& View, bool SelectAllFirst)
    : QObject(&Dialog), FDialog(Dialog), FView(View)
{
    // Adding the action to the dialog as well as to the menu is what lets its shortcut fire while
    // the menu is closed.
    const auto make = [&Dialog](const char* Icon, const QString& Caption, Qt::Key Key) {
        auto* action = new QAction(QIcon::fromTheme(QLatin1String(Icon)), Caption, &Dialog);
        action->setShortcut(QKeySequence(Qt::CTRL | Key));
        action->setShortcutContext(Qt::WindowShortcut);
        Dialog.addAction(action);
        return action;
    };
    Copy = make("edit-copy", QStringLiteral("Copy"), Qt::Key_C);
    SelectAll = make("edit-select-all", QStringLiteral("Select All"), Qt::Key_A);
    Print = make("document-print", QStringLiteral("Print"), Qt::Key_P);
    Menu = new QMenu(&Dialog);
    Menu->setObjectName(QStringLiteral("PopupMenu1"));
    if (SelectAllFirst)
        Menu->addActions({SelectAll, Copy});
    else
        Menu->addActions({Copy, SelectAll});
    Menu->addSeparator();
    Menu->addAction(Print);

    connect(Copy, &QAction::triggered, this, [this] { FView.CopyToClipboard(); });
    connect(SelectAll, &QAction::triggered, this, [this] { FView.SelectAll(); });
    connect(Print, &QAction::triggered, this, [this] { FView.Print(); });
    // States are refreshed before the menu shows, since the selection may have changed since the
    // last idle turn.
    FView.SetOnResourceRightClick(
        [this](const QString&, const QString&, const QString&, const QString&, int x, int y) {
            UpdateActions();
            Menu->popup(QPoint(x, y));
        });
    TIdleDispatcher::Instance().Add(this, [this](bool&) {
        if (FDialog.isVisible())
            UpdateActions();
    });
    UpdateActions();
}

void TViewDialogMenu::UpdateActions()
{
    Copy->setEnabled(FView.SelectionExists());
    // Without a MainDialogs service Print stays disabled.
    Print->setEnabled(MainDialogs && !MainDialogs->NoPrinterInstalled());
}
