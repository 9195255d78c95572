#include "mainwindow/widgets/window/ProgramEnd.h"

#include "tools/widgets/FormBigProgress.h"
#include "tools/widgets/FormLinkAudio.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

/// How often the end looks again whether the loops inside the program's own have ended, in ms.
constexpr int kNestedLoopRetryMs = 10;

/// Ends `Dialog` for the program's end, asking nothing. A window that runs a worker (a search, the
/// linking of chapter audio) must close only once its worker has ended, as its caller then reads what
/// the worker wrote: the worker is asked to stop, as the window's Stop and Abort do, and the window
/// closes itself when it has. Any other dialog is dismissed at once.
void DismissDialog(QDialog& Dialog)
{
    if (!RunsWorker(Dialog))
        Dialog.done(QDialog::Rejected);
    else if (auto* search = qobject_cast<TFormBigProgress*>(&Dialog))
        search->ButtonStopClick();
    else if (auto* audio = qobject_cast<TFormLinkAudio*>(&Dialog))
        audio->ButtonAbortClick();
}

/// Installed on the application once the program ends (or the start-up was told to end): a dialog
/// that shows from then on (a command's loop opening its dialog again after the message that was
/// dismissed, the start-up's next message) is dismissed as soon as its own loop runs, so the program
/// ends instead of waiting for an answer. A child of its owner: it goes, and stops dismissing, with the
/// owner.
class TLateDialogDismisser : public QObject
{
public:
    static constexpr const char* kName = "LateDialogDismisser";
    explicit TLateDialogDismisser(QObject* Parent) : QObject(Parent) { setObjectName(QLatin1String(kName)); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(Watched); dialog && dialog->isWindow())
                // Queued: the dialog's loop, not yet running while it shows, is the one that ends.
                QMetaObject::invokeMethod(
                    dialog,
                    [dialog] {
                        if (dialog->isVisible())
                            DismissDialog(*dialog);
                    },
                    Qt::QueuedConnection);
        return false;
    }
};

/// The top-level widgets, guarded: closing one may delete another.
QList<QPointer<QWidget>> TopLevelWidgets()
{
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : QApplication::topLevelWidgets())
        widgets << widget;
    return widgets;
}

} // namespace

bool RunsWorker(const QWidget& Window)
{
    if (auto* search = qobject_cast<const TFormBigProgress*>(&Window))
        return search->SearchThread() != nullptr;
    if (auto* audio = qobject_cast<const TFormLinkAudio*>(&Window))
        return audio->LinkThread() != nullptr;
    return false;
}

void DismissOpenDialogs(QObject& Owner)
{
    for (const QPointer<QWidget>& widget : TopLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget.data()); dialog && dialog->isVisible())
            DismissDialog(*dialog);
    // The code that showed a box may open a dialog again once the box is gone: that one goes too.
    if (!Owner.findChild<QObject*>(QLatin1String(TLateDialogDismisser::kName), Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new TLateDialogDismisser(&Owner));
}

TProgramEnd::TProgramEnd(QWidget& MainWindow, std::function<void()> Quit, QObject* Parent)
    : QObject(Parent), FMainWindow(MainWindow), FQuit(std::move(Quit))
{
}

void TProgramEnd::Finish()
{
    if (FMainWindow.isVisible())
        return;
    DismissOpenDialogs(*this);
    // The windows that are no dialogs: hints, tool windows, the help window, the image viewer.
    for (const QPointer<QWidget>& widget : TopLevelWidgets()) {
        if (!widget || widget == &FMainWindow || !widget->isVisible() ||
            qobject_cast<QDialog*>(widget.data()))
            continue;
        // A floating panel only hides: its close would take it out of the layout saved already.
        if (qobject_cast<QDockWidget*>(widget.data()) || !widget->close())
            if (widget)
                widget->hide();
    }
    QuitWhenWorkersEnded();
}

void TProgramEnd::QuitWhenWorkersEnded()
{
    bool running = false;
    for (const QPointer<QWidget>& widget : TopLevelWidgets())
        if (widget && RunsWorker(*widget)) {
            running = true;
            // Its window closes once the worker has ended and every write of it is done.
            connect(static_cast<QDialog*>(widget.data()), &QDialog::finished, this,
                    &TProgramEnd::QuitWhenWorkersEnded,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        }
    if (running)
        return;
    // A loop inside the program's own (a dialog's, the editor's wait for its page to hand the text
    // over for the save) finishes its work first: ending every loop now would cut that work short.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(kNestedLoopRetryMs, this, &TProgramEnd::QuitWhenWorkersEnded);
        return;
    }
    if (FQuit)
        FQuit();
}
