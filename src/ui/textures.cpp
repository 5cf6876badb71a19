#include "textures.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "style.h"

namespace greylamp::ui {

namespace {

constexpr int GRAIN_TILE = 256;

QImage make_grain() {
  QImage tile(GRAIN_TILE, GRAIN_TILE, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  QPainter p(&tile);
  p.setRenderHint(QPainter::Antialiasing);
  // A fixed seed: the same card looks the same on every start.
  std::uint32_t seed = 0x9e3779b9u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24);
  };
  // Fibres of two inks in a few strengths, each batch drawn in one call. A fibre that runs
  // off one edge comes back in at the other, so the tiles meet without a seam.
  constexpr int STRENGTHS = 6;
  std::vector<QLineF> batches[2][STRENGTHS];
  const int count = GRAIN_TILE * GRAIN_TILE / 900;
  for (int i = 0; i < count; ++i) {
    const QPointF a(next() * GRAIN_TILE, next() * GRAIN_TILE);
    const double len = 3 + next() * 9, angle = next() * 6.2832;
    const QPointF b = a + QPointF(len * std::cos(angle), len * std::sin(angle));
    const int strength = std::min(STRENGTHS - 1, int(next() * STRENGTHS));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QPointF shift(dx * GRAIN_TILE, dy * GRAIN_TILE);
        const QRectF reach = QRectF(a + shift, b + shift).normalized().adjusted(-1, -1, 1, 1);
        if (reach.intersects(QRectF(tile.rect())))
          batches[i % 3 ? 0 : 1][strength].emplace_back(a + shift, b + shift);
      }
  }
  for (int ink = 0; ink < 2; ++ink) {
    for (int k = 0; k < STRENGTHS; ++k) {
      if (batches[ink][k].empty()) continue;
      const double alpha = 0.04 + 0.05 * (k + 0.5) / STRENGTHS;
      p.setPen(QPen(with_alpha(ink ? palette::gold : palette::muted, alpha), 1.0));
      p.drawLines(batches[ink][k].data(), int(batches[ink][k].size()));
    }
  }
  return tile;
}

int scale_key(double scale) { return int(std::lround(scale * 1000)); }

ShadowTemplate make_shadow(double scale) {
  ShadowTemplate t;
  const int radius = px(PANEL_RADIUS, scale), spread = px(26, scale);
  t.margin_left = spread;
  t.margin_top = int(std::ceil(spread * 0.6));
  t.margin_bottom = int(std::ceil(spread * 1.4));
  t.corner_x = radius;
  t.corner_top = radius + int(std::ceil(spread * 0.4));
  t.corner_bottom = radius;
  t.panel_w = 2 * t.corner_x + 4;
  t.panel_h = t.corner_top + t.corner_bottom + 4;
  t.image = QImage(t.panel_w + 2 * t.margin_left, t.panel_h + t.margin_top + t.margin_bottom,
                   QImage::Format_ARGB32_Premultiplied);
  t.image.fill(Qt::transparent);
  QPainter p(&t.image);
  paint_shadow_rings(p, QRectF(t.margin_left, t.margin_top, t.panel_w, t.panel_h), radius, spread);
  return t;
}

}  // namespace

const QImage& grain_tile() {
  static const QImage tile = make_grain();
  return tile;
}

const ShadowTemplate& shadow_template(double scale) {
  static QHash<int, ShadowTemplate> cache;
  const int key = scale_key(scale);
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  return *cache.insert(key, make_shadow(scale));
}

QRect shadow_reach(QRectF panel, double scale) {
  const int spread = px(26, scale);
  // One pixel more each way for the antialiased edge of the outermost ring.
  return panel.toAlignedRect().adjusted(-spread - 1, -int(std::ceil(spread * 0.6)) - 1, spread + 1,
                                        int(std::ceil(spread * 1.4)) + 1);
}

void paint_shadow_rings(QPainter& p, QRectF panel, double radius, double spread) {
  const QColor base(QColor::fromRgba(palette::shadow));
  const int rings = 14;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int i = rings; i >= 1; --i) {
    const double t = double(i) / rings;
    const double grow = spread * t;
    QColor c = base;
    c.setAlphaF(float(base.alphaF() * (1.0 - t) * (1.0 - t) * 0.55));
    p.setBrush(c);
    p.drawRoundedRect(panel.adjusted(-grow, -grow * 0.6, grow, grow * 1.4), radius + grow, radius + grow);
  }
  p.restore();
}

}  // namespace greylamp::ui
