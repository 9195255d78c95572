#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

/// The program's rests in the milestone log (StartupLog.h), for whoever drives the program from
/// outside and must know when what a key, a click or a program link started has been dealt with.
/// Present only while the milestone category is on; it watches and never changes what happens.
/// - "window painted <title>": a top-level window shown anew has been painted (logged on the idle
///   turn after its first paint, when its picture has gone to the window system); a window without
///   a title (a hint, a menu) is named by its class in brackets, "[QTipLabel]";
/// - "idle <n> after activity at <a> ms": the program came to rest after input (a key, a mouse
///   button, move or wheel, a window shown or hidden, a program link), the last of which it handled
///   at <a> on the monotonic clock. At rest means: for kQuietMs the main thread handled no event but
///   timer ticks, no shown window waits for its first paint, no page of a shown view is pending, on
///   its way or unpainted since it completed, no view prints, and no busy cursor shows. One line per
///   rest, numbered from 1. A reader waits for the first rest after activity at or after the moment
///   it began its own input: a rest of earlier input may be logged while new input is on its way.
class TMainRestLog : public QObject
{
    Q_OBJECT

public:
    /// How long the main thread must have handled nothing before a rest is logged: longer than the
    /// pauses between the keys of typed text, so that one text typed is one rest.
    static constexpr int kQuietMs = 200;

    /// Installs the log on the application (an event filter and an idle handler) when the milestone
    /// category is on; does nothing otherwise, or when it is installed already.
    static void InstallIfEnabled();
    /// Work began that came from no input to the program's windows (a program link handed over by
    /// another start, or given on the command line): the next rest is logged.
    static void NoteActivity();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMainRestLog();
    /// The idle dispatcher's turn: logs the windows painted since the last turn; while a rest is due
    /// and nothing is pending, (re)starts the quiet period.
    void IdleTurn();
    /// The quiet period passed: logs the rest unless something happened meanwhile.
    void QuietPassed();
    /// Something the program is still doing that a rest must wait for.
    bool WorkPending() const;
    void NotePaint(QWidget* Widget);
    /// Input came: a rest is due after it.
    void NoteInput();

    static QPointer<TMainRestLog> FInstance;
    QTimer FQuiet;
    quint64 FEvents = 0; ///< events handled on the main thread, timer ticks left out
    quint64 FEventsAtQuietStart = 0;
    bool FRestDue = false;  ///< input came since the last rest was logged
    qint64 FActivityAt = 0; ///< when the last input was handled (monotonic clock, ms)
    int FRests = 0;
    QList<QPointer<QWidget>> FUnpainted;     ///< windows shown and not painted since
    QStringList FPaintedTitles;              ///< windows painted since the last idle turn
    QHash<const QObject*, int> FPaintedPage; ///< per browser view, the page serial it last painted
};
