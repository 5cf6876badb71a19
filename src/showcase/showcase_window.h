#pragma once
// The inventory showcase's window: the backpack card (sidebar, grid, detail panel), the
// open button while the card is closed, and the toast. It draws what the showcase model
// holds and turns clicks and keys into the model's presses; it never decides a rule.

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "motion.h"
#include "showcase/showcase.h"
#include "soft_widgets.h"

namespace greylamp::showcase_ui {

class ShowcaseWindow : public QWidget {
 public:
  // The mascot is looked up in `asset_dir`; missing, its frame stays empty.
  ShowcaseWindow(showcase::Showcase& model, const QString& asset_dir, QWidget* parent = nullptr);

  // Draws the model as it is now, if it changed, and the motion at this moment.
  void sync();
  // Runs every fade and growth to its end, for a still picture; the toast keeps its time.
  void finish_motion();
  void press(const showcase::Press& p);

  // For tests and screenshots: the widgets as the player sees them.
  const std::vector<SoftButton*>& category_buttons() const { return categories_; }
  const std::vector<SlotButton*>& slot_buttons() const { return slots_; }
  SoftButton* sort_button() const { return sort_; }
  SoftButton* close_button() const { return close_; }
  SoftButton* use_button() const { return use_; }
  SoftButton* open_button() const { return open_; }
  QWidget* panel() const { return panel_; }
  QLabel* mascot() const { return mascot_; }
  QLabel* capacity_label() const { return capacity_; }
  QLabel* detail_name() const { return name_; }
  QLabel* detail_count() const { return count_; }
  ToastLine* toast() const { return toast_; }
  QScrollArea* grid_scroll() const { return scroll_; }
  bool motion_running() const { return frames_.isActive(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void place();
  void place_detail();
  void draw();
  void frame();
  bool handle_key(QKeyEvent* event);
  void move_focus(int dx, int dy);
  void set_keyboard_focus(bool on);
  SoftButton* add_button(SoftButton::Tone tone, QWidget* parent, showcase::Press press);
  SlotButton* add_slot();

  showcase::Showcase& model_;
  QPixmap mascot_pixmap_;
  std::uint64_t drawn_revision_ = ~std::uint64_t(0);
  bool drawn_panel_visible_ = true;
  bool motion_finished_ = true;  // the screen starts at rest; only changes move
  QWidget* focus_before_close_ = nullptr;

  Card* panel_ = nullptr;
  ui::MotionEffect* panel_motion_ = nullptr;
  Card* sidebar_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  Card* mascot_frame_ = nullptr;
  QLabel* mascot_ = nullptr;
  std::vector<SoftButton*> categories_;
  QLabel* money_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* capacity_ = nullptr;
  SoftButton* sort_ = nullptr;
  SoftButton* close_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* grid_ = nullptr;
  std::vector<SlotButton*> slots_;
  Card* detail_ = nullptr;
  QLabel* badge_ = nullptr;
  GlyphDisc* disc_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* rarity_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* count_ = nullptr;
  SoftButton* use_ = nullptr;
  SoftButton* open_ = nullptr;
  ui::MotionEffect* open_motion_ = nullptr;
  ToastLine* toast_ = nullptr;
  QTimer frames_;
};

}  // namespace greylamp::showcase_ui
