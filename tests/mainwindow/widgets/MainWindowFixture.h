#pragma once

// A main window started the way the program starts it, over a program folder made from the default
// library (target orrindel_default_library; the cases skip without it), with HOME in a temporary
// folder so no test touches the user's settings, and with the program's icon theme as the application
// object sets it (the tool bands show their icons). The target defines ORRINDEL_DEFAULT_LIBRARY_DIR.

#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "platform/UnattendedEnd.h"
#include "platform/widgets/ThemeIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

class TMainWindowFixture : public ::testing::Test
{
protected:
    static QString LibraryFolder() { return QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QLatin1Char('/'); }
    static bool HaveDefaultLibrary()
    {
        return QFileInfo::exists(LibraryFolder() + QStringLiteral("Modules/KJV.qv5bible"));
    }
    /// Lets deferred deletes and queued work run.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void SetUp() override
    {
        if (!HaveDefaultLibrary())
            GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
        static std::once_flag themed; // as the application object does at the program's start
        std::call_once(themed, ApplyProgramIconTheme);
        qputenv("HOME", FHome.path().toUtf8());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            qunsetenv(name);
        FProgram = FHome.path() + QStringLiteral("/program/");
        QDir().mkpath(FProgram + QStringLiteral("Modules"));
        ResetStartupFlags();
        CommandLineLinkPending = false;
        SuppressPanelShow = false;
        FSavedProperties = Properties;
    }
    void TearDown() override
    {
        FMain.reset();
        Properties = FSavedProperties;
        // A termination request's mark lasts as long as the program: the next case starts without it.
        SetUnattendedEnd(false);
    }

    /// The start-up's state as before a first start; a test that starts the window again calls it first.
    static void ResetStartupFlags()
    {
        StartupInProgress = true;
        StartupComplete = false;
        StartupAborted = false;
        TerminateRequested = false;
        ExitWithoutSavingLayout = false;
    }

    /// Puts the default library's data files and modules into the program folder (as links), except
    /// the files named in `Except` (relative to the folder, e.g. "Modules/Naves.qv5book").
    void LinkLibrary(const QStringList& Except = {})
    {
        QStringList files = {QStringLiteral("pmap.dat"), QStringLiteral("stgdat.qv6")};
        for (const QString& module : QDir(LibraryFolder() + QStringLiteral("Modules")).entryList(QDir::Files))
            files << QStringLiteral("Modules/") + module;
        for (const QString& file : files)
            if (!Except.contains(file)) {
                ASSERT_TRUE(QFile::link(LibraryFolder() + file, FProgram + file)) << file.toStdString();
            }
    }
    /// Starts the main window over the program folder; the start-up's messages go to `FMessages`.
    /// `Environment` may bring seams of its own (the results-tree factory).
    void StartMain(TMainStartupEnvironment Environment = {})
    {
        Environment.ProgramFolder = FProgram;
        Environment.ShowMessage = [this](const QString& text) { FMessages << text; };
        FMain = std::make_unique<TMain>(Environment);
        ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
    }

    /// Starts the window over the whole default library and shows it at 1200 x 800.
    void StartShownOverLibrary()
    {
        LinkLibrary();
        if (!HasFatalFailure())
            StartMain();
        if (HasFatalFailure())
            return;
        FMain->resize(1200, 800);
        FMain->show();
    }

    /// Starts the window again from a first start's flags and shows it at `Size`, its queued work done.
    void StartShownMain(const QSize& Size)
    {
        ResetStartupFlags();
        StartMain();
        if (!FMain)
            return;
        FMain->resize(Size);
        FMain->show();
        Settle();
    }

    /// The running window's Bible with `shortTitle`; null when none.
    TQVBibleModule* Bible(const QString& shortTitle) const
    {
        for (TQVBibleModule* b : FMain->Bibles())
            if (b->ShortTitle() == shortTitle)
                return b;
        return nullptr;
    }

    QTemporaryDir FHome;
    QString FProgram;
    QStringList FMessages;
    std::unique_ptr<TMain> FMain;
    TQVProperties FSavedProperties;
};
