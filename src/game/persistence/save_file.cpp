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
  const std::string text = run_to_json(run_).dump(-1, ' ', false, json::error_handler_t::replace);
  if (!platform_.write_text_atomic(SAVE_FILE, text)) {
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

void GameController::load_game() {
  platform_.set_music_volume_db(MUSIC_DB);
  const ReadResult file = platform_.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES);
  if (file.status == ReadStatus::Missing) {
    toast("尚未找到存档");
    return;
  }
  if (file.status != ReadStatus::Ok) {
    toast("无法读取存档");
    return;
  }
  const auto parsed = parse_untrusted(file.text);
  if (!parsed || !parsed->is_object()) {
    toast("存档内容已损坏");
    return;
  }
  run_ = run_from_json(*parsed);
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
