// Settings read at start-up, put into effect and written.
#include "content/content.h"
#include "game_controller.h"
#include "persistence/save_file.h"
#include "screens/label_text.h"

namespace greylamp {

void GameController::load_settings() {
  FileFolder& folder = platform_.config_folder();
  const ReadResult file = folder.read_text(std::string(SETTINGS_FILE), SETTINGS_FILE_MAX_BYTES);
  bool readable = file.status == ReadStatus::Ok;
  Settings loaded = readable ? settings_from_text(file.text, &readable) : Settings{};
  settings_ = std::move(loaded);
  sound_on_ = settings_.sound_enabled;
  screen_.view = {settings_.text_scale, settings_.reduced_motion, settings_.fullscreen && !mobile_,
                  screen_.view.revision + 1};
  screen_.speech.enabled = settings_.self_voicing;
  if (readable || file.status == ReadStatus::Missing) return;  // a first start says nothing
  // Moved aside rather than overwritten by the next write, so it can still be read by hand;
  // a copy that does not hold the folder leaves it where it is. The progress is never touched.
  const std::string aside = set_aside_damaged(platform_, folder, std::string(SETTINGS_FILE));
  const bool moved = !aside.empty() && aside != SETTINGS_FILE;
  platform_.warn("greylamp: the settings file could not be read; the defaults are used" +
                 (moved ? "; it was moved to " + aside : std::string()));
  defer([this, moved, aside] {
    toast(moved ? content::fill(tx::settings::notices::damaged, {{"file", aside}})
                : copy_text(tx::settings::notices::damaged_kept));
  });
}

void GameController::apply_settings(Settings settings) {
  // Whatever the caller built is held to what a file could say.
  settings = settings_from_json(settings_to_json(settings));
  const Settings before = std::exchange(settings_, std::move(settings));
  if (settings_.music_volume != before.music_volume || settings_.ambience_volume != before.ambience_volume)
    apply_volumes();
  switch_sound(settings_.sound_enabled);
  const ViewSettings view{settings_.text_scale, settings_.reduced_motion, settings_.fullscreen && !mobile_,
                          screen_.view.revision};
  if (view.text_scale != screen_.view.text_scale || view.reduced_motion != screen_.view.reduced_motion ||
      view.fullscreen != screen_.view.fullscreen) {
    screen_.view = view;
    ++screen_.view.revision;
  }
  if (settings_.self_voicing && !screen_.speech.enabled) {
    // What is on screen as reading aloud starts was there before it: marked read, not said.
    screen_.speech.enabled = true;
    focus_memory_.quiet = true;
    settle_focus(true);
    focus_memory_.quiet = false;
  }
  screen_.speech.enabled = settings_.self_voicing;
  // A line being typed goes on at the new speed (the ticks read it); the sample starts over.
  if (settings_.text_speed != before.text_speed) sample_progress_ = 0.0;
  // The line auto mode waits on waits by the new delay.
  dialogue_auto_wait_ += settings_.auto_forward_s - before.auto_forward_s;
  write_settings();
  if (settings_open_ && screen_.modal.visible) show_settings(settings_from_pause_);
}

void GameController::write_settings() {
  // A copy that does not hold its folder writes nothing there (its menu already says it
  // keeps nothing); a stand-in that keeps no saves keeps no settings either.
  if (!platform_.keeps_saves() || !platform_.holds_data_folder()) return;
  if (platform_.config_folder().write_text_keeping(std::string(SETTINGS_FILE), std::string(SETTINGS_BACKUP),
                                                   settings_to_text(settings_)))
    return;
  if (settings_write_reported_) return;
  settings_write_reported_ = true;
  toast(copy_text(tx::settings::notices::write_failed));
  platform_.warn("greylamp: the settings file cannot be written; the settings last until the game is closed");
}

}  // namespace greylamp
