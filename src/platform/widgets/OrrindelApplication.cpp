#include "platform/widgets/OrrindelApplication.h"

#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"

#include <QMessageBox>

TOrrindelApplication::TOrrindelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    TIdleDispatcher::Instance().SetExceptionHandler(&TOrrindelApplication::ShowException);
    ApplyProgramIconTheme();
}

bool TOrrindelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    }
    return false;
}

void TOrrindelApplication::ShowException(const std::exception& e)
{
    const auto* ex = dynamic_cast<const Exception*>(&e);
    const QString text = ex ? ex->Message() : QString::fromUtf8(e.what());
    QMessageBox::critical(activeWindow(), applicationDisplayName(), text);
}
