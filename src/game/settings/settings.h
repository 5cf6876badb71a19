#pragma once
// How this player likes the game to play: typing speed, auto mode, volumes, window, motion,
// text size, reading aloud, language. A file of its own in the user's configuration folder,
// apart from progress: losing one never costs the other. The defaults are the game as it
// plays for a player who never opens the settings screen.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/json_read.h"

namespace greylamp {

inline constexpr std::string_view SETTINGS_FILE = "greylamp_settings.json";
inline constexpr std::string_view SETTINGS_BACKUP = "greylamp_settings.json.bak";
inline constexpr std::size_t SETTINGS_FILE_MAX_BYTES = 64 * 1024;

// Dialogue types at this many characters a second; story pages keep their own pace in the
// same proportion. 0 shows each text whole at once.
inline constexpr int DESIGN_TEXT_SPEED = 42;
// A text's typing speed (characters a second) at the player's speed, from the speed the
// design gives it at DESIGN_TEXT_SPEED; 0 for whole at once.
inline double typing_speed(int text_speed, double design_cps) {
  return text_speed == DESIGN_TEXT_SPEED ? design_cps : design_cps * text_speed / DESIGN_TEXT_SPEED;
}
// One frame of a typewriter: `progress` goes on at `cps` characters a second (0: the whole
// text at once) and `visible` follows it, never past `total`. True when `visible` moved.
inline bool type_on(double& progress, std::size_t& visible, std::size_t total, double cps, double seconds) {
  progress = cps > 0 ? progress + cps * seconds : double(total);
  const auto shown = std::min(total, std::size_t(std::floor(progress + 1e-9)));
  if (shown == visible) return false;
  visible = shown;
  return true;
}
inline constexpr int TEXT_SCALES[] = {100, 115, 130};

// The desktop window's last size and place, in screen pixels.
struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct Settings {
  int text_speed = DESIGN_TEXT_SPEED;  // characters a second; 0 = instant
  double auto_forward_s = 1.0;         // auto mode's base wait; 0.025 s a character is added
  int music_volume = 100;              // 0..100 of the design's level
  int ambience_volume = 100;
  bool sound_enabled = true;
  bool fullscreen = false;
  bool reduced_motion = false;
  int text_scale = 100;  // percent: one of TEXT_SCALES
  bool self_voicing = false;
  std::string language = "zh";
  std::optional<WindowPlace> window;
  // Keys this version does not know, written back as they were read.
  json unknown = json::object();
  bool operator==(const Settings&) const = default;
};

// The settings in a file's text. Every known key is taken as far as it can be: a value out of
// range is clamped, one of the wrong type takes the default, an unknown key is kept for the
// write back. Only text that is not a JSON object is unreadable (`*readable` false, and the
// defaults are returned).
Settings settings_from_text(const std::string& text, bool* readable);
// The same for an object already parsed (a driver's command merged over the current ones).
Settings settings_from_json(const json& object);
// Known keys in a fixed order, the window's place when known, then the unknown keys.
json settings_to_json(const Settings& settings);
// Only the settings a player sets, without the window's place or the keys kept unknown: the
// driver's section and the keys its command takes.
json settings_fields_json(const Settings& settings);
std::string settings_to_text(const Settings& settings);

}  // namespace greylamp
