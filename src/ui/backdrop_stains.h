#pragma once
// The night backdrop under every screen, with its two old stains soaked into the paper: a
// disc of even colour each, whose rim bleeds out to nothing.

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

namespace greylamp::ui {

// The part `area` (in device pixels) of the backdrop of a window of `size` device pixels.
// Worked out pixel by pixel: as exact as a full-size gradient, and at the price of a few
// plain fills, where Qt's gradients and a smoothly scaled picture cost many times that.
// With a `veil` (a colour with alpha) the backdrop is as seen through it, as a layer's
// dimming laid over it: a layer with nothing but the backdrop beneath paints both at once.
QImage backdrop_area(QSize size, QRect area, QRgb veil = 0);
// The same into the top left of `into` (RGB32, at least as large as `area`), so that a
// picture drawn again and again can reuse one buffer.
void draw_backdrop(QImage& into, QSize size, QRect area, QRgb veil = 0);
// Paints the backdrop (through `veil`) under `rect` of `widget`, which covers the window,
// a band of rows at a time through `band`, a buffer kept by the caller: the first frame
// does not wait on a fresh window-sized picture.
void paint_backdrop(QWidget* widget, QPainter& p, QImage& band, QRect rect, QRgb veil = 0);

}  // namespace greylamp::ui
