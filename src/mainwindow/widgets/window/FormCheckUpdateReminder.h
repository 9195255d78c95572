#pragma once

// "Orrindel: Check for Updates" (TFormCheckUpdateReminder): the reminder the first idle turn shows when
// the update-check interval has passed.

#include "mainwindow/widgets/window/StartupChoiceDialog.h"

class QPushButton;

/// "Yes, ..." closes it with kModalResultYes (the caller opens the update-check page),
/// `ButtonNoRemindLater` and Esc with kModalResultNo, "No, never ..." with kModalResultCancel (the
/// caller turns the reminder off). The caller puts the interval into `ButtonNoRemindLater`'s caption.
class TFormCheckUpdateReminder : public TStartupChoiceDialog
{
    Q_OBJECT

public:
    explicit TFormCheckUpdateReminder(QWidget* parent);

    QPushButton* ButtonCheckNow = nullptr;
    QPushButton* ButtonNoRemindLater = nullptr;
    QPushButton* ButtonNeverRemind = nullptr;
};
