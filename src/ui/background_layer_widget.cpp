#include "background_layer_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "backdrop_stains.h"

namespace greylamp::ui {

BackgroundLayerWidget::BackgroundLayerWidget(QWidget* parent)
    : LayerWidget(greylamp::LayerId::Background, false, parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundLayerWidget::render(const greylamp::ScreenModel&) { update(); }

void BackgroundLayerWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Part by part: the stains are worked out pixel by pixel, and the parts painted after a
  // step lie scattered (a stat card, the log, a button) over most of the window's extent.
  const QRegion region = covered_ ? event->region() - covered_() : event->region();
  for (const QRect& part : region) paint_backdrop(this, p, band_, part);
}

}  // namespace greylamp::ui
