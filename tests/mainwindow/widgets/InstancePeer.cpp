// Another process for the single-instance tests: starts as the program does (runtime folder from the
// environment, then TInstanceChannel::Claim with the first argument) and tells on standard output
// what became of it.
//
//   mainwindow_instance_peer send <retry ms> [argument]   claim; exit 0 handed over, 1 gave up,
//                                                         2 became the running instance
//   mainwindow_instance_peer hold                         claim, listen, print "listening" and wait
//                                                         to be killed (a holder that then crashes)
#include "mainwindow/state/SingleInstance.h"
#include "mainwindow/widgets/window/InstanceChannel.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 64;
    QString error;
    TInstanceChannel channel(InstanceRuntimeFolder(&error));
    if (std::strcmp(argv[1], "hold") == 0) {
        QCoreApplication app(argc, argv);
        if (channel.Claim(std::nullopt, 0) != TInstanceChannel::TClaim::clRunning || !channel.Listen(nullptr))
            return 3;
        std::puts("listening");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc < 3)
        return 64;
    std::optional<QString> argument;
    if (argc > 3)
        argument = QString::fromLocal8Bit(argv[3]);
    switch (channel.Claim(argument, std::atoi(argv[2]))) {
    case TInstanceChannel::TClaim::clHandedOver:
        std::puts("handed-over");
        return 0;
    case TInstanceChannel::TClaim::clGaveUp:
        std::puts("gave-up");
        return 1;
    case TInstanceChannel::TClaim::clRunning:
        std::puts("running");
        return 2;
    }
    return 3;
}
