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
  paint_backdrop(this, p, band_, event->rect());
}

}  // namespace greylamp::ui
