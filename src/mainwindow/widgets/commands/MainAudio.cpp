/*
 * Connects the main window's audio actions to one player, FPlayer, which lives as long as this
 * object. InitializeAudio sets the player up from the link file and may run again at any time, for
 * the configuration dialog calls it back; it ends in UpdateActions, so the pause action follows
 * the player's state. Playing itself is started by the panels, which the pause action picks by
 * what is active.
 */
#include "mainwindow/widgets/commands/MainAudio.h"

#include "mainwindow/widgets/window/Main.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/Exception.h"
#include "platform/StartupFolders.h"
#include "tools/widgets/FormConfigureAudio.h"
#include "tools/widgets/MultimediaAudioMedia.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace {

void ShowAudioError(QWidget* Parent, const QString& Text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orrindel"), Text, QMessageBox::Ok, Parent);
    // Plain text keeps characters such as '<' in a message from being taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TMainAudio::TMainAudio(TMain& Owner)
    : FOwner(Owner), FPlayer([&Owner](const QString& Text) { ShowAudioError(&Owner, Text); })
{
}

TMainAudio::~TMainAudio()
{
    // The dialog holds FPlayer's address and callbacks into this object, so it must go before the
    // members do. Deleting null is harmless when it was never opened.
    delete FFormConfigureAudio.data();
}

TFormConfigureAudio* TMainAudio::FormConfigureAudio() const
{
    return FFormConfigureAudio.data();
}

void TMainAudio::CreateActions(QMenu& Menu)
{
    ActionConfigureBibleAudio = Menu.addAction(QIcon::fromTheme(QStringLiteral("audio-volume-high")),
                                               QStringLiteral("Configure Bible Audio..."));
    ActionConfigureBibleAudio->setObjectName(QStringLiteral("ActionConfigureBibleAudio"));
    QObject::connect(ActionConfigureBibleAudio, &QAction::triggered, &FOwner,
                     [this] { ActionConfigureBibleAudioExecute(); });
    ActionAudioPauseResume = Menu.addAction(QIcon::fromTheme(QStringLiteral("media-playback-pause")),
                                            QStringLiteral("Pause/Resume Audio"));
    ActionAudioPauseResume->setObjectName(QStringLiteral("ActionAudioPauseResume"));
    // Its keys work wherever the focus is in the main window.
    ActionAudioPauseResume->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(ActionAudioPauseResume, &QAction::triggered, &FOwner,
                     [this] { ActionAudioPauseResumeExecute(); });
    UpdateActions();
}

QString TMainAudio::AudioLinkDataFileName() const
{
    // The name is appended directly, so SettingsFolder has to end with a separator. An empty
    // result makes InitializeAudio leave the player freed.
    return SettingsFolder.isEmpty() ? QString() : SettingsFolder + QStringLiteral("audiolinks");
}

void TMainAudio::InitializeAudio()
{
    // Releasing the old player first makes a repeated call start afresh, and leaves no audio when
    // a condition below fails.
    FPlayer.FreeAudioPlayer();
    const QString file = AudioLinkDataFileName();
    if (!file.isEmpty() && QFileInfo::exists(file) && FOwner.KJVBible()) {
        try {
            FPlayer.InitAudioPlayer(std::make_unique<TMultimediaAudioMedia>(true), FOwner.KJVBible());
            FPlayer.LoadAudioLinks(file);
        } catch (const Exception& e) {
            if (!FOwner.Splash())
                ShowAudioError(&FOwner, QStringLiteral("Error initializing audio. ") + e.Message());
            // Loading the links can fail after the player was set up; this undoes the
            // half-finished start.
            FPlayer.FreeAudioPlayer();
        }
    }
    UpdateActions();
}

void TMainAudio::UpdateActions()
{
    // InitializeAudio may run before CreateActions has made the action.
    if (!ActionAudioPauseResume)
        return;
    const bool available = FPlayer.IsAudioAvailable();
    ActionAudioPauseResume->setEnabled(available);
    // Without audio the action gives up Pause and Ctrl+Space.
    if (available)
        ActionAudioPauseResume->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::CTRL | Qt::Key_Space)});
    else
        ActionAudioPauseResume->setShortcuts({QKeySequence(Qt::Key_NumLock)});
}

void TMainAudio::ActionAudioPauseResumeExecute()
{
    // One key serves three states: playing audio pauses, paused audio resumes, and otherwise a new
    // start is chosen by the active panel.
    if (FPlayer.IsAudioPlaying()) {
        FPlayer.PauseAudio();
        return;
    }
    if (FPlayer.IsAudioPaused()) {
        FPlayer.PlayOrResumeAudio();
        return;
    }
    if (!FPlayer.IsAudioAvailable())
        return;
    QWidget* active = FOwner.ActivePanelFrame();
    if (auto* bible = qobject_cast<TFrameBibleView*>(active)) {
        bible->DoPlayChapterAudio();
        return;
    }
    // A verse list plays only with verse timing; without it control falls through to the main
    // Bible panel, which plays its chapter if visible.
    if (auto* list = qobject_cast<TFrameVerseListView*>(active); list && FPlayer.HasAudioVerseTiming()) {
        list->PlayVerseListAudio();
        return;
    }
    if (TFrameBibleView* main = FOwner.FrameBible(); main && main->isVisible())
        main->DoPlayChapterAudio();
}

void TMainAudio::ActionConfigureBibleAudioExecute()
{
    // Made on first use and kept, so the services are filled once. The player's address stays good
    // because InitializeAudio sets up FPlayer in place.
    if (!FFormConfigureAudio) {
        TConfigureAudioServices services;
        services.Player = &FPlayer;
        services.WorkBible = FOwner.KJVBible();
        services.AudioLinkDataFileName = AudioLinkDataFileName();
        services.InitializeAudio = [this] { InitializeAudio(); };
        services.ShowHelpContext = [this](int Context) { FOwner.ShowHelpContext(Context); };
        services.Prefs = &FOwner.Prefs();
        FFormConfigureAudio = new TFormConfigureAudio(std::move(services), &FOwner);
    }
    FFormConfigureAudio->exec();
}
