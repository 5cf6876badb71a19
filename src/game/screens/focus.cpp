// The focus ring, moved by keys and pad buttons.
#include "game_controller.h"

namespace greylamp {

void GameController::pad(PadButton button) {
  switch (button) {
    case PadButton::A: key(Key::Enter); break;
    case PadButton::B: back(); break;
    default: break;
  }
}

}  // namespace greylamp
