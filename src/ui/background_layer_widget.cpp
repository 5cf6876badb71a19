#include "background_layer_widget.h"

#include <QPainter>
#include <QRadialGradient>

#include "style.h"

namespace greylamp::ui {

namespace {
constexpr QRgb OLIVE = qRgb(0x6e, 0x6b, 0x3c);
constexpr double STAIN_OPACITY = 0.14;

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

void BackgroundLayerWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(palette::night));
  const double w = width(), h = height();
  stain(p, {w * 0.16, h * 0.2}, h * 0.62, palette::dark_red);
  stain(p, {w * 0.86, h * 0.86}, h * 0.7, OLIVE);
}

}  // namespace greylamp::ui
