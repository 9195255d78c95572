// A failure of idle work reaches the user as one message, shown from the event loop: a modal box opened
// while the loop is about to wait was seen never to paint, and the program then waited on it for good.
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/OrrindelApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(IdleFailure, IsToldOnceAndOnlyAfterTheIdleRun)
{
    const QString message = QStringLiteral("The file /x/KJV.qv5bible was changed by another program");
    QStringList told;
    bool inRun = false;
    bool toldInRun = false;
    TOrrindelApplication::SetExceptionHook([&](const std::exception& e) {
        told << TOrrindelApplication::ExceptionMessage(e);
        toldInRun = toldInRun || inRun;
        return true; // counted instead of shown
    });
    TIdleDispatcher& idle = TIdleDispatcher::Instance();
    idle.SetExceptionHandler(&TOrrindelApplication::HandleIdleException);
    QObject owner;
    idle.Add(&owner, [&message](bool&) { throw Exception(message); });

    for (int turn = 0; turn < 3; ++turn) {
        inRun = true;
        idle.RunIdle();
        inRun = false;
        QCoreApplication::sendPostedEvents();
    }

    EXPECT_FALSE(toldInRun);
    EXPECT_EQ(told, QStringList{message});
    TOrrindelApplication::SetExceptionHook(nullptr);
    idle.SetExceptionHandler(nullptr);
}

} // namespace
