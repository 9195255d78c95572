/*
 * Decides what the first idle turn offers and what the answers change. The update reminder comes
 * first and works on the properties, then the welcome form, whose flag lives in the settings
 * store. Forms and pages are reached only through callbacks. Separate helpers build the
 * update-check address and accept or refuse a link from the command line.
 */
#include "mainwindow/state/IdleStartup.h"

#include "mainwindow/state/SingleInstance.h"
#include "modules/settings/QVProperties.h"
#include "platform/SettingsStore.h"
#include "render/links/QVLink.h"

#include <QUrl>

#include <cmath>

namespace {

const QString kSectionWelcome = QStringLiteral("_Welcome");
const QString kKeyShowWelcome = QStringLiteral("ShowWelcome");

} // namespace

QString RemindLaterCaption(int IntervalDays)
{
    return QStringLiteral("No, remind me again in %1 days.").arg(IntervalDays);
}

QString CheckUpdateURL(const QString& Endpoint, const QString& Version, int LibMajor, int LibMinor)
{
    if (Endpoint.trimmed().isEmpty())
        return {};
    const QStringList parts = Version.split(QLatin1Char('.'));
    // Missing parts and parts that are no number count as 0: "6.2.0" gives major 6, minor 2,
    // release 0 and build 0.
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    QString base = Endpoint.trimmed();
    // The path below begins with its own slash, so trailing ones are cut to avoid a double.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/updatecheck6.php?") +
           QStringLiteral("major=%1&minor=%2&release=%3&build=%4&cp=%5")
               .arg(part(0))
               .arg(part(1))
               .arg(part(2))
               .arg(part(3))
               .arg(QString::fromLatin1(QUrl::toPercentEncoding(Version))) +
           QStringLiteral("&libmajor=%1&libminor=%2").arg(LibMajor).arg(LibMinor) +
           QStringLiteral("&site=ProgramUpdateCheck");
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
        // Cancel switches the reminder off for good, Yes opens the page when there is a callback
        // for it, and any other result just waits for the next interval.
        if (result == kModalResultCancel)
            Props.UpdateReminder = false;
        else if (result == kModalResultYes && Forms.OpenUpdateCheckPage)
            Forms.OpenUpdateCheckPage();
    }

    // A store without this key counts as a first run, so the form shows. The callback is tested
    // first, so without a form the flag stays untouched.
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
    // No argument at all is not a refusal, so the reason stays empty.
    if (Arguments.size() < 2)
        return std::nullopt;
    const QString& argument = Arguments[1];
    QString why;
    // Length is tested first, so an overlong argument is refused without being parsed as a link.
    if (argument.size() > kMaxProgramLinkLength)
        why = QStringLiteral("the link is longer than %1 characters").arg(kMaxProgramLinkLength);
    else if (!IsProgramLink(argument))
        why = QStringLiteral("the argument is not a program link");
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
    // Cleared before the arguments are looked at, so a refused or absent link also uses up the one
    // attempt.
    Pending = false;
    return CommandLineLink(Arguments).value_or(QString());
}
