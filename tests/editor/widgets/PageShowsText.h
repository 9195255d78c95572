#pragma once

// Whether a view of a page shows its text yet, for the pictures the design page's tests keep: the
// engine may show a frame of the empty page first.

#include <QImage>
#include <QWidget>

/// `View` shows text: more dark pixels than a caret has.
inline bool PageShowsText(QWidget& View)
{
    const QImage image = View.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark > 100;
}
