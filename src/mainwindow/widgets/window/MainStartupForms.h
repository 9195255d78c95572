#pragma once

#include <QString>

/// The two modal forms the first idle turn may offer: the update reminder and the welcome form. They
/// belong to the dialogs above the main window; the program gets them through
/// `TMainStartupEnvironment::StartupForms`. A form the program does not have says so through its
/// `Has...` query and is then skipped without a word. Both run a modal
/// loop of their own while the application keeps processing events. User-interface thread only.
class TMainStartupForms
{
public:
    virtual ~TMainStartupForms() = default;

    /// The update-reminder form (TFormCheckUpdateReminder) exists.
    virtual bool HasUpdateReminder() const = 0;
    /// Shows the update reminder modally with `LaterCaption` on its "later" button
    /// (ButtonNoRemindLater); returns the modal result (kModalResultYes, kModalResultCancel, ...).
    virtual int ShowUpdateReminder(const QString& LaterCaption) = 0;
    /// The welcome form (TFormQuickStart) exists.
    virtual bool HasWelcome() const = 0;
    /// Shows the welcome form modally; returns the modal result (kModalResultOk opens the help).
    virtual int ShowWelcome() = 0;
};
