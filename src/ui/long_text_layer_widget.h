#pragma once
// The long-text overlay: one page for the ending collection, the archive, the tutorial,
// the privacy policy and the dialogue history. A title, a scrolling rich-text body and
// the close button.

#include "centred_panel.h"

class QTextBrowser;

namespace greylamp::ui {

class PaperButton;

class LongTextLayerWidget : public CentredPanelLayer {
 public:
  LongTextLayerWidget(bool mobile, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;

  QTextBrowser* body() const { return body_; }
  PaperButton* close_button() const { return close_; }

  QAbstractScrollArea* scroll_area() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place_fade();
  void apply_scale();
  void set_body(bool keep_scroll);

  QTextBrowser* body_;
  QWidget* fade_;      // over the last lines while more text lies below
  QWidget* top_fade_;  // over the first lines once scrolled down
  PaperButton* close_;
  greylamp::Button close_button_;
  std::string text_;
};

}  // namespace greylamp::ui
