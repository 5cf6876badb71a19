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
