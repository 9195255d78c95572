/*
 * Fills the base dialog with two explanatory texts and three answers, each tied to its own modal
 * result, so the caller acts on that result alone; nothing here opens a page or stores a setting.
 */
#include "mainwindow/widgets/window/FormCheckUpdateReminder.h"

#include "mainwindow/state/IdleStartup.h"

#include <QPushButton>

TFormCheckUpdateReminder::TFormCheckUpdateReminder(QWidget* parent)
    : TStartupChoiceDialog(parent, QStringLiteral("CheckUpdateDlg"),
                           QStringLiteral("Orrindel: Check for Updates"),
                           QStringLiteral("system-software-update"),
                           QStringLiteral("Would you like to check for updates to Orrindel?"))
{
    AddText(QStringLiteral("Yes opens your web browser on the update-check page, which tells you whether "
                           "a newer version of Orrindel is available."));
    AddText(QStringLiteral("How often this reminder appears is set under File menu > Preferences > Options. "
                           "Help menu > Check for Updates checks at any time."));
    ButtonCheckNow = AddChoice(QStringLiteral("ButtonCheckNow"),
                               QStringLiteral("Yes, check for updates now."), kModalResultYes);
    ButtonCheckNow->setDefault(true);
    // The X stands in the caption until the caller sets the real interval, which has to happen
    // before the box is shown.
    ButtonNoRemindLater = AddChoice(QStringLiteral("ButtonNoRemindLater"),
                                    QStringLiteral("No, remind me again in X days."), kModalResultNo);
    ButtonNeverRemind =
        AddChoice(QStringLiteral("ButtonNeverRemind"),
                  QStringLiteral("No, never remind me to check for updates."), kModalResultCancel);
    // Esc must not give kModalResultCancel, which here means never: dismissing the box unread
    // would turn the reminder off.
    SetEscapeResult(kModalResultNo);
    FinishLayout();
}
