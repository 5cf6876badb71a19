#include "audio/sound.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "audio/ambience.h"
#include "content/content.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// A volume of 0..100 over a design level: 100 is the level itself, 0 silence.
double scaled_db(double design_db, int volume) {
  if (volume >= 100) return design_db;
  return design_db + 20.0 * std::log10(double(std::max(volume, 0)) / 100.0);
}

}  // namespace

void GameController::build_audio() {
  platform_.start_ambience(AMBIENCE_RATE, AMBIENCE_BUFFER_SECONDS, scaled_db(AMBIENCE_DB, settings_.ambience_volume));
  // Room for the most the stream can ever ask for at once, taken up as the stream first asks
  // (a platform that offers more grows it); a machine without a sound device never does.
  ambience_frames_.reserve(std::size_t(AMBIENCE_RATE * AMBIENCE_BUFFER_SECONDS + 0.5));
  ambience_fed_ = true;

  set_music_level(MUSIC_DB);
  if (!platform_.asset_exists(MUSIC_FILE)) {
    platform_.warn(content::fill(tx::sound::music_missing, {{"file", MUSIC_FILE}}));
    return;
  }
  if (!platform_.load_music(MUSIC_FILE)) {
    platform_.warn(content::fill(tx::sound::music_failed, {{"file", MUSIC_FILE}}));
    return;
  }
  music_loaded_ = true;
  platform_.set_music_finished([this] { restart_bgm(); });
  platform_.play_music();
}

void GameController::restart_bgm() {
  if (sound_on_ && music_loaded_) platform_.play_music();
}

void GameController::feed_ambience() {
  if (!sound_on_ || !ambience_fed_) return;
  const std::size_t n = platform_.ambience_frames_free();
  if (n == 0) return;
  if (n > ambience_frames_.size()) ambience_frames_.resize(n);
  ambience_.fill(std::span(ambience_frames_.data(), n));
  platform_.push_ambience(ambience_frames_.data(), n);
}

void GameController::set_music_level(double design_db) {
  music_level_db_ = design_db;
  platform_.set_music_volume_db(scaled_db(design_db, settings_.music_volume));
}

void GameController::apply_volumes() {
  set_music_level(music_level_db_);
  if (!ambience_fed_) return;
  // The stream takes its volume when it starts: it starts again at the new one.
  platform_.stop_ambience();
  platform_.start_ambience(AMBIENCE_RATE, AMBIENCE_BUFFER_SECONDS, scaled_db(AMBIENCE_DB, settings_.ambience_volume));
  if (!sound_on_) platform_.pause_audio();
}

void GameController::label_sound_button() {
  for (auto& b : screen_.game.side_buttons)
    if (std::holds_alternative<Command>(b.press) && std::get<Command>(b.press) == Command::ToggleAudio)
      b.text = content::text(sound_on_ ? tx::sound::on_button : tx::sound::off_button);
  bump(LayerId::Game);
}

void GameController::switch_sound(bool on) {
  if (on == sound_on_) return;
  sound_on_ = on;
  if (sound_on_) platform_.resume_audio();
  else platform_.pause_audio();
  label_sound_button();
  toast(std::string(content::text(sound_on_ ? tx::sound::on_toast : tx::sound::off_toast)));
}

void GameController::toggle_audio() {
  Settings changed = settings_;
  changed.sound_enabled = !sound_on_;
  apply_settings(std::move(changed));
}

void GameController::teardown_audio() {
  if (music_loaded_) {
    platform_.set_music_finished({});
    platform_.stop_music();
    music_loaded_ = false;
  }
  if (ambience_fed_) {
    ambience_fed_ = false;
    platform_.stop_ambience();
  }
}

}  // namespace greylamp
