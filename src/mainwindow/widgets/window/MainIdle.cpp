#include "mainwindow/widgets/window/MainIdle.h"

#include "editor/html/EntryRecovery.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainStartupForms.h"
#include "modules/resource/BuildProgress.h"
#include "modules/search/ScanPreparation.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/FormTOC.h"
#include "panels/widgets/VerseListView.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/StartupFolders.h"
#include "platform/UnattendedEnd.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QGestureEvent>
#include <QInputDevice>
#include <QMenu>
#include <QSwipeGesture>
#include <QTimer>

#include <algorithm>

namespace {

/// Turns horizontal swipes over an HTML view into its history steps, as pen and touch flicks do:
/// a swipe to the left goes forward, one to the right goes back. Vertical and diagonal swipes are
/// left to the views (they scroll). A child of the main window, which it watches.
class TSwipeNavigation : public QObject
{
public:
    explicit TSwipeNavigation(QWidget& Window) : QObject(&Window) { Window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Gesture)
            return QObject::eventFilter(watched, event);
        auto* gestures = static_cast<QGestureEvent*>(event);
        auto* swipe = static_cast<QSwipeGesture*>(gestures->gesture(Qt::SwipeGesture));
        if (!swipe || swipe->state() != Qt::GestureFinished)
            return QObject::eventFilter(watched, event);
        const auto horizontal = swipe->horizontalDirection();
        if (swipe->verticalDirection() != QSwipeGesture::NoDirection ||
            horizontal == QSwipeGesture::NoDirection)
            return QObject::eventFilter(watched, event);
        gestures->accept(swipe);
        // The gesture's hot spot is in screen coordinates, as the flick point is.
        if (TFrameResourceView* view = TMain::ResourceViewAtPoint(swipe->hotSpot().toPoint())) {
            if (horizontal == QSwipeGesture::Left)
                view->DoForwardMessage();
            else
                view->DoBackMessage();
        }
        return true;
    }
};

/// A touch screen is attached; without one no swipe can come.
bool HaveTouchScreen()
{
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice* device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

} // namespace

TMainIdle::TMainIdle(TMain& Owner) : FOwner(Owner) {}

void TMainIdle::Install()
{
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool& Done) { ApplicationEvents1Idle(Done); });
    if (HaveTouchScreen())
        InstallSwipeNavigation();
}

void TMainIdle::InstallSwipeNavigation()
{
    if (FOwner.findChild<TSwipeNavigation*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    FOwner.grabGesture(Qt::SwipeGesture);
    new TSwipeNavigation(FOwner);
}

void TMainIdle::UseStartupForms(const std::shared_ptr<TMainStartupForms>& Forms)
{
    Reminders.OpenHelp = [this](int Context) { FOwner.ShowHelpContext(Context); };
    Reminders.OpenUpdateCheckPage = [this] { FOwner.PrefsCommands().OpenUpdateCheckPage(); };
    if (!Forms)
        return;
    if (Forms->HasUpdateReminder())
        Reminders.ShowUpdateReminder = [Forms](const QString& LaterCaption) {
            return Forms->ShowUpdateReminder(LaterCaption);
        };
    if (Forms->HasWelcome())
        Reminders.ShowWelcome = [Forms] { return Forms->ShowWelcome(); };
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

    if (FOwner.FSplash) {
        delete FOwner.FSplash;
        // The forms and the link run from the event loop, after this turn: the idle handlers (the
        // panels' page loading among them) keep running while a form's modal loop is open.
        QTimer::singleShot(0, &FOwner, [this] { RunFirstTurnWork(); });
    }

    UpdateVerseListMenuItems();

    // Work that changes what the library table of contents lists may leave its window disabled; it
    // comes back here.
    if (auto* toc = FOwner.findChild<TFormTOC*>(QString(), Qt::FindDirectChildrenOnly);
        toc && !toc->isEnabled())
        toc->setEnabled(true);

    if (FOwner.aqDockingControlResults)
        FOwner.aqDockingControlResults->CloseAction()->setEnabled(true);

    if (FOwner.FFrameBible_)
        Properties.LastBibleVerse = FOwner.FFrameBible_->Verse();

    RepairFocus();

    // A wrap of the toolbar bands asked for by sizing the window, or a reset by loaded positions.
    if (FOwner.FResetToolbarsOnIdle)
        FOwner.ResetToolbars(false, FOwner.FWrapToolbarsOnIdle);
}

void TMainIdle::RepairFocus()
{
    // A closed or disabled panel can stay the active one (closing a panel does not move the focus);
    // keys would then go nowhere. A view about to take the focus settles it itself.
    TDockingManager& docking = FOwner.Docking();
    TDockPanel* active = docking.ActiveControl();
    if (!active || !FOwner.isVisible() || PendingFocusView())
        return;
    const bool canFocus = docking.IsAutoHidden(active) || (active->isVisible() && active->isEnabled());
    if (canFocus)
        return;
    if (TDockPanel* last = FOwner.FLastShowDockingControl; last && last != active && last->isVisible()) {
        docking.SetActiveControl(last);
    } else {
        docking.ClearActiveControl();
        FOwner.ShowBibleView();
    }
}

void TMainIdle::RunFirstTurnWork()
{
    // Soon a worker builds what the Bibles' common scans read, the Bible shown first, so that the user's
    // first search reads kept tables. Not at once: the start's own work (the panels' pages, the
    // engine's processes) has the processor first, and a run that ends soon after it starts (a start
    // that handed its link over, a window closed at once) does not pay for tables nobody reads. A search
    // that comes before builds what it reads itself. Not once the window is closing: the panels and
    // the modules the worker reads are going.
    QTimer::singleShot(kScanPreparationDelayMs, &FOwner, [this] {
        if (FOwner.FScanPreparation || FOwner.FClosing || !FOwner.FDocking)
            return;
        FOwner.FScanPreparation = std::make_unique<TScanPreparation>(
            TScanPreparation::CurrentFirst(FOwner.Bibles(), FOwner.CurrentBible()));
    });
    AnnounceRecoveredText();
    TStartupReminders forms = Reminders;
    forms.Today = DateTimeFromDate(QDate::currentDate());
    // Without an update-check address (the default) there is nothing to remind of.
    if (FOwner.PrefsCommands().GetCheckUpdateURL().isEmpty())
        forms.ShowUpdateReminder = nullptr;
    RunStartupReminders(Properties, FOwner.FPrefs, forms);

    // Exactly once per run, after the forms are closed.
    const QString link = TakeCommandLineLink(CommandLineLinkPending, CommandLineArguments);
    if (!link.isEmpty())
        FOwner.LoadResourceLink(link, false, true, nullptr);
}

void TMainIdle::AnnounceRecoveredText()
{
    if (SettingsFolder.isEmpty())
        return;
    const QString folder = RecoveryFolder(SettingsFolder);
    // Also sweeps the folder and sets aside what it does not read, whether or not a message shows.
    const TRecoveryScan scan = ScanRecoveryFolder(folder);
    if ((scan.Unannounced.isEmpty() && scan.SetAside.isEmpty()) || !FOwner.FEnvironment.ShowMessage)
        return;
    FOwner.FEnvironment.ShowMessage(RecoveryAnnouncement(scan));
    // A termination request dismissed the message: nobody read it, and the next start tells again.
    if (UnattendedEnd() || TerminateRequested || scan.Unannounced.isEmpty())
        return;
    try {
        MarkRecoveriesAnnounced(folder, scan.Unannounced);
    } catch (const Exception& e) {
        FOwner.FEnvironment.ShowMessage(e.Message());
    }
}

void TMainIdle::CreateVerseListMenuItems(QMenu& File, QMenu& Edit)
{
    struct TItem
    {
        QAction** Item;
        const char* Name;
        const char* Caption;
        QKeySequence Shortcut;
        QMenu* Menu;
    };
    const TItem items[] = {
        {&FOwner.ExportVersefromVerseListtoFile1, "ExportVersefromVerseListtoFile1",
         "Export Verse from Verse List to File", QKeySequence(), &File},
        {&FOwner.PrintVersesfromVerseList1, "PrintVersesfromVerseList1", "Print Verses from Verse List",
         QKeySequence(), &File},
        {&FOwner.CopyAllVerses1, "CopyAllVerses1", "Copy All Verses from Verse List",
         QKeySequence(Qt::Key_F7), &Edit},
        {&FOwner.CopyAllReferences1, "CopyAllReferences1", "Copy All References from Verse List",
         QKeySequence(Qt::SHIFT | Qt::Key_F7), &Edit},
    };
    for (const TItem& row : items) {
        auto* item = new QAction(QString::fromLatin1(row.Caption), &FOwner);
        item->setObjectName(QLatin1String(row.Name));
        // The menu shows the verse list's keys; the list's own actions answer them, so the item's
        // shortcut counts only inside the open menu and never competes with them.
        item->setShortcut(row.Shortcut);
        item->setShortcutContext(Qt::WidgetShortcut);
        item->setEnabled(false);
        QObject::connect(item, &QAction::triggered, &FOwner, [this, item] {
            const auto bound = FBoundVerseListActions.find(item);
            if (bound != FBoundVerseListActions.end() && bound->second && bound->second->isEnabled())
                bound->second->trigger();
        });
        row.Menu->addAction(item);
        *row.Item = item;
    }
}

void TMainIdle::UpdateVerseListMenuItems()
{
    TFrameVerseListView* list = FOwner.FrameVerseList();
    const std::pair<QAction*, QAction*> bindings[] = {
        {FOwner.ExportVersefromVerseListtoFile1, list ? list->ActionExportVerseList : nullptr},
        {FOwner.CopyAllVerses1, list ? list->ActionCopyAll : nullptr},
        {FOwner.CopyAllReferences1, list ? list->ActionCopyRefs : nullptr},
        {FOwner.PrintVersesfromVerseList1, list ? list->ActionPrintVerseList : nullptr},
    };
    for (const auto& [item, action] : bindings) {
        if (!item)
            continue;
        QPointer<QAction>& bound = FBoundVerseListActions[item];
        if (bound != action) {
            bound = action;
            // Only on a change: setting an icon notifies the menus every time, which would wake the
            // event loop for another idle turn at once.
            if (action && (item == FOwner.CopyAllVerses1 || item == FOwner.CopyAllReferences1))
                item->setIcon(action->icon());
        }
        // A bound item follows its action, whose panel knows whether the list has anything to act on.
        bool enabled = action && action->isEnabled();
        if (item == FOwner.PrintVersesfromVerseList1 && FOwner.NoPrinterInstalled())
            enabled = false;
        item->setEnabled(enabled);
    }
}
