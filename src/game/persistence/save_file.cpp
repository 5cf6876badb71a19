#include "persistence/save_file.h"

namespace greylamp {

json run_to_json(const RunState& run) {
  json stats = json::object();
  for (std::size_t i = 0; i < STAT_KEYS.size(); ++i) stats[std::string(STAT_KEYS[i])] = run.stats[i];
  json history = json::array();
  for (const auto& r : run.dialogue_history)
    history.push_back(json{{"day", r.day}, {"speaker", r.speaker}, {"text", r.text}});
  json out = json::object();
  out["version"] = SAVE_VERSION;
  out["run_id"] = run.run_id;
  out["difficulty"] = run.difficulty;
  out["active_relics"] = run.active_relics;
  out["day"] = run.day;
  out["hour"] = run.hour;
  out["coins"] = run.coins;
  out["current_location"] = run.current_location;
  out["stats"] = stats;
  out["affection"] = run.affection;
  out["laochen_affection"] = run.laochen_affection;
  out["ayu_affection"] = run.ayu_affection;
  out["rest_uses_today"] = run.rest_uses_today;
  out["current_npc"] = run.current_npc;
  out["items"] = run.items;
  out["flags"] = run.flags;
  out["dialogue_history"] = history;
  return out;
}

}  // namespace greylamp

#include "game_controller.h"

namespace greylamp {

void GameController::save_game(bool show_notice) {
  if (screen_.ending.visible) return;  // a run that has ended is never written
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

}  // namespace greylamp
