#include "persistence/save_file.h"

#include <fmt/format.h>

#include "actions/locations.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "core/run_id.h"
#include "game_controller.h"

namespace greylamp {

void GameController::save_game(bool show_notice) {
  if (run_ended_) return;  // a run that has ended is never written
  if (show_notice && run_.difficulty == tx::difficulties::despair::key) {
    toast(std::string(content::text(tx::save::manual_refused)));
    return;
  }
  if (!platform_.holds_data_folder()) {
    if (show_notice) toast(std::string(content::text(tx::save::not_kept)));
    return;
  }
  if (platform_.keeps_saves() && !platform_.write_text_keeping(SAVE_FILE, SAVE_BACKUP_FILE, run_to_text(run_))) {
    toast(std::string(content::text(tx::save::write_failed)));
    return;
  }
  if (!save_on_disk_) show_continue(true);
  if (show_notice) toast(std::string(content::text(tx::save::saved)));
}

RunState GameController::run_from_json(const json& file) const {
  return greylamp::run_from_json(file, {meta_, new_run_id(platform_, "legacy-")});
}

namespace {

enum class SaveState { Ok, Missing, Unreadable, Damaged };

struct SaveRead {
  SaveState state = SaveState::Missing;
  json value;
};

SaveRead read_save(Platform& platform, const char* name) {
  const ReadResult file = platform.read_text(name, SAVE_FILE_MAX_BYTES);
  if (file.status == ReadStatus::Missing) return {};
  if (file.status != ReadStatus::Ok) return {SaveState::Unreadable, {}};
  auto parsed = parse_untrusted(file.text);
  if (!parsed || !parsed->is_object()) return {SaveState::Damaged, {}};
  return {SaveState::Ok, std::move(*parsed)};
}

}  // namespace

void GameController::load_game() {
  SaveRead latest = read_save(platform_, SAVE_FILE);
  if (latest.state == SaveState::Ok) return continue_run(latest.value);
  const SaveRead previous = read_save(platform_, SAVE_BACKUP_FILE);
  if (previous.state != SaveState::Ok) {
    toast(std::string(content::text(latest.state == SaveState::Missing      ? tx::save::missing
                                    : latest.state == SaveState::Unreadable ? tx::save::unreadable
                                                                            : tx::save::damaged)));
    return;
  }
  // The file that failed is set aside, never overwritten; the one before it is offered.
  std::string why(content::text(tx::save::backup::unfinished));
  if (latest.state != SaveState::Missing && !platform_.holds_data_folder()) {
    // Another copy of the game holds the folder: its files are left as they are.
    why = content::fill(tx::save::backup::unusable,
                        {{"why", content::text(latest.state == SaveState::Damaged ? tx::save::backup::why_damaged
                                                                                  : tx::save::backup::why_unreadable)}});
  } else if (latest.state != SaveState::Missing) {
    const std::string aside = std::string(SAVE_FILE) + ".damaged";
    platform_.rename_file(SAVE_FILE, aside);
    why = content::fill(tx::save::backup::set_aside,
                        {{"why", content::text(latest.state == SaveState::Damaged ? tx::save::backup::why_damaged
                                                                                  : tx::save::backup::why_unreadable)},
                         {"file", aside}});
  }
  const RunState older = run_from_json(previous.value);
  show_event(std::string(content::text(tx::save::backup::title)),
             content::fill(tx::save::backup::text, {{"why", why},
                                                    {"day", older.day},
                                                    {"hour", fmt::format("{:02d}", older.hour)},
                                                    {"difficulty", older.difficulty}}),
             {{std::string(content::text(tx::save::backup::resume)), false, {}, ContinueFromBackup{}},
              {std::string(content::text(tx::save::backup::back)), false, {}, CancelMenu{}}});
}

void GameController::load_backup_save() {
  const SaveRead previous = read_save(platform_, SAVE_BACKUP_FILE);
  if (previous.state != SaveState::Ok) {
    toast(std::string(content::text(tx::save::damaged)));
    return;
  }
  close_modal();
  continue_run(previous.value);
  save_game();  // the restored run is the latest save again
}

void GameController::continue_run(const json& file) {
  platform_.set_music_volume_db(MUSIC_DB);  // back from an ending's quieter music
  run_ = run_from_json(file);
  run_ended_ = false;
  clear_log();
  set_visible(LayerId::Menu, false);
  set_visible(LayerId::Ending, false);
  set_visible(LayerId::Game, true);
  run_on_table_ = true;
  // A place sealed or locked since the save refuses the move with its own message and the
  // stored location stands.
  change_location(run_.current_location);
  log(std::string(content::text(tx::save::loaded::log)));
  update_ui();
  toast(std::string(content::text(tx::save::loaded::toast)));
}

}  // namespace greylamp
