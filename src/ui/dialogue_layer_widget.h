#pragma once
// The dialogue player: a panel along the bottom with the speaker's portrait, the name in
// the speaker's colour, the line typed out, and its row of controls. A press anywhere on
// the layer but its buttons asks the controller for the next step.

#include <QPixmap>
#include <cstdint>
#include <functional>

#include "button_group.h"
#include "layer_widget.h"
#include "motion.h"
#include "pictures.h"

class QFrame;
class QHBoxLayout;
class QLabel;

namespace greylamp::ui {

class PictureCache;

// The speaker's picture as the line's mood colours it.
class DialoguePortrait : public QWidget {
 public:
  explicit DialoguePortrait(QWidget* parent);
  void set_picture(const QPixmap& picture, const std::string& mood);
  void set_shake(double x);
  const std::string& mood() const { return mood_; }
  bool has_picture() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::uint64_t mood_key() const;
  CoverScaler::Turn turn() const;

  QPixmap picture_;
  CoverScaler scaled_;  // tinted by the mood, then scaled
  std::string mood_;
  double shake_ = 0.0;
};

class DialogueLayerWidget : public BackdropLayerWidget {
 public:
  DialogueLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  void frame(const greylamp::ScreenModel& model, std::int64_t now_ms) override;
  bool in_motion() const override { return open_cue_.running() || shake_cue_.running(); }
  // What a press outside the buttons does; the window routes it to the controller.
  void set_click_handler(std::function<void()> handler) { on_click_ = std::move(handler); }

  QFrame* panel() const { return panel_; }
  DialoguePortrait* portrait() const { return portrait_; }
  QWidget* portrait_frame() const { return portrait_frame_; }
  QLabel* speaker() const { return speaker_; }
  QLabel* text() const { return text_; }
  const std::vector<PaperButton*>& buttons() const { return buttons_.widgets(); }

  // The keyboard reads on with Space and Enter; a button is only reached with Tab.
  QPushButton* default_button() const override { return nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void apply_scale();
  void place_panel();
  void style_buttons();
  void show_text();

  PictureCache& pictures_;
  QFrame* panel_;
  QWidget* portrait_frame_;
  DialoguePortrait* portrait_;
  QLabel* speaker_;
  QLabel* text_;
  QHBoxLayout* button_row_;
  ButtonGroup buttons_;
  MotionEffect* motion_;
  Cue open_cue_, shake_cue_;
  std::function<void()> on_click_;
  std::string line_key_, text_markup_;
  std::size_t visible_chars_ = 0;
};

}  // namespace greylamp::ui
