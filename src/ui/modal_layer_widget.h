#pragma once
// The event modal: a light panel with a title, a rich-text body and the choices stacked
// one under another. Every menu-like dialog of the game uses it; a long list of choices
// (the relic cabinet with every ending reached) scrolls under the text. Where the model
// groups choices (the task record's tabs and actions), a group stands several to a row.

#include <vector>

#include "centred_panel.h"
#include "motion.h"

class QLabel;
class QScrollArea;
class QTextBrowser;

namespace greylamp::ui {

class PaperButton;
class ChoiceRows;
class TypewriterText;

class ModalLayerWidget : public CentredPanelLayer {
 public:
  ModalLayerWidget(bool mobile, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  void frame(const greylamp::ScreenModel& model, std::int64_t now_ms) override;

  const MotionEffect* fade() const { return fade_; }
  bool in_motion() const override { return fade_cue_.running(); }
  QTextBrowser* body() const { return body_; }
  const std::vector<PaperButton*>& choices() const { return choice_widgets_; }
  // A settings row's name and value above each labelled group (null for a group without).
  const std::vector<QLabel*>& group_labels() const { return shown_labels_; }
  // The line that types at the chosen speed under the first group; hidden without one.
  TypewriterText* sample() const { return sample_; }

  QAbstractScrollArea* scroll_area() const override;
  // The tab on show, where a window has one; else the first choice.
  QPushButton* default_button() const override;
  std::uint64_t page() const override { return page_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply_scale();
  void sync_choices(const std::vector<greylamp::Button>& choices, const std::vector<greylamp::ChoiceGroup>& groups);
  void style_choice(PaperButton* button, greylamp::Tone tone);
  void sync_extras(const greylamp::ModalLayer& modal);
  void style_extras();
  void fit_sample(int width);
  void fit_body();
  QString body_html() const;
  int panel_width() const;

  QTextBrowser* body_;
  QScrollArea* choice_scroll_;
  ChoiceRows* choice_rows_;
  std::vector<PaperButton*> choice_widgets_;
  std::vector<greylamp::Button> choices_;  // what each widget presses, as last drawn
  std::vector<QLabel*> label_widgets_;    // made as groups with labels first need them
  std::vector<QLabel*> shown_labels_;
  TypewriterText* sample_;
  std::string text_;
  MotionEffect* fade_;
  Cue fade_cue_;
  std::uint64_t page_ = 0;  // one more for every window opened in the modal
};

}  // namespace greylamp::ui
