/*
 * Shows long text page by page in the story layer. show_story_pages stores the pages and what
 * follows them, render_story_page fills the layer for the current index, and tick_story types the
 * text on. story_next_page completes a half-typed page before turning it; after the last page it
 * closes the layer and goes on to the next day, the day's start or the main menu, as the stored
 * StoryFinish says.
 */
#include <fmt/format.h>

#include <cmath>

#include "content/content.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

namespace {
constexpr double STORY_CHARS_PER_SECOND = 38.0;  // at the default speed
}

std::string_view story_finish_name(StoryFinish finish) {
  switch (finish) {
    case StoryFinish::StartDay: return "day_start";
    case StoryFinish::NightEnd: return "night_end";
    case StoryFinish::EndingSummary: return "ending_summary";
  }
  return {};
}

void GameController::show_story_pages(const std::string& title, std::vector<std::string> pages, StoryFinish finish) {
  // Without pages nothing opens and the finish step does not run, so the caller has to go on by
  // itself.
  if (pages.empty()) return;
  story_pages_ = std::move(pages);
  story_page_index_ = 0;
  story_finish_ = finish;
  screen_.story.story_page_title = title;
  screen_.story.finish_action = std::string(story_finish_name(finish));
  screen_.story.visible = true;
  story_open_ = true;
  render_story_page();
}

void GameController::render_story_page() {
  StoryPageLayer& s = screen_.story;
  const std::string& text = story_pages_[story_page_index_];
  s.story_page_text = text;
  s.total_chars = visible_count(text);
  // Each render starts the typing over, also for a page already seen; speed 0 shows it whole.
  s.visible_chars = settings_.text_speed == 0 ? s.total_chars : 0;
  story_progress_ = double(s.visible_chars);
  // The index counts from zero but the player sees one more: index 0 of 3 reads as page 1 of 3.
  s.story_page_indicator = content::fill(
      tx::reader::indicator, {{"page", int(story_page_index_ + 1)}, {"pages", int(story_pages_.size())}});
  s.story_page_previous =
      Button{std::string(content::text(tx::reader::previous)), story_page_index_ > 0, {}, Command::StoryPrevious};
  const bool last = story_page_index_ + 1 == story_pages_.size();
  // The run summary leads back to the menu, not into a day, and says so.
  const content::TextId next = !last                                           ? tx::reader::next
                               : story_finish_ == StoryFinish::NightEnd      ? tx::reader::new_day
                               : story_finish_ == StoryFinish::EndingSummary ? tx::reader::to_menu
                                                                             : tx::reader::start_day;
  s.story_page_next = Button{std::string(content::text(next)), true, {}, Command::StoryNext};
  bump(LayerId::StoryPages);
}

void GameController::tick_story(double seconds) {
  StoryPageLayer& s = screen_.story;
  if (!story_open_ || s.visible_chars >= s.total_chars) return;
  if (type_on(story_progress_, s.visible_chars, s.total_chars,
              typing_speed(settings_.text_speed, STORY_CHARS_PER_SECOND), seconds))
    bump(LayerId::StoryPages);
}

void GameController::story_next_page() {
  StoryPageLayer& s = screen_.story;
  if (!story_open_) return;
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
  // The layer is closed before the next step runs, so story pages which that step opens are not
  // hidden again here.
  set_visible(LayerId::StoryPages, false);
  story_open_ = false;
  switch (story_finish_) {
    case StoryFinish::NightEnd: advance_to_next_day(); break;
    case StoryFinish::StartDay: finish_daily_intro(); break;
    case StoryFinish::EndingSummary: show_main_menu(); break;
  }
}

void GameController::story_previous_page() {
  // The same condition that disables the button on the first page; it also keeps the index from
  // wrapping below zero.
  if (!story_open_ || story_page_index_ == 0) return;
  --story_page_index_;
  render_story_page();
}

}  // namespace greylamp
