#include "paper_panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "style.h"

namespace greylamp::ui {

PaperPanel::PaperPanel(QRgb fill, QWidget* parent) : QFrame(parent), fill_(fill) {
  setFrameShape(QFrame::NoFrame);
}

const QPixmap& PaperPanel::card() {
  const double s = scale_for(window()->size());
  const qreal dpr = devicePixelRatioF();
  if (card_.size() == size() * dpr && card_scale_ == s) return card_;
  card_scale_ = s;
  card_ = QPixmap(size() * dpr);
  card_.setDevicePixelRatio(dpr);
  card_.fill(Qt::transparent);
  QPainter p(&card_);
  p.setRenderHint(QPainter::Antialiasing);
  const double radius = px(PANEL_RADIUS, s);
  const double edge = px(2, s);
  const QRectF outer = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  QPainterPath shape;
  shape.addRoundedRect(outer, radius, radius);
  p.fillPath(shape, QColor(fill_));
  p.save();
  p.setClipPath(shape);
  // A fixed seed: the same card looks the same on every start.
  std::uint32_t seed = 0x9e3779b9u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24);
  };
  // Fibres of two inks in a few strengths, each batch drawn in one call: hundreds of lines
  // one by one are what made a card slow to draw the first time.
  constexpr int STRENGTHS = 6;
  std::vector<QLineF> batches[2][STRENGTHS];
  const int count = width() * height() / 900;
  for (int i = 0; i < count; ++i) {
    const QPointF a(next() * width(), next() * height());
    const double len = 3 + next() * 9, angle = next() * 6.2832;
    const QPointF b = a + QPointF(len * std::cos(angle), len * std::sin(angle));
    const int strength = std::min(STRENGTHS - 1, int(next() * STRENGTHS));
    batches[i % 3 ? 0 : 1][strength].emplace_back(a, b);
  }
  for (int ink = 0; ink < 2; ++ink) {
    for (int k = 0; k < STRENGTHS; ++k) {
      if (batches[ink][k].empty()) continue;
      const double alpha = 0.04 + 0.05 * (k + 0.5) / STRENGTHS;
      p.setPen(QPen(with_alpha(ink ? palette::gold : palette::muted, alpha), 1.0));
      p.drawLines(batches[ink][k].data(), int(batches[ink][k].size()));
    }
  }
  p.restore();
  p.setPen(QPen(with_alpha(palette::dark_red, 0.55), edge));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  const double inset = px(7, s);
  p.setPen(QPen(with_alpha(palette::dark_red, 0.2), 1.0));
  p.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), radius - inset * 0.6, radius - inset * 0.6);
  return card_;
}

void PaperPanel::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  card_ = QPixmap();
}

void PaperPanel::paintEvent(QPaintEvent* event) {
  const QPixmap& c = card();
  const qreal dpr = c.devicePixelRatio();
  const QRect r = event->rect();
  QPainter(this).drawPixmap(r, c, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toRect());
}

}  // namespace greylamp::ui
