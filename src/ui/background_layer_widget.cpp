#include "background_layer_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "backdrop_stains.h"

namespace greylamp::ui {

BackgroundLayerWidget::BackgroundLayerWidget(QWidget* parent)
    : LayerWidget(greylamp::LayerId::Background, false, parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundLayerWidget::render(const greylamp::ScreenModel&) { update(); }

void BackgroundLayerWidget::paintEvent(QPaintEvent* event) {
  // Worked out a band of rows at a time into one buffer that stays, rather than into a
  // window-sized picture made afresh: the first frame does not wait on fresh memory.
  constexpr int BAND_ROWS = 64;
  const qreal dpr = devicePixelRatioF();
  const QSize device = (QSizeF(size()) * dpr).toSize();
  const QRectF wanted(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr);
  const QRect area = wanted.toAlignedRect().intersected(QRect(QPoint(0, 0), device));
  if (area.isEmpty()) return;
  if (band_.width() < area.width() || band_.height() < BAND_ROWS)
    band_ = QImage(std::max(area.width(), device.width()), BAND_ROWS, QImage::Format_RGB32);
  QPainter p(this);
  p.setClipRect(event->rect());
  for (int y = area.top(); y <= area.bottom(); y += BAND_ROWS) {
    const QRect rows(area.left(), y, area.width(), std::min(BAND_ROWS, area.bottom() + 1 - y));
    draw_backdrop(band_, device, rows);
    p.drawImage(QRectF(rows.x() / dpr, rows.y() / dpr, rows.width() / dpr, rows.height() / dpr), band_,
                QRectF(0, 0, rows.width(), rows.height()));
  }
}

}  // namespace greylamp::ui
