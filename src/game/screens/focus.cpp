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

void GameController::set_focus(LayerId layer, std::size_t index) {
  screen_.focus.layer = layer;
  screen_.focus.index = index;
  screen_.focus.shown = true;
  ++screen_.focus.revision;
}

}  // namespace greylamp
