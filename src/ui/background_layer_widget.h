#pragma once
// The bottom layer: the night backdrop with two old stains soaked into it.

#include "layer_widget.h"

namespace greylamp::ui {

class BackgroundLayerWidget : public LayerWidget {
 public:
  explicit BackgroundLayerWidget(QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace greylamp::ui
