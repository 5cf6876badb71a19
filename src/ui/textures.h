#pragma once
// The pictures the window paints from that need no font: the paper's fibres and a
// panel's shadow, each made once and kept, so that painting them is a copy.

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace greylamp::ui {

// Starts making the fibres and the shadow at `scale` on a thread of their own, while the
// window builds its first screen; the first paint takes them from there instead of
// making them then. Once only; what is asked for at another scale is made when asked.
void make_textures_ahead(double scale);

// Fibres of paper on transparent, seamless, to be tiled over a card's fill.
const QImage& grain_tile();

// The shadow of a small panel at one scale. Every ring's corners curve within the same
// distance of the panel's corners whatever its size, so a panel of any size takes its
// shadow as nine slices of this one: the corners as they are, the edges stretched.
struct ShadowTemplate {
  QImage image;
  // Each straight side's middle column (or row) repeated to a strip: a side of any length
  // is copied strip by strip instead of that one line stretched, which Qt does pixel by
  // pixel.
  QImage top, bottom, left, right;
  int margin_left = 0, margin_top = 0, margin_bottom = 0;  // the shadow's reach (right = left)
  int corner_x = 0, corner_top = 0, corner_bottom = 0;     // where the rings' curves end
  int panel_w = 0, panel_h = 0;
};
const ShadowTemplate& shadow_template(double scale);

// Where the shadow of a panel at `panel` can paint, for redrawing only that much of it.
QRect shadow_reach(QRectF panel, double scale);

// The rings of a panel's shadow, fading out from its edge and reaching further below than
// above, so the panel seems to float a little over the window. Drawn straight only for a
// panel too small for the template.
void paint_shadow_rings(QPainter& painter, QRectF panel, double radius, double spread);

}  // namespace greylamp::ui
