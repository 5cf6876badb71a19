#include "motion.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "style.h"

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
  // The window goes: so does the picture, before Qt itself does (also one made ready for a
  // window that never opened a layer over it).
  if (shared_still().owner != this && shared_still().owner) return;
  shared_still().owner = nullptr;
  shared_still().picture = QPixmap();
}

void StillBeneath::hold(bool on) {
  if (on == holding_) return;
  holding_ = on;
  left_drawn_ = !on && drawn_ && shared_still().owner == this;
  drawn_ = false;
}

void StillBeneath::invalidate() {
  if (!holding_) return;
  drawn_ = false;
  layer_->update();
}

void StillBeneath::draw_beneath(QPaintDevice& picture, const QRegion& region) const {
  QWidget* parent = layer_->parentWidget();
  QPainter p(&picture);
  const QPoint origin = layer_->pos();
  for (QObject* o : parent->children()) {
    if (o == layer_) break;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isHidden() || w->isWindow()) continue;
    const QPoint at = w->pos() - origin;
    if (region.isEmpty()) w->render(&p, at, QRegion(), QWidget::DrawChildren);
    else if (const QRegion part = region.translated(-at) & w->rect(); !part.isEmpty())
      w->render(&p, at + part.boundingRect().topLeft(), part, QWidget::DrawChildren);
  }
}

namespace {
// The shared picture at the layer's size, reusing its memory.
QPixmap& still_sized_for(const QWidget* layer) {
  const qreal dpr = layer->devicePixelRatioF();
  QPixmap& still = shared_still().picture;
  if (still.size() != layer->size() * dpr) still = QPixmap(layer->size() * dpr);
  still.setDevicePixelRatio(dpr);
  return still;
}
}  // namespace

void StillBeneath::prepare(const QWidget* layer) {
  // Filled, so that its memory is the process's own from now on.
  if (shared_still().owner) return;
  still_sized_for(layer).fill(layer->parentWidget() ? layer->parentWidget()->palette().color(QPalette::Window)
                                                    : QColor(Qt::black));
}

bool StillBeneath::take_over(const StillBeneath& before, const QRegion& changed, const QRegion& redraw) {
  SharedStill& shared = shared_still();
  const qreal dpr = layer_->devicePixelRatioF();
  if (!holding_ || !before.left_drawn_ || shared.owner != &before || before.layer_->geometry() != layer_->geometry() ||
      shared.picture.size() != layer_->size() * dpr || shared.picture.devicePixelRatio() != dpr)
    return false;
  // From here on the picture is this layer's; where the frame cannot be read it is drawn
  // anew on the next paint.
  shared.owner = this;
  if (!changed.isEmpty()) {
    QPainter p(&shared.picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!copy_screen(p, changed)) return false;
  }
  if (!redraw.isEmpty()) draw_over(redraw);
  drawn_ = true;
  return true;
}

bool StillBeneath::copy_screen(QPainter& p, const QRegion& part) const {
  QWidget* top = layer_->window();
  QBackingStore* store = top->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return false;
  const QImage& screen = *static_cast<const QImage*>(device);
  const qreal dpr = layer_->devicePixelRatioF();
  if (screen.devicePixelRatio() != dpr) return false;
  const QRect area(QPointF(QPointF(layer_->mapTo(top, QPoint())) * dpr).toPoint(), layer_->size() * dpr);
  if (!screen.rect().contains(area)) return false;
  // Part by part rather than through a clip, whose every row of parts Qt would share out.
  const QRect whole(QPoint(), layer_->size());
  for (const QRect& r : part.isEmpty() ? QRegion(whole) : part & whole) {
    const QRect from = QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
    copy_rows(p, r.topLeft(), screen, from.translated(area.topLeft()));
  }
  return true;
}

void StillBeneath::draw_over(const QRegion& redraw) {
  QPixmap& still = shared_still().picture;
  {
    QPainter p(&still);
    p.setClipRegion(redraw);
    p.fillRect(redraw.boundingRect(), layer_->parentWidget()->palette().color(QPalette::Window));
  }
  draw_beneath(still, redraw);
}

bool StillBeneath::take_from_screen(const QRegion& redraw) {
  if (!holding_ || !layer_->parentWidget()) return false;
  QPixmap& still = still_sized_for(layer_);
  shared_still().owner = this;
  {
    QPainter p(&still);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!copy_screen(p)) return false;
  }
  if (!redraw.isEmpty()) draw_over(redraw);
  drawn_ = true;
  return true;
}

bool StillBeneath::ready() const {
  const SharedStill& shared = shared_still();
  const qreal dpr = layer_->devicePixelRatioF();
  return holding_ && drawn_ && shared.owner == this && shared.picture.size() == layer_->size() * dpr &&
         shared.picture.devicePixelRatio() == dpr;
}

void StillBeneath::redraw(const QRegion& area) {
  if (ready() && !area.isEmpty()) draw_over(area);
}

void StillBeneath::paint(QPainter& painter, const QRect& area) {
  if (!holding_) return;
  QWidget* parent = layer_->parentWidget();
  if (!parent) return;
  const qreal dpr = layer_->devicePixelRatioF();
  SharedStill& shared = shared_still();
  QPixmap& still = shared.picture;
  if (!ready()) {
    still_sized_for(layer_).fill(parent->palette().color(QPalette::Window));
    shared.owner = this;
    drawn_ = true;
    draw_beneath(still, QRegion());
  }
  copy_rows(painter, area.topLeft(), still,
            QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr).toRect());
}

namespace {
bool motion_reduced = false;
}  // namespace

void set_reduced_motion(bool on) { motion_reduced = on; }
bool reduced_motion() { return motion_reduced; }

double progress(std::int64_t start_ms, std::int64_t now_ms, double duration_ms) {
  if (duration_ms <= 0 || motion_reduced) return 1.0;
  return std::clamp(double(now_ms - start_ms) / duration_ms, 0.0, 1.0);
}

double ease_out_quad(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

double ease_out_back(double t) {
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  const double u = t - 1.0;
  return 1.0 + c3 * u * u * u + c1 * u * u;
}

}  // namespace greylamp::ui
