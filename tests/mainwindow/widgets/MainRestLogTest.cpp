// The program's rests in the milestone log, which the end-to-end runs wait on, with the milestone
// category on, over a window holding an HTML view: a rest comes after each input, once the page it
// loads is complete and the windows it shows are painted.
#include "mainwindow/widgets/window/MainRestLog.h"

#include "fixtures/FakeMainServices.h"
#include "mainwindow/state/StartupLog.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"

#include <QDialog>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

/// A milestone line as logged, with what the test wanted to know about the window at that moment.
struct TLogged
{
    QString Line;
    QString State;
};

std::vector<TLogged> Logged;
std::function<QString()> StateNow;
QtMessageHandler PreviousHandler = nullptr;
/// The loop waiting for a line, and the line it waits for.
QEventLoop* Waiting = nullptr;
std::function<bool(const QString&)> Wanted;

void Collect(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Context.category && qstrcmp(Context.category, "orrindel.startup") == 0) {
        Logged.push_back({Message, StateNow ? StateNow() : QString()});
        if (Waiting && Wanted && Wanted(Message))
            Waiting->quit();
        return;
    }
    if (PreviousHandler)
        PreviousHandler(Type, Context, Message);
}

class MainRestLog : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("orrindel.startup.debug=true"));
        PreviousHandler = qInstallMessageHandler(Collect);
        TMainRestLog::InstallIfEnabled();
    }
    static void TearDownTestSuite()
    {
        qInstallMessageHandler(PreviousHandler);
        QLoggingCategory::setFilterRules(QString());
    }
    void TearDown() override { StateNow = nullptr; }

    /// The index of the first line from `From` on that is milestone `Name` (for "idle", any rest),
    /// waited for; -1 when none came. The loop sleeps meanwhile: a test that woke it every few
    /// milliseconds would keep the program from ever resting.
    static int WaitForLine(const QString& Name, std::size_t From)
    {
        const QString start = QStringLiteral("milestone ") + Name + QLatin1Char(' ');
        const auto matches = [start, Name](const QString& line) {
            return line.startsWith(start) &&
                   (Name == QLatin1String("idle") || line.mid(start.size()).startsWith(QLatin1String("at ")));
        };
        const auto found = [&]() -> int {
            for (std::size_t i = From; i < Logged.size(); ++i)
                if (matches(Logged[i].Line))
                    return int(i);
            return -1;
        };
        if (found() >= 0)
            return found();
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a failsafe: the line did not come
        Waiting = &loop;
        Wanted = matches;
        loop.exec();
        Waiting = nullptr;
        Wanted = nullptr;
        return found();
    }
    /// The rest's number of the line at `Index`.
    static int RestNumber(int Index)
    {
        return Logged.at(std::size_t(Index)).Line.section(QLatin1Char(' '), 2, 2).toInt();
    }
    /// When the program handled what the rest of the line at `Index` follows ("... after activity at
    /// <a> ms"); -1 when the line does not say.
    static qint64 ActivityAt(int Index)
    {
        static const QRegularExpression activity(
            QStringLiteral("^milestone idle \\d+ after activity at (\\d+) ms "));
        const QRegularExpressionMatch match = activity.match(Logged.at(std::size_t(Index)).Line);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
};

TEST_F(MainRestLog, RestsFollowInputOncePagesAreCompleteAndWindowsPainted)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    StateNow = [&view] { return QLatin1String(view.DocumentReady() ? "ready" : "loading"); };

    // The first rest comes once the window (without a title: named by its class) has been painted.
    const int painted = WaitForLine(QStringLiteral("window painted [QWidget]"), 0);
    const int first = WaitForLine(QStringLiteral("idle"), 0);
    ASSERT_GE(painted, 0);
    ASSERT_GE(first, 0);
    EXPECT_LT(painted, first);
    EXPECT_EQ(RestNumber(first), 1);

    // A key: the next rest, numbered on, says it follows activity no earlier than the key; the rest
    // before, activity before the key (a reader that began its input then passes over that one).
    std::size_t mark = Logged.size();
    const qint64 keyAt = MonotonicMilliseconds();
    QTest::keyClick(view.Browser(), Qt::Key_Shift);
    const int afterKey = WaitForLine(QStringLiteral("idle"), mark);
    ASSERT_GE(afterKey, 0);
    EXPECT_EQ(RestNumber(afterKey), RestNumber(first) + 1);
    EXPECT_GE(ActivityAt(afterKey), keyAt) << Logged[std::size_t(afterKey)].Line.toStdString();
    EXPECT_GE(ActivityAt(first), 0) << Logged[std::size_t(first)].Line.toStdString();
    EXPECT_LT(ActivityAt(first), keyAt);

    // Work that no input started, as a link handed over by another start: its rest comes once the
    // page it loads is complete.
    mark = Logged.size();
    TMainRestLog::NoteActivity();
    view.SetSource(QStringLiteral("<p>In the beginning was the Word.</p>"));
    const int afterPage = WaitForLine(QStringLiteral("idle"), mark);
    ASSERT_GE(afterPage, 0);
    EXPECT_EQ(Logged[std::size_t(afterPage)].State, QStringLiteral("ready"));

    // A dialog shown: painted before the rest that follows; hidden again: another rest.
    mark = Logged.size();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("A dialog at rest"));
    dialog.resize(300, 200);
    dialog.show();
    const int dialogPainted = WaitForLine(QStringLiteral("window painted A dialog at rest"), mark);
    const int afterDialog = WaitForLine(QStringLiteral("idle"), mark);
    ASSERT_GE(dialogPainted, 0);
    ASSERT_GE(afterDialog, 0);
    EXPECT_LT(dialogPainted, afterDialog);
    dialog.hide();
    EXPECT_GE(WaitForLine(QStringLiteral("idle"), std::size_t(afterDialog) + 1), 0);
}

} // namespace
