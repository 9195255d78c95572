#pragma once

// The program's hint window (TQVHTMLHintWindow): the tool tip that shows HTML previews (verses of a
// reference, Strong's entries, notes) and the rules that close it.

#include <QObject>
#include <QPoint>
#include <QRect>

class QEvent;
class QWidget;

/// Hints are the application's tool tips, shown as rich text. Installed once for the application, it
/// closes a shown hint on every key message except those of Shift, Ctrl and Alt, so that a hint stays
/// open while the user holds a modifier for a modified click on the link under it; mouse and focus
/// messages close it as they close any tool tip. User-interface thread only.
///
/// Hint timing: once installed, a hint shows `kHintWakeUpDelay` after the pointer rests (the
/// application's style answers the tool-tip wake-up delay) and stays up to `kHintDisplayTime`: the
/// hints shown here and by the program's own controls ask for it, and every widget's own tool tip
/// gets it unless the widget set a duration of its own. Long previews stay while they are read.
class TQVHTMLHintWindow : public QObject
{
    Q_OBJECT

public:
    /// Milliseconds the pointer rests before a hint shows.
    static constexpr int kHintWakeUpDelay = 100;
    /// Milliseconds a hint stays at most.
    static constexpr int kHintDisplayTime = 99999;

    /// Makes this the application's hint window and sets the hint timing; later calls do nothing.
    /// Needs the application object.
    static void Install();

    /// Shows `Html` (a fragment of markup, escaped by its builder) as rich text at the global point
    /// `Pos` for `Widget`, installing the hint window first; an empty `Html` hides the hint. `Rect`
    /// (in `Widget`'s coordinates) is where the hint stays while the mouse moves; empty: anywhere in
    /// `Widget`. A hint shown already stays, also right after HideHint.
    static void ShowHint(const QPoint& Pos, const QString& Html, QWidget* Widget,
                         const QRect& Rect = QRect());
    /// The tool-tip text that shows `Html` as rich text; empty for an empty `Html`.
    static QString HintText(const QString& Html);
    /// Hides the shown hint.
    static void HideHint();

    /// Whether `Event` closes a shown hint here: key presses and releases (and the shortcut checks
    /// before them) of any key but Shift, Ctrl and Alt (AltGr counts as Ctrl+Alt).
    static bool IsHintMsg(const QEvent& Event);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit TQVHTMLHintWindow(QObject* parent);
};
