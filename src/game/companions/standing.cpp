#include <algorithm>

#include "game_controller.h"

namespace greylamp {

int GameController::district_value(const std::string& key) const {
  return int(std::clamp<std::int64_t>(run_.flag_int(key, 0), 0, 100));
}

void GameController::change_district_value(const std::string& key, int amount) {
  run_.set_flag(key, std::clamp(district_value(key) + amount, 0, 100));
}

std::string GameController::identity_name() const {
  const int score = identity_score();
  if (score >= 20) return "模范员工";
  if (score <= -20) return "可疑员工";
  return "普通员工";
}

}  // namespace greylamp

#include <fmt/format.h>

namespace greylamp {

int GameController::identity_score() const {
  return int(std::clamp<std::int64_t>(run_.flag_int("identity_score", 0), -100, 100));
}

void GameController::change_identity(int amount, const std::string& reason) {
  run_.set_flag("identity_score", std::clamp(identity_score() + amount, -100, 100));
  if (!reason.empty()) log(fmt::format("[color=#796b70]身份记录：{}（{:+d}）[/color]", reason, amount));
}

std::string GameController::district_status_text() const {
  return fmt::format("园区警报 {}\u3000员工信任 {}\u3000异常注视 {}", district_value("park_alert"),
                     district_value("worker_trust"), district_value("anomaly_gaze"));
}

}  // namespace greylamp

namespace greylamp {

void GameController::show_identity_check(const std::string& action) {
  run_.set_flag("identity_check_action", action);
  std::vector<EventChoice> choices;
  choices.push_back({"按规定接受盘问 · 身份＋6", false, {}, IdentityCheck{"comply"}});
  const bool skilled = run_.stat("技巧") >= 35;
  choices.push_back({"用技巧伪造工作记录 · 技巧35", !skilled, skilled ? "" : "技巧达到35才能伪造工作记录。",
                     IdentityCheck{"forge"}});
  if (has_item("旧员工证")) choices.push_back({"出示旧员工证 · 消耗证件", false, {}, IdentityCheck{"badge"}});
  if (run_.flag_bool("commitment_laochen")) choices.push_back({"请老陈作证", false, {}, IdentityCheck{"laochen"}});
  show_event("身份检查", "守卫拦下了你，要求说明为何出现在不属于你的区域。可疑身份会让危险调查变得更难。",
             std::move(choices));
}

void GameController::resolve_identity_check(const std::string& method) {
  if (method == "forge") {
    change_identity(10, "伪造工作记录");
    effect({{"理智", -3}});
    change_district_value("park_alert", 3);
  } else if (method == "badge") {
    change_identity(14, "出示旧员工证");
    remove_item("旧员工证");
  } else if (method == "laochen") {
    change_identity(8, "老陈作证");
    change_district_value("worker_trust", 3);
  } else {
    change_identity(6, "配合身份检查");
    effect({{"体力", -3}});
  }
  run_.set_flag("identity_check_cleared_day", run_.day);
  close_modal();
  toast("身份检查通过，可继续调查");
  update_ui();
  save_game();
  act(run_.flag_text("identity_check_action"));
}

}  // namespace greylamp
