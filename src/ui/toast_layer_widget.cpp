#include "toast_layer_widget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "accessible.h"
#include "style.h"

namespace greylamp::ui {

namespace {
constexpr double FADE_IN_MS = 160, HOLD_MS = 1200, FADE_OUT_MS = 250;

double opacity_at(std::int64_t elapsed_ms) {
  const double t = double(elapsed_ms);
  if (t < 0) return 0.0;
  // Reduced motion: shown whole for as long as it would show at all, then gone.
  if (reduced_motion()) return t < FADE_IN_MS + HOLD_MS + FADE_OUT_MS ? 1.0 : 0.0;
  if (t < FADE_IN_MS) return t / FADE_IN_MS;
  if (t < FADE_IN_MS + HOLD_MS) return 1.0;
  if (t < FADE_IN_MS + HOLD_MS + FADE_OUT_MS) return 1.0 - (t - FADE_IN_MS - HOLD_MS) / FADE_OUT_MS;
  return 0.0;
}
struct Plate {
  QFont font;
  QString line;
  QRectF box;
};

// Below the middle of the window; over a card being read, in the clear band below it or,
// failing that, above it.
Plate plate_for(const QString& text, QSize size, bool mobile, QRect card) {
  const double s = scale_for(size);
  Plate plate{sans_font(px(mobile ? 20 : 17, s, 12)), {}, {}};
  const QFontMetrics fm(plate.font);
  const int pad_x = px(26, s), pad_y = px(12, s);
  const int max_text = int(size.width() * 0.8) - 2 * pad_x;
  plate.line = fm.elidedText(text, Qt::ElideRight, max_text);
  const int w = fm.horizontalAdvance(plate.line) + 2 * pad_x;
  const int h = fm.height() + 2 * pad_y;
  plate.box = QRectF((size.width() - w) / 2.0, size.height() * 0.64 - h / 2.0, w, h);
  if (card.isValid() && plate.box.intersects(QRectF(card))) {
    const int below = size.height() - card.bottom() - 1, above = card.top();
    if (below >= h) plate.box.moveTop(card.bottom() + 1 + (below - h) / 2.0);
    else if (above >= h) plate.box.moveTop((above - h) / 2.0);
  }
  return plate;
}
}  // namespace

int toast_plate_height(QSize window, bool mobile) {
  return int(std::ceil(plate_for(QStringLiteral("灯"), window, mobile, {}).box.height()));
}

ToastLayerWidget::ToastLayerWidget(bool mobile, QWidget* parent)
    : LayerWidget(greylamp::LayerId::Toast, mobile, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // Drawn by hand: a reader is told it is a passing notice, and what it says.
  set_accessible_role(this, QAccessible::Notification);
}

void ToastLayerWidget::render(const greylamp::ScreenModel& model) {
  update_plate();  // where the last one was
  text_ = QString::fromStdString(model.toast.text);
  set_accessible_text(this, text_);
  shown_at_ms_ = model.toast.shown_at_ms;
  update_plate();
}

void ToastLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  const double o = opacity_at(now_ms - shown_at_ms_);
  if (o != opacity_) {
    opacity_ = o;
    update_plate();
  }
}

QRect ToastLayerWidget::cards_beneath() const {
  QRect cards;
  if (!parentWidget()) return cards;
  for (QObject* o : parentWidget()->children()) {
    const auto* layer = dynamic_cast<const LayerWidget*>(o);
    if (!layer || layer == this || !layer->isVisible()) continue;
    if (const QRect card = layer->reading_card(); card.isValid())
      cards |= QRect(mapFrom(parentWidget(), layer->mapToParent(card.topLeft())), card.size());
  }
  return cards;
}

QRect ToastLayerWidget::plate_rect() const {
  return plate_for(text_, size(), mobile(), cards_beneath()).box.toAlignedRect();
}

void ToastLayerWidget::update_plate() {
  // Only the plate: the toast covers the whole window, and all of it redrawn (as when it
  // shows or hides, without a mask) would redraw every widget beneath on each frame.
  const QRect plate = text_.isEmpty() ? QRect(0, 0, 1, 1)
                                      : plate_rect().adjusted(-1, -1, 1, 1);
  setMask(QRegion(plate));
  update(plate);
}

void ToastLayerWidget::resizeEvent(QResizeEvent* event) {
  LayerWidget::resizeEvent(event);
  update_plate();
}

void ToastLayerWidget::paintEvent(QPaintEvent*) {
  if (text_.isEmpty() || opacity_ <= 0.0) return;
  const double s = scale_for(size());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  const Plate plate = plate_for(text_, size(), mobile(), cards_beneath());
  QPainterPath path;
  path.addRoundedRect(plate.box, px(12, s), px(12, s));
  p.fillPath(path, with_alpha(palette::ink, 0.91));
  p.setFont(plate.font);
  p.setPen(Qt::white);
  p.drawText(plate.box, Qt::AlignCenter, plate.line);
}

}  // namespace greylamp::ui
