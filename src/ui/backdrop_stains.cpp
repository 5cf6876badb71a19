#include "backdrop_stains.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "style.h"

namespace greylamp::ui {

namespace {

constexpr QRgb OLIVE = qRgb(0x6e, 0x6b, 0x3c);
constexpr double STAIN_OPACITY = 0.14;
// Even colour out to this share of the radius, then fading to nothing at the rim.
constexpr double EVEN_TO = 0.78;

constexpr int FLAT = int(STAIN_OPACITY * 256 + 0.5);  // the even middle's ink, of 256

struct Stain {
  double cx, cy, radius;
  QRgb ink;
  // Ink of step k (of 256) reaches out to a distance whose square is reach2[k - 1]: the
  // rounding of (radius - d) * fade, with fade taking the rim from the middle's ink to none.
  double reach2[FLAT];

  Stain(double x, double y, double r, QRgb rgb) : cx(x), cy(y), radius(r), ink(rgb) {
    const double fade = STAIN_OPACITY * 256 / (r - r * EVEN_TO);
    for (int k = 0; k < FLAT; ++k) {
      const double reach = std::max(0.0, r - (k + 0.5) / fade);
      reach2[k] = reach * reach;
    }
  }
};

// std::floor and std::ceil are calls on a plain x86-64 build; these are a few instructions.
int floor_int(double v) {
  const int i = int(v);
  return i > v ? i - 1 : i;
}
int ceil_int(double v) {
  const int i = int(v);
  return i < v ? i + 1 : i;
}

// `ink` laid on `under` at `alpha` (of 256), as a painter blends a translucent fill.
inline QRgb blend(QRgb under, QRgb ink, int alpha) {
  const auto channel = [alpha](int u, int i) { return u + ((i - u) * alpha + (i >= u ? 128 : -128)) / 256; };
  return qRgb(channel(qRed(under), qRed(ink)), channel(qGreen(under), qGreen(ink)),
              channel(qBlue(under), qBlue(ink)));
}

// The ink a pixel takes falls off with its distance from the centre in a few dozen steps (of
// 256): a row is a run of pixels for each step, out from the even middle on both sides, and
// the edges of the runs are where the row crosses the circle at which the next step begins.
// `inked` is the span of the row earlier stains have laid on: outside it lies the bare night.
void lay_stain(QRgb* row, int y, const QRect& area, const Stain& s, QRgb night, int& inked_first,
               int& inked_last) {
  const double dy = y + 0.5 - s.cy;
  if (std::abs(dy) >= s.radius) return;
  const int bare_first = inked_first, bare_last = inked_last;
  // Pixel x is within `d` of the centre from `first(d)` to `last(d)`.
  const auto first = [&](double half) { return ceil_int(s.cx - half - 0.5); };
  const auto last = [&](double half) { return floor_int(s.cx + half - 0.5); };
  QRgb last_under = 0, last_out = 0;
  int last_alpha = -1;
  const auto paint = [&](int from, int to, int alpha) {
    from = std::max(from, area.left());
    to = std::min(to, area.right());
    if (from > to) return;
    inked_first = std::min(inked_first, from);
    inked_last = std::max(inked_last, to);
    if (to < bare_first || from > bare_last) {
      std::fill(row + (from - area.left()), row + (to - area.left()) + 1, blend(night, s.ink, alpha));
      return;
    }
    for (int x = from; x <= to; ++x) {
      QRgb& px = row[x - area.left()];
      if (alpha != last_alpha || px != last_under) {
        last_alpha = alpha;
        last_under = px;
        last_out = blend(px, s.ink, alpha);
      }
      px = last_out;
    }
  };
  // Each step's reach is inside the one before, so the row stops crossing them at the first
  // it misses; the innermost it crosses holds that step all across.
  int outer_first = 0, outer_last = -1, k = 0;
  const double dy2 = dy * dy;
  while (k < FLAT) {
    if (s.reach2[k] <= dy2) break;
    const double half = std::sqrt(s.reach2[k] - dy2);
    const int f = first(half), l = last(half);
    if (k > 0) {
      paint(outer_first, f - 1, k);
      paint(l + 1, outer_last, k);
    }
    outer_first = f;
    outer_last = l;
    ++k;
  }
  if (k > 0) paint(outer_first, outer_last, k);
}

// `c` as seen through `veil`. Laying a colour on is the same straight-line blend on either
// side of the veil, so veiling the night and the inks veils every blend of them.
QRgb through(QRgb c, QRgb veil) {
  const int a = qAlpha(veil);
  if (a == 0) return c;
  // As the painter lays a translucent fill: the colour premultiplied, over what is beneath.
  const auto mul = [](int x, int by) {
    const int t = x * by;
    return (t + (t >> 8) + 0x80) >> 8;
  };
  const auto channel = [&](int under, int over) { return mul(over, a) + mul(under, 255 - a); };
  return qRgb(channel(qRed(c), qRed(veil)), channel(qGreen(c), qGreen(veil)), channel(qBlue(c), qBlue(veil)));
}

}  // namespace

void draw_backdrop(QImage& into, QSize size, QRect area, QRgb veil) {
  area = area.intersected(QRect(QPoint(0, 0), size));
  if (area.isEmpty() || into.format() != QImage::Format_RGB32 || into.width() < area.width() ||
      into.height() < area.height())
    return;
  const double w = size.width(), h = size.height();
  // Laid on one after the other, where they meet on a narrow window.
  const Stain stains[] = {{w * 0.16, h * 0.2, h * 0.62, through(palette::dark_red, veil)},
                          {w * 0.86, h * 0.86, h * 0.7, through(OLIVE, veil)}};
  const QRgb night = through(palette::night, veil);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(into.scanLine(y - area.top()));
    std::fill(row, row + area.width(), night);
    int inked_first = area.right() + 1, inked_last = area.left() - 1;
    for (const Stain& s : stains) lay_stain(row, y, area, s, night, inked_first, inked_last);
  }
}

QImage backdrop_area(QSize size, QRect area, QRgb veil) {
  area = area.intersected(QRect(QPoint(0, 0), size));
  QImage image(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(through(palette::night, veil));
  draw_backdrop(image, size, area, veil);
  return image;
}

void paint_backdrop(QWidget* widget, QPainter& p, QImage& band, QRect rect, QRgb veil) {
  constexpr int BAND_ROWS = 64;
  const qreal dpr = widget->devicePixelRatioF();
  const QSize device = (QSizeF(widget->size()) * dpr).toSize();
  const QRectF wanted(QPointF(rect.topLeft()) * dpr, QSizeF(rect.size()) * dpr);
  const QRect area = wanted.toAlignedRect().intersected(QRect(QPoint(0, 0), device));
  if (area.isEmpty()) return;
  if (band.width() < area.width() || band.height() < BAND_ROWS)
    band = QImage(std::max(area.width(), device.width()), BAND_ROWS, QImage::Format_RGB32);
  p.save();
  p.setClipRect(rect);
  for (int y = area.top(); y <= area.bottom(); y += BAND_ROWS) {
    const QRect rows(area.left(), y, area.width(), std::min(BAND_ROWS, area.bottom() + 1 - y));
    draw_backdrop(band, device, rows, veil);
    p.drawImage(QRectF(rows.x() / dpr, rows.y() / dpr, rows.width() / dpr, rows.height() / dpr), band,
                QRectF(0, 0, rows.width(), rows.height()));
  }
  p.restore();
}

}  // namespace greylamp::ui
