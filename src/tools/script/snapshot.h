#pragma once
// The snapshot greylamp-script prints: what every layer shows, as one JSON object.

#include "game_controller.h"
#include "persistence/json_read.h"

namespace greylamp {

json snapshot(const GameController& game, std::int64_t clock_ms);
json button_json(const Button& b);
// The snapshot's "settings" section: every setting but the window's place.
json settings_json(const Settings& settings);

}  // namespace greylamp
