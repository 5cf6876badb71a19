#pragma once
// The push buttons drawn for one list of the model's buttons. Widgets are reused from one
// render to the next; each presses the model's button it shows, as last drawn.

#include <functional>
#include <vector>

#include "paper_button.h"
#include "screens/screen_model.h"

namespace greylamp::ui {

class ButtonGroup {
 public:
  // `make` creates and places one more widget; `press` hands a button to the layer.
  using Make = std::function<PaperButton*(std::size_t index)>;
  using Press = std::function<void(const greylamp::Button&)>;

  ButtonGroup(Make make, Press press) : make_(std::move(make)), press_(std::move(press)) {}

  // True when widgets were added or removed, so the caller can lay them out again.
  bool sync(const std::vector<greylamp::Button>& buttons);
  const std::vector<PaperButton*>& widgets() const { return widgets_; }

 private:
  Make make_;
  Press press_;
  std::vector<PaperButton*> widgets_;
  std::vector<greylamp::Button> buttons_;
};

// Label, enabled state and tooltip of one model button on its widget.
void show_button(PaperButton* widget, const greylamp::Button& button);

}  // namespace greylamp::ui
