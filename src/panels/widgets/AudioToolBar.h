#pragma once

#include <QToolBar>

class TStudyTools;

class QAction;
class QTimer;

/// What the Bible panel's and the results panel's audio toolbars (ToolBarAudio) share: the four
/// transport buttons Stop, Play/Pause, Step Back and Step Forward (31 by 30, images of the audio image
/// list, Stop disabled at first), the 80 ms poll timer (stopped; the owner connects it and runs it
/// while audio plays), and the meter-style background. The owner connects the actions' handlers.
///
/// A child of its panel. User-interface thread only.
class TAudioToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit TAudioToolBar(QWidget* panel);

    /// Shows `image` (an index of the audio image list) on Play/Pause when it is not shown already.
    void SetPlayPauseImage(int image);

    // --- components (owned by the bar; named as in the form descriptions)
    QAction* ActionAudioStop = nullptr;
    QAction* ActionAudioPlayPause = nullptr;
    QAction* ActionAudioStepBack = nullptr;
    QAction* ActionAudioStepFwd = nullptr;
    QTimer* TimerAudio = nullptr; ///< 80 ms poll while something plays

protected:
    /// The player (`StudyTools`) when chapter audio is available; null otherwise.
    static TStudyTools* AvailablePlayer();
    /// True when the background runs flat to the panel's left edge (a clone panel's bar).
    virtual bool FlatBackground() const = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    int FPlayPauseImage = -1;
};
