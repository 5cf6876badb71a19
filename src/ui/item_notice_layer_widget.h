#pragma once
// The notice for something gained: a small card with its picture, its name, how many,
// and the button that puts it away. It pops up, one notice at a time.

#include "layer_widget.h"
#include "motion.h"

class QFrame;
class QLabel;

namespace greylamp::ui {

class PaperButton;

class PictureCache;
class PictureFrame;

class ItemNoticeLayerWidget : public BackdropLayerWidget {
 public:
  ItemNoticeLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  void frame(const greylamp::ScreenModel& model, std::int64_t now_ms) override;
  bool in_motion() const override { return pop_.running(); }

  QFrame* card() const { return card_; }
  QLabel* heading() const { return heading_; }
  PictureFrame* icon() const { return icon_; }
  QLabel* name() const { return name_; }
  QLabel* count() const { return count_; }
  PaperButton* button() const { return button_; }
  const MotionEffect* motion() const { return motion_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void apply_scale();

  PictureCache& pictures_;
  QFrame* card_;
  QLabel* heading_;
  QFrame* rule_;
  PictureFrame* icon_;
  QLabel* name_;
  QLabel* count_;
  PaperButton* button_;
  greylamp::Button button_model_;
  MotionEffect* motion_;
  Cue pop_;
  std::string shown_;  // the notice on the card, to pop only a new one
};

}  // namespace greylamp::ui
