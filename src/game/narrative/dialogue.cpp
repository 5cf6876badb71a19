#include <fmt/format.h>

#include "game_controller.h"

namespace greylamp {

// The dialogue player is not in the game yet; a companion's reply after a choice is kept
// in the log so that nothing said is lost.
void GameController::play_choice_response(const DialogueLine& line) {
  log(fmt::format("[color=#796b70]{}：[/color]{}", line.speaker, line.text));
}

}  // namespace greylamp
