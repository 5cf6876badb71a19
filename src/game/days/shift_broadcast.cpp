#include <fmt/format.h>

#include "days/daily_rolls.h"
#include "game_controller.h"

namespace greylamp {

void GameController::trigger_shift_broadcast() {
  if (run_.flag_int("shift_broadcast_day", -1) == run_.day || run_.day == 1) return;
  const auto& all = shift_broadcasts();
  const ShiftBroadcastInfo& b = platform_.pick(all);
  run_.set_flag("shift_broadcast_day", run_.day);
  const std::string id(b.id);
  show_event(fmt::format("班组广播 · {}", b.title), std::string(b.text),
             {{std::string(b.help), false, {}, ShiftBroadcast{id + "_help"}},
              {std::string(b.ignore), false, {}, ShiftBroadcast{id + "_ignore"}},
              {std::string(b.exploit), false, {}, ShiftBroadcast{id + "_exploit"}}});
}

void GameController::resolve_shift_broadcast(const std::string& value) {
  close_modal();
  const auto ends_with = [&](std::string_view suffix) {
    return value.size() >= suffix.size() && value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  const bool help = ends_with("_help");
  const bool ignore = !help && ends_with("_ignore");
  const std::string id = value.substr(0, value.rfind('_'));
  if (help) {
    // Whatever its label says, helping always earns the same trust.
    change_district_value("worker_trust", 6);
    if (id == "missing_hands") effect({{"体力", -8}});
    if (id == "night_roll") change_district_value("park_alert", 3);
    log("[color=#65785f]你替别人扛下了一次。员工们没说什么，但他们记住了。[/color]");
  } else if (ignore) {
    if (id == "sealed_pay") change_identity(-2, "回避封口奖金");
    log("[color=#796b70]你什么也没做。这点沉默很快就被工坊里的嘈杂吞掉了。[/color]");
  } else {
    if (id == "missing_hands") {
      change_district_value("park_alert", -7);
      change_district_value("worker_trust", -7);
    } else if (id == "sealed_pay") {
      gain_coins(90);
      change_district_value("anomaly_gaze", 8);
    } else if (id == "night_roll") {
      change_identity(5, "回答夜班点名");
      change_district_value("anomaly_gaze", 6);
    }
    log("[color=#9d3e43]主管的名册上，关于你的记录又多了一行。[/color]");
  }
  update_ui();
  save_game();
}

}  // namespace greylamp
