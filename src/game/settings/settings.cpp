/*
 * Reads settings from JSON and writes them back, so that a damaged or hand-edited value costs only
 * itself. Text goes through settings_from_text to settings_from_json, where a small reader for
 * each kind of value clamps, rounds or falls back to the default. Keys outside KNOWN_KEYS travel
 * along in `unknown`, and settings_to_json adds them again after the typed fields. The helpers
 * keep no state, so calls may come in any order.
 */
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace greylamp {

namespace {

constexpr int SLOWEST_TEXT_SPEED = 10, FASTEST_TEXT_SPEED = 200;
constexpr double SHORTEST_AUTO_S = 0.3, LONGEST_AUTO_S = 5.0;
constexpr int VOLUME_STEP = 10;
// Far beyond any screen, but small enough that the window's arithmetic cannot overflow.
constexpr int WINDOW_COORD_LIMIT = 1'000'000;

// A new setting belongs here as well as in the reader and the writer. Left out, its key would also
// land in `unknown`, and settings_to_json would then put the old raw value over the new typed one.
constexpr const char* KNOWN_KEYS[] = {"text_speed",     "auto_forward_s", "music_volume",  "ambience_volume",
                                      "sound_enabled",  "fullscreen",     "reduced_motion", "text_scale",
                                      "self_voicing",   "language",       "window"};

bool is_known(const std::string& key) {
  return std::any_of(std::begin(KNOWN_KEYS), std::end(KNOWN_KEYS), [&](const char* k) { return key == k; });
}

std::optional<double> finite_number(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// Clamped before rounding, so a huge number cannot overflow the integer. What rounds to 0 means
// instant, and anything else is at least the slowest speed: 0.4 gives 0, 4 gives 10, 500 gives
// 200.
int text_speed(const json& v, int fallback) {
  const auto d = finite_number(v);
  if (!d) return fallback;
  const long n = std::lround(std::clamp(*d, 0.0, double(FASTEST_TEXT_SPEED)));
  return n <= 0 ? 0 : std::max<int>(SLOWEST_TEXT_SPEED, int(n));
}

double auto_forward(const json& v, double fallback) {
  const auto d = finite_number(v);
  return d ? std::clamp(*d, SHORTEST_AUTO_S, LONGEST_AUTO_S) : fallback;
}

// Rounds to the nearest step of ten: 74 gives 70, 75 gives 80.
int volume(const json& v, int fallback) {
  const auto d = finite_number(v);
  if (!d) return fallback;
  return int(std::lround(std::clamp(*d, 0.0, 100.0) / VOLUME_STEP)) * VOLUME_STEP;
}

int text_scale(const json& v, int fallback) {
  const auto d = finite_number(v);
  if (!d) return fallback;
  int best = TEXT_SCALES[0];
  // The strict comparison leaves a tie with the earlier entry: 110 gives 115, but 107.5 stays at
  // 100.
  for (int s : TEXT_SCALES)
    if (std::abs(*d - s) < std::abs(*d - best)) best = s;
  return best;
}

bool flag(const json& v, bool fallback) { return v.is_boolean() ? v.get<bool>() : fallback; }

// All or nothing: one missing or non-finite number drops the whole place, so a window never gets
// half a position.
std::optional<WindowPlace> window_place(const json& v) {
  if (!v.is_object()) return std::nullopt;
  for (const char* k : {"x", "y", "w", "h"})
    if (!finite_number(member(v, k))) return std::nullopt;
  WindowPlace p;
  p.x = whole_int(v["x"], -WINDOW_COORD_LIMIT, WINDOW_COORD_LIMIT, 0);
  p.y = whole_int(v["y"], -WINDOW_COORD_LIMIT, WINDOW_COORD_LIMIT, 0);
  p.w = whole_int(v["w"], 1, WINDOW_COORD_LIMIT, 1);
  p.h = whole_int(v["h"], 1, WINDOW_COORD_LIMIT, 1);
  return p;
}

}  // namespace

Settings settings_from_json(const json& object) {
  // The fresh object's own values serve as fallbacks, which keeps the defaults in one place, the
  // struct.
  Settings s;
  if (!object.is_object()) return s;
  s.text_speed = text_speed(member(object, "text_speed"), s.text_speed);
  s.auto_forward_s = auto_forward(member(object, "auto_forward_s"), s.auto_forward_s);
  s.music_volume = volume(member(object, "music_volume"), s.music_volume);
  s.ambience_volume = volume(member(object, "ambience_volume"), s.ambience_volume);
  s.sound_enabled = flag(member(object, "sound_enabled"), s.sound_enabled);
  s.fullscreen = flag(member(object, "fullscreen"), s.fullscreen);
  s.reduced_motion = flag(member(object, "reduced_motion"), s.reduced_motion);
  s.text_scale = text_scale(member(object, "text_scale"), s.text_scale);
  s.self_voicing = flag(member(object, "self_voicing"), s.self_voicing);
  // Only Chinese is written so far: any other language plays in Chinese.
  s.window = window_place(member(object, "window"));
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!is_known(it.key())) s.unknown[it.key()] = it.value();
  return s;
}

Settings settings_from_text(const std::string& text, bool* readable) {
  auto parsed = parse_untrusted(text);
  const bool ok = parsed && parsed->is_object();
  if (readable) *readable = ok;
  return ok ? settings_from_json(*parsed) : Settings{};
}

json settings_fields_json(const Settings& s) {
  return json{{"text_speed", s.text_speed},         {"auto_forward_s", s.auto_forward_s},
              {"music_volume", s.music_volume},     {"ambience_volume", s.ambience_volume},
              {"sound_enabled", s.sound_enabled},   {"fullscreen", s.fullscreen},
              {"reduced_motion", s.reduced_motion}, {"text_scale", s.text_scale},
              {"self_voicing", s.self_voicing},     {"language", s.language}};
}

json settings_to_json(const Settings& s) {
  json out = settings_fields_json(s);
  if (s.window) out["window"] = json{{"x", s.window->x}, {"y", s.window->y}, {"w", s.window->w}, {"h", s.window->h}};
  // The filter is applied again because a caller can fill `unknown` itself; a known key there must
  // not replace the typed field.
  if (s.unknown.is_object())
    for (auto it = s.unknown.begin(); it != s.unknown.end(); ++it)
      if (!is_known(it.key())) out[it.key()] = it.value();
  return out;
}

std::string settings_to_text(const Settings& s) {
  // Invalid UTF-8 in a string is written as the replacement character; the default handler would
  // throw and nothing would be saved.
  return settings_to_json(s).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace greylamp
