// Settings put into effect.
#include "game_controller.h"

namespace greylamp {

void GameController::apply_settings(Settings settings) {
  settings_ = std::move(settings);
  screen_.speech.enabled = settings_.self_voicing;
}

}  // namespace greylamp
