/*
 * Paints the two-half gradients and the frame of the audio bars. The background is the meter
 * gradient in a fixed colour with an outline drawn over it.
 */
#include "panels/widgets/AudioMeterPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRect>

#include <algorithm>

QColor LightnessSteps(const QColor& color, int steps)
{
    // Only lightness changes; hue, saturation and alpha are carried over. At lightness 250, 20
    // steps up stop at 255.
    const QColor hsl = color.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), std::clamp(hsl.lightness() + steps, 0, 255),
                           color.alpha());
}

void PaintMeterGradient(QPainter& painter, const QRect& part, const QColor& base)
{
    if (part.isEmpty())
        return;
    // A part 30 pixels high from row 0 splits into rows 0 to 14 and 15 to 29. At height 1 the
    // upper half is empty and the lower one takes the row, hence the check below.
    const int middle = part.top() + part.height() / 2;
    const QRect upper(part.left(), part.top(), part.width(), middle - part.top());
    const QRect lower(part.left(), middle, part.width(), part.bottom() + 1 - middle);
    if (!upper.isEmpty()) {
        QLinearGradient g(upper.topLeft(), upper.bottomLeft());
        g.setColorAt(0, base);
        g.setColorAt(1, LightnessSteps(base, 20));
        painter.fillRect(upper, g);
    }
    QLinearGradient g(lower.topLeft(), lower.bottomLeft());
    g.setColorAt(0, LightnessSteps(base, 10));
    g.setColorAt(1, LightnessSteps(base, -20));
    painter.fillRect(lower, g);
}

QColor AudioBarBaseColor()
{
    return QColor(218, 222, 232);
}

void PaintAudioMeterBackground(QPainter& painter, const QRect& rect, const QColor& shadow, bool Flat,
                               bool Last)
{
    PaintMeterGradient(painter, rect, AudioBarBaseColor());
    // A one-pixel pen draws the right and bottom sides just past the rectangle's size, so it is
    // shrunk by one to keep them inside.
    QRect frame = rect.adjusted(0, 0, -1, -1);
    if (Flat)
        frame.setLeft(frame.left() - 1);
    if (!Last)
        frame.setRight(frame.right() + 1);
    painter.save();
    painter.setPen(shadow);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.restore();
}
