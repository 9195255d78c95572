#pragma once

// The button that stands for one auto-hidden dock on an auto-hide strip.

#include <QToolButton>

/// A strip button showing an auto-hidden dock's icon and caption: side strips (vertical) draw the
/// caption turned to read from top to bottom. The caption is shortened with "..." past a fixed width;
/// the tooltip carries the whole caption.
class TDockAutoHideButton : public QToolButton
{
    Q_OBJECT

public:
    TDockAutoHideButton(Qt::Orientation Orientation, QWidget* Parent = nullptr);

    Qt::Orientation Orientation() const { return FOrientation; }
    /// Caption and tooltip follow the dock's title.
    void SetCaption(const QString& Caption);
    /// The caption as drawn in the present size (shortened when needed).
    QString ShownCaption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    /// Length and thickness of the button along its strip as if it were horizontal.
    QSize HorizontalSize() const;
    int IconExtent() const;

    Qt::Orientation FOrientation;
};
