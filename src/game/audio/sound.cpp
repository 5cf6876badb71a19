#include "audio/sound.h"

#include <fmt/format.h>

#include "audio/ambience.h"
#include "content/content.h"
#include "game_controller.h"

namespace greylamp {

void GameController::build_audio() {
  platform_.start_ambience(AMBIENCE_RATE, AMBIENCE_BUFFER_SECONDS, AMBIENCE_DB);
  // Room for the most the stream can ever ask for at once, taken up as the stream first asks
  // (a platform that offers more grows it); a machine without a sound device never does.
  ambience_frames_.reserve(std::size_t(AMBIENCE_RATE * AMBIENCE_BUFFER_SECONDS + 0.5));
  ambience_fed_ = true;

  platform_.set_music_volume_db(MUSIC_DB);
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

void GameController::toggle_audio() {
  sound_on_ = !sound_on_;
  if (sound_on_) platform_.resume_audio();
  else platform_.pause_audio();
  for (auto& b : screen_.game.side_buttons)
    if (std::holds_alternative<Command>(b.press) && std::get<Command>(b.press) == Command::ToggleAudio)
      b.text = content::text(sound_on_ ? tx::sound::on_button : tx::sound::off_button);
  bump(LayerId::Game);
  toast(std::string(content::text(sound_on_ ? tx::sound::on_toast : tx::sound::off_toast)));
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
