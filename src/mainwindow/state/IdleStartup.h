#pragma once

// The start-up work of the main window's first idle turn that needs no window: whether the update
// reminder is due and what its answer changes, the welcome flag, and the command-line link. The window
// side (TMain) shows the forms through the callbacks of TStartupReminders; tests give their own.

#include "platform/DateTime.h"
#include "platform/ModalResults.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TSettingsStore;
struct TQVProperties;

/// Help context of the quick-start topic that the welcome form offers.
inline constexpr int kWelcomeHelpContext = 1020;

/// The caption of the reminder's "later" button for an interval of `IntervalDays` days.
QString RemindLaterCaption(int IntervalDays);

/// Where the update-check address comes from: section "Update Check", this key (empty by default, and
/// then the program offers no update check).
inline const QString kKeyUpdateCheckAddress = QStringLiteral("UpdateCheckAddress");
/// The update-check page for program version `Version` ("6.2.0", missing parts 0) and the installed
/// library version: `Endpoint` + "/updatecheck6.php?major=..&minor=..&release=..&build=..&cp=" + the
/// version text + "&libmajor=..&libminor=..&site=ProgramUpdateCheck"; empty for an empty endpoint.
QString CheckUpdateURL(const QString& Endpoint, const QString& Version, int LibMajor, int LibMinor);

/// Whether the update reminder is due on `Today`: it is on, and at least `IntervalDays` calendar days
/// lie between the date of `LastUpdateCheckDate` and that of `Today` (times of day are ignored).
bool UpdateReminderDue(bool UpdateReminder, int IntervalDays, TDateTime LastUpdateCheckDate, TDateTime Today);

/// The forms of the first idle turn. An empty `ShowUpdateReminder` or `ShowWelcome` means that form
/// does not exist in this program; it is then skipped without a word.
struct TStartupReminders
{
    /// Today's date (`Date`).
    TDateTime Today = 0;
    /// Shows the update reminder modally with `LaterCaption` on its "later" button; returns the modal
    /// result.
    std::function<int(const QString& LaterCaption)> ShowUpdateReminder;
    /// Opens the update-check web page.
    std::function<void()> OpenUpdateCheckPage;
    /// Shows the welcome form modally; returns the modal result.
    std::function<int()> ShowWelcome;
    /// Opens the help file at `Context`.
    std::function<void(int Context)> OpenHelp;
};

/// The update reminder, then the welcome form, as the first idle turn offers them. The reminder reads
/// and updates `Props` ("UpdateReminder", "UpdateReminderInterval", "LastUpdateCheckDate"; saved at
/// close); the welcome flag ("_Welcome"/"ShowWelcome") is read from and written to `Store` directly,
/// before the form shows, so a run that never closes normally does not welcome the user again.
void RunStartupReminders(TQVProperties& Props, TSettingsStore& Store, const TStartupReminders& Forms);

/// The program link of a command line (`Arguments`, the program first): its first argument when that
/// is a program link of at most kMaxProgramLinkLength code units, the most a second start can hand
/// over. Nothing else of the command line is read. `Refusal`, when given, says why a first argument
/// was not taken (empty when there was none or it was taken).
std::optional<QString> CommandLineLink(const QStringList& Arguments, QString* Refusal = nullptr);

/// The program link of the command line, taken once: clears `Pending` and returns CommandLineLink's
/// link when `Pending` was set; otherwise an empty string.
QString TakeCommandLineLink(bool& Pending, const QStringList& Arguments);
