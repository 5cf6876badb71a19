#include "motion.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace greylamp::ui {

MotionEffect::MotionEffect(QObject* parent) : QGraphicsEffect(parent) { setEnabled(false); }

void MotionEffect::set_state(double opacity, double scale, QPointF offset) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_ && scale == scale_ && offset == offset_) return;
  const bool bounds = scale != scale_ || offset != offset_;
  opacity_ = opacity;
  scale_ = scale;
  offset_ = offset;
  setEnabled(!(opacity_ >= 1.0 && scale_ == 1.0 && offset_.isNull()));
  if (bounds) updateBoundingRect();
  update();
}

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const {
  const double grow = std::max(0.0, scale_ - 1.0);
  const double dx = rect.width() * grow / 2 + std::abs(offset_.x());
  const double dy = rect.height() * grow / 2 + std::abs(offset_.y());
  return rect.adjusted(-dx, -dy, dx, dy);
}

void MotionEffect::draw(QPainter* painter) {
  if (opacity_ <= 0.0) return;
  QPoint at;
  const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &at, QGraphicsEffect::NoPad);
  if (source.isNull()) return;
  const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setOpacity(painter->opacity() * opacity_);
  painter->translate(centre + offset_);
  painter->scale(scale_, scale_);
  painter->translate(-centre);
  painter->drawPixmap(at, source);
  painter->restore();
}

double progress(std::int64_t start_ms, std::int64_t now_ms, double duration_ms) {
  if (duration_ms <= 0) return 1.0;
  return std::clamp(double(now_ms - start_ms) / duration_ms, 0.0, 1.0);
}

double ease_out_quad(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

double ease_out_back(double t) {
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  const double u = t - 1.0;
  return 1.0 + c3 * u * u * u + c1 * u * u;
}

}  // namespace greylamp::ui
