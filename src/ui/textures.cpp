#include "textures.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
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

// One ring of the shadow: a rounded rectangle and how strongly it darkens.
struct Ring {
  QRectF rect;
  double radius, alpha;
};

std::vector<Ring> shadow_rings(QRectF panel, double radius, double spread) {
  constexpr int RINGS = 14;
  const double base = qAlpha(palette::shadow) / 255.0;
  std::vector<Ring> rings;
  // Outermost and faintest first, each laid over the ones before.
  for (int i = RINGS; i >= 1; --i) {
    const double t = double(i) / RINGS, grow = spread * t;
    const QRectF r = panel.adjusted(-grow, -grow * 0.6, grow, grow * 1.4);
    // As a painter does: no corner rounder than half the shorter side.
    const double corner = std::min({radius + grow, r.width() / 2, r.height() / 2});
    rings.push_back({r, corner, base * (1.0 - t) * (1.0 - t) * 0.55});
  }
  return rings;
}

// How much of the pixel centred at (x, y) the rounded rectangle covers, from the distance
// of its centre to the edge: the antialiased edge a painter draws.
double coverage(const Ring& ring, double x, double y) {
  const QPointF c = ring.rect.center();
  const double qx = std::abs(x - c.x()) - (ring.rect.width() / 2 - ring.radius);
  const double qy = std::abs(y - c.y()) - (ring.rect.height() / 2 - ring.radius);
  if (qx <= 0 && qy <= 0) return std::clamp(0.5 - std::max(qx, qy) + ring.radius, 0.0, 1.0);  // by a side
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::clamp(0.5 - (std::sqrt(ox * ox + oy * oy) - ring.radius), 0.0, 1.0);
}

// The rings worked out pixel by pixel: a small picture like this one is many short fills
// for a painter, each handed out across threads for next to no work.
void lay_rings(QImage& image, QRectF panel, double radius, double spread) {
  const std::vector<Ring> rings = shadow_rings(panel, radius, spread);
  const double red = qRed(palette::shadow), green = qGreen(palette::shadow), blue = qBlue(palette::shadow);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      double a = 0;  // the colour is the same in every ring: only how much of it builds up
      for (const Ring& ring : rings) {
        const double cover = coverage(ring, x + 0.5, y + 0.5);
        if (cover <= 0) break;  // every ring after this one lies inside it
        const double over = ring.alpha * cover;
        a = over + a * (1.0 - over);
      }
      const auto channel = [a](double v) { return int(v * a + 0.5); };
      row[x] = qRgba(channel(red), channel(green), channel(blue), channel(255));
    }
  }
}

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
  lay_rings(t.image, QRectF(t.margin_left, t.margin_top, t.panel_w, t.panel_h), radius, spread);
  constexpr int STRIP = 64;  // rows of a side: Qt would share out a taller copy among its threads
  const int x1 = t.margin_left + t.corner_x, x2 = t.margin_left + t.panel_w - t.corner_x;
  const int y1 = t.margin_top + t.corner_top, y2 = t.margin_top + t.panel_h - t.corner_bottom;
  const auto across = [&](int top, int bottom) {
    QImage strip(STRIP, bottom - top, QImage::Format_ARGB32_Premultiplied);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y - top));
      std::fill(row, row + STRIP, reinterpret_cast<const QRgb*>(t.image.constScanLine(y))[(x1 + x2) / 2]);
    }
    return strip;
  };
  const auto down = [&](int left, int right) {
    const QImage line = t.image.copy(left, (y1 + y2) / 2, right - left, 1);
    QImage strip(right - left, STRIP, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < STRIP; ++y) std::copy_n(line.constScanLine(0), line.bytesPerLine(), strip.scanLine(y));
    return strip;
  };
  t.top = across(0, y1);
  t.bottom = across(y2, t.image.height());
  t.left = down(0, x1);
  t.right = down(x2, t.image.width());
  return t;
}

// The fibres and a shadow being made on a thread of their own, taken by the window's
// thread the first time it asks for them. Only the worker touches them until it is joined.
struct MadeAhead {
  std::thread worker;
  QImage grain;
  int shadow_key = -1;
  ShadowTemplate shadow;
  bool started = false;

  void join() {
    if (worker.joinable()) worker.join();
  }
  ~MadeAhead() { join(); }
};

MadeAhead& made_ahead() {
  static MadeAhead ahead;
  return ahead;
}

}  // namespace

void make_textures_ahead(double scale) {
  MadeAhead& a = made_ahead();
  if (a.started) return;
  a.started = true;
  a.shadow_key = scale_key(scale);
  a.worker = std::thread([&a, scale] {
    a.grain = make_grain();
    a.shadow = make_shadow(scale);
  });
}

const QImage& grain_tile() {
  static const QImage tile = [] {
    MadeAhead& a = made_ahead();
    a.join();
    return a.grain.isNull() ? make_grain() : std::exchange(a.grain, QImage());
  }();
  return tile;
}

const ShadowTemplate& shadow_template(double scale) {
  static QHash<int, ShadowTemplate> cache;
  const int key = scale_key(scale);
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  MadeAhead& a = made_ahead();
  a.join();
  if (a.shadow_key == key) {
    a.shadow_key = -1;
    return *cache.insert(key, std::move(a.shadow));
  }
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
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (const Ring& ring : shadow_rings(panel, radius, spread)) {
    QColor c = base;
    c.setAlphaF(float(ring.alpha));
    p.setBrush(c);
    p.drawRoundedRect(ring.rect, ring.radius, ring.radius);
  }
  p.restore();
}

}  // namespace greylamp::ui
