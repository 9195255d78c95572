#pragma once

#include <QPushButton>

/// A push button whose caption wraps at blanks onto several lines, so that a long caption keeps the
/// button narrow. Its width is the widest word's, or more when the layout gives it more.
class TWordWrapButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The caption laid out in `width` pixels: its size.
    QSize TextSize(int width) const;
};
