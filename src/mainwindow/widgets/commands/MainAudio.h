#pragma once

#include "tools/audio/ChapterAudioPlayer.h"

#include <QPointer>

class QAction;
class QMenu;
class TFormConfigureAudio;
class TMain;

/// The main window's chapter audio: the player over the KJV and the link file, its set-up
/// (InitializeAudio), and the commands "Configure Bible Audio..." and "Pause/Resume Audio".
class TMainAudio
{
public:
    explicit TMainAudio(TMain& Owner);
    ~TMainAudio();

    /// Appends both commands to `Menu`.
    void CreateActions(QMenu& Menu);
    /// Sets the player up anew from the link file "audiolinks" in the settings folder, when it
    /// exists; an error leaves audio off and is shown unless the start-up's splash window is up.
    void InitializeAudio();
    void ActionAudioPauseResumeExecute();
    void ActionConfigureBibleAudioExecute();
    /// Enables "Pause/Resume Audio" while audio is available, with the Pause key and Ctrl+Space as its
    /// keys then.
    void UpdateActions();

    TChapterAudioPlayer& Player() { return FPlayer; }
    /// The link file's full path; empty before the settings folder is known.
    QString AudioLinkDataFileName() const;
    /// The audio dialog once it has been shown, else null.
    TFormConfigureAudio* FormConfigureAudio() const;

    QAction* ActionConfigureBibleAudio = nullptr;
    QAction* ActionAudioPauseResume = nullptr;

private:
    TMain& FOwner;
    TChapterAudioPlayer FPlayer;
    QPointer<TFormConfigureAudio> FFormConfigureAudio;
};
