#include <fmt/format.h>

#include "actions/locations.h"
#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

void GameController::build_bottom_nav() {
  auto& nav = screen_.game.bottom_nav;
  nav.clear();
  if (!mobile_) return;
  nav = {{"地图", true, {}, Command::NavMap},    {"行动", true, {}, Command::NavActions},
         {"背包", true, {}, Command::ShowBag},   {"任务", true, {}, Command::ShowTasks},
         {"关系", true, {}, Command::NavPeople}, {"结束今天", true, {}, Command::EndDay}};
}

void GameController::refresh_bottom_nav() {
  if (screen_.game.bottom_nav.size() < 6) return;
  const Difficulty& d = difficulty_data(run_.difficulty);
  const bool last = run_.day >= d.max_day;
  screen_.game.bottom_nav[5].text = last && escape_requirements_met(run_) && escape_window_open(run_) ? "立即逃生"
                                    : last                                                   ? "最后一天"
                                                                                             : "结束今天";
}

void GameController::show_mobile_actions() {
  const Location* l = find_location(run_.current_location);
  if (!mobile_ || !l) {
    toast(fmt::format("当前地点：{}。请从行动卡片中选择下一步。", run_.current_location));
    return;
  }
  std::vector<EventChoice> choices;
  for (const auto& id : l->actions) {
    const ActionInfo& a = *find_action(id);
    choices.push_back({fmt::format("{}\n{}", a.label, action_hint(run_, meta_, a)), false, {},
                       ActionPreview{std::string(a.id)}});
  }
  choices.push_back({"返回游戏", false, {}, CancelEvent{}});
  show_event(fmt::format("行动选择 · {}", l->key), "选择下一步行动。确认前会展示耗时与风险提示。", std::move(choices));
}

void GameController::show_map_shortcuts() {
  std::vector<EventChoice> choices;
  for (const auto& l : locations()) {
    const bool unlocked = !l.unlock_flag || run_.flag_bool(*l.unlock_flag);
    const std::string seal = temporary_lock_reason(run_, l.key);
    const bool locked = !unlocked || !seal.empty();
    const std::string reason = !seal.empty() ? seal : "尚未解锁，需要先找到对应的钥匙或线索";
    choices.push_back({fmt::format("{} {}{}", content::text(l.symbol), l.key, locked ? " · 锁定" : ""), locked,
                       locked ? reason : std::string(), JumpLocation{std::string(l.key)}});
  }
  choices.push_back({"返回", false, {}, CancelEvent{}});
  show_event("前往地点", "选择目的地。封锁地点会在地图上标记。", std::move(choices));
}

}  // namespace greylamp
