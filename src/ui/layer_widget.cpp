#include "layer_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "style.h"

namespace greylamp::ui {

LayerWidget::LayerWidget(greylamp::LayerId id, bool mobile, QWidget* parent)
    : QWidget(parent), id_(id), mobile_(mobile) {
  setObjectName(QString::fromUtf8(greylamp::LAYER_NAMES[std::size_t(id)].data()));
  hide();
}

void LayerWidget::frame(const greylamp::ScreenModel&, std::int64_t) {}

void LayerWidget::press(const greylamp::Button& button) {
  if (!on_press_) return;
  const greylamp::Button copy = button;  // the press may refill this layer under us
  on_press_(id_, copy);
}

double LayerWidget::scale() const { return scale_for(size()); }

BackdropLayerWidget::BackdropLayerWidget(greylamp::LayerId id, QColor backdrop, bool mobile,
                                         QWidget* parent)
    : LayerWidget(id, mobile, parent), backdrop_(backdrop) {
  setFocusPolicy(Qt::ClickFocus);  // holds the focus itself while no button has it
}

void BackdropLayerWidget::paintEvent(QPaintEvent*) {
  if (backdrop_.alpha() == 0) return;
  QPainter(this).fillRect(rect(), backdrop_);
}

void BackdropLayerWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace greylamp::ui
