// The first idle turn's start-up work: the update reminder, the welcome form and the command-line link.

#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/state/SingleInstance.h"

#include "modules/settings/QVProperties.h"
#include "platform/SettingsStore.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A fixed day without a time part. TDateTime counts in days, so the tests shift it with plain
// arithmetic: minus 29 is 29 days earlier, plus 0.75 is 18:00 on the same day.
const TDateTime kToday = DateTimeFromDate(QDate(2026, 12, 15));

struct TDueCase
{
    const char* name;
    bool on;
    int interval;
    double daysSinceCheck; ///< `Today` minus the stored date, possibly with a time of day
    bool due;
};

class ReminderDue : public ::testing::TestWithParam<TDueCase>
{
};

TEST_P(ReminderDue, CountsWholeDaysSinceTheLastCheck)
{
    const TDueCase& c = GetParam();
    // The clock reads 18:00 while a whole number of days is counted back from midnight. The row
    // with 29 days therefore has 29.75 days behind it and must still not be due, which rules out
    // rounding up.
    EXPECT_EQ(UpdateReminderDue(c.on, c.interval, kToday - c.daysSinceCheck, kToday + 0.75), c.due);
}

// The rows sit on both sides of the limit. 30 of 30 and 0 of 0 are due, so reaching the interval
// is enough. 29.25 puts the stored check at 18:00 thirty calendar days back. The lambda turns each
// row's name into part of the test name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Intervals, ReminderDue,
    ::testing::Values(TDueCase{"TwentyNineDaysOfThirty", true, 30, 29, false},
                      TDueCase{"ThirtyDaysOfThirty", true, 30, 30, true},
                      TDueCase{"LongOverdue", true, 30, 400, true},
                      // A check stored in the evening counts from that day: 29.9 days is still day 30.
                      TDueCase{"EveningCheckThirtyCalendarDaysAgo", true, 30, 29.25, true},
                      TDueCase{"Off", false, 30, 400, false},
                      // A stored date ahead of the clock never reminds until the clock passes it.
                      TDueCase{"DateInTheFuture", true, 30, -5, false},
                      TDueCase{"SameDayWithIntervalZero", true, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

/// Records what the forms were asked to do.
struct TFormLog
{
    // Stays empty unless the reminder was asked for, so a test can tell "not shown" from "shown
    // with some caption".
    std::optional<QString> ReminderCaption;
    int ReminderResult = 0;
    bool UpdatePageOpened = false;
    // A count rather than a flag, so that a second welcome in a later run would be noticed.
    int WelcomeShown = 0;
    int WelcomeResult = 0;
    std::optional<int> HelpContext;
    /// "_Welcome"/"ShowWelcome" as the store held it while the welcome form was up.
    std::optional<bool> FlagWhileWelcomeShown;
};

// Builds form callbacks that show no window: they note the call in the log and return the answer
// prepared there. The callbacks hold references to the log and the store, so both must outlive the
// returned object.
TStartupReminders Forms(TFormLog& log, TSettingsStore& store)
{
    TStartupReminders forms;
    forms.Today = kToday;
    forms.ShowUpdateReminder = [&log](const QString& caption) {
        log.ReminderCaption = caption;
        return log.ReminderResult;
    };
    forms.OpenUpdateCheckPage = [&log] { log.UpdatePageOpened = true; };
    forms.ShowWelcome = [&log, &store] {
        ++log.WelcomeShown;
        // The default is true, so reading false here proves that the flag was stored before the
        // form came up. Written only afterwards, it would still read true at this point.
        log.FlagWhileWelcomeShown =
            store.ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true);
        return log.WelcomeResult;
    };
    forms.OpenHelp = [&log](int context) { log.HelpContext = context; };
    return forms;
}

struct TAnswerCase
{
    const char* name;
    int result;
    bool reminderStaysOn;
    bool pageOpened;
};

class ReminderAnswer : public ::testing::TestWithParam<TAnswerCase>
{
};

// The last check is 20 days old with an interval of 14, so the reminder is due in every row. Only
// Yes opens the page and only Cancel switches the reminder off; all four answers, including
// closing without one, move the date to today, so the next reminder is a full interval away.
TEST_P(ReminderAnswer, MovesTheDateToTodayWhateverTheAnswer)
{
    const TAnswerCase& c = GetParam();
    TQVProperties props;
    props.UpdateReminder = true;
    props.UpdateReminderInterval = 14;
    props.LastUpdateCheckDate = kToday - 20;
    TSettingsStore store;
    // Turns the welcome off beforehand, so that the run exercises the reminder alone and
    // WelcomeShown can be checked as 0 below.
    store.WriteBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), false);
    TFormLog log;
    log.ReminderResult = c.result;

    RunStartupReminders(props, store, Forms(log, store));

    ASSERT_TRUE(log.ReminderCaption.has_value());
    // The number in the caption comes from the interval set above, not from a fixed text.
    EXPECT_EQ(*log.ReminderCaption, QStringLiteral("No, remind me again in 14 days."));
    EXPECT_EQ(props.LastUpdateCheckDate, kToday);
    EXPECT_EQ(props.UpdateReminder, c.reminderStaysOn);
    EXPECT_EQ(log.UpdatePageOpened, c.pageOpened);
    EXPECT_EQ(log.WelcomeShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReminderAnswer,
                         ::testing::Values(TAnswerCase{"Yes", kModalResultYes, true, true},
                                           TAnswerCase{"Cancel", kModalResultCancel, false, false},
                                           TAnswerCase{"No", 7, true, false},
                                           TAnswerCase{"ClosedWithoutAnswer", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupReminders, NotDueLeavesTheSettingsAlone)
{
    TQVProperties props;
    props.UpdateReminderInterval = 30;
    // One day short of the interval: the date must not move, or each start would push the reminder
    // further away.
    props.LastUpdateCheckDate = kToday - 29;
    TSettingsStore store;
    store.WriteBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), false);
    TFormLog log;

    RunStartupReminders(props, store, Forms(log, store));

    EXPECT_FALSE(log.ReminderCaption.has_value());
    EXPECT_EQ(props.LastUpdateCheckDate, kToday - 29);
    // UpdateReminder is not set in this test, so the check also relies on the reminder being on by
    // default.
    EXPECT_TRUE(props.UpdateReminder);
}

TEST(StartupReminders, WelcomeShowsOnceAndItsFlagIsWrittenBeforeTheFormShows)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("settings.ini"));
    TQVProperties props;
    // A check dated today is zero days old, so with an interval above zero no reminder gets in the
    // way of the welcome.
    props.LastUpdateCheckDate = kToday;
    TFormLog log;
    log.WelcomeResult = kModalResultOk;
    {
        // This store lives only inside the block. The second run below opens the same file with a
        // new store and so depends on what reached the disk.
        TSettingsStore store(fileName);
        RunStartupReminders(props, store, Forms(log, store));
        EXPECT_EQ(log.WelcomeShown, 1);
        EXPECT_EQ(log.FlagWhileWelcomeShown, std::optional<bool>(false));
        EXPECT_EQ(log.HelpContext, std::optional<int>(kWelcomeHelpContext));
    }
    // The file already says so: a run that ends without closing normally does not welcome again.
    TSettingsStore reread(fileName);
    // Again the default is true, so false can only come from the file.
    EXPECT_FALSE(reread.ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true));
    // Clears what the first run logged; otherwise the last check would see the old context.
    // WelcomeShown is kept on purpose and must stay at 1.
    log.HelpContext.reset();
    RunStartupReminders(props, reread, Forms(log, reread));
    EXPECT_EQ(log.WelcomeShown, 1);
    EXPECT_FALSE(log.HelpContext.has_value());
}

// The empty store has no flag, so the welcome does show; the help page follows only when the form
// returns kModalResultOk.
TEST(StartupReminders, WelcomeClosedWithoutOkOpensNoHelp)
{
    TQVProperties props;
    props.LastUpdateCheckDate = kToday;
    TSettingsStore store;
    TFormLog log;
    log.WelcomeResult = kModalResultCancel;

    RunStartupReminders(props, store, Forms(log, store));

    EXPECT_EQ(log.WelcomeShown, 1);
    EXPECT_FALSE(log.HelpContext.has_value());
}

// The reminder is 400 days old and the welcome has not been shown, yet no callback is set. Neither
// the date nor the flag may be used up, so a later run that has the forms can still show both.
TEST(StartupReminders, MissingFormsAreSkippedAndChangeNothing)
{
    TQVProperties props;
    props.LastUpdateCheckDate = kToday - 400;
    TSettingsStore store;
    TStartupReminders none;
    none.Today = kToday;

    RunStartupReminders(props, store, none);

    EXPECT_EQ(props.LastUpdateCheckDate, kToday - 400);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true));
}

struct TLinkCase
{
    const char* name;
    QStringList arguments;
    QString link;
    QString refusal; ///< what the start says on stderr about an argument it does not take
};

class CommandLineLink : public ::testing::TestWithParam<TLinkCase>
{
};

// The first call clears the pending mark even when the arguments hold no link, so a later idle
// turn has nothing left to do.
TEST_P(CommandLineLink, IsTakenOnceAndOnlyWhenItIsAProgramLink)
{
    const TLinkCase& c = GetParam();
    bool pending = true;
    EXPECT_EQ(TakeCommandLineLink(pending, c.arguments), c.link);
    EXPECT_FALSE(pending);
    EXPECT_EQ(TakeCommandLineLink(pending, c.arguments), QString()) << "a second turn runs nothing";
    QString refusal;
    // The leading :: is needed because the fixture class has the same name and would hide the
    // function here. A missing link is compared as an empty string.
    EXPECT_EQ(::CommandLineLink(c.arguments, &refusal).value_or(QString()), c.link);
    // Empty both for an accepted link and when there is no argument at all; only an argument that
    // is turned down gives a reason.
    EXPECT_EQ(refusal, c.refusal);
}

// The first list entry is the program name, so the argument that counts is the second; a link
// after another argument is ignored. leftJustified pads with "a" to an exact length, which tests
// the limit itself and one character more. The last row has not even a program name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineLink,
    ::testing::Values(
        TLinkCase{"ProgramLink",
                  {QStringLiteral("Orrindel6"), QStringLiteral("orrindel://bible/Joh3.16")},
                  QStringLiteral("orrindel://bible/Joh3.16"),
                  QString()},
        TLinkCase{"OnlyTheFirstArgumentCounts",
                  {QStringLiteral("Orrindel6"), QStringLiteral("notes.txt"),
                   QStringLiteral("orrindel://bible/Joh3.16")},
                  QString(),
                  QStringLiteral("the argument is not a program link")},
        TLinkCase{"NoArgument", {QStringLiteral("Orrindel6")}, QString(), QString()},
        // Switches of Qt or the engine are no links and change nothing.
        TLinkCase{"QtSwitch",
                  {QStringLiteral("Orrindel6"), QStringLiteral("-reverse")},
                  QString(),
                  QStringLiteral("the argument is not a program link")},
        TLinkCase{"EngineSwitch",
                  {QStringLiteral("Orrindel6"), QStringLiteral("--webEngineArgs"),
                   QStringLiteral("--remote-debugging-port=9239")},
                  QString(),
                  QStringLiteral("the argument is not a program link")},
        // The longest link a second start can hand over is the longest taken here too.
        TLinkCase{"LongestLink",
                  {QStringLiteral("Orrindel6"),
                   QStringLiteral("orrindel://tvg/").leftJustified(kMaxProgramLinkLength, u'a')},
                  QStringLiteral("orrindel://tvg/").leftJustified(kMaxProgramLinkLength, u'a'),
                  QString()},
        TLinkCase{"TooLongLink",
                  {QStringLiteral("Orrindel6"),
                   QStringLiteral("orrindel://tvg/").leftJustified(kMaxProgramLinkLength + 1, u'a')},
                  QString(),
                  QStringLiteral("the link is longer than %1 characters").arg(kMaxProgramLinkLength)},
        TLinkCase{"EmptyCommandLine", {}, QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The update-check address: every query key in order, missing version parts 0; nothing without an
// endpoint (the default), so the program then offers no update check.
TEST(CheckUpdateURL, BuildsTheQueryOrNothing)
{
    struct Case
    {
        const char* Endpoint;
        const char* Version;
        const char* Expected;
    };
    // Version "7" gives minor, release and build 0, while cp keeps the text as written. An
    // endpoint without a closing slash gets one, and one of spaces alone counts as none.
    const Case cases[] = {
        {"https://updates.example.org/", "6.2.0", "https://updates.example.org/updatecheck6.php?major=6&minor=2&release=0&build=0&cp=6.2.0&libmajor=1&libminor=4&site=ProgramUpdateCheck"},
        {"https://u.example.org", "7", "https://u.example.org/updatecheck6.php?major=7&minor=0&release=0&build=0&cp=7&libmajor=1&libminor=4&site=ProgramUpdateCheck"},
        {"", "6.2.0", ""},
        {"   ", "6.2.0", ""},
    };
    // The 1 and 4 passed here return as libmajor and libminor in the expected addresses.
    for (const Case& c : cases)
        EXPECT_EQ(CheckUpdateURL(QString::fromUtf8(c.Endpoint), QString::fromUtf8(c.Version), 1, 4),
                  QString::fromUtf8(c.Expected))
            << c.Endpoint;
}

} // namespace
