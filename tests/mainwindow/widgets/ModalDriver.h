#pragma once

// Answering the modal windows a command opens, as a user would, in tests over the main window.

#include "tools/widgets/FormBigProgress.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Answers the modal windows as they open, one step per window in order; a window with no step left
/// is cancelled and noted, so a wrong loop never hangs a test. Message boxes are answered OK and
/// their texts kept. The "Searching..." window takes no step: whether a search shows it depends on
/// how fast the machine searches, and it closes itself when the search ends.
class TModalDriver
{
public:
    using TStep = std::function<void(QWidget*)>;

    TModalDriver()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FTimer.start(5);
    }
    TModalDriver& Then(TStep Step)
    {
        FSteps << std::move(Step);
        return *this;
    }
    /// A step that reads the message box and closes it with OK.
    TModalDriver& ThenMessage() { return ThenAnswer(QMessageBox::Ok); }
    /// A step that reads the message box (a question) and presses `Button`.
    TModalDriver& ThenAnswer(QMessageBox::StandardButton Button)
    {
        return Then([this, Button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->button(Button)) {
                Unexpected << w->metaObject()->className();
                w->close();
                return;
            }
            Messages << box->text();
            box->button(Button)->click();
        });
    }
    bool AllStepsTaken() const { return FSteps.isEmpty(); }
    /// Windows for which `Ignored` holds take no step when they come to the front (a progress
    /// window that shows again under the message it opened).
    TModalDriver& Ignoring(std::function<bool(QWidget*)> Ignored)
    {
        FIgnored = std::move(Ignored);
        return *this;
    }

    QStringList Messages;
    QStringList Unexpected;

private:
    /// Forgets the window handled last as soon as it hides: a dialog kept and opened again is a new
    /// window to answer, however soon it comes back (between two ticks, or before the next one).
    class THideWatch : public QObject
    {
    public:
        explicit THideWatch(TModalDriver& Driver) : FDriver(Driver) {}

    protected:
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (Event->type() == QEvent::Hide && Watched == FDriver.FHandled) {
                Watched->removeEventFilter(this);
                FDriver.FHandled = nullptr;
            }
            return false;
        }

    private:
        TModalDriver& FDriver;
    };

    void Tick()
    {
        if (FHandled && !FHandled->isVisible())
            FHandled = nullptr;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == FHandled || !w->isVisible())
            return;
        if (FHandled)
            FHandled->removeEventFilter(&FHideWatch);
        FHandled = w;
        w->installEventFilter(&FHideWatch);
        if (qobject_cast<TFormBigProgress*>(w) || (FIgnored && FIgnored(w)))
            return;
        if (FSteps.isEmpty()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            Unexpected << (box ? box->text() : QString::fromLatin1(w->metaObject()->className()));
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
            return;
        }
        FSteps.takeFirst()(w);
    }

    QTimer FTimer;
    QList<TStep> FSteps;
    QPointer<QWidget> FHandled;
    THideWatch FHideWatch{*this};
    std::function<bool(QWidget*)> FIgnored;
};
