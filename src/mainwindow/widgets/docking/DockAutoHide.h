#pragma once

// Auto-hidden panels of one main window: a strip of buttons on a window edge stands for each
// auto-hidden dock, and a frame slides out over the docking site to show one of them at a time.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QSize>

class QAction;
class QDockWidget;
class QMainWindow;
class QPropertyAnimation;
class QTimer;
class QToolBar;
class TDockAutoHideButton;
class TDockAutoHideFrame;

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
    /// The content widget of `Dock` wherever it is: in the slide-out frame while the dock is slid out
    /// (or sliding back), else in the dock.
    QWidget* ContentOf(const QDockWidget* Dock) const;

    /// The window edge nearest to `Dock`'s present place in the window: what `Add` should be given.
    static Qt::DockWidgetArea NearestEdge(const QMainWindow& Window, const QDockWidget* Dock);
    /// `Site` less the room `Window`'s docked toolbars (shown, not floating) take at its edges.
    static QRect SiteLessToolBars(const QMainWindow& Window, QRect Site);

Q_SIGNALS:
    /// The slide-out frame's pin was pressed: the owner takes the dock out of auto-hide (`Remove`).
    void PinClicked(QDockWidget* Dock);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// One auto-hidden dock and its button.
    struct TEntry
    {
        QPointer<QDockWidget> Dock;
        Qt::DockWidgetArea Edge = Qt::NoDockWidgetArea;
        /// The strip's action holding the button; deleting it deletes the button.
        QAction* Action = nullptr;
        TDockAutoHideButton* Button = nullptr;
        /// The dock's size when it was last docked, in pixels: the frame's width or height.
        QSize DockedSize;
        /// The sizes of the other docked docks when this one was hidden: without a central widget
        /// the window does not give the shown dock its room back by itself.
        QList<QPair<QPointer<QDockWidget>, QSize>> Arrangement;
    };

    qsizetype IndexOf(const QDockWidget* Dock) const;
    /// The strip of `Edge`, made on first use.
    QToolBar* Strip(Qt::DockWidgetArea Edge);
    /// False once the window's destruction has begun.
    bool WindowAlive() const;
    /// Shows the strips that hold buttons and hides the others.
    void UpdateStrips();
    /// The docking site: the window less the menu bar, the status bar and the toolbars.
    QRect SiteRect() const;
    /// The frame's place for `Edge` at `Extent` pixels wide (side strips) or high.
    QRect FrameRect(Qt::DockWidgetArea Edge, int Extent) const;
    /// The slid-out frame's extent for `Entry`, limited to the site.
    int FrameExtent(const TEntry& Entry) const;
    /// Puts the frame back at its place after the window or its toolbars changed.
    void PlaceFrame();
    void FinishSlideIn();
    /// Moves the focus into the slid-out content (a click on its button).
    void FocusContent();
    /// Gives the focus back when it is inside the frame that slides in.
    void MoveFocusOutOfFrame();
    void ButtonClicked(TDockAutoHideButton* Button);
    void HoverTimeout();
    void LeaveCheck();
    void DockDestroyed(QObject* Dock);

    QMainWindow& FWindow;
    QList<TEntry> FDocks;
    /// Left, right, top and bottom strips (children of the window).
    QPointer<QToolBar> FStrips[4];
    /// Child of the window; holds the slid-out content.
    QPointer<TDockAutoHideFrame> FFrame;
    QPropertyAnimation* FAnimation = nullptr;
    QTimer* FHoverTimer = nullptr;
    QTimer* FLeaveTimer = nullptr;
    QTimer* FPlaceTimer = nullptr;
    QPointer<TDockAutoHideButton> FHoverButton;
    /// The dock whose content is in the frame (null when none), and that content.
    QPointer<QDockWidget> FOutDock;
    QPointer<QWidget> FOutContent;
    /// Where the focus was before a click moved it into the frame.
    QPointer<QWidget> FFocusBefore;
    bool FSlidingIn = false;
};
