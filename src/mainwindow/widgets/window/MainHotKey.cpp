#include "mainwindow/widgets/window/MainHotKey.h"

#include "editor/widgets/EditorForm.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/commands/MainCopying.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/X11HotKeyDesktop.h"
#include "platform/widgets/MRUComboBox.h"
#include "platform/widgets/TrySetFocus.h"
#include "tools/widgets/DLGExportVerses.h"
#include "tools/widgets/DLGVerseFormat.h"

#include <QAction>
#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

namespace {

/// Where a refused grab is told on standard error too, for a user who started from a terminal.
Q_LOGGING_CATEGORY(lcHotKey, "orrindel.hotkey")

/// The shown dialog of type `T` among the program's windows; null when none shows.
template <typename T>
T* ShownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

/// Clears the program-wide busy flag of the paste run however the run ends.
struct TBusyScope
{
    TBusyScope() { HotKeyBusy = true; }
    ~TBusyScope() { HotKeyBusy = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

void BringForward(QWidget& Window)
{
    if (Window.isMinimized())
        Window.showNormal();
    Window.raise();
    Window.activateWindow();
}

} // namespace

const QString TMainHotKey::kPasteKeys = QStringLiteral("{^v}");
const QString TMainHotKey::kRefused =
    QStringLiteral("Ctrl+Alt+V is in use by another program: the system-wide hotkey is off.");

TMainHotKey::TMainHotKey(TMain& Owner, std::shared_ptr<IHotKeyDesktop> Desktop)
    : QObject(&Owner), FOwner(Owner), FDesktop(Desktop ? std::move(Desktop) : MakeX11HotKeyDesktop())
{
}

TMainHotKey::~TMainHotKey()
{
    if (FRegistered)
        FDesktop->Ungrab();
}

QString TMainHotKey::Unavailable() const
{
    return FDesktop->Unavailable();
}

QString TMainHotKey::Problem() const
{
    const QString unavailable = Unavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    return FEnabled && !FRegistered ? kRefused : QString();
}

void TMainHotKey::EnableHotKey(bool Enabled)
{
    FEnabled = Enabled;
    if (!Enabled) {
        if (FRegistered)
            FDesktop->Ungrab();
        FRegistered = false;
        return;
    }
    if (FRegistered || !Unavailable().isEmpty())
        return;
    // The press arrives in the middle of the window system's event handling: the run, with its modal
    // dialog, starts from the event loop instead.
    FRegistered = FDesktop->Grab([this](std::uint32_t Time) {
        QMetaObject::invokeMethod(this, [this, Time] { fisHotKey1HotKey(Time); }, Qt::QueuedConnection);
    });
    if (!FRegistered && !FRefusalTold) {
        FRefusalTold = true;
        qCWarning(lcHotKey).noquote() << kRefused;
        // After the start-up's own status texts; the next hint replaces it.
        QMetaObject::invokeMethod(
            this, [this] { FOwner.SetStatusText(kRefused, false); }, Qt::QueuedConnection);
    }
}

bool TMainHotKey::IsMainWindow(TDesktopWindow Window) const
{
    return Window != 0 && Window == TDesktopWindow(FOwner.internalWinId());
}

void TMainHotKey::fisHotKey1HotKey(std::uint32_t Time)
{
    const TDesktopWindow previous = FDesktop->ActiveWindow();
    BringForward(FOwner);
    if (auto* format = ShownDialog<TDLGVerseFormat>())
        format->reject();
    if (auto* copy = ShownDialog<TDLGExportVerses>()) {
        BringForward(*copy);
        TrySetFocus(copy->RzMRUComboBoxRange);
        return;
    }
    if (!HotKeyBusy)
        RunPaste(previous, Time);
}

void TMainHotKey::RunPaste(TDesktopWindow Previous, std::uint32_t Time)
{
    // Busy until the keys went out, also while the window manager is asked for the window.
    const auto busy = std::make_shared<TBusyScope>();
    FOwner.Copying().ActionCopyVersesExecute();
    const TDLGExportVerses& dialog = FOwner.Copying().DLGExportVerses();
    // Nothing went to the clipboard without a Bible to copy from either.
    const bool chosen = !dialog.RefList.empty() && dialog.ChosenBible();

    TEditorForm* editor = FOwner.FEditorForm.get();
    if (editor && Previous != 0 && Previous == TDesktopWindow(editor->internalWinId())) {
        BringForward(*editor);
        if (chosen && editor->ActionPaste)
            editor->ActionPaste->trigger();
        return;
    }
    if (Previous == 0 || IsMainWindow(Previous))
        return;
    // A window that closed meanwhile gets nothing; the verses stay on the clipboard.
    const QPointer<TMainHotKey> self(this);
    FDesktop->ActivateWindow(Previous, Time, [self, chosen, busy](bool Activated) {
        if (self && Activated && chosen)
            self->FDesktop->SendKeys(kPasteKeys);
    });
}
