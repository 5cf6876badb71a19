#include "background_layer_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include "style.h"

namespace greylamp::ui {

namespace {
constexpr QRgb OLIVE = qRgb(0x6e, 0x6b, 0x3c);
constexpr double STAIN_OPACITY = 0.14;
constexpr int SHRINK = 4;

// A disc of even colour whose rim bleeds out, like ink taken up by paper.
void stain(QPainter& p, QPointF centre, double radius, QRgb rgb) {
  QRadialGradient g(centre, radius);
  g.setColorAt(0.0, with_alpha(rgb, STAIN_OPACITY));
  g.setColorAt(0.78, with_alpha(rgb, STAIN_OPACITY));
  g.setColorAt(1.0, with_alpha(rgb, 0.0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
}
}  // namespace

BackgroundLayerWidget::BackgroundLayerWidget(QWidget* parent)
    : LayerWidget(greylamp::LayerId::Background, false, parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundLayerWidget::render(const greylamp::ScreenModel&) { update(); }

void BackgroundLayerWidget::paintEvent(QPaintEvent* event) {
  // The stains have no edge to keep sharp: drawn at a quarter of the size and scaled up,
  // they look the same and cost a sixteenth.
  const QSize small((width() + SHRINK - 1) / SHRINK, (height() + SHRINK - 1) / SHRINK);
  if (stains_.size() != small) {
    stains_ = QImage(small, QImage::Format_RGB32);
    QPainter s(&stains_);
    s.setRenderHint(QPainter::Antialiasing);
    s.fillRect(stains_.rect(), QColor(palette::night));
    const double w = small.width(), h = small.height();
    stain(s, {w * 0.16, h * 0.2}, h * 0.62, palette::dark_red);
    stain(s, {w * 0.86, h * 0.86}, h * 0.7, OLIVE);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setClipRect(event->rect());
  p.drawImage(QRectF(0, 0, small.width() * SHRINK, small.height() * SHRINK), stains_);
}

}  // namespace greylamp::ui
