#include "mainwindow/state/IdleStartup.h"

#include "mainwindow/state/SingleInstance.h"
#include "modules/settings/QVProperties.h"
#include "platform/SettingsStore.h"
#include "render/links/QVLink.h"

#include <cmath>

namespace {

const QString kSectionWelcome = QStringLiteral("_Welcome");
const QString kKeyShowWelcome = QStringLiteral("ShowWelcome");

} // namespace

QString RemindLaterCaption(int IntervalDays)
{
    return QStringLiteral("No, remind me again in %1 days.").arg(IntervalDays);
}

bool UpdateReminderDue(bool UpdateReminder, int IntervalDays, TDateTime LastUpdateCheckDate, TDateTime Today)
{
    if (!UpdateReminder)
        return false;
    // Whole days on both sides: a check stored at noon counts from that day's midnight.
    return std::floor(Today) - std::floor(LastUpdateCheckDate) >= double(IntervalDays);
}

void RunStartupReminders(TQVProperties& Props, TSettingsStore& Store, const TStartupReminders& Forms)
{
    if (Forms.ShowUpdateReminder && UpdateReminderDue(Props.UpdateReminder, Props.UpdateReminderInterval,
                                                      Props.LastUpdateCheckDate, Forms.Today)) {
        // The date moves on whatever the user answers, so the reminder waits a full interval again.
        Props.LastUpdateCheckDate = std::floor(Forms.Today);
        const int result = Forms.ShowUpdateReminder(RemindLaterCaption(Props.UpdateReminderInterval));
        if (result == kModalResultCancel)
            Props.UpdateReminder = false;
        else if (result == kModalResultYes && Forms.OpenUpdateCheckPage)
            Forms.OpenUpdateCheckPage();
    }

    if (Forms.ShowWelcome && Store.ReadBool(kSectionWelcome, kKeyShowWelcome, true)) {
        Store.WriteBool(kSectionWelcome, kKeyShowWelcome, false);
        if (Forms.ShowWelcome() == kModalResultOk && Forms.OpenHelp)
            Forms.OpenHelp(kWelcomeHelpContext);
    }
}

std::optional<QString> CommandLineLink(const QStringList& Arguments, QString* Refusal)
{
    if (Refusal)
        Refusal->clear();
    if (Arguments.size() < 2)
        return std::nullopt;
    const QString& argument = Arguments[1];
    QString why;
    if (argument.size() > kMaxProgramLinkLength)
        why = QStringLiteral("the link is longer than %1 characters").arg(kMaxProgramLinkLength);
    else if (!IsProgramLink(argument))
        why = QStringLiteral("the argument is no program link");
    if (why.isEmpty())
        return argument;
    if (Refusal)
        *Refusal = why;
    return std::nullopt;
}

QString TakeCommandLineLink(bool& Pending, const QStringList& Arguments)
{
    if (!Pending)
        return QString();
    Pending = false;
    return CommandLineLink(Arguments).value_or(QString());
}
