/*
 * Appends texts to the story log and the feedback list; clearing empties only the log.
 */
#include "game_controller.h"

namespace greylamp {

void GameController::log(const std::string& text) {
  screen_.story_log.entries.push_back(text);
  screen_.feedback_messages.push_back(text);
  screen_.latest_feedback_text = text;
  bump(LayerId::Game);
}

void GameController::log(std::string&& text) {
  screen_.story_log.entries.push_back(text);
  screen_.latest_feedback_text = text;
  // The move comes last because the two lines above still copy from the text.
  screen_.feedback_messages.push_back(std::move(text));
  bump(LayerId::Game);
}

void GameController::clear_log() {
  screen_.story_log.entries.clear();
  ++screen_.story_log.generation;
  bump(LayerId::Game);
}

}  // namespace greylamp
