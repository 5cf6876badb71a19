#pragma once
// The main game screen: the header with date, clock, stats and money; the park map; the
// current location with its picture, the story log and the action grid; the companion
// panel. On phones only the header and the centre stay, with the navigation bar below.

#include <cstdint>
#include <optional>
#include <vector>

#include "button_group.h"
#include "layer_widget.h"
#include "safe_area.h"

#include <QFrame>
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTextBrowser;
class QVBoxLayout;

namespace greylamp::ui {

class PictureCache;
class PictureFrame;

// One card of the header: a small label line over a large value line.
class StatCard : public QWidget {
 public:
  StatCard(bool gold, QWidget* parent);
  void set_text(const QString& text);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool gold_;
  QString text_;
  QImage gold_box_;  // the money card's box, for its size and scale
  double gold_scale_ = 0.0;
};

class GameLayerWidget : public LayerWidget {
 public:
  GameLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent);
  void render(const greylamp::ScreenModel& model) override;
  void warm_up() override;
  QRegion paper() const override;

  QLabel* day_label() const { return day_; }
  QLabel* time_label() const { return time_; }
  QLabel* overview_label() const { return overview_; }
  PaperButton* pause_button() const { return pause_; }
  const std::vector<StatCard*>& stat_cards() const { return stat_cards_; }
  StatCard* coin_card() const { return coin_; }
  QFrame* map_panel() const { return map_panel_; }
  QFrame* centre_panel() const { return centre_; }
  QFrame* companion_panel() const { return companion_; }
  QFrame* header() const { return header_; }
  const std::vector<PaperButton*>& map_buttons() const { return map_buttons_.widgets(); }
  const std::vector<PaperButton*>& side_buttons() const { return side_buttons_.widgets(); }
  const std::vector<PaperButton*>& action_buttons() const { return action_buttons_.widgets(); }
  const std::vector<PaperButton*>& tab_buttons() const { return tabs_.widgets(); }
  const std::vector<PaperButton*>& nav_buttons() const { return nav_buttons_.widgets(); }
  QLabel* location_title() const { return location_title_; }
  QLabel* location_hint() const { return location_hint_; }
  QLabel* scene_caption() const { return caption_; }
  PictureFrame* location_picture() const { return picture_; }
  QTextBrowser* story_log() const { return log_; }
  PictureFrame* portrait() const { return portrait_; }
  QLabel* npc_name_label() const { return npc_name_; }
  QLabel* relation_label() const { return relation_; }
  QLabel* quote_label() const { return quote_; }
  PaperButton* task_button() const { return task_; }
  QLabel* quest_label() const { return quest_; }
  QLabel* deadline_label() const { return deadline_; }
  QFrame* nav_bar() const { return nav_bar_; }

  // The keyboard starts on the location's first action.
  QPushButton* default_button() const override;
  QAbstractScrollArea* scroll_area() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place_log_fade();
  void place_quest_fade();
  QFrame* make_rule(QWidget* parent);
  void build_header();
  void build_map();
  void build_centre();
  void build_companion();
  void apply_scale();
  void style_group_buttons();
  void render_log(const greylamp::StoryLog& log);
  void place_action_buttons();
  void place_nav_bar();
  void fit_header();
  void fit_picture();
  void fit_companion();

  PictureCache& pictures_;
  // The controller's model, which lives as long as the window; for redrawing the log
  // when the window's scale changes.
  const greylamp::ScreenModel* model_ = nullptr;
  std::vector<QFrame*> rules_;
  QVBoxLayout* column_ = nullptr;
  QHBoxLayout* body_ = nullptr;

  QFrame* header_ = nullptr;
  QWidget* header_left_ = nullptr;
  QLabel* day_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* overview_ = nullptr;
  PaperButton* pause_ = nullptr;
  QHBoxLayout* stats_row_ = nullptr;
  std::vector<StatCard*> stat_cards_;
  StatCard* coin_ = nullptr;
  greylamp::Button pause_button_;

  QFrame* map_panel_ = nullptr;
  QLabel* map_heading_ = nullptr;
  QVBoxLayout* map_column_ = nullptr;
  QVBoxLayout* side_column_ = nullptr;
  ButtonGroup map_buttons_;
  ButtonGroup side_buttons_;

  QFrame* centre_ = nullptr;
  QLabel* location_title_ = nullptr;
  QLabel* location_hint_ = nullptr;
  PictureFrame* picture_ = nullptr;
  QLabel* caption_ = nullptr;
  QTextBrowser* log_ = nullptr;
  QWidget* log_fade_ = nullptr;
  QLabel* actions_heading_ = nullptr;
  QGridLayout* action_grid_ = nullptr;
  ButtonGroup action_buttons_;
  std::optional<greylamp::PictureRegion> shown_picture_;
  std::uint64_t log_generation_ = 0;
  std::size_t log_rendered_ = 0;
  bool log_follows_ = true;

  QFrame* companion_ = nullptr;
  QHBoxLayout* tab_row_ = nullptr;
  ButtonGroup tabs_;
  PictureFrame* portrait_ = nullptr;
  QLabel* npc_name_ = nullptr;
  QLabel* relation_ = nullptr;
  QLabel* quote_ = nullptr;
  QFrame* separator_ = nullptr;
  QLabel* goal_heading_ = nullptr;
  PaperButton* task_ = nullptr;
  greylamp::Button task_button_;
  QScrollArea* quest_scroll_ = nullptr;
  QLabel* quest_ = nullptr;
  QWidget* quest_fade_ = nullptr;
  QLabel* deadline_ = nullptr;
  std::string portrait_file_;

  QFrame* nav_bar_ = nullptr;
  QHBoxLayout* nav_row_ = nullptr;
  ButtonGroup nav_buttons_;

  PhoneMargins margins_;  // phone mode only: clear of the notch and the system bars
};

}  // namespace greylamp::ui
