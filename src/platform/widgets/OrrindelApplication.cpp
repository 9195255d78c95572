#include "platform/widgets/OrrindelApplication.h"

#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/PlainTextMessageBoxes.h"
#include "platform/widgets/ThemeIcons.h"

#include <QMessageBox>
#include <QScopeGuard>

/// Registers the icon's resource file, which lives in a static library. Outside any namespace, as
/// Q_INIT_RESOURCE requires.
static void InitProgramIconResource()
{
    Q_INIT_RESOURCE(programicon);
}

namespace {

TOrrindelApplication::TExceptionHook& ExceptionHook()
{
    static TOrrindelApplication::TExceptionHook hook;
    return hook;
}

/// The messages told since the user's current action began, those idle work met, and how many messages
/// of HandleException are open now (input to them answers a message; it is no new action).
struct TActionFailures
{
    QStringList Told;
    QStringList ToldIdle;
    int OpenMessages = 0;
};

TActionFailures& ActionFailures()
{
    static TActionFailures failures;
    return failures;
}

bool IsUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

QIcon ProgramIcon()
{
    static const bool registered = [] {
        InitProgramIconResource();
        return true;
    }();
    (void)registered;
    return QIcon(QStringLiteral(":/orrindel/ProgramIcon.svg"));
}

TOrrindelApplication::TOrrindelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    TIdleDispatcher::Instance().SetExceptionHandler(&TOrrindelApplication::HandleIdleException);
    ApplyProgramIconTheme();
    setWindowIcon(ProgramIcon());
    InstallPlainTextMessageBoxes();
    InstallKeepWindowsOnScreen();
}

bool TOrrindelApplication::notify(QObject* receiver, QEvent* event)
{
    if (IsUserInput(event) && ActionFailures().OpenMessages == 0)
        BeginUserAction();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    return false;
}

void TOrrindelApplication::ShowException(const std::exception& e)
{
    QMessageBox::critical(activeWindow(), applicationDisplayName(), ExceptionMessage(e));
}

void TOrrindelApplication::SetExceptionHook(TExceptionHook Hook)
{
    ExceptionHook() = std::move(Hook);
}

void TOrrindelApplication::HandleException(const std::exception& e)
{
    TActionFailures& failures = ActionFailures();
    const QString message = ExceptionMessage(e);
    if (failures.Told.contains(message))
        return; // told in this action already
    failures.Told << message;
    ++failures.OpenMessages;
    const auto closed = qScopeGuard([&failures] { --failures.OpenMessages; });
    if (const TExceptionHook& hook = ExceptionHook(); hook && hook(e))
        return;
    ShowException(e);
}

void TOrrindelApplication::HandleIdleException(const std::exception& e)
{
    TActionFailures& failures = ActionFailures();
    const QString message = ExceptionMessage(e);
    if (failures.ToldIdle.contains(message))
        return;
    failures.ToldIdle << message;
    // Idle work runs as the event loop is about to wait. A box opened there would run its own loop inside
    // that moment, where it was seen never to paint and to keep the program waiting on it for good; it is
    // shown from the event loop once the idle run is over.
    QMetaObject::invokeMethod(
        qApp, [message] { HandleException(Exception(message)); }, Qt::QueuedConnection);
}

void TOrrindelApplication::BeginUserAction()
{
    ActionFailures().Told.clear();
}

QString TOrrindelApplication::ExceptionMessage(const std::exception& e)
{
    const auto* ex = dynamic_cast<const Exception*>(&e);
    return ex ? ex->Message() : QString::fromUtf8(e.what());
}
