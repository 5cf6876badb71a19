#pragma once
// The bag: a grid of item slots, four to a row, beside the detail of the chosen item and
// its use button; the close button below.

#include <vector>

#include "centred_panel.h"
#include "paper_button.h"

class QFrame;
class QGridLayout;
class QScrollArea;
class QTextBrowser;

namespace greylamp::ui {

class PictureCache;

// One item: its picture above its name, the name cut short with an ellipsis if it must be.
class SlotButton : public QPushButton {
 public:
  explicit SlotButton(QWidget* parent);
  void set_icon(const QPixmap& icon);
  void set_selected(bool selected);
  bool has_icon() const { return !icon_.isNull(); }
  bool selected() const { return selected_; }
  // The label as drawn, after any ellipsis.
  QString shown_label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect label_rect() const;

  QPixmap icon_;
  QPixmap scaled_;
  QSize scaled_for_;
  bool selected_ = false;
};

class BagLayerWidget : public CentredPanelLayer {
 public:
  BagLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;

  const std::vector<SlotButton*>& slot_buttons() const { return slot_widgets_; }
  QTextBrowser* detail() const { return detail_; }
  PaperButton* use_button() const { return use_; }
  PaperButton* close_button() const { return close_; }

  QAbstractScrollArea* scroll_area() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply_scale();
  void size_slots();
  QFont slot_font() const;
  void set_detail();

  PictureCache& pictures_;
  QScrollArea* grid_area_;
  QWidget* grid_host_;
  QGridLayout* grid_;
  QFrame* detail_box_;
  QTextBrowser* detail_;
  PaperButton* use_;
  PaperButton* close_;
  std::vector<SlotButton*> slot_widgets_;
  std::vector<greylamp::BagSlot> slots_;
  greylamp::Button use_button_, close_button_;
  std::string detail_text_;
};

}  // namespace greylamp::ui
