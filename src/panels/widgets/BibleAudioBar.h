#pragma once

#include "panels/widgets/AudioToolBar.h"
#include "render/html/StudyTools.h"

#include <functional>

class QAction;
class QLabel;
class QTimer;
class TFrameBibleView;

/// The audio bar of a Bible panel (ToolBarAudio): the transport buttons of every audio bar, the
/// progress meter between the position labels, and the panel's audio commands (playing the chapter,
/// a verse, from a verse on, the play widgets in the text).
///
/// Playback belongs to the one shared chapter-audio player (`StudyTools`), which records the panel
/// that started it (its PlayerView). Every panel's bar polls the player on each idle turn and, while
/// something plays, every 80 ms (UpdateAudioControls); only the bar of the panel that started the
/// playback shows progress, marks the verse being read and may step, pause or seek. Without a player
/// (no `StudyTools`) or without chapter audio the bar stays hidden and its commands do nothing.
///
/// The bar is a child of its panel and lives as long as the panel; it reads the panel's chapter and
/// view and moves the panel when playback crosses chapters. User-interface thread only.
class TBibleAudioBar : public TAudioToolBar
{
    Q_OBJECT

public:
    explicit TBibleAudioBar(TFrameBibleView& panel);

    // --- the panel's audio interface
    /// Plays the whole chapter on show from its beginning, when audio is available.
    void DoPlayChapterAudio();
    /// True while this panel's playback plays with verse timing and the text follows the verse read
    /// (the panel then does not scroll the text itself when it renders the chapter anew).
    bool AudioScrolling() const;
    /// Forgets the marked verse and stops and clears this panel's playback (not another panel's).
    void StopOwnAudio();
    /// The play widget of absolute verse `Index` was clicked: stops playback when that verse is being
    /// read in this panel's playback; otherwise plays from the verse on (a Shift-click: the verse
    /// alone).
    void OnBibleVersePlayAudioEvent(int Index, bool ShiftClicked);
    /// The polling step: the bar's visibility, buttons, labels and meter, the mark on the verse being
    /// read, going on at a chapter's end, and the page's play widgets.
    void UpdateAudioControls();

    // --- right-click items (the panel's menu calls these)
    /// Captions, visibility and tag (data: the verse `V`) of PUPlayVerse and PUPlayVerseContinuous for
    /// verse reference `R`.
    void PreparePlayVerseItems(QAction* PUPlayVerse, QAction* PUPlayVerseContinuous, const QString& R, int V);
    /// PUPlayVerse: verse `V` alone.
    void PlayVerse(int V);
    /// PUPlayVerseContinuous: from verse `V` to the end of its chapter, `V` made the active verse.
    void PlayVerseContinuous(int V);

    // --- transport (the actions run these)
    void AudioPlayPause();
    void AudioStop();
    void AudioStepBack();
    void AudioStepFwd();
    /// A click at `X` (pixels) on the meter: seeks when the meter shows this panel's playback.
    void MeterClick(int X);
    /// Plays the chapter after the one on show and shows it; nothing after the Bible's last chapter.
    void PlayNextChapterAudio();
    /// Plays the chapter before the one on show (with verse timing from its last verse) and shows it.
    void PlayPrevChapterAudio();

    // --- progress
    void UpdateAudioLabels();
    /// Repaints the meter when its played width changed (always with `Force`).
    void PaintAudioMeter(bool Force);
    const TAudioProgressInfo& LastAudioProgressInfo() const { return FLastAudioProgressInfo; }
    /// Pixel width of the played part of the meter last painted; -1 while it shows no progress.
    int LastAudioMeterProgress() const { return FLastAudioMeterProgress; }

    /// Scrolling by estimate for recordings without verse timing: the view's mid-point to a fraction
    /// of the page (paragraph mode), or the middle of a verse at a fraction of it. Set by the panel.
    std::function<void(double Fraction)> ScrollMidToPercent;
    std::function<void(int Verse, double Fraction)> ScrollVerseMiddlePct;

    // --- components (owned by the bar; named as in the form description)
    /// "Play Chapter Audio" of the panel's right-click menu (an action of the panel).
    QAction* ActionPlayChapter = nullptr;
    QWidget* RzPanelAudioProgress = nullptr; ///< holds the labels and the meter
    QLabel* LabelAPosLeft = nullptr;
    QWidget* RzPanelAudioMeter = nullptr;
    QLabel* LabelAPosRight = nullptr;

protected:
    bool FlatBackground() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// True when this panel started the current playback.
    bool OursPlays() const;
    /// The first verse of the chapter on show equals that of the chapter being played.
    bool ShowsPlayedChapter() const;
    /// The meter's played width now; -1 when it shows no progress.
    int MeterProgressNow() const;
    void PaintMeter(QPainter& painter);
    /// Sets a label's text and colour when they differ.
    static void SetLabel(QLabel* label, const QString& text, const QColor& color);

    TFrameBibleView& FPanel;
    TAudioProgressInfo FLastAudioProgressInfo;
    int FLastAudioMeterProgress = -1;
    int FStepBackImage = -1; ///< the image Step Back shows (-1 before the first polling step)
};
