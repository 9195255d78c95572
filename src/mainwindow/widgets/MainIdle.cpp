#include "mainwindow/widgets/MainIdle.h"

#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/Main.h"
#include "modules/resource/BuildProgress.h"
#include "modules/settings/QVProperties.h"
#include "platform/IdleDispatcher.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>

TMainIdle::TMainIdle(TMain& Owner) : FOwner(Owner) {}

void TMainIdle::Install()
{
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool& Done) { ApplicationEvents1Idle(Done); });
}

void TMainIdle::ApplicationEvents1Idle(bool& Done)
{
    (void)Done;
    // Idle turns also run inside the start-up's message boxes; the splash window, the reminders and
    // the command-line link wait until the sequence has ended, and a stopped start does nothing more.
    if (StartupInProgress || TerminateRequested)
        return;

    FOwner.FPanelsPlaced = true;

    // Operations on many panels switch the window's painting off; it always comes back here.
    if (!FOwner.updatesEnabled() && !FOwner.FClosing)
        FOwner.setUpdatesEnabled(true);

    if (FOwner.FocusResultsOnIdle) {
        FOwner.FocusResultsOnIdle = false;
        if (TFrameVerseListView* list = FOwner.FindVerseList(FOwner.ActiveSearchPanel()))
            list->FocusViewer();
    }

    // A module build may leave its progress window up when it ended in an error.
    if (auto* progress = dynamic_cast<QWidget*>(FormImportProgress); progress && progress->isVisible())
        FormImportProgress->HideProgress();

    if (FOwner.FSplash)
        FirstTurn();

    const QString link = TakeCommandLineLink(CommandLineLinkPending, QCoreApplication::arguments());
    if (!link.isEmpty())
        FOwner.LoadResourceLink(link, false, true, nullptr);

    if (FOwner.aqDockingControlResults)
        FOwner.aqDockingControlResults->CloseAction()->setEnabled(true);

    if (FOwner.FFrameBible_)
        Properties.LastBibleVerse = FOwner.FFrameBible_->Verse();
}

void TMainIdle::FirstTurn()
{
    delete FOwner.FSplash;
    TStartupReminders forms = Reminders;
    forms.Today = DateTimeFromDate(QDate::currentDate());
    RunStartupReminders(Properties, FOwner.FPrefs, forms);
}
