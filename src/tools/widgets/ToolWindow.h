#pragma once

#include "panels/widgets/FormState.h"

#include <QKeySequence>
#include <QString>
#include <QWidget>

class QAction;

/// A non-modal tool window of the main window: a top-level window whose place is kept in a section
/// of the settings (restored when first shown, saved when closed), brought forward on demand, with
/// plain-text messages of its own.
class TToolWindow : public QWidget
{
    Q_OBJECT

public:
    TToolWindow(QWidget* parent, const QString& Name, const QString& Caption, const QString& StateSection);

    /// Shows the window, raised and active.
    void ShowAndActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// An information box with `Text` as plain text; returns when the user has read it.
    void Message(const QString& Text);
    /// A new action of the window named `Name`, with the theme icon `IconName` (may be empty) and the
    /// shortcut `Key`, which works anywhere in the window.
    QAction* AddWindowAction(const char* Name, const QString& Caption, const char* IconName,
                             const QKeySequence& Key);

private:
    bool FStateRestored = false;
    TFormState FFormState;
};

/// The main window's tool window of class `T`, made on first use as its child (without a main
/// window, one that lives as long as the program).
template <class T> T& ToolWindowOf(QWidget* MainWindow)
{
    if (MainWindow)
        if (auto* form = MainWindow->findChild<T*>(QString(), Qt::FindDirectChildrenOnly))
            return *form;
    if (!MainWindow) {
        static T* orphan = new T();
        return *orphan;
    }
    return *new T(MainWindow);
}
