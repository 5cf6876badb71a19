#pragma once
// The snapshot greylamp-script prints: what every layer shows, as one JSON object.

#include "game_controller.h"
#include "persistence/json_read.h"

namespace greylamp {

// `speech_since`: the serial of the first utterance the "speech" section lists.
json snapshot(const GameController& game, std::int64_t clock_ms, std::uint64_t speech_since = 0);
json button_json(const Button& b);
// {"enabled", "spoken": the plain texts from serial `since` on, in order}.
json speech_json(const SpeechQueue& speech, std::uint64_t since);
// {"layer", "text"} of the button the ring stands on, or null while no ring is shown.
json focus_json(const ScreenModel& screen);
// The snapshot's "settings" section: every setting but the window's place.
json settings_json(const Settings& settings);

}  // namespace greylamp
