#pragma once
// The story page reader: a card with the chapter's title, the page typed out character by
// character, the page number and the two buttons that turn the pages.

#include "layer_widget.h"
#include "motion.h"

class QFrame;
class QLabel;
class QTextBrowser;

namespace greylamp::ui {

class PaperButton;
class TypewriterText;

class StoryPageLayerWidget : public BackdropLayerWidget {
 public:
  StoryPageLayerWidget(bool mobile, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  void frame(const greylamp::ScreenModel& model, std::int64_t now_ms) override;
  bool in_motion() const override { return fade_cue_.running(); }

  QFrame* card() const { return card_; }
  QLabel* title() const { return title_; }
  TypewriterText* text() const { return text_; }
  QLabel* indicator() const { return indicator_; }
  PaperButton* previous_button() const { return previous_; }
  PaperButton* next_button() const { return next_; }
  double text_opacity() const;

  QPushButton* default_button() const override;
  QAbstractScrollArea* scroll_area() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply_scale();
  void show_text(bool new_page);

  QFrame* card_;
  QLabel* title_;
  QFrame* rule_;
  TypewriterText* text_;
  QLabel* indicator_;
  PaperButton* previous_;
  PaperButton* next_;
  Cue fade_cue_;  // a new page fades in
  greylamp::Button previous_button_, next_button_;
  std::string page_text_, page_indicator_;
  std::size_t visible_chars_ = 0, total_chars_ = 0;
};

}  // namespace greylamp::ui
