#pragma once
// The main menu: a paper card over the dimmed window. Left the notice (emblem, title,
// subtitle, the job advertisement), right the menu's buttons in the model's order.

#include <vector>

#include "layer_widget.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace greylamp::ui {

class MarkupText;
class PaperButton;

class MenuLayerWidget : public BackdropLayerWidget {
 public:
  MenuLayerWidget(bool mobile, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;

  QFrame* card() const { return card_; }
  const std::vector<PaperButton*>& buttons() const { return button_widgets_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply_scale();
  void sync_buttons(const std::vector<greylamp::Button>& buttons);
  void style_buttons(double scale);

  QFrame* card_;
  QLabel* emblem_;
  QLabel* title_;
  QLabel* subtitle_;
  QFrame* rule_;
  MarkupText* tagline_;
  QFrame* divider_;
  QVBoxLayout* column_;     // the buttons that stand one under another
  QHBoxLayout* pair_row_;   // tutorial and privacy, side by side
  QLabel* memory_;
  QLabel* notice_;  // this copy plays without saving
  std::vector<PaperButton*> button_widgets_;
  std::vector<greylamp::Button> buttons_;  // what each widget presses, as last drawn
  std::string tagline_text_;
};

}  // namespace greylamp::ui
