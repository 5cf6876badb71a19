// The settings screen, in the modal's frame: one row a setting, its name and value said
// above its choices, the current choice marked.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "game_controller.h"
#include "screens/label_text.h"
#include "screens/markup.h"

namespace greylamp {

namespace {

// speed_name uses these as case labels beside 0, so all four speeds must differ; a design speed of
// 1 would halve to 0 and not compile.
constexpr int SLOW_TEXT_SPEED = DESIGN_TEXT_SPEED / 2, FAST_TEXT_SPEED = DESIGN_TEXT_SPEED * 2;
constexpr int VOLUME_STEP = 10;
// The sample types at the dialogue's pace.
constexpr double SAMPLE_CHARS_PER_SECOND = DESIGN_TEXT_SPEED;

// Collects the screen as one flat list of choices plus groups that say how many of them belong to
// each row. Groups carry counts and no indices, so choices and groups have to be added in the same
// order, which row() sees to.
struct Rows {
  std::vector<EventChoice> choices;
  std::vector<ChoiceGroup> groups;

  void row(std::string label, std::vector<EventChoice> options) {
    // The group takes the number of options both as its count and as its row width, so a setting's
    // choices stand on one line.
    groups.push_back({options.size(), int(options.size()), std::move(label)});
    for (EventChoice& o : options) choices.push_back(std::move(o));
  }
};

// The key has to be the setting's name in the settings JSON, since set_setting writes the value
// under it.
EventChoice option(content::TextId label, const char* key, json value, bool current) {
  EventChoice c(copy_text(label), false, {}, SetSetting{key, std::move(value)});
  if (current) c.tone = Tone::Current;
  return c;
}

EventChoice option(std::string label, const char* key, json value, bool current) {
  EventChoice c(std::move(label), false, {}, SetSetting{key, std::move(value)});
  if (current) c.tone = Tone::Current;
  return c;
}

std::string speed_name(int speed) {
  switch (speed) {
    case SLOW_TEXT_SPEED: return copy_text(tx::settings::text_speed::slow);
    case DESIGN_TEXT_SPEED: return copy_text(tx::settings::text_speed::design);
    case FAST_TEXT_SPEED: return copy_text(tx::settings::text_speed::fast);
    case 0: return copy_text(tx::settings::text_speed::instant);
    // Reached when the stored speed is none of the four offered; the row then names the number
    // itself and no choice is marked.
    default: return content::fill(tx::settings::text_speed::custom, {{"cps", speed}});
  }
}

}  // namespace

// Also serves as the redraw after a change: it builds every row again from settings_. The state of
// an open screen has to be read first, before show_event and the assignments below replace it.
void GameController::show_settings(bool from_pause) {
  const bool reopening = settings_open_ && screen_.modal.visible;
  const std::int64_t unlock_at = modal_unlock_at_ms_;
  const Settings& s = settings_;
  Rows rows;

  rows.row(content::fill(tx::settings::text_speed::row, {{"name", speed_name(s.text_speed)}}),
           {option(tx::settings::text_speed::slow, "text_speed", SLOW_TEXT_SPEED, s.text_speed == SLOW_TEXT_SPEED),
            option(tx::settings::text_speed::design, "text_speed", DESIGN_TEXT_SPEED,
                   s.text_speed == DESIGN_TEXT_SPEED),
            option(tx::settings::text_speed::fast, "text_speed", FAST_TEXT_SPEED, s.text_speed == FAST_TEXT_SPEED),
            option(tx::settings::text_speed::instant, "text_speed", 0, s.text_speed == 0)});

  // Compared with a small tolerance because the values are floating point. A stored delay of 1.5
  // matches none of the four, so no choice is marked, though the row still shows 1.5.
  const auto wait = [&](content::TextId label, double seconds) {
    return option(label, "auto_forward_s", seconds, std::abs(s.auto_forward_s - seconds) < 1e-9);
  };
  rows.row(content::fill(tx::settings::auto_forward::row, {{"seconds", fmt::format("{:g}", s.auto_forward_s)}}),
           {wait(tx::settings::auto_forward::half, 0.5), wait(tx::settings::auto_forward::one, 1.0),
            wait(tx::settings::auto_forward::two, 2.0), wait(tx::settings::auto_forward::three, 3.0)});

  // A step past either end stays there.
  const auto steps = [&](content::TextId down, content::TextId up, const char* key, int volume) {
    // Each choice carries the finished volume and not a step: from 95 they hold 85 and 100. They
    // are worked out when the screen is built, so it has to be redrawn after each press.
    return std::vector<EventChoice>{option(down, key, std::max(0, volume - VOLUME_STEP), false),
                                    option(up, key, std::min(100, volume + VOLUME_STEP), false)};
  };
  rows.row(content::fill(tx::settings::music::row, {{"volume", s.music_volume}}),
           steps(tx::settings::music::down, tx::settings::music::up, "music_volume", s.music_volume));
  rows.row(content::fill(tx::settings::ambience::row, {{"volume", s.ambience_volume}}),
           steps(tx::settings::ambience::down, tx::settings::ambience::up, "ambience_volume", s.ambience_volume));

  // This row follows sound_on_, the sound's state in the controller, where the others read the
  // settings.
  rows.row(copy_text(sound_on_ ? tx::settings::sound::row_on : tx::settings::sound::row_off),
           {option(tx::settings::sound::on, "sound_enabled", true, sound_on_),
            option(tx::settings::sound::off, "sound_enabled", false, !sound_on_)});

  // Phones get no such row; apply_settings ignores fullscreen there too.
  if (!mobile_)
    rows.row(copy_text(s.fullscreen ? tx::settings::display::row_fullscreen : tx::settings::display::row_window),
             {option(tx::settings::display::window, "fullscreen", false, !s.fullscreen),
              option(tx::settings::display::fullscreen, "fullscreen", true, s.fullscreen)});

  rows.row(copy_text(s.reduced_motion ? tx::settings::motion::row_reduced : tx::settings::motion::row_full),
           {option(tx::settings::motion::full, "reduced_motion", false, !s.reduced_motion),
            option(tx::settings::motion::reduced, "reduced_motion", true, s.reduced_motion)});

  std::vector<EventChoice> scales;
  for (int scale : TEXT_SCALES)
    scales.push_back(option(content::fill(tx::settings::text_scale::choice, {{"scale", scale}}), "text_scale", scale,
                            s.text_scale == scale));
  rows.row(content::fill(tx::settings::text_scale::row, {{"scale", s.text_scale}}), std::move(scales));

  // Without a speech engine only the row's label changes; both choices can still be made.
  rows.row(copy_text(!speech_engine_   ? tx::settings::voicing::row_no_engine
                     : s.self_voicing ? tx::settings::voicing::row_on
                                      : tx::settings::voicing::row_off),
           {option(tx::settings::voicing::on, "self_voicing", true, s.self_voicing),
            option(tx::settings::voicing::off, "self_voicing", false, !s.self_voicing)});

  // Added past the last group, so it stands on a row of its own.
  rows.choices.push_back({copy_text(tx::settings::close), false, {}, SettingsClose{}});
  show_event(copy_text(tx::settings::title), copy_text(tx::settings::intro), std::move(rows.choices));

  ModalLayer& m = screen_.modal;
  // The groups are set once show_event has taken the choices; their counts run from the first
  // choice on.
  m.choice_groups = std::move(rows.groups);
  // Opening afresh types the sample from its start, while a redraw after a change goes on from
  // where it was.
  if (!reopening) sample_progress_ = 0.0;
  m.sample_text = copy_text(tx::settings::sample);
  m.sample_total_chars = visible_count(m.sample_text);
  // The small addition keeps rounding from holding a character back: a progress of 2.9999999999
  // counts as 3. The minimum keeps the count within the text.
  m.sample_visible_chars = std::min(m.sample_total_chars, std::size_t(std::floor(sample_progress_ + 1e-9)));
  if (s.text_speed == 0) m.sample_visible_chars = m.sample_total_chars;
  settings_open_ = true;
  settings_from_pause_ = from_pause;
  // A change redraws the screen where it stands: it takes the next press at once.
  if (reopening) {
    // The unlock time is held in the controller and in the layer, and both go back to the value
    // from before show_event.
    modal_unlock_at_ms_ = unlock_at;
    m.unlock_at_ms = unlock_at;
    unlock_modal_buttons();
  }
  bump(LayerId::Modal);
}

// Goes through JSON so that one function serves every setting by its key. For "music_volume" and
// 60 only that entry changes; apply_settings then puts it into effect, writes it and redraws the
// open screen.
void GameController::set_setting(const std::string& key, const json& value) {
  json changed = settings_to_json(settings_);
  changed[key] = value;
  apply_settings(settings_from_json(changed));
}

void GameController::set_speech_engine(bool present) {
  if (present == speech_engine_) return;
  speech_engine_ = present;
  // The answer comes in while the screen may be open: its reading-aloud row says it at once.
  if (settings_open_ && screen_.modal.visible) show_settings(settings_from_pause_);
}

// The flag is cleared before the next screen opens, since tick_settings and apply_settings would
// otherwise take that modal for the settings screen.
void GameController::close_settings() {
  const bool to_pause = settings_from_pause_;
  settings_open_ = false;
  if (to_pause) show_pause_menu();
  else close_modal();
}

// Types the sample on by the time passed. The speed is read from settings_ at each call, so a
// change takes hold on the next tick, and a fully shown sample costs no further redraws.
void GameController::tick_settings(double seconds) {
  if (!settings_open_ || !screen_.modal.visible) return;
  ModalLayer& m = screen_.modal;
  if (m.sample_visible_chars >= m.sample_total_chars) return;
  if (type_on(sample_progress_, m.sample_visible_chars, m.sample_total_chars,
              typing_speed(settings_.text_speed, SAMPLE_CHARS_PER_SECOND), seconds))
    bump(LayerId::Modal);
}

}  // namespace greylamp
