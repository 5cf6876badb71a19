#pragma once

#include <vector>

#include "screens/screen_model.h"

namespace greylamp {

// Every button a player can reach on one layer, in screen order. Bag slots come as buttons
// that select their item.
std::vector<Button> layer_buttons(const ScreenModel& screen, LayerId layer);

}  // namespace greylamp
