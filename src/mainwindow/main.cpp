// The program block of Orrindel6: one running instance per user, the required data files, then the
// main form and the event loop.

#include "mainwindow/state/ApplicationInfo.h"
#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/state/SingleInstance.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/InstanceChannel.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainHelpers.h"
#include "mainwindow/widgets/window/ProgramEnd.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/settings/CustomScale.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/OrrindelApplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

/// The program link of the command line; there are no switches. An argument that is not taken is
/// named on stderr.
std::optional<QString> ProgramLinkArgument(bool& Refused)
{
    QString refusal;
    const std::optional<QString> link = CommandLineLink(CommandLineArguments, &refusal);
    Refused = !refusal.isEmpty();
    if (Refused)
        std::fprintf(stderr, "Orrindel: the command line's argument is not used: %s\n",
                     refusal.toLocal8Bit().constData());
    return link;
}

/// The touch scale-up is read from the user's settings and applied before any form exists.
void PrepareTouchScaling()
{
    try {
        const TSettingsStore settings(UserSettingsFileName());
        ReadScaleUpControls(settings);
    } catch (const Exception&) {
        // An unreadable settings file leaves the scale-up off; the main form reports the file.
    }
    ApplyTouchScaleAdjustment();
}

/// How the program draws, chosen before the window system and the browser engine start: without
/// OpenGL (Qt Quick's software back end, no xcb GL integration). The pages are text; this saves about
/// 90 MB over the process tree and a good part of a second to the first page. A variable the user set
/// already is left as it is. The engine keeps its own rule of one renderer process per view: a shared
/// renderer would save only about 10 MB, and a crash of it would blank every view at once.
void ChooseDrawing()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

/// Run as root (a fresh machine, CI, a container), the browser engine refuses to start its sandbox
/// and with it every page: it starts without one, and the user is told so once.
void AllowEngineWithoutSandboxForRoot()
{
    if (geteuid() != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fprintf(stderr, "Orrindel: running as root: the browser engine starts without its sandbox\n");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        CommandLineArguments << QString::fromLocal8Bit(argv[i]);
    // Qt and the engine take switches from the arguments they are given (a platform plug-in, a style,
    // the engine's own switches, some of which turn its protections off); a program link handed over by
    // the desktop must not become one. They get the program's name alone.
    char fallbackName[] = "Orrindel6";
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;

    // Before any application object: a second instance hands over its argument and ends without
    // starting the window system or the browser engine.
    QString folderError;
    const QString runtimeFolder = InstanceRuntimeFolder(&folderError);
    if (runtimeFolder.isEmpty())
        std::fprintf(stderr, "Orrindel: %s\n", folderError.toLocal8Bit().constData());
    TInstanceChannel channel(runtimeFolder);
    bool refused = false;
    switch (channel.Claim(ProgramLinkArgument(refused))) {
    case TInstanceChannel::TClaim::clRunning:
        break;
    case TInstanceChannel::TClaim::clHandedOver:
        return refused ? 1 : 0;
    case TInstanceChannel::TClaim::clGaveUp:
        std::fprintf(stderr, "Orrindel: another instance runs but did not take the link from this start\n");
        return 1;
    }

    const QString programFolder = ProgramFolder();
    const QString missing =
        MissingRequiredFiles(programFolder, [](const QString& Path) { return QFileInfo::exists(Path); });
    if (!missing.isEmpty()) {
        QApplication messageApp(qtArgc, qtArgv);
        // A request to end the program dismisses the message; it ends with code 0 all the same.
        TTerminationSignals termination;
        QObject::connect(&termination, &TTerminationSignals::TerminationRequested, &messageApp,
                         [&termination] { EndStartupForTermination(termination); });
        QMessageBox::critical(nullptr, QLatin1String(kApplicationTitle), MissingFilesMessage(missing));
        return 0;
    }

    ChooseDrawing();
    AllowEngineWithoutSandboxForRoot();
    TOrrindelApplication app(qtArgc, qtArgv);
    // The system shutting down, a terminal closing or the desktop logging out: before the window shows
    // (a start-up message open), the start-up ends, saving nothing; once it shows, the window closes the
    // way the user would.
    TTerminationSignals termination;
    // However main ends from here on, a request during the teardown that follows changes nothing.
    const std::unique_ptr<TTerminationSignals, void (*)(TTerminationSignals*)> quietTeardown(
        &termination, [](TTerminationSignals* Signals) { Signals->IgnoreRequestsFromNowOn(); });
    TMain* shownForm = nullptr;
    TProgramEnd* programEnd = nullptr;
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, &app, [&] {
        if (!shownForm) {
            EndStartupForTermination(termination);
            return;
        }
        channel.StopListening();
        CloseForTermination(*shownForm);
        // Also when the window had closed already: what keeps the program from ending goes now.
        programEnd->Finish();
    });
    termination.FollowSessionEnd(app);
    // The settings folder follows the application name; the display name stays empty so that Qt
    // appends nothing to window titles.
    app.setApplicationName(QStringLiteral("Orrindel"));
    InstallMainExceptionHandler();
    PrepareTouchScaling();
    HelpFile = programFolder + QLatin1String(kHelpFolderName) + u'/' + QLatin1String(kHelpContentsPage);

    // Dialogs and tool windows are created on first use, not here.
    std::unique_ptr<TMain> mainForm;
    try {
        mainForm = std::make_unique<TMain>();
        if (TerminateRequested)
            return 0;
        if (!MainCaptionMatches(mainForm->windowTitle()))
            throw Exception(QLatin1String(kTitleMismatchMessage));
    } catch (const std::exception& e) {
        TOrrindelApplication::ShowException(e);
        return 1;
    }
    // Once the window has closed, the program ends whatever else is open or running.
    TProgramEnd end(*mainForm, [] { QCoreApplication::exit(0); });
    QObject::connect(mainForm.get(), &TMain::Closed, &end, &TProgramEnd::Finish, Qt::QueuedConnection);
    programEnd = &end;
    mainForm->show();
    shownForm = mainForm.get();
    if (!channel.Listen(mainForm.get()))
        std::fprintf(stderr, "Orrindel: cannot accept links from other instances: %s\n",
                     channel.ErrorString().toLocal8Bit().constData());
    const int result = app.exec();
    // The window and the application object go after the handler: a request from now on does nothing.
    termination.IgnoreRequestsFromNowOn();
    shownForm = nullptr;
    programEnd = nullptr;
    channel.StopListening();
    return result;
}
