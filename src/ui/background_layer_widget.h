#pragma once
// The bottom layer: the night backdrop with two old stains soaked into it.

#include <QImage>

#include "layer_widget.h"

namespace greylamp::ui {

class BackgroundLayerWidget : public LayerWidget {
 public:
  explicit BackgroundLayerWidget(QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage band_;  // a band of the backdrop's rows, drawn again for each band painted
};

}  // namespace greylamp::ui
