/*
 * Helpers that blend colours, turn base sizes into pixels and paint the rounded shapes the window
 * is built from. They share no state: scale_for derives one factor from the window's size, px
 * applies it to single lengths, and paint_card takes the same factor for its shadow and outline.
 * The painters save and restore the QPainter, so the caller's pen, brush and font survive each
 * call.
 */
#include "showcase_style.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "style.h"

namespace greylamp::showcase_ui {

QColor darkened(const QColor& c, double amount) {
  const double k = 1.0 - std::clamp(amount, 0.0, 1.0);
  return QColor::fromRgbF(float(c.redF() * k), float(c.greenF() * k), float(c.blueF() * k), c.alphaF());
}

QColor from_hex(const std::string& hex, QRgb fallback) {
  const QColor c(QString::fromStdString(hex));
  return c.isValid() ? c : QColor(fallback);
}

QColor with_alpha(QRgb rgb, double alpha) {
  QColor c(rgb);
  c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
  return c;
}

QColor mixed(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double scale_for(QSize size) {
  // The tighter side decides, so the base layout fits both ways: 1920×1440 gives min(1.5, 2.0) =
  // 1.5. A size that is empty either way counts as scale 1.
  if (size.width() <= 0 || size.height() <= 0) return 1.0;
  // Below three quarters Chinese text stops being readable.
  return std::clamp(std::min(size.width() / 1280.0, size.height() / 720.0), 0.75, 3.0);
}

// Halves round away from zero: 18 at scale 0.75 is 13.5 and becomes 14. The floor keeps small gaps
// from rounding to nothing.
int px(double base, double scale, int floor) { return std::max(floor, int(std::lround(base * scale))); }

QFont soft_font(int pixel_size, bool bold) { return ui::sans_font(pixel_size, bold); }

void paint_card(QPainter& p, const QRectF& r, double radius, QColor fill, QColor line, double scale,
                double shadow) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // A few widening rings of a rosy tint: softer than one dark drop shadow.
  if (shadow > 0) {
    const int rings = 6;
    // The rings are filled whole and overlap, so the tint is deepest beside the card, about 0.16
    // opaque where all six lie at shadow 1. The shift by 3 pushes them down: at scale 1 the widest
    // reaches 10.2 above the card and 16.2 below.
    for (int i = rings; i >= 1; --i) {
      const double grow = i * 2.2 * scale;
      QPainterPath ring;
      ring.addRoundedRect(r.adjusted(-grow, -grow + 3 * scale, grow, grow + 3 * scale), radius + grow,
                          radius + grow);
      p.fillPath(ring, with_alpha(qRgb(0xd9, 0x8f, 0xa8), 0.028 * shadow));
    }
  }
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, fill);
  if (line.alpha() > 0) {
    p.setPen(QPen(line, std::max(1.0, 1.5 * scale)));
    p.drawPath(path);
  }
  p.restore();
}

void paint_glyph_disc(QPainter& p, const QRectF& r, const QString& glyph, const QColor& colour, int glyph_px) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QColor light = colour;
  light.setAlphaF(0.30f);
  QColor ring = colour;
  ring.setAlphaF(0.55f);
  p.setBrush(light);
  p.setPen(QPen(ring, std::max(1.0, r.width() / 40.0)));
  p.drawEllipse(r);
  // A small highlight, as on a sweet.
  QColor shine(Qt::white);
  shine.setAlphaF(0.55f);
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawEllipse(QRectF(r.left() + r.width() * 0.20, r.top() + r.height() * 0.14, r.width() * 0.22,
                       r.height() * 0.14));
  p.setFont(soft_font(glyph_px, true));
  p.setPen(darkened(colour, GLYPH_DARKEN));
  p.drawText(r, Qt::AlignCenter, glyph);
  p.restore();
}

void paint_backpack(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double w = r.width(), h = r.height();
  const QColor line = darkened(QColor(tint::rose), 0.35);
  const double stroke = std::max(1.0, w / 14.0);
  p.setPen(QPen(line, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Handle, body, flap and pocket.
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse.
  p.drawArc(QRectF(r.left() + w * 0.34, r.top(), w * 0.32, h * 0.3), 0, 180 * 16);
  p.setBrush(QColor(tint::rose_light));
  p.drawRoundedRect(QRectF(r.left() + w * 0.14, r.top() + h * 0.14, w * 0.72, h * 0.84), w * 0.2, w * 0.2);
  p.setBrush(QColor(tint::mint));
  // The flap shares the body's top, sides and corners and covers its upper part, so it has to be
  // painted after the body.
  p.drawRoundedRect(QRectF(r.left() + w * 0.14, r.top() + h * 0.14, w * 0.72, h * 0.34), w * 0.2, w * 0.2);
  p.setBrush(QColor(tint::cream));
  p.drawRoundedRect(QRectF(r.left() + w * 0.3, r.top() + h * 0.6, w * 0.4, h * 0.26), w * 0.08, w * 0.08);
  p.restore();
}

}  // namespace greylamp::showcase_ui
