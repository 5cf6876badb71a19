#pragma once
// The toast: one line of white text on a dark plate below the middle of the window. It
// never takes input; it fades in, holds and fades out on the game's clock.

#include <QRect>
#include <QSize>
#include <QString>

#include "layer_widget.h"

namespace greylamp::ui {

// How tall the plate is at this window size: a card that leaves this much clear below it
// leaves room for a toast there.
int toast_plate_height(QSize window, bool mobile);

class ToastLayerWidget : public LayerWidget {
 public:
  ToastLayerWidget(bool mobile, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  void frame(const greylamp::ScreenModel& model, std::int64_t now_ms) override;
  bool in_motion() const override { return opacity_ > 0.0 && opacity_ < 1.0; }

  const QString& text() const { return text_; }
  double opacity() const { return opacity_; }
  // Where the plate is drawn, in the layer's coordinates.
  QRect plate_rect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void update_plate();
  // The reading cards of the layers shown beneath, in this layer's coordinates.
  QRect cards_beneath() const;
  QString text_;
  std::int64_t shown_at_ms_ = 0;
  double opacity_ = 0.0;
};

}  // namespace greylamp::ui
