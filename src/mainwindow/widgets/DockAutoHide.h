#pragma once

// Auto-hidden panels of one main window: a strip of buttons on a window edge stands for each
// auto-hidden dock, and a frame slides out over the docking site to show one of them at a time.

#include <QList>
#include <QObject>
#include <QPointer>

class QDockWidget;
class QMainWindow;

/// The auto-hide strips and the slide-out frame of one `QMainWindow`. The docking manager decides
/// which docks are auto-hidden; this class does the showing. User-interface thread only.
///
/// An auto-hidden dock is hidden (so the arrangement closes over its place and keeps it); its content
/// widget moves into the slide-out frame while the dock is slid out and back into the dock when it is
/// taken out of auto-hide.
class TDockAutoHide : public QObject
{
    Q_OBJECT

public:
    explicit TDockAutoHide(QMainWindow& Window);
    ~TDockAutoHide() override;

    /// Auto-hides `Dock` (docked and visible) on the strip of `Edge` (left, right, top or bottom):
    /// the dock is hidden and a button with its caption and icon appears on that strip.
    void Add(QDockWidget* Dock, Qt::DockWidgetArea Edge);
    /// Takes `Dock` out of auto-hide: its button goes, its content returns and the dock is shown at
    /// its old place. Nothing for a dock that is not auto-hidden.
    void Remove(QDockWidget* Dock);
    bool Contains(const QDockWidget* Dock) const;
    /// The strip holding `Dock` (Qt::NoDockWidgetArea when it is not auto-hidden).
    Qt::DockWidgetArea Edge(const QDockWidget* Dock) const;
    /// Every auto-hidden dock in the order it was added.
    QList<QDockWidget*> Docks() const;

    /// Shows `Dock`'s content in the slide-out frame over the site, next to its strip (another slid
    /// out dock slides back first). `Animate` false shows it at once (tests, reduced motion).
    void SlideOut(QDockWidget* Dock, bool Animate = true);
    /// Slides the frame back; nothing when none is out.
    void SlideIn(bool Animate = true);
    /// The dock whose content is slid out; null when none.
    QDockWidget* SlidOutDock() const;

    /// The window edge nearest to `Dock`'s present place in the window: what `Add` should be given.
    static Qt::DockWidgetArea NearestEdge(const QMainWindow& Window, const QDockWidget* Dock);

Q_SIGNALS:
    /// The slide-out frame's pin was pressed: the owner takes the dock out of auto-hide (`Remove`).
    void PinClicked(QDockWidget* Dock);

private:
    struct TEntry
    {
        QPointer<QDockWidget> Dock;
        Qt::DockWidgetArea Edge = Qt::NoDockWidgetArea;
    };
    QList<TEntry> FDocks;
};
