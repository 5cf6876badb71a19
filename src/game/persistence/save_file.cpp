#include "persistence/save_file.h"

#include <fmt/format.h>

#include "actions/locations.h"
#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

void GameController::save_game(bool show_notice) {
  if (run_ended_) return;  // a run that has ended is never written
  if (show_notice && run_.difficulty == "绝望") {
    toast("绝望模式只能依靠自动保存");
    return;
  }
  if (platform_.keeps_saves() && !platform_.write_text_keeping(SAVE_FILE, SAVE_BACKUP_FILE, run_to_text(run_))) {
    toast("存档失败：无法写入用户目录");
    return;
  }
  if (!screen_.menu.buttons[1].enabled) {
    screen_.menu.buttons[1].enabled = true;
    bump(LayerId::Menu);
  }
  if (show_notice) toast("进度已保存");
}

RunState GameController::run_from_json(const json& file) const {
  return greylamp::run_from_json(
      file, {meta_, fmt::format("legacy-{}-{}", platform_.unix_seconds(), platform_.monotonic_usec())});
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
    toast(latest.state == SaveState::Missing      ? "尚未找到存档"
          : latest.state == SaveState::Unreadable ? "无法读取存档"
                                                  : "存档内容已损坏");
    return;
  }
  // The file that failed is set aside, never overwritten; the one before it is offered.
  std::string why = "最近一次存档没有写完。";
  if (latest.state != SaveState::Missing) {
    const std::string aside = std::string(SAVE_FILE) + ".damaged";
    platform_.rename_file(SAVE_FILE, aside);
    why = fmt::format("最近一次存档{}，已另存为 {}。", latest.state == SaveState::Damaged ? "内容已损坏" : "无法读取", aside);
  }
  const RunState older = run_from_json(previous.value);
  show_event("存档无法读取",
             fmt::format("{}\n\n上一次的存档还在：第 {} 天 {:02d}:00 · {}模式。要从那里继续吗？", why, older.day, older.hour,
                         older.difficulty),
             {{"读取上一次的存档", false, {}, ContinueFromBackup{}}, {"返回", false, {}, CancelMenu{}}});
}

void GameController::load_backup_save() {
  const SaveRead previous = read_save(platform_, SAVE_BACKUP_FILE);
  if (previous.state != SaveState::Ok) {
    toast("存档内容已损坏");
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
  // A place sealed or locked since the save refuses the move with its own message and the
  // stored location stands.
  change_location(run_.current_location);
  log("[b]已读取存档。[/b]\n你定了定神，手心还留着合同上的红印。你仍然被困在灰灯园里。");
  update_ui();
  toast("已继续上次进度");
}

}  // namespace greylamp
