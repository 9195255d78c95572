#include "platform/widgets/OrrindelApplication.h"

#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/PlainTextMessageBoxes.h"
#include "platform/widgets/ThemeIcons.h"

#include <QMessageBox>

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
    TIdleDispatcher::Instance().SetExceptionHandler(&TOrrindelApplication::HandleException);
    ApplyProgramIconTheme();
    setWindowIcon(ProgramIcon());
    InstallPlainTextMessageBoxes();
    InstallKeepWindowsOnScreen();
}

bool TOrrindelApplication::notify(QObject* receiver, QEvent* event)
{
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
    if (const TExceptionHook& hook = ExceptionHook(); hook && hook(e))
        return;
    ShowException(e);
}

QString TOrrindelApplication::ExceptionMessage(const std::exception& e)
{
    const auto* ex = dynamic_cast<const Exception*>(&e);
    return ex ? ex->Message() : QString::fromUtf8(e.what());
}
