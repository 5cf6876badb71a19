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

#include <fmt/format.h>

#include "actions/locations.h"
#include "core/difficulty.h"

namespace greylamp {

RunState GameController::run_from_json(const json& f) const {
  RunState r;
  const auto whole = [](const json& v, int fallback, int lo = -1'000'000'000, int hi = 1'000'000'000) {
    return whole_int(v, lo, hi, fallback);
  };
  const auto text = [](const json& v, const std::string& fallback) {
    return v.is_string() ? v.get<std::string>() : fallback;
  };
  r.day = whole(member(f, "day"), 1, 1, 1000);
  r.run_id = member(f, "run_id").is_string()
                 ? f["run_id"].get<std::string>()
                 : fmt::format("legacy-{}-{}", platform_.unix_seconds(), platform_.monotonic_usec());
  r.hour = whole(member(f, "hour"), 7, 0, 23);
  r.coins = whole(member(f, "coins"), 80, 0, 1'000'000'000);
  r.current_location = text(member(f, "current_location"), "员工宿舍");
  const std::string difficulty = text(member(f, "difficulty"), "生存");
  r.difficulty = is_difficulty(difficulty) ? difficulty : "生存";

  r.flags = member(f, "flags").is_object() ? f["flags"] : json::object();
  const json& stats = member(f, "stats");
  for (std::size_t i = 0; i < STAT_KEYS.size(); ++i)
    r.stats[i] = whole(member(stats, std::string(STAT_KEYS[i]).c_str()), DEFAULT_STATS[i], 0, 100);
  if (!member(stats, "技巧").is_number()) {
    // Saves from before skill was a stat kept practice as a counter.
    const int practiced = whole(member(r.flags, "skill"), 0, 0, 100);
    r.stats[std::size_t(stat_index("技巧"))] = std::clamp(10 + 8 * practiced, 10, 100);
  }

  if (member(f, "active_relics").is_array()) {
    r.active_relics.clear();
    for (const auto& name : string_list(f["active_relics"]))
      if (is_relic_unlocked(name)) r.active_relics.push_back(name);
  } else {
    for (const auto& name : meta_.equipped_relics)
      if (is_relic_unlocked(name)) r.active_relics.push_back(name);
  }
  r.affection = whole(member(f, "affection"), 0, 0, 3);
  r.laochen_affection = whole(member(f, "laochen_affection"), 0, 0, 4);
  r.ayu_affection = whole(member(f, "ayu_affection"), 0, 0, 4);
  r.rest_uses_today = whole(member(f, "rest_uses_today"), 0, 0, 100);
  r.current_npc = text(member(f, "current_npc"), "小满");
  r.items = text_entries(member(f, "items"));
  if (member(f, "dialogue_history").is_array())
    for (const auto& e : f["dialogue_history"])
      if (e.is_object())
        r.dialogue_history.push_back({whole(member(e, "day"), 1, 1, 1000), text(member(e, "speaker"), ""),
                                      text(member(e, "text"), "")});
  return r;
}

void GameController::load_game() {
  platform_.set_music_volume_db(sound_on_ ? 0.0 : -80.0);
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
