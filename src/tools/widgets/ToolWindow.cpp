/*
 * Ties a top-level window's place to the settings through one TFormState: the first show event
 * places the window, each close event saves it. Derived windows must pass their show and close
 * events on to keep this, and share the message box and action helpers.
 */
#include "tools/widgets/ToolWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMessageBox>

TToolWindow::TToolWindow(QWidget* parent, const QString& Name, const QString& Caption,
                         const QString& StateSection)
    : QWidget(parent, Qt::Window), FFormState(*this, StateSection, true)
{
    setObjectName(Name);
    setWindowTitle(Caption);
}

void TToolWindow::ShowAndActivate()
{
    show();
    raise();
    activateWindow();
}

void TToolWindow::showEvent(QShowEvent* event)
{
    // Show events also come when a minimized window is restored; the flag keeps those from moving
    // a window the user has since placed elsewhere.
    if (!FStateRestored) {
        FStateRestored = true;
        FFormState.Place();
    }
    QWidget::showEvent(event);
}

void TToolWindow::closeEvent(QCloseEvent* event)
{
    FFormState.Save();
    QWidget::closeEvent(event);
}

void TToolWindow::Message(const QString& Text)
{
    QMessageBox box(QMessageBox::Information, windowTitle(), Text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QAction* TToolWindow::AddWindowAction(const char* Name, const QString& Caption, const char* IconName,
                                      const QKeySequence& Key)
{
    auto* action = new QAction(QIcon::fromTheme(QLatin1String(IconName)), Caption, this);
    action->setObjectName(QLatin1String(Name));
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}
