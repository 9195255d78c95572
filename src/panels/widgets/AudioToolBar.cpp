/*
 * Builds the transport buttons and the poll timer that audio bars have in common, and paints their
 * background. A derived bar connects the actions and the timer and tells through FlatBackground
 * how the left edge is drawn. Icon changes go through SetPlayPauseImage, which remembers the last
 * image.
 */
#include "panels/widgets/AudioToolBar.h"

#include "panels/models/BibleAudioControls.h"
#include "panels/widgets/AudioMeterPaint.h"
#include "panels/widgets/PanelChrome.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/StudyTools.h"

#include <QAction>
#include <QPainter>
#include <QTimer>

namespace {

/// Milliseconds between two polls of the player while something plays.
constexpr int kAudioPollMs = 80;

} // namespace

TAudioToolBar::TAudioToolBar(QWidget* panel) : QToolBar(panel)
{
    setObjectName(QStringLiteral("ToolBarAudio"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(22, 22));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContentsMargins(0, 0, 0, 0);

    // Each row names the member that receives the action, so one loop can create, set up and store
    // all the buttons.
    struct TDef
    {
        QAction* TAudioToolBar::*Field;
        const char* Name;
        const char* Hint;
        int Image;
    };
    // Left to right as the buttons stand.
    const TDef defs[] = {
        {&TAudioToolBar::ActionAudioStop, "ActionAudioStop", "Stop Playback", aiStop},
        {&TAudioToolBar::ActionAudioPlayPause, "ActionAudioPlayPause",
         "Play/Pause Playback\r(Keyboard shortcuts: Pause Key or Ctrl+Space)", aiPlay},
        {&TAudioToolBar::ActionAudioStepBack, "ActionAudioStepBack", "Step Back", aiStepBackTimed},
        {&TAudioToolBar::ActionAudioStepFwd, "ActionAudioStepFwd", "Step Forward", aiStepFwdTimed},
    };
    for (const TDef& d : defs) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(d.Name));
        const QString hint = QString::fromUtf8(d.Hint);
        // The part before the carriage return becomes the action's text, here "Play/Pause
        // Playback"; the tooltip gets the whole hint with the shortcuts.
        action->setText(hint.section(QLatin1Char('\r'), 0, 0));
        action->setToolTip(RichHint(hint));
        action->setIcon(ThemeIcon(TDesignImageList::ilAudio, d.Image));
        addAction(action);
        // The toolbar makes the button when the action is added, so this has to follow addAction.
        if (QWidget* button = widgetForAction(action))
            button->setFixedSize(31, 30);
        this->*d.Field = action;
    }
    ActionAudioStop->setEnabled(false);

    TimerAudio = new QTimer(this);
    TimerAudio->setObjectName(QStringLiteral("TimerAudio"));
    TimerAudio->setInterval(kAudioPollMs);
}

TStudyTools* TAudioToolBar::AvailablePlayer()
{
    // The global player pointer may be null, so it is tested before the player is asked anything.
    return StudyTools && StudyTools->IsAudioAvailable() ? StudyTools : nullptr;
}

void TAudioToolBar::SetPlayPauseImage(int image)
{
    // Repeated calls with the same image cost nothing. The field starts at -1 and the constructor
    // does not set it, so the first real image is applied even if the icon already shows it.
    if (FPlayPauseImage == image)
        return;
    FPlayPauseImage = image;
    ActionAudioPlayPause->setIcon(ThemeIcon(TDesignImageList::ilAudio, image));
}

void TAudioToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Last is true because the bar itself closes the frame on the right; an inner progress panel
    // passes false.
    PaintAudioMeterBackground(painter, rect(), palette().color(QPalette::Dark), FlatBackground(), true);
}
