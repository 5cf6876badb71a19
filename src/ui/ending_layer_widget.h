#pragma once
// The ending screen: the ending's title, its picture, the ending text with the epilogue
// and the rewards, and the button on to the run's review.

#include "layer_widget.h"

class QFrame;
class QLabel;
class QTextBrowser;

namespace greylamp::ui {

class PaperButton;

class PictureCache;
class PictureFrame;

class EndingLayerWidget : public BackdropLayerWidget {
 public:
  EndingLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;

  QFrame* panel() const { return panel_; }
  QRect reading_card() const override;
  QLabel* heading() const { return heading_; }
  PictureFrame* picture() const { return picture_; }
  QTextBrowser* text() const { return text_; }
  PaperButton* button() const { return button_; }

  QAbstractScrollArea* scroll_area() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply_scale();
  void set_text();
  void place();

  PictureCache& pictures_;
  QFrame* panel_;
  QLabel* heading_;
  QFrame* rule_;
  PictureFrame* picture_;
  QTextBrowser* text_;
  PaperButton* button_;
  greylamp::Button button_model_;
  std::string text_plain_, picture_file_;
};

}  // namespace greylamp::ui
