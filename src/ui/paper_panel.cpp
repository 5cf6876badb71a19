#include "paper_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>

#include "style.h"

namespace greylamp::ui {

PaperPanel::PaperPanel(QRgb fill, QWidget* parent) : QFrame(parent), fill_(fill) {
  setFrameShape(QFrame::NoFrame);
}

const QPixmap& PaperPanel::fibres() {
  if (fibres_.size() == size()) return fibres_;
  fibres_ = QPixmap(size());
  fibres_.fill(Qt::transparent);
  QPainter p(&fibres_);
  p.setRenderHint(QPainter::Antialiasing);
  // A fixed seed: the same card looks the same on every start.
  std::uint32_t seed = 0x9e3779b9u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24);
  };
  const int count = width() * height() / 900;
  for (int i = 0; i < count; ++i) {
    const QPointF a(next() * width(), next() * height());
    const double len = 3 + next() * 9, angle = next() * 6.2832;
    const QPointF b = a + QPointF(len * std::cos(angle), len * std::sin(angle));
    p.setPen(QPen(with_alpha(i % 3 ? palette::muted : palette::gold, 0.04 + next() * 0.05), 1.0));
    p.drawLine(a, b);
  }
  return fibres_;
}

void PaperPanel::paintEvent(QPaintEvent*) {
  const double s = scale_for(window()->size());
  const double radius = px(PANEL_RADIUS, s);
  const double edge = px(2, s);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF outer = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  QPainterPath shape;
  shape.addRoundedRect(outer, radius, radius);
  p.fillPath(shape, QColor(fill_));
  p.save();
  p.setClipPath(shape);
  p.drawPixmap(0, 0, fibres());
  p.restore();
  p.setPen(QPen(with_alpha(palette::dark_red, 0.55), edge));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  const double inset = px(7, s);
  p.setPen(QPen(with_alpha(palette::dark_red, 0.2), 1.0));
  p.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), radius - inset * 0.6, radius - inset * 0.6);
}

}  // namespace greylamp::ui
