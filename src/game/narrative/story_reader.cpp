#include <fmt/format.h>

#include <cmath>

#include "content/content.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

namespace {
constexpr double STORY_CHARS_PER_SECOND = 38.0;
}

void GameController::show_story_pages(const std::string& title, std::vector<std::string> pages,
                                      const std::string& finish_action) {
  if (pages.empty()) return;
  story_pages_ = std::move(pages);
  story_page_index_ = 0;
  screen_.story.story_page_title = title;
  screen_.story.finish_action = finish_action;
  screen_.story.visible = true;
  story_open_ = true;
  render_story_page();
}

void GameController::render_story_page() {
  StoryPageLayer& s = screen_.story;
  const std::string& text = story_pages_[story_page_index_];
  s.story_page_text = text;
  s.total_chars = visible_count(text);
  s.visible_chars = 0;
  story_progress_ = 0.0;
  s.story_page_indicator = content::fill(
      tx::reader::indicator, {{"page", int(story_page_index_ + 1)}, {"pages", int(story_pages_.size())}});
  s.story_page_previous =
      Button{std::string(content::text(tx::reader::previous)), story_page_index_ > 0, {}, Command::StoryPrevious};
  const bool last = story_page_index_ + 1 == story_pages_.size();
  // The run summary leads back to the menu, not into a day, and says so.
  const content::TextId next = !last                                             ? tx::reader::next
                               : screen_.story.finish_action == "night_end"      ? tx::reader::new_day
                               : screen_.story.finish_action == "ending_summary" ? tx::reader::to_menu
                                                                                 : tx::reader::start_day;
  s.story_page_next = Button{std::string(content::text(next)), true, {}, Command::StoryNext};
  bump(LayerId::StoryPages);
}

void GameController::tick_story(double seconds) {
  StoryPageLayer& s = screen_.story;
  if (!s.visible || s.visible_chars >= s.total_chars) return;
  story_progress_ += STORY_CHARS_PER_SECOND * seconds;
  const auto shown = std::min(s.total_chars, std::size_t(std::floor(story_progress_ + 1e-9)));
  if (shown != s.visible_chars) {
    s.visible_chars = shown;
    bump(LayerId::StoryPages);
  }
}

void GameController::story_next_page() {
  StoryPageLayer& s = screen_.story;
  if (!s.visible) return;
  if (s.visible_chars < s.total_chars) {
    s.visible_chars = s.total_chars;
    story_progress_ = double(s.total_chars);
    bump(LayerId::StoryPages);
    return;
  }
  if (story_page_index_ + 1 < story_pages_.size()) {
    ++story_page_index_;
    render_story_page();
    return;
  }
  set_visible(LayerId::StoryPages, false);
  story_open_ = false;
  const std::string action = screen_.story.finish_action;
  if (action == "night_end") advance_to_next_day();
  else if (action == "day_start") finish_daily_intro();
  else if (action == "ending_summary") show_main_menu();
}

void GameController::story_previous_page() {
  if (!screen_.story.visible || story_page_index_ == 0) return;
  --story_page_index_;
  render_story_page();
}

}  // namespace greylamp
