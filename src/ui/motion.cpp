#include "motion.h"

#include <QPainter>
#include <QWidget>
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
  if (!isEnabled()) {
    kept_ = {};
    kept_drawn_ = false;
  }
  if (bounds) updateBoundingRect();
  update();
}

void MotionEffect::source_changed() {
  if (!kept_drawn_) return;
  kept_drawn_ = false;
  update();
}

void MotionEffect::sourceChanged(ChangeFlags flags) {
  // Resized, moved to another widget or gone: the picture no longer fits.
  if (flags) kept_drawn_ = false;
  QGraphicsEffect::sourceChanged(flags);
}

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const {
  const double grow = std::max(0.0, scale_ - 1.0);
  const double dx = rect.width() * grow / 2 + std::abs(offset_.x());
  const double dy = rect.height() * grow / 2 + std::abs(offset_.y());
  return rect.adjusted(-dx, -dy, dx, dy);
}

void MotionEffect::draw(QPainter* painter) {
  // A kept picture is taken even while nothing shows: on the frame that opens the motion,
  // so that its first visible frame only blends it. Drawn again, it reuses its memory.
  if (kept_source_ && !kept_drawn_) {
    const qreal dpr = kept_source_->devicePixelRatioF();
    const QSize size = kept_source_->size() * dpr;
    if (kept_.size() != size) kept_ = QPixmap(size);
    kept_.setDevicePixelRatio(dpr);
    kept_.fill(Qt::transparent);
    // Inside the effect's own drawing the widget paints itself, not through the effect.
    kept_source_->render(&kept_, QPoint(), QRegion(), QWidget::DrawChildren);
    kept_drawn_ = true;
  }
  if (opacity_ <= 0.0) return;
  QPoint at;
  QPixmap source;
  if (kept_source_) {
    source = kept_;
  } else {
    source = sourcePixmap(Qt::LogicalCoordinates, &at, QGraphicsEffect::NoPad);
  }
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

namespace {
// One picture for every layer: only the topmost that holds one is painted (it covers the
// rest), and its memory is not given back and taken again each time an overlay opens.
struct SharedStill {
  QPixmap picture;
  const StillBeneath* owner = nullptr;
};
SharedStill& shared_still() {
  static SharedStill still;
  return still;
}
}  // namespace

StillBeneath::~StillBeneath() {
  // The window goes: so does the picture, before Qt itself does.
  if (shared_still().owner != this) return;
  shared_still().owner = nullptr;
  shared_still().picture = QPixmap();
}

void StillBeneath::hold(bool on) {
  if (on == holding_) return;
  holding_ = on;
  drawn_ = false;
  // Opaque, the layer is painted alone where it lies; without the picture it is see-through
  // again and Qt paints what is beneath as usual.
  layer_->setAttribute(Qt::WA_OpaquePaintEvent, on);
}

void StillBeneath::invalidate() {
  if (!holding_) return;
  drawn_ = false;
  layer_->update();
}

void StillBeneath::paint(QPainter& painter, const QRect& area) {
  if (!holding_) return;
  QWidget* parent = layer_->parentWidget();
  if (!parent) return;
  const qreal dpr = layer_->devicePixelRatioF();
  SharedStill& shared = shared_still();
  QPixmap& still = shared.picture;
  if (!drawn_ || shared.owner != this || still.deviceIndependentSize().toSize() != layer_->size() ||
      still.devicePixelRatio() != dpr) {
    if (still.size() != layer_->size() * dpr) still = QPixmap(layer_->size() * dpr);
    still.setDevicePixelRatio(dpr);
    still.fill(parent->palette().color(QPalette::Window));
    shared.owner = this;
    drawn_ = true;
    QPainter p(&still);
    const QPoint origin = layer_->pos();
    for (QObject* o : parent->children()) {
      if (o == layer_) break;
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isHidden() || w->isWindow()) continue;
      w->render(&p, w->pos() - origin, QRegion(), QWidget::DrawChildren);
    }
  }
  painter.drawPixmap(area, still,
                     QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr).toRect());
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
