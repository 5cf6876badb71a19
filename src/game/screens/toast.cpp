/*
 * Replaces any toast on show and restarts its time from now.
 */
#include "game_controller.h"

namespace greylamp {

void GameController::toast(const std::string& text) {
  screen_.toast.text = text;
  screen_.toast.shown_at_ms = now_ms();
  screen_.toast.visible = true;
  bump(LayerId::Toast);
}

}  // namespace greylamp
