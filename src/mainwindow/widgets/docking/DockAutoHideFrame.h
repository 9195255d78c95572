#pragma once

// The frame in which an auto-hidden dock's content slides out over the docking site.

#include <QPointer>
#include <QWidget>

class QDockWidget;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

/// A clipping frame holding a panel of a fixed extent (width for side strips, height for top and
/// bottom): a small caption with a pin button over the content. While the frame grows or shrinks
/// (the slide animation) the panel keeps its extent and stays flush with the frame's edge away from
/// the strip, so it moves in and out instead of being squeezed.
class TDockAutoHideFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TDockAutoHideFrame(QWidget* Parent);

    /// The strip the frame slides out of (left, right, top or bottom).
    void SetEdge(Qt::DockWidgetArea Edge);
    Qt::DockWidgetArea Edge() const { return FEdge; }
    /// The panel's full width (side strips) or height (top and bottom strips) in pixels.
    void SetExtent(int Extent);
    int Extent() const { return FExtent; }
    void SetCaption(const QString& Caption);
    QString Caption() const;

    /// Moves `Content` (may be null), the content of `Dock`, into the panel; the frame does not take
    /// ownership: the caller takes it back with `TakeContent`.
    void SetContent(QWidget* Content, QDockWidget* Dock);
    /// Takes the content out of the panel's layout; it stays a child of the panel until the caller
    /// gives it another parent.
    QWidget* TakeContent();
    QWidget* Content() const { return FContent; }
    /// The dock whose content the frame holds; null when it holds none.
    QDockWidget* Dock() const { return FContent ? FDock.data() : nullptr; }

    QWidget* Panel() const;
    QToolButton* PinButton() const { return FPin; }

Q_SIGNALS:
    void PinClicked();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PlacePanel();
    void UpdatePin();
    void UpdateCaption();

    QFrame* FPanel = nullptr;
    QWidget* FCaptionBar = nullptr;
    QLabel* FCaptionLabel = nullptr;
    QToolButton* FPin = nullptr;
    QVBoxLayout* FLayout = nullptr;
    QString FCaption;
    QPointer<QWidget> FContent;
    QPointer<QDockWidget> FDock;
    Qt::DockWidgetArea FEdge = Qt::LeftDockWidgetArea;
    int FExtent = 0;
};
