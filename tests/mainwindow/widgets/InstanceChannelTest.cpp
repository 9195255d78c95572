// One running instance per user: a second process (a peer running the program's channel code, or
// the real program) hands its argument to the first, which comes to the front and runs the link.
// Every test has a runtime folder of its own through XDG_RUNTIME_DIR.
#include "mainwindow/state/SingleInstance.h"
#include "mainwindow/widgets/window/InstanceChannel.h"

#include "fixtures/FakeMainServices.h"
#include "support/KernelWait.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kPeer = QStringLiteral(ORRINDEL_INSTANCE_PEER_PATH);
const QString kProgram = QStringLiteral(ORRINDEL_MAIN_PROGRAM_PATH);

/// Runs the event loop until `Done` holds or `Milliseconds` pass; returns `Done()`.
bool WaitUntil(const std::function<bool()>& Done, int Milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < Milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

struct TPeerRun
{
    int ExitCode = -1;
    QString Output;
};

/// Runs the peer to its end (it inherits this process's environment, so its runtime folder). The
/// event loop turns meanwhile, so that a running instance in this process answers it.
TPeerRun RunPeer(const QStringList& Arguments)
{
    QProcess peer;
    peer.start(kPeer, Arguments);
    TPeerRun run;
    if (!WaitUntil([&] { return peer.state() == QProcess::NotRunning; }, 15000)) {
        peer.kill();
        peer.waitForFinished();
        return run;
    }
    run.ExitCode = peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
    run.Output = QString::fromLocal8Bit(peer.readAllStandardOutput()).trimmed();
    return run;
}

class InstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Runtime.isValid());
        FHadXdg = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        FOldXdg = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override
    {
        if (FHadXdg)
            qputenv("XDG_RUNTIME_DIR", FOldXdg);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    /// This process as the running instance: holds the lock and listens with `Window`.
    std::unique_ptr<TInstanceChannel> BecomeRunningInstance(QWidget* Window)
    {
        auto channel = std::make_unique<TInstanceChannel>(InstanceRuntimeFolder(nullptr));
        EXPECT_EQ(channel->Claim(std::nullopt, 0), TInstanceChannel::TClaim::clRunning);
        EXPECT_TRUE(channel->Listen(Window)) << channel->ErrorString().toStdString();
        return channel;
    }

    QTemporaryDir Runtime;
    TFakeMainServices Services;

private:
    bool FHadXdg = false;
    QByteArray FOldXdg;
};

// --- A second process hands over ----------------------------------------------------------------

struct HandOverCase
{
    const char* Name;
    std::optional<QString> Argument;
    /// What the running instance's main window was asked to do; empty: it only came to the front.
    QStringList Calls;
};

class SecondInstance : public InstanceTest, public ::testing::WithParamInterface<HandOverCase>
{
};

TEST_P(SecondInstance, HandsItsArgumentToTheRunningWindowAndEnds)
{
    const HandOverCase& c = GetParam();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orrindel 6.2"));
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    const auto channel = BecomeRunningInstance(&window);
    QStringList received;
    QObject::connect(channel.get(), &TInstanceChannel::HandOverReceived,
                     [&](const QString& Text) { received << Text; });

    QStringList arguments{QStringLiteral("send"), QStringLiteral("5000")};
    if (c.Argument)
        arguments << *c.Argument;
    const TPeerRun run = RunPeer(arguments);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QStringLiteral("handed-over"));

    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{c.Argument.value_or(QString())});
    EXPECT_EQ(Services.Calls, c.Calls);
    EXPECT_FALSE(window.isMinimized()) << "the running window is restored";
    EXPECT_TRUE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SecondInstance,
    ::testing::Values(
        HandOverCase{
            "ProgramLink",
            QStringLiteral("orrindel://tvg/\u03BB\u03CC\u03B3\u03BF\u03C2 love"),
            {QStringLiteral("LoadResourceLink orrindel://tvg/\u03BB\u03CC\u03B3\u03BF\u03C2 love 0 1 -")}},
        HandOverCase{"ShortFormLink",
                     QStringLiteral("qvbook:Naves|Love"),
                     {QStringLiteral("LoadResourceLink qvbook:Naves|Love 0 1 -")}},
        // Anything else only brings the window forward.
        HandOverCase{"NoArgument", std::nullopt, {}},
        HandOverCase{"NotALink", QStringLiteral("/home/user/notes.txt"), {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InstanceTest, LinksWaitForAnOpenDialogAndRunAfterIt)
{
    QWidget window;
    window.show();
    const auto channel = BecomeRunningInstance(&window);
    QDialog dialog(&window);
    QStringList callsWhileOpen{QStringLiteral("<frame not taken>")};
    QObject::connect(channel.get(), &TInstanceChannel::HandOverReceived, &dialog, [&] {
        callsWhileOpen = Services.Calls;
        dialog.accept();
    });
    QTimer::singleShot(15000, &dialog, &QDialog::reject);
    QProcess peer;
    QTimer::singleShot(0, [&] {
        peer.start(kPeer, {QStringLiteral("send"), QStringLiteral("5000"),
                           QStringLiteral("orrindel://bible/Ps 23:1")});
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << "the frame was taken inside the dialog's loop";
    EXPECT_EQ(callsWhileOpen, QStringList()) << "the link waited for the dialog";
    ASSERT_TRUE(WaitUntil([&] { return !Services.Calls.isEmpty(); }));
    EXPECT_EQ(Services.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/Ps 23:1 0 1 -")});
    peer.waitForFinished(15000);
    EXPECT_EQ(peer.exitCode(), 0) << "the second start was answered while the dialog was open";
}

/// A main window whose every link fails with a message box, as a bad link does.
struct TFailingLinks : TFakeMainServices
{
    void LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame) override
    {
        TFakeMainServices::LoadResourceLink(SRC, CtrlAction, Focus, SenderFrame);
        ++Depth;
        MaxDepth = std::max(MaxDepth, Depth);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Orrindel"), QStringLiteral("Bad link: ") + SRC);
        QTimer::singleShot(0, &box, &QDialog::accept); // once it shows
        box.exec();
        --Depth;
    }
    int Depth = 0;
    int MaxDepth = 0;
};

// A flood of failing links used to open each message inside the last one's loop until the stack
// overflowed: they now run one after the other, and the queue's bound answers the rest.
TEST_F(InstanceTest, AFloodOfFailingLinksNeverNestsItsMessages)
{
    TFailingLinks links;
    QWidget window;
    window.show();
    const auto channel = BecomeRunningInstance(&window);
    constexpr int kLinks = 200;
    std::atomic<int> taken{0};
    std::atomic<int> refused{0};
    std::atomic<bool> sent{false};
    std::thread sender([&, socket = channel->SocketName()] {
        for (int i = 0; i < kLinks; ++i) {
            // Halfway, the flood waits until the window has run what it took, so that links are taken
            // beyond one queue's worth however the threads are scheduled.
            if (i == kLinks / 2)
                while (channel->PendingLinks() > 0)
                    std::this_thread::yield();
            const QByteArray frame =
                EncodeHandOverFrame(QStringLiteral("orrindel://bible/Nowhere %1").arg(i));
            (TInstanceChannel::SendFrame(socket, frame) == TInstanceChannel::TSend::snTaken ? taken
                                                                                            : refused)++;
        }
        sent = true;
    });
    const bool done = WaitUntil([&] { return sent && channel->PendingLinks() == 0; }, 60000);
    sender.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(links.MaxDepth, 1) << "a message about a link never opens inside another";
    EXPECT_EQ(taken + refused, kLinks);
    EXPECT_EQ(links.Calls.size(), taken.load()) << "every link answered as taken ran, once";
    EXPECT_GT(taken.load(), TInstanceChannel::kMaxPendingLinks);
}

// A window busy for longer than a second start waits (here: until that start has its answer) used
// to leave the frame unread: the start said "not taken" and the link ran later all the same. The
// frame is now read and answered beside the busy window, and the link waits in the queue.
TEST_F(InstanceTest, ABusyWindowStillAnswersASecondStartWithinItsWait)
{
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    const QString link = QStringLiteral("orrindel://bible/Rom 8:28");
    // The user-interface thread turns no event until the sender is done.
    auto answer = std::async(std::launch::async, [socket = channel->SocketName(), link] {
        return TInstanceChannel::SendFrame(socket, EncodeHandOverFrame(link));
    });
    EXPECT_EQ(answer.get(), TInstanceChannel::TSend::snTaken);
    EXPECT_EQ(channel->PendingLinks(), 1) << "taken means queued";
    EXPECT_TRUE(Services.Calls.isEmpty()) << "nothing ran inside the busy turn";
    ASSERT_TRUE(WaitUntil([&] { return !Services.Calls.isEmpty(); }));
    EXPECT_EQ(Services.Calls,
              QStringList{QStringLiteral("LoadResourceLink ") + link + QStringLiteral(" 0 1 -")});
}

/// A main window whose link shows a message during which the program is asked to end, as SIGTERM
/// does: the channel stops listening while the message is open.
struct TStopWhileMessageOpen : TFakeMainServices
{
    void LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame) override
    {
        TFakeMainServices::LoadResourceLink(SRC, CtrlAction, Focus, SenderFrame);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Orrindel"), QStringLiteral("Bad link: ") + SRC);
        QTimer::singleShot(0, &box, [this, &box] {
            Channel->StopListening();
            box.reject();
        });
        box.exec();
    }
    TInstanceChannel* Channel = nullptr;
};

// The link used to run inside the socket's handler, and ending the program while its message was open
// freed the socket under that handler (a crash in most runs). The link runs on a later turn of the
// window's own loop, and the channel may stop then.
TEST_F(InstanceTest, StoppingWhileAHandedOverLinksMessageIsOpenIsSafe)
{
    TStopWhileMessageOpen links;
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    links.Channel = channel.get();
    QStringList received;
    QObject::connect(channel.get(), &TInstanceChannel::HandOverReceived,
                     [&](const QString& Text) { received << Text; });
    const TPeerRun run = RunPeer(
        {QStringLiteral("send"), QStringLiteral("5000"), QStringLiteral("orrindel://bible/NoSuchBook")});
    EXPECT_EQ(run.Output, QStringLiteral("handed-over"));
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(links.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/NoSuchBook 0 1 -")});
    EXPECT_FALSE(QFileInfo::exists(channel->SocketName())) << "the socket went with the listener";
    WaitUntil([] { return false; }, 100);
}

// A start that met the connections all taken used to give up at once; it now tries again for its
// wait, and gets through once the silent connections are closed.
TEST_F(InstanceTest, WhileEveryConnectionIsHeldASecondStartTriesAgain)
{
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < TInstanceChannel::kMaxConnections; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(channel->SocketName());
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
    }
    // One more connection is told "busy": its frame may be sent again.
    std::atomic<int> busy{-1};
    std::thread probe([&, socket = channel->SocketName()] {
        busy = int(TInstanceChannel::SendFrame(
            socket, EncodeHandOverFrame(QStringLiteral("orrindel://bible/Gen 1:5"))));
    });
    WaitUntil([&] { return busy >= 0; });
    probe.join();
    EXPECT_EQ(TInstanceChannel::TSend(busy.load()), TInstanceChannel::TSend::snBusy);

    // The silent connections are closed after kFrameTimeoutMilliseconds, within this start's wait.
    const TPeerRun run = RunPeer(
        {QStringLiteral("send"), QStringLiteral("10000"), QStringLiteral("orrindel://bible/Gen 1:6")});
    EXPECT_EQ(run.Output, QStringLiteral("handed-over"));
    EXPECT_EQ(run.ExitCode, 0);
    ASSERT_TRUE(WaitUntil([&] { return !Services.Calls.isEmpty(); }));
    EXPECT_EQ(Services.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/Gen 1:6 0 1 -")});
}

/// Standard error of this process goes to a file while the object lives.
class TCapturedStderr
{
public:
    TCapturedStderr()
    {
        std::fflush(stderr);
        FSaved = ::dup(STDERR_FILENO);
        FFile.open();
        ::dup2(FFile.handle(), STDERR_FILENO);
    }
    ~TCapturedStderr()
    {
        std::fflush(stderr);
        ::dup2(FSaved, STDERR_FILENO);
        ::close(FSaved);
    }
    /// The lines written so far that contain `Text`.
    QStringList LinesWith(const QString& Text)
    {
        std::fflush(stderr);
        QFile file(FFile.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n')).filter(Text);
    }

private:
    QTemporaryFile FFile;
    int FSaved = -1;
};

/// Runs `Send` on a thread of its own while a dialog over `Window` is open, so that the links it sends
/// wait in the queue; the dialog closes once `Send` has returned.
void SendWhileADialogIsOpen(QWidget& Window, const std::function<void()>& Send)
{
    std::atomic<bool> sent{false};
    QDialog dialog(&Window);
    std::thread sender;
    QTimer::singleShot(0, &dialog, [&] {
        sender = std::thread([&] {
            Send();
            sent = true;
        });
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (sent)
            dialog.accept();
    });
    poll.start(10);
    dialog.exec();
    sender.join();
}

// A flood of links while a dialog held the queue wrote one line per refused link (7,983 for 8,000
// links): the refusals are counted and told in one line once the flood is over.
TEST_F(InstanceTest, RefusedLinksOfAFloodAreToldInOneLine)
{
    QWidget window;
    window.show();
    const auto channel = BecomeRunningInstance(&window);
    TCapturedStderr captured;
    constexpr int kLinks = TInstanceChannel::kMaxPendingLinks + 40;
    std::atomic<int> refused{0};
    // The links come while the dialog is open, so they wait and the queue fills.
    SendWhileADialogIsOpen(window, [&, socket = channel->SocketName()] {
        for (int i = 0; i < kLinks; ++i) {
            const QString link = QStringLiteral("orrindel://bible/Ps %1:1").arg(i % 150 + 1);
            const auto sent = TInstanceChannel::SendFrame(socket, EncodeHandOverFrame(link));
            if (sent != TInstanceChannel::TSend::snTaken)
                ++refused;
        }
    });
    EXPECT_EQ(refused.load(), kLinks - TInstanceChannel::kMaxPendingLinks);
    const QString said = QStringLiteral("too many links were waiting");
    ASSERT_TRUE(WaitUntil([&] { return !captured.LinesWith(said).isEmpty(); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return channel->PendingLinks() == 0; }));
    const QStringList lines = captured.LinesWith(said);
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("Orrindel: too many links were waiting; %1 were refused").arg(refused.load()));
    EXPECT_EQ(captured.LinesWith(QStringLiteral("refused")).size(), 1);
}

// 24 second starts whose links found the queue full were told as "1224 were refused": each sent its
// link again every 100 ms while it waited, and each try counted. The line counts links.
TEST_F(InstanceTest, ALinkSentAgainWhileTheQueueIsFullCountsOnce)
{
    QWidget window;
    window.show();
    const auto channel = BecomeRunningInstance(&window);
    TCapturedStderr captured;
    constexpr int kRefusedLinks = 24;
    constexpr int kTries = 5;
    std::atomic<int> refusals{0};
    SendWhileADialogIsOpen(window, [&, socket = channel->SocketName()] {
        const auto send = [&](int i) {
            return TInstanceChannel::SendFrame(
                socket, EncodeHandOverFrame(QStringLiteral("orrindel://bible/Ps %1:1").arg(i + 1)));
        };
        for (int i = 0; i < TInstanceChannel::kMaxPendingLinks; ++i)
            send(i);
        const int last = TInstanceChannel::kMaxPendingLinks + kRefusedLinks;
        for (int i = TInstanceChannel::kMaxPendingLinks; i < last; ++i)
            for (int t = 0; t < kTries; ++t)
                if (send(i) != TInstanceChannel::TSend::snTaken)
                    ++refusals;
    });
    ASSERT_EQ(refusals.load(), kRefusedLinks * kTries);
    const QString said = QStringLiteral("too many links were waiting");
    ASSERT_TRUE(WaitUntil([&] { return !captured.LinesWith(said).isEmpty(); }, 20000));
    const QStringList lines = captured.LinesWith(said);
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    const QString expected = QStringLiteral("Orrindel: too many links were waiting; %1 were refused");
    EXPECT_EQ(lines[0].toStdString(), expected.arg(kRefusedLinks).toStdString());
}

TEST_F(InstanceTest, RefusedFramesAreIgnoredAndTheChannelStaysOpen)
{
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    QStringList received;
    QObject::connect(channel.get(), &TInstanceChannel::HandOverReceived,
                     [&](const QString& Text) { received << Text; });
    QByteArray otherTag = EncodeHandOverFrame(QStringLiteral("orrindel://bible/Gen 1:1"));
    otherTag[0] = char(otherTag[0] + 1);
    // Announces more than 64 KiB and sends nothing after the header.
    const QByteArray oversized = QByteArray::fromHex("4b06000001000100");
    // Sent from another thread: the answer comes from this thread's loop.
    const auto send = [&](const QByteArray& frame) {
        std::atomic<int> result{-1};
        std::thread sender([&] { result = int(TInstanceChannel::SendFrame(channel->SocketName(), frame)); });
        WaitUntil([&] { return result >= 0; });
        sender.join();
        return TInstanceChannel::TSend(result.load());
    };
    for (const QByteArray& frame : {otherTag, oversized})
        EXPECT_EQ(send(frame), TInstanceChannel::TSend::snNotTaken) << "a refused frame is not answered";
    // A sound frame after them still arrives, and only it.
    EXPECT_EQ(send(EncodeHandOverFrame(QStringLiteral("orrindel://bible/Gen 1:2"))),
              TInstanceChannel::TSend::snTaken);
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
    // The refused frames' connections were closed before their senders heard back: nothing of them
    // can come later. What is queued runs now.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QStringList{QStringLiteral("orrindel://bible/Gen 1:2")});
    EXPECT_EQ(Services.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/Gen 1:2 0 1 -")});
}

// Connections that send nothing used to be kept for ever: past the bound they are closed at once,
// and every one that brings no whole frame is closed after a while. Links still arrive.
TEST_F(InstanceTest, SilentConnectionsAreBoundedAndClosed)
{
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    constexpr int kExtra = 4;
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < TInstanceChannel::kMaxConnections + kExtra; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(channel->SocketName());
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
    }
    const auto closed = [&] {
        return int(std::count_if(silent.begin(), silent.end(), [](const auto& socket) {
            return socket->state() == QLocalSocket::UnconnectedState;
        }));
    };
    WaitUntil([&] { return closed() >= kExtra; }, 1000);
    EXPECT_EQ(closed(), kExtra) << "only the connections past the bound are closed at once";
    EXPECT_TRUE(WaitUntil([&] { return closed() == int(silent.size()); },
                          TInstanceChannel::kFrameTimeoutMilliseconds + 3000))
        << "a connection without a whole frame is closed in time";

    const TPeerRun run =
        RunPeer({QStringLiteral("send"), QStringLiteral("5000"), QStringLiteral("orrindel://bible/Gen 1:3")});
    EXPECT_EQ(run.Output, QStringLiteral("handed-over"));
    EXPECT_EQ(Services.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/Gen 1:3 0 1 -")});
}

// At the process's file limit an accept fails, and the server closes itself and deletes its socket:
// the channel listens again, and the next link arrives.
TEST_F(InstanceTest, ListensAgainAfterAFailedAccept)
{
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    // A low limit a little above what is open, then every handle left taken.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = rlim_t(QDir(QStringLiteral("/proc/self/fd")).count()) + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::dup(client)) >= 0;)
        fillers.push_back(fd);
    const int error = errno;
    ASSERT_EQ(error, EMFILE);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(channel->SocketName());
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The server's failed accept closes it, and with it the connection waiting to be accepted.
    EXPECT_TRUE(WaitUntil([&] {
        pollfd hangUp{client, POLLIN, 0};
        return ::poll(&hangUp, 1, 0) > 0;
    }));
    for (const int fd : fillers)
        ::close(fd);
    ::close(client);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);

    const TPeerRun run =
        RunPeer({QStringLiteral("send"), QStringLiteral("5000"), QStringLiteral("orrindel://bible/Gen 1:4")});
    EXPECT_EQ(run.Output, QStringLiteral("handed-over"));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Services.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/Gen 1:4 0 1 -")});
}

// --- The lock ---------------------------------------------------------------------------------

TEST_F(InstanceTest, SecondInstanceGivesUpWhenTheHolderNeverListens)
{
    QLockFile holder(Runtime.filePath(QLatin1String(kInstanceLockFileName)));
    ASSERT_TRUE(holder.tryLock(0));
    QElapsedTimer clock;
    clock.start();
    const TPeerRun run =
        RunPeer({QStringLiteral("send"), QStringLiteral("600"), QStringLiteral("orrindel://bible/Gen 1:1")});
    EXPECT_EQ(run.Output, QStringLiteral("gave-up"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_GE(clock.elapsed(), 600) << "it kept trying for the time it was given";
}

TEST_F(InstanceTest, SecondInstanceRunsWhenTheHolderEndsWhileItWaits)
{
    QLockFile holder(Runtime.filePath(QLatin1String(kInstanceLockFileName)));
    ASSERT_TRUE(holder.tryLock(0));
    QProcess peer;
    peer.start(kPeer, {QStringLiteral("send"), QStringLiteral("10000")});
    ASSERT_TRUE(peer.waitForStarted());
    // Unlocked once the peer found the lock held and sleeps before its next try.
    EXPECT_TRUE(WaitUntil([&] { return ProcessSleeps(peer.processId()); }));
    holder.unlock();
    ASSERT_TRUE(peer.waitForFinished(15000));
    EXPECT_EQ(QString::fromLocal8Bit(peer.readAllStandardOutput()).trimmed(), QStringLiteral("running"));
    EXPECT_EQ(peer.exitCode(), 2);
}

TEST_F(InstanceTest, CrashedHoldersLockAndSocketAreTakenOver)
{
    QProcess holder;
    holder.start(kPeer, {QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForReadyRead(15000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("listening"));
    // While it lives, nobody else takes the lock.
    TInstanceChannel rival(InstanceRuntimeFolder(nullptr));
    QLockFile probe(rival.LockFileName());
    EXPECT_FALSE(probe.tryLock(0));

    holder.kill(); // SIGKILL: no clean-up of lock file or socket
    ASSERT_TRUE(holder.waitForFinished());
    ASSERT_TRUE(QFileInfo::exists(rival.LockFileName()));
    ASSERT_TRUE(QFileInfo::exists(rival.SocketName()));

    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    EXPECT_TRUE(channel->HoldsLock());
    QStringList received;
    QObject::connect(channel.get(), &TInstanceChannel::HandOverReceived,
                     [&](const QString& Text) { received << Text; });
    const TPeerRun run =
        RunPeer({QStringLiteral("send"), QStringLiteral("5000"), QStringLiteral("orrindel://bible/Gen 1:1")});
    EXPECT_EQ(run.Output, QStringLiteral("handed-over"));
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(Services.Calls, QStringList{QStringLiteral("LoadResourceLink orrindel://bible/Gen 1:1 0 1 -")});
}

TEST_F(InstanceTest, SocketIsForThisUserOnly)
{
    QWidget window;
    const auto channel = BecomeRunningInstance(&window);
    const QFileInfo socket(channel->SocketName());
    ASSERT_TRUE(socket.exists());
    EXPECT_TRUE(socket.isAbsolute());
    EXPECT_EQ(socket.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

// --- The real program ---------------------------------------------------------------------------

/// Two starts of the built program with a home of their own. The main form's start-up belongs to
/// another part of the program and may not come up headless: the case is skipped when the first
/// start does not reach its event loop.
TEST_F(InstanceTest, ProgramStartedTwiceKeepsOneInstance)
{
    const QString program = QFileInfo(kProgram).canonicalFilePath();
    if (program.isEmpty())
        GTEST_SKIP() << "the program is not built";
    const QString folder = QFileInfo(program).path() + QLatin1Char('/');
    if (!MissingRequiredFiles(folder, [](const QString& Path) { return QFileInfo::exists(Path); }).isEmpty())
        GTEST_SKIP() << "the default library is not built beside the program";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());

    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = Runtime.filePath(QLatin1String(kHandOverSocketFileName));
    // Listening begins once the start-up has ended.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(socket) && first.state() == QProcess::Running && clock.elapsed() < 90000)
        first.waitForFinished(100);
    if (!QFileInfo::exists(socket)) {
        const QByteArray output = first.readAll();
        first.kill();
        first.waitForFinished();
        GTEST_SKIP() << "the first start did not reach its event loop: " << output.toStdString();
    }

    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("orrindel://bible/John 3:16")}}) {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, arguments);
        EXPECT_TRUE(second.waitForFinished(15000)) << "the second start ends";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
    }
    EXPECT_EQ(first.state(), QProcess::Running) << "the first start runs on";
    first.kill();
    first.waitForFinished();
}

} // namespace
