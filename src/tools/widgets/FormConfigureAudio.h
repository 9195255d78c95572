#pragma once

#include "modules/settings/QVProperties.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class TChapterAudioPlayer;
class TFormLinkAudio;
class TPrefsColorBox;
class TQVBibleModule;
class TSettingsStore;

/// The audio dialog's topic in the help file.
inline constexpr int kConfigureAudioHelpContext = 1717;

/// What the audio configuration dialog works on; all given by the main window.
struct TConfigureAudioServices
{
    TChapterAudioPlayer* Player = nullptr;
    /// The Bible chapters are numbered by (the KJV).
    const TQVBibleModule* WorkBible = nullptr;
    /// The link file "audiolinks" in the settings folder.
    QString AudioLinkDataFileName;
    /// Sets chapter audio up anew from the link file.
    std::function<void()> InitializeAudio;
    /// Opens a topic of the help file.
    std::function<void(int HelpContext)> ShowHelpContext;
    /// The settings store, which takes the colour box's custom colours at once on OK; may be null.
    TSettingsStore* Prefs = nullptr;
};

/// The "Configure Bible Audio" dialog: links a folder of chapter audio files (on a worker, behind
/// the linking progress window), verifies and removes the links, and holds the playback options.
class TFormConfigureAudio : public QDialog
{
    Q_OBJECT

public:
    TFormConfigureAudio(TConfigureAudioServices Services, QWidget* Parent = nullptr);
    ~TFormConfigureAudio() override;

    QPushButton* ButtonLink = nullptr;
    QPushButton* ButtonVerify = nullptr;
    QPushButton* ButtonRemove = nullptr;
    QLabel* LabelChapterOnly = nullptr;
    QLabel* LabelVerseTiming = nullptr;
    QCheckBox* CheckPlayButton = nullptr;
    QCheckBox* CheckHilight = nullptr;
    /// The highlight colour; its menu's "Default" gives the colour the program starts with.
    TPrefsColorBox* ButtonColor = nullptr;
    QCheckBox* CheckAutoScroll = nullptr;
    QCheckBox* CheckEstimated = nullptr;
    QCheckBox* CheckPlayThrough = nullptr;
    QPushButton* ButtonOK = nullptr;
    TFormLinkAudio* FormLinkAudio = nullptr;

    void ButtonLinkClick();
    void ButtonVerifyClick();
    void ButtonRemoveClick();
    void ButtonOKClick();
    void RefreshButtons();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    /// Writes the chosen links; false after an error, which has been shown.
    bool SaveLinks();

    TConfigureAudioServices FServices;
};
