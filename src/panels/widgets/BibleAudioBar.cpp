/*
 * Plays chapter and verse audio for a Bible panel and shows how far it has got. Buttons, verse
 * links in the page and menu items send commands to a shared player; UpdateAudioControls then
 * polls that player and brings the buttons, the verse mark, scrolling and the meter in line with
 * its state. The player may be working for another panel, so many steps first compare its
 * PlayerView with this panel. The last progress info and meter width are kept, so that a poll
 * which finds no change repaints nothing.
 */
#include "panels/widgets/BibleAudioBar.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/BibleAudioControls.h"
#include "panels/widgets/AudioMeterPaint.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/PanelChrome.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/ModuleServices.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

/// Milliseconds ahead of the position at which the verse being read is taken during continuous play,
/// so the mark reaches a verse as its reading begins.
constexpr int kContinuousLookAheadMs = 80;

const QColor kIdleColor(155, 159, 175); ///< labels and meter while the bar shows no progress
const QColor kPlayedColor(53, 53, 53);  ///< the played part of the meter
const QColor kUnplayedColor(192, 192, 192);

} // namespace

TBibleAudioBar::TBibleAudioBar(TFrameBibleView& panel) : TAudioToolBar(&panel), FPanel(panel)
{
    connect(ActionAudioStop, &QAction::triggered, this, [this] { AudioStop(); });
    connect(ActionAudioPlayPause, &QAction::triggered, this, [this] { AudioPlayPause(); });
    connect(ActionAudioStepBack, &QAction::triggered, this, [this] { AudioStepBack(); });
    connect(ActionAudioStepFwd, &QAction::triggered, this, [this] { AudioStepFwd(); });

    // The action is a child of the panel, not of the bar, and stays disabled until
    // UpdateAudioControls finds an available player.
    ActionPlayChapter = new QAction(QStringLiteral("Play Chapter Audio"), &FPanel);
    ActionPlayChapter->setObjectName(QStringLiteral("ActionPlayChapter"));
    ActionPlayChapter->setEnabled(false);
    connect(ActionPlayChapter, &QAction::triggered, this, [this] { DoPlayChapterAudio(); });

    RzPanelAudioProgress = new QWidget(this);
    RzPanelAudioProgress->setObjectName(QStringLiteral("RzPanelAudioProgress"));
    RzPanelAudioProgress->setFixedSize(205, 30);
    // The progress panel and the meter are plain widgets without a paint method of their own;
    // eventFilter paints them and takes the meter's clicks. Without the filters they would show no
    // gradient.
    RzPanelAudioProgress->installEventFilter(this);
    auto* layout = new QHBoxLayout(RzPanelAudioProgress);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    LabelAPosLeft = new QLabel(QStringLiteral("+00:00"), RzPanelAudioProgress);
    LabelAPosLeft->setObjectName(QStringLiteral("LabelAPosLeft"));
    LabelAPosLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelAPosLeft->setToolTip(QStringLiteral("Audio position"));
    RzPanelAudioMeter = new QWidget(RzPanelAudioProgress);
    RzPanelAudioMeter->setObjectName(QStringLiteral("RzPanelAudioMeter"));
    RzPanelAudioMeter->setFixedSize(131, 18);
    RzPanelAudioMeter->setToolTip(QStringLiteral("Audio Progress"));
    RzPanelAudioMeter->installEventFilter(this);
    LabelAPosRight = new QLabel(QStringLiteral("-00:00"), RzPanelAudioProgress);
    LabelAPosRight->setObjectName(QStringLiteral("LabelAPosRight"));
    LabelAPosRight->setToolTip(QStringLiteral("Audio time remaining"));
    // Of the 205 pixels, the margins take 8, the two gaps 8 and the meter 131. The remaining 58 go
    // to the two labels, which have equal stretch.
    layout->addWidget(LabelAPosLeft, 1);
    layout->addWidget(RzPanelAudioMeter);
    layout->addWidget(LabelAPosRight, 1);
    addWidget(RzPanelAudioProgress);

    // Within this class only UpdateAudioControls starts the timer, so the first call has to come
    // from elsewhere, such as a button's handler.
    connect(TimerAudio, &QTimer::timeout, this, [this] { UpdateAudioControls(); });

    setVisible(AvailablePlayer() != nullptr);
}

// ---------------------------------------------------------------------------------------------
// The panel's audio interface
// ---------------------------------------------------------------------------------------------

bool TBibleAudioBar::OursPlays() const
{
    // Compares panels only: it can be true while the player is paused or stopped. Callers that
    // need sound to be running ask the player as well.
    return StudyTools && StudyTools->GetAudioPlayState().PlayerView == &FPanel;
}

bool TBibleAudioBar::ShowsPlayedChapter() const
{
    // Without the test for first > 0, a panel with no verse and a player with no chapter would
    // both give 0 and count as showing the same chapter.
    const int first = FPanel.CurrentVerseRange().First;
    return StudyTools && first > 0 && first == StudyTools->GetAudioPlayState().ChapterFirstVerse;
}

void TBibleAudioBar::DoPlayChapterAudio()
{
    TStudyTools* player = AvailablePlayer();
    const int first = FPanel.CurrentVerseRange().First;
    if (player && first > 0)
        player->PlayChapterAudioOfVerse(first, &FPanel);
}

bool TBibleAudioBar::AudioScrolling() const
{
    TStudyTools* player = AvailablePlayer();
    return player && player->IsAudioPlaying() && player->HasAudioVerseTiming() &&
           Properties.AutoScrollAudioVerse && OursPlays();
}

void TBibleAudioBar::StopOwnAudio()
{
    // The remembered mark is dropped in any case, but the player is stopped only when it works for
    // this panel, so closing or hiding one panel does not cut off another's audio.
    FPanel.LastHighlightedVerseAudio = 0;
    if (TStudyTools* player = AvailablePlayer(); player && OursPlays())
        player->StopAudioAndClear();
}

void TBibleAudioBar::OnBibleVersePlayAudioEvent(int Index, bool ShiftClicked)
{
    TStudyTools* player = AvailablePlayer();
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    // The verse comes from a link of the page: one the KJV does not number plays nothing.
    if (!player || !kjv || Index < 1 || Index > kjv->NumberOfVerses())
        return;
    // The player's state is compared by book, chapter and verse, so the verse number is taken
    // apart first.
    int book = 0, chapter = 0, verse = 0;
    kjv->GetReference(Index, book, chapter, verse);
    if (AudioPlayWidgetStops(player->IsAudioPlaying(), OursPlays(), player->GetAudioPlayState(), book,
                             chapter, verse, player->GetAudioVerseAtPosition(0))) {
        // The click meant stop, so playback ends here and nothing new is started.
        player->StopAudioAndClear();
        return;
    }
    // Set before playback starts, so that it is in place when the first mark of the new audio
    // arrives.
    FPanel.FrameResourceView1->SetForceSmoothScrollOnNextAudioHilight(true);
    // A plain click passes true, as PlayVerseContinuous does; with Shift it passes false, as
    // PlayVerse does for a single verse.
    player->PlayVerseAudio(Index, !ShiftClicked, &FPanel, false, -1, -1, false);
}

// ---------------------------------------------------------------------------------------------
// Right-click items
// ---------------------------------------------------------------------------------------------

void TBibleAudioBar::PreparePlayVerseItems(QAction* PUPlayVerse, QAction* PUPlayVerseContinuous,
                                           const QString& R, int V)
{
    const bool available = AvailablePlayer() != nullptr;
    // The test of available comes first because it also proves that StudyTools is not null.
    const bool timing = available && StudyTools->HasAudioVerseTiming();
    PUPlayVerse->setText(MenuText(PlayVerseAudioCaption(R)));
    // Playing a single verse needs verse timing; continuous play needs only a player, and its
    // caption is chosen by whether timing exists. Both items carry the verse in their data.
    PUPlayVerse->setVisible(timing);
    PUPlayVerse->setData(V);
    PUPlayVerseContinuous->setText(MenuText(PlayVerseAudioContinuousCaption(R, timing)));
    PUPlayVerseContinuous->setVisible(available);
    PUPlayVerseContinuous->setData(V);
}

void TBibleAudioBar::PlayVerse(int V)
{
    if (TStudyTools* player = AvailablePlayer())
        player->PlayVerseAudio(V, false, &FPanel, false, -1, -1, false);
}

void TBibleAudioBar::PlayVerseContinuous(int V)
{
    if (TStudyTools* player = AvailablePlayer()) {
        // Unlike PlayVerse, this also makes V the view's active verse before playback begins.
        FPanel.FrameResourceView1->SetActiveVerse(V);
        player->PlayVerseAudio(V, true, &FPanel, false, -1, -1, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Transport
// ---------------------------------------------------------------------------------------------

void TBibleAudioBar::AudioPlayPause()
{
    // Takes the player directly instead of through AvailablePlayer, so audio that is already
    // running can still be paused when chapter audio is not available. Starting a chapter does
    // check availability, in DoPlayChapterAudio.
    TStudyTools* player = StudyTools;
    if (!player)
        return;
    switch (AudioPlayPauseAction(player->IsAudioPlaying(), player->IsAudioPaused(), OursPlays())) {
    case TAudioPlayPause::Pause:
        player->PauseAudio();
        break;
    case TAudioPlayPause::Resume:
        player->PlayOrResumeAudio();
        break;
    case TAudioPlayPause::PlayChapter:
        DoPlayChapterAudio();
        return;
    }
    UpdateAudioControls();
}

void TBibleAudioBar::AudioStop()
{
    TStudyTools* player = StudyTools;
    // Playing audio is stopped whichever panel it belongs to, but paused audio only when it is
    // this panel's. With nothing to stop, the controls are left alone.
    if (!player || !(player->IsAudioPlaying() || (player->IsAudioPaused() && OursPlays())))
        return;
    player->StopAudio();
    UpdateAudioControls();
}

void TBibleAudioBar::AudioStepBack()
{
    if (!StudyTools)
        return;
    // The player steps within its current audio first. Only when it reports that it could not, and
    // playing through chapters is on, does the panel move to the previous chapter.
    if (!StudyTools->AudioStepBack() && AvailablePlayer() && Properties.PlayThroughChapters)
        PlayPrevChapterAudio();
}

void TBibleAudioBar::AudioStepFwd()
{
    if (!StudyTools)
        return;
    if (!StudyTools->AudioStepForward() && AvailablePlayer() && Properties.PlayThroughChapters)
        PlayNextChapterAudio();
}

void TBibleAudioBar::MeterClick(int X)
{
    TStudyTools* player = StudyTools;
    // A click seeks only while the progress on the meter is this panel's and the panel still shows
    // the chapter being played. Otherwise its position would be applied to audio the user does not
    // see here.
    if (!player || !FLastAudioProgressInfo.Enabled || FLastAudioProgressInfo.PlayerControl != &FPanel ||
        !ShowsPlayedChapter())
        return;
    const std::int64_t length = player->GetAudioLength();
    if (length <= 0)
        return;
    player->SeekAudio(AudioSeekPosition(X, RzPanelAudioMeter->width(), length));
    // Shows the new position at once instead of at the next poll.
    UpdateAudioLabels();
}

void TBibleAudioBar::PlayNextChapterAudio()
{
    TStudyTools* player = StudyTools;
    const TQVBibleModule* bible = FPanel.CurrentBible();
    if (!player || !bible)
        return;
    // 0 means that no chapter follows, and playback and panel are then left as they are.
    const int n = NextChapterAudioVerse(FPanel.VerseList(), bible->NumberOfVerses());
    if (n == 0)
        return;
    // Forgetting the old chapter's mark makes the next poll compare with 0, so the first verse
    // found in the new chapter is marked.
    FPanel.LastHighlightedVerseAudio = 0;
    player->PlayChapterAudioOfVerse(n, &FPanel);
    FPanel.ShowVerseInPanel(n, false, true);
}

void TBibleAudioBar::PlayPrevChapterAudio()
{
    TStudyTools* player = StudyTools;
    if (!player || !FPanel.CurrentBible())
        return;
    const int f = PrevChapterAudioVerse(FPanel.VerseList());
    if (f == 0)
        return;
    FPanel.LastHighlightedVerseAudio = 0;
    // With timing, playback can enter the chapter at verse f; without it, only the chapter that
    // contains f can be started as a whole.
    if (player->HasAudioVerseTiming())
        player->PlayVerseAudio(f, true, &FPanel, false, -1, -1, false); // from the chapter's last verse
    else
        player->PlayChapterAudioOfVerse(f, &FPanel);
    FPanel.ShowVerseInPanel(f, false, true);
}

// ---------------------------------------------------------------------------------------------
// The polling step
// ---------------------------------------------------------------------------------------------

void TBibleAudioBar::UpdateAudioControls()
{
    // One polling step, whose order matters. The end of a chapter is settled first, because it can
    // start another chapter and end the step. Then come the buttons and the timer, the verse mark
    // and scrolling, the progress display, and last a reload if the page's play links no longer
    // fit.
    TFrameResourceView* view = FPanel.FrameResourceView1;
    if (TStudyTools* player = AvailablePlayer()) {
        // isHidden looks at the bar's own flag. isVisible would also be false while a parent is
        // hidden, and show would then be called at every step.
        if (isHidden())
            show();
        ActionPlayChapter->setEnabled(true);
        TAudioPlayState state = player->GetAudioPlayState();
        const bool ours = state.PlayerView == &FPanel;

        switch (
            AudioChapterEndAction(ours, player->IsAudioStopped(), state, Properties.PlayThroughChapters)) {
        case TAudioChapterEnd::PlayNextChapter:
            if (const TQVBibleModule* bible = FPanel.CurrentBible();
                bible && NextChapterAudioVerse(FPanel.VerseList(), bible->NumberOfVerses()) > 0) {
                // The timer rests during the change of chapter. A later call of this method starts
                // it again when the player's state asks for it.
                TimerAudio->stop();
                PlayNextChapterAudio();
                return;
            }
            // After the Bible's last chapter playback ends as it does without playing through;
            // otherwise every later step would end here and the bar would never come to rest.
            player->EndAudioContinuousPlay();
            break;
        case TAudioChapterEnd::EndContinuousPlay:
            player->EndAudioContinuousPlay();
            break;
        case TAudioChapterEnd::None:
            break;
        }

        // Timing and playing are read after the chapter's end was handled, so the buttons reflect
        // what that step left behind.
        const bool timing = player->HasAudioVerseTiming();
        const bool playing = player->IsAudioPlaying();
        TAudioPlayerSnapshot snapshot;
        snapshot.Timing = timing;
        snapshot.Playing = playing;
        snapshot.Paused = player->IsAudioPaused();
        snapshot.OursPlays = ours;
        snapshot.CanStepBack = player->CanAudioStepBack();
        snapshot.CanStepForward = player->CanAudioStepForward();
        snapshot.PlayThroughChapters = Properties.PlayThroughChapters;
        const TAudioBarButtons buttons = AudioBarButtons(snapshot);
        const Qt::CursorShape cursor = buttons.HandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor;
        if (RzPanelAudioMeter->cursor().shape() != cursor)
            RzPanelAudioMeter->setCursor(cursor);
        // Only the back image is remembered, and the forward icon is renewed along with it. This
        // relies on AudioBarButtons changing both images together.
        if (FStepBackImage != buttons.StepBackImage) {
            FStepBackImage = buttons.StepBackImage;
            ActionAudioStepBack->setIcon(ThemeIcon(TDesignImageList::ilAudio, buttons.StepBackImage));
            ActionAudioStepFwd->setIcon(ThemeIcon(TDesignImageList::ilAudio, buttons.StepFwdImage));
        }
        ActionAudioStepBack->setEnabled(buttons.StepBackEnabled);
        ActionAudioStepFwd->setEnabled(buttons.StepFwdEnabled);
        SetPlayPauseImage(buttons.PlayPauseImage);
        ActionAudioStop->setEnabled(buttons.StopEnabled);
        // Calling start on a running timer begins its interval anew, so frequent calls of this
        // method could keep it from ever firing. It is therefore started only when inactive.
        if (buttons.TimerRunning && !TimerAudio->isActive())
            TimerAudio->start();
        else if (!buttons.TimerRunning)
            TimerAudio->stop();

        // Marking and scrolling work on the loaded page, so they wait until the document is ready;
        // buttons and meter do not. The state is read again because ending continuous play above
        // may have changed it.
        if (view->DocumentReady()) {
            state = player->GetAudioPlayState();
            const bool buttonDown = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
            if (timing && ours && Properties.HilightAudioVerse) {
                // During continuous play at 10,000 ms, the verse at 10,080 ms is asked for;
                // otherwise the verse at the position itself.
                const int v = player->GetAudioVerseAtPosition(state.Continuous ? kContinuousLookAheadMs : 0);
                const int a = AudioHighlightVerse(v, state.ChapterFirstVerse);
                // The view is touched only when the verse changes, not at every poll.
                if (a != FPanel.LastHighlightedVerseAudio) {
                    view->HighlightVerseAudio(a, state.Continuous && Properties.AutoScrollAudioVerse &&
                                                     !buttonDown);
                    // While the button is held the verse is marked but not scrolled to: it is marked
                    // again, with scrolling, on a step after the release.
                    if (!(buttonDown && Properties.AutoScrollAudioVerse))
                        FPanel.LastHighlightedVerseAudio = a;
                }
            } else if (FPanel.LastHighlightedVerseAudio > 0) {
                // Reached when timing, ownership or the option has gone while a verse is still
                // marked. Resetting the record first means the mark is removed once and not at
                // every poll.
                FPanel.LastHighlightedVerseAudio = 0;
                view->HighlightVerseAudio(0, false);
            }
            // Without verse timing the place in the text can only be estimated. Scrolling by it is
            // limited to this panel's continuous play and pauses while the left button is held, so
            // it does not work against the user's mouse.
            if (Properties.UseEstimatedAudioTiming && !timing && playing && ours && state.Continuous &&
                !buttonDown) {
                // In paragraph mode the page is scrolled by the fraction of the audio played;
                // otherwise by an estimated verse and the fraction within it. Both scroll
                // callbacks may be unset and are tested before the call.
                if (view->BibleViewProperties().ParaMode) {
                    const double f = player->GetAudioPositionFraction();
                    if (f > 0 && ScrollMidToPercent)
                        ScrollMidToPercent(f);
                } else {
                    int verse = 0;
                    double fraction = 0;
                    if (player->EstimateAudioVerse(verse, fraction) && ScrollVerseMiddlePct)
                        ScrollVerseMiddlePct(verse, fraction);
                }
            }
        }

        // With the same progress info the labels stay valid and only the meter may have moved.
        // Otherwise UpdateAudioLabels stores the new info and checks the meter too.
        if (SameAudioProgressInfo(player->GetAudioProgressInfo(), FLastAudioProgressInfo))
            PaintAudioMeter(false);
        else
            UpdateAudioLabels();

        if (AudioWidgetsNeedReload(FPanel.LastSetVerse(), timing,
                                   Properties.IncludePlayButtonOnVerseBibleView, view->HasAudioLinks(),
                                   view->BibleViewProperties().ParaMode))
            FPanel.Reload(true);
    } else {
        ActionPlayChapter->setEnabled(false);
        TimerAudio->stop();
        // The test makes hiding and reloading happen once, when the player becomes unavailable.
        // The reload is needed only if the page still has audio links or a marked verse.
        if (!isHidden()) {
            hide();
            if (view->HasAudioLinks() || FPanel.LastHighlightedVerseAudio > 0)
                FPanel.Reload(true);
        }
    }
    // isVisible is also false when a parent is hidden, so a panel out of view gives up its audio
    // at the next step.
    if (!FPanel.isVisible())
        StopOwnAudio();
}

// ---------------------------------------------------------------------------------------------
// Progress: labels and meter
// ---------------------------------------------------------------------------------------------

void TBibleAudioBar::SetLabel(QLabel* label, const QString& text, const QColor& color)
{
    // Text and palette are set only when they differ, since setting them on every refresh would
    // cause needless layout and repainting.
    if (label->text() != text)
        label->setText(text);
    if (label->palette().color(QPalette::WindowText) != color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}

void TBibleAudioBar::UpdateAudioLabels()
{
    // Without a player the default info replaces the old one, so no stale progress stays in the
    // cache that MeterClick and the meter read.
    FLastAudioProgressInfo = StudyTools ? StudyTools->GetAudioProgressInfo() : TAudioProgressInfo();
    const bool shown =
        AudioProgressIsShown(FLastAudioProgressInfo, &FPanel, FPanel.CurrentVerseRange().First,
                             StudyTools ? StudyTools->GetAudioPlayState().ChapterFirstVerse : 0);
    const TAudioLabels labels = AudioPositionLabels(FLastAudioProgressInfo, shown);
    const QColor color = labels.Active ? QColor(Qt::black) : kIdleColor;
    SetLabel(LabelAPosLeft, labels.Left, color);
    SetLabel(LabelAPosRight, labels.Right, color);
    PaintAudioMeter(false);
}

int TBibleAudioBar::MeterProgressNow() const
{
    // The result -1 means that no progress is shown, while 0 means shown progress at its very
    // start; PaintMeter draws the two differently. The cached info decides whether to show
    // progress, but the position is read from the player now, so the meter can move between two
    // label updates.
    const TAudioProgressInfo& info = FLastAudioProgressInfo;
    if (!StudyTools || info.LengthSec <= 0 ||
        !AudioProgressIsShown(info, &FPanel, FPanel.CurrentVerseRange().First,
                              StudyTools->GetAudioPlayState().ChapterFirstVerse))
        return -1;
    return AudioMeterProgress(RzPanelAudioMeter->width(), StudyTools->GetAudioPosition(),
                              StudyTools->GetAudioLength());
}

void TBibleAudioBar::PaintAudioMeter(bool Force)
{
    // The meter paints in its own paint event; here it is only asked to, and only when what it shows
    // changed (an update on every idle turn would keep the event loop from ever going idle).
    const int w = MeterProgressNow();
    if (!Force && w == FLastAudioMeterProgress)
        return;
    // Stored before the paint event runs, so further calls with the same width do not ask for
    // another repaint.
    FLastAudioMeterProgress = w;
    RzPanelAudioMeter->update();
}

void TBibleAudioBar::PaintMeter(QPainter& painter)
{
    // Computed anew because a paint event can also come from the window system, without
    // PaintAudioMeter. Storing the width lets the next poll compare with what is really on screen.
    const int w = MeterProgressNow();
    FLastAudioMeterProgress = w;
    const QRect client = RzPanelAudioMeter->rect();
    if (w < 0) {
        PaintMeterGradient(painter, client, kIdleColor);
        return;
    }
    // With a width of 131 and w = 50, the unplayed part starts at 50 and is 81 wide, and the
    // played part covers 0 to 49. At w = 131 the unplayed rectangle is empty and
    // PaintMeterGradient returns at once.
    PaintMeterGradient(painter, QRect(w, 0, client.width() - w, client.height()), kUnplayedColor);
    if (w >= 1)
        PaintMeterGradient(painter, QRect(0, 0, w, client.height()), kPlayedColor);
}

bool TBibleAudioBar::FlatBackground() const
{
    return FPanel.IsClonedFrame();
}

bool TBibleAudioBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RzPanelAudioMeter) {
        if (event->type() == QEvent::Paint) {
            // Painting on the watched widget is allowed here because the filter runs while that
            // widget's paint event is being delivered. Returning true ends the event, so the
            // widget's own handler does not run.
            QPainter painter(RzPanelAudioMeter);
            PaintMeter(painter);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            MeterClick(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            return true;
        }
    } else if (watched == RzPanelAudioProgress && event->type() == QEvent::Paint) {
        QPainter painter(RzPanelAudioProgress);
        // Passing false for the last argument leaves the frame open on the right, where the panel
        // joins the rest of the bar. The labels and the meter are child widgets and are painted on
        // top afterwards.
        PaintAudioMeterBackground(painter, RzPanelAudioProgress->rect(), palette().color(QPalette::Dark),
                                  FPanel.IsClonedFrame(), false);
        return true;
    }
    return TAudioToolBar::eventFilter(watched, event);
}
