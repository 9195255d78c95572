#pragma once

// Painting of the panels' audio bars: the bar's background and the progress meter's gradients.

#include <QColor>

class QPainter;
class QRect;

/// `color` made `steps` units of HSL lightness (0..255 scale) lighter, or darker for negative steps;
/// clamped at black and white.
QColor LightnessSteps(const QColor& color, int steps);

/// One part of the progress meter in base colour `base`: the upper half a vertical gradient from
/// `base` down to 20 steps lighter, the lower half from 10 steps lighter down to 20 steps darker.
void PaintMeterGradient(QPainter& painter, const QRect& part, const QColor& base);

/// The background of an audio bar or of its progress panel on `rect`: the same two-half gradient in
/// one fixed light base colour, framed in `shadow` (the button-shadow colour). The frame's sides lie
/// one pixel outside `rect` where the bar joins its neighbours: the left side with `Flat` (a clone's
/// bar runs to the panel's edge), the right side when not `Last` (the progress panel runs on into the
/// rest of the bar).
void PaintAudioMeterBackground(QPainter& painter, const QRect& rect, const QColor& shadow, bool Flat,
                               bool Last);

/// The fixed base colour of the audio bars' background.
QColor AudioBarBaseColor();
