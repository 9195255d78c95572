/*
 * Creates the two start-up forms on demand and runs them modally, handing the result of exec()
 * back to the caller. A form stays allocated after it closes, so a later call shows the same
 * object again.
 */
#include "mainwindow/widgets/window/StartupForms.h"

#include "mainwindow/widgets/window/FormCheckUpdateReminder.h"
#include "mainwindow/widgets/window/FormQuickStart.h"
#include "render/html/DialogServices.h"

#include <QPointer>
#include <QPushButton>

namespace {

/// The main window the forms stand over; null before it exists.
QWidget* MainWindow()
{
    // A cross-cast from the interface to its widget side; a null MainDialogs gives null, and the
    // form then has no parent.
    return dynamic_cast<QWidget*>(MainDialogs);
}

class TStartupForms final : public TMainStartupForms
{
public:
    ~TStartupForms() override;

    bool HasUpdateReminder() const override { return true; }
    int ShowUpdateReminder(const QString& LaterCaption) override;
    bool HasWelcome() const override { return true; }
    int ShowWelcome() override;

private:
    // The parent window may delete a form first; QPointer then turns null, so the destructor's
    // delete does nothing and a later showing makes a new form.
    QPointer<TFormCheckUpdateReminder> FUpdateReminder;
    QPointer<TFormQuickStart> FWelcome;
};

TStartupForms::~TStartupForms()
{
    delete FUpdateReminder.data();
    delete FWelcome.data();
}

int TStartupForms::ShowUpdateReminder(const QString& LaterCaption)
{
    if (!FUpdateReminder)
        FUpdateReminder = new TFormCheckUpdateReminder(MainWindow());
    // Set on every call, since a reused form still carries the previous caption.
    FUpdateReminder->ButtonNoRemindLater->setText(LaterCaption);
    return FUpdateReminder->exec();
}

int TStartupForms::ShowWelcome()
{
    if (!FWelcome)
        FWelcome = new TFormQuickStart(MainWindow());
    return FWelcome->exec();
}

} // namespace

std::shared_ptr<TMainStartupForms> MakeStartupForms()
{
    return std::make_shared<TStartupForms>();
}
