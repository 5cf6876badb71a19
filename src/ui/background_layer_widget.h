#pragma once
// The bottom layer: the night backdrop with two old stains soaked into it.

#include <QImage>
#include <functional>

#include "layer_widget.h"

namespace greylamp::ui {

class BackgroundLayerWidget : public LayerWidget {
 public:
  explicit BackgroundLayerWidget(QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  // Where the layers over it are paper (see LayerWidget::paper), in its coordinates: the
  // night is not worked out there, where it never shows.
  void set_covered_by(std::function<QRegion()> covered) { covered_ = std::move(covered); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage band_;  // a band of the backdrop's rows, drawn again for each band painted
  std::function<QRegion()> covered_;
};

}  // namespace greylamp::ui
