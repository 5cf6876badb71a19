#include "toast_layer_widget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "style.h"

namespace greylamp::ui {

namespace {
constexpr double FADE_IN_MS = 160, HOLD_MS = 1200, FADE_OUT_MS = 250;

double opacity_at(std::int64_t elapsed_ms) {
  const double t = double(elapsed_ms);
  if (t < 0) return 0.0;
  if (t < FADE_IN_MS) return t / FADE_IN_MS;
  if (t < FADE_IN_MS + HOLD_MS) return 1.0;
  if (t < FADE_IN_MS + HOLD_MS + FADE_OUT_MS) return 1.0 - (t - FADE_IN_MS - HOLD_MS) / FADE_OUT_MS;
  return 0.0;
}
}  // namespace

ToastLayerWidget::ToastLayerWidget(bool mobile, QWidget* parent)
    : LayerWidget(greylamp::LayerId::Toast, mobile, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void ToastLayerWidget::render(const greylamp::ScreenModel& model) {
  text_ = QString::fromStdString(model.toast.text);
  shown_at_ms_ = model.toast.shown_at_ms;
  update();
}

void ToastLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  const double o = opacity_at(now_ms - shown_at_ms_);
  if (o != opacity_) {
    opacity_ = o;
    update();
  }
}

void ToastLayerWidget::paintEvent(QPaintEvent*) {
  if (text_.isEmpty() || opacity_ <= 0.0) return;
  const double s = scale_for(size());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  const QFont font = sans_font(px(mobile() ? 20 : 17, s, 12));
  const QFontMetrics fm(font);
  const int pad_x = px(26, s), pad_y = px(12, s);
  const int max_text = int(width() * 0.8) - 2 * pad_x;
  const QString line = fm.elidedText(text_, Qt::ElideRight, max_text);
  const int w = fm.horizontalAdvance(line) + 2 * pad_x;
  const int h = fm.height() + 2 * pad_y;
  const QRectF plate((width() - w) / 2.0, height() * 0.64 - h / 2.0, w, h);
  QPainterPath path;
  path.addRoundedRect(plate, px(12, s), px(12, s));
  p.fillPath(path, with_alpha(palette::ink, 0.91));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(plate, Qt::AlignCenter, line);
}

}  // namespace greylamp::ui
