#include "companions/standing.h"

#include <fmt/format.h>

#include <algorithm>

#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

int district_value(const RunState& run, FlagKey key) {
  return int(std::clamp<std::int64_t>(run.flag_int(key, 0), 0, 100));
}

int identity_score(const RunState& run) {
  return int(std::clamp<std::int64_t>(run.flag_int(flag::identity_score, 0), -100, 100));
}

std::string_view identity_name(const RunState& run) {
  const int score = identity_score(run);
  if (score >= 20) return MODEL_IDENTITY;
  if (score <= -20) return DANGEROUS_IDENTITY;
  return "普通员工";
}

std::string_view identity_description(std::string_view identity) {
  if (identity == MODEL_IDENTITY) return "白天更容易取得主管信任；正常工作额外获得8%冥币。";
  if (identity == DANGEROUS_IDENTITY) return "危险调查更易受检查；但可疑身份更容易接触地下情报。";
  return "维持正常工作与低调行动，避免身份记录被主管标红。";
}

std::string district_status_text(const RunState& run) {
  std::string out;
  append_district_status(out, district_value(run, flag::park_alert), district_value(run, flag::worker_trust),
                         district_value(run, flag::anomaly_gaze));
  return out;
}

void append_district_status(std::string& out, int alert, int worker_trust, int anomaly_gaze) {
  out += "园区警报 ";
  append_number(out, alert);
  out += "\u3000员工信任 ";
  append_number(out, worker_trust);
  out += "\u3000异常注视 ";
  append_number(out, anomaly_gaze);
}

void GameController::change_district_value(FlagKey key, int amount) {
  run_.set_flag(key, std::clamp(district_value(run_, key) + amount, 0, 100));
}

void GameController::change_identity(int amount, const std::string& reason) {
  run_.set_flag(flag::identity_score, std::clamp(identity_score(run_) + amount, -100, 100));
  if (!reason.empty()) log(format_text(FMT_COMPILE("[color=#796b70]身份记录：{}（{:+d}）[/color]"), reason, amount));
}

void GameController::show_identity_check(const std::string& action) {
  run_.set_flag(flag::identity_check_action, action);
  std::vector<EventChoice> choices;
  choices.push_back({"按规定接受盘问 · 身份＋6", false, {}, IdentityCheck{"comply"}});
  const bool skilled = run_.stat(Stat::Skill) >= 35;
  choices.push_back({"用技巧伪造工作记录 · 技巧35", !skilled, skilled ? "" : "技巧达到35才能伪造工作记录。",
                     IdentityCheck{"forge"}});
  if (has_item(run_, "旧员工证")) choices.push_back({"出示旧员工证 · 消耗证件", false, {}, IdentityCheck{"badge"}});
  if (run_.flag_bool(flag::commitment_laochen)) choices.push_back({"请老陈作证", false, {}, IdentityCheck{"laochen"}});
  show_event("身份检查", "守卫拦下了你，要求说明为何出现在不属于你的区域。可疑身份会让危险调查变得更难。",
             std::move(choices));
}

void GameController::resolve_identity_check(const std::string& method) {
  if (method == "forge") {
    change_identity(10, "伪造工作记录");
    effect({{Stat::Sanity, -3}});
    change_district_value(flag::park_alert, 3);
  } else if (method == "badge") {
    change_identity(14, "出示旧员工证");
    remove_item("旧员工证");
  } else if (method == "laochen") {
    change_identity(8, "老陈作证");
    change_district_value(flag::worker_trust, 3);
  } else {
    change_identity(6, "配合身份检查");
    effect({{Stat::Stamina, -3}});
  }
  run_.set_flag(flag::identity_check_cleared_day, run_.day);
  close_modal();
  toast("身份检查通过，可继续调查");
  end_step({});
  if (!run_ended_) act(run_.flag_text(flag::identity_check_action));
}

}  // namespace greylamp
