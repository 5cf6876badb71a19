#pragma once
// The night backdrop under every screen, with its two old stains soaked into the paper: a
// disc of even colour each, whose rim bleeds out to nothing.

#include <QImage>
#include <QRect>
#include <QSize>

namespace greylamp::ui {

// The part `area` (in device pixels) of the backdrop of a window of `size` device pixels.
// Worked out pixel by pixel: as exact as a full-size gradient, and at the price of a few
// plain fills, where Qt's gradients and a smoothly scaled picture cost many times that.
QImage backdrop_area(QSize size, QRect area);
// The same into the top left of `into` (RGB32, at least as large as `area`), so that a
// picture drawn again and again can reuse one buffer.
void draw_backdrop(QImage& into, QSize size, QRect area);

}  // namespace greylamp::ui
