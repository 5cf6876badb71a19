#include "days/night_patrol.h"

#include <fmt/format.h>

#include <algorithm>

#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

struct PatrolMethod {
  const char* id;
  const char* label;
};
constexpr PatrolMethod PATROL_METHODS[] = {
    {"hide", "躲进床架夹层"},
    {"bluff", "伪装成巡查记录员"},
    {"signal", "亮出守卫给的暗号"},
    {"talisman", "使用镇魂符掩住气息"},
};

}  // namespace

int night_patrol_risk(const RunState& run) {
  int risk = run.stat(Stat::Suspicion) / 12;
  if (!run.flag_bool(flag::last_order_success)) risk += 2;
  if (run.stat(Stat::Pollution) >= 45) risk += 1;
  if (run_trait_id(run) == "veteran") risk += 1;
  if (run.flag_bool(flag::guard_bribed)) risk -= 2;
  risk += district_value(run, flag::park_alert) / 25 - district_value(run, flag::worker_trust) / 35;
  if (run.flag_bool(flag::listen_pipe) || run.flag_bool(flag::timing)) risk -= 1;
  if (run.flag_bool(flag::route_ready_bonus)) risk -= 1;
  if (run.flag_int(flag::xiaoman_patrol_cover_day, -1) == run.day) risk -= 2;
  if (run.flag_int(flag::opportunity_patrol_cover_day, -1) == run.day) risk -= 1;
  return std::clamp(risk, 0, 8);
}

int patrol_score(const RunState& run, std::string_view method) {
  if (method == "hide")
    return 3 + (run_trait_id(run) == "second_sight" ? 2 : 0) + (run.flag_bool(flag::route_tunnel_quiet) ? 1 : 0);
  if (method == "bluff") return 2 + run.stat(Stat::Skill) / 25 + (run.flag_bool(flag::route_disguise_photo) ? 1 : 0);
  if (method == "signal") return 7;
  if (method == "talisman") return 8;
  return 0;
}

void GameController::show_night_patrol() {
  const int risk = night_patrol_risk(run_);
  run_.set_flag(flag::night_patrol_risk, risk);
  std::vector<EventChoice> choices;
  choices.reserve(std::size(PATROL_METHODS));
  for (const auto& m : PATROL_METHODS) {
    const std::string id = m.id;
    if (id == "signal" && !run_.flag_bool(flag::guard_bribed)) continue;
    if (id == "talisman" && !has_item(run_, "镇魂符")) continue;
    choices.push_back({m.label, id == "bluff" && run_.stat(Stat::Skill) < 25, {}, NightPatrol{id}});
  }
  show_event("夜间巡逻",
             format_text(FMT_COMPILE("熄灯以后，走廊里响起拖着地走的靴子声。探照灯的光从门缝底下扫进来，一间，又一间。"
                         "它就要到你这一间了。\n\n今夜风险：{}"),
                         risk <= 2 ? "低" : risk <= 5 ? "中" : "高"),
             std::move(choices));
}

void GameController::resolve_night_patrol(const std::string& method) {
  const int risk = int(std::clamp<std::int64_t>(run_.flag_int(flag::night_patrol_risk, 0), 0, 8));
  if (method == "talisman") remove_item("镇魂符");
  const int score = patrol_score(run_, method);
  const bool success = score >= risk + platform_.uniform_int(0, 3);
  run_.set_flag(flag::night_patrol_day, run_.day);
  close_modal();
  if (success) {
    effect({{Stat::Sanity, 2}});
    log("[color=#65785f]脚步在门口停了停，又拖着走远了。夜巡没有发现你。[/color]");
    toast("夜间巡逻：成功避开");
  } else {
    const int penalty = 6 + 2 * risk;
    effect({{Stat::Suspicion, penalty}, {Stat::Sanity, -4}});
    if (method == "hide") effect({{Stat::Stamina, -6}});
    log(format_text(FMT_COMPILE("[color=#9d3e43]夜巡在门外停留太久。主管记下了你的床位，怀疑增加{}。[/color]"), penalty));
    change_district_value(flag::park_alert, 12);
    change_district_value(flag::worker_trust, -4);
    change_identity(-5, "夜巡留下记录");
    apply_night_patrol_consequence();
    toast("夜间巡逻：留下痕迹");
  }
  end_step({});
  if (!run_ended_) show_night_summary();
}

void GameController::apply_night_patrol_consequence() {
  switch (platform_.uniform_int(0, 3)) {
    case 0: {
      static const std::vector<std::string> PLACES{"废品仓库", "镇上医馆", "后山乱葬岗"};
      const std::string place = platform_.pick(PLACES);
      run_.set_flag(flag::sealed_location, place);
      run_.set_flag(flag::sealed_until_day, run_.day + 2);
      log(fmt::format("主管以例行检查为由封锁了{}两天。", place));
      break;
    }
    case 1: {
      static const std::vector<std::string> SUPPLIES{"粗粮饼", "红糖姜汤", "回春散", "镇魂符", "安神香", "安神药"};
      std::vector<std::string> held;
      for (const auto& s : SUPPLIES)
        if (has_item(run_, s)) held.push_back(s);
      if (held.empty()) {
        effect({{Stat::Suspicion, 4}});
        log("夜巡把你的床铺翻了个底朝天，什么也没找到，却把你的床号记了下来。");
      } else {
        const std::string taken = platform_.pick(held);
        remove_item(taken);
        log(fmt::format("夜巡没收了你的{}。", taken));
      }
      break;
    }
    case 2: {
      const CompanionInfo& who = COMPANIONS[std::size_t(platform_.uniform_int(0, 2))];
      run_.trust_of(who.who) = std::max(0, run_.trust_of(who.who) - 1);
      log(fmt::format("[color=#796b70]{}[/color]", who.pulls_back));
      break;
    }
    default:
      run_.set_flag(flag::forced_work_day, run_.day + 1);
      log("主管在你的床头贴了一张条子：明天必须完成一次纸人工作，别的指标一律不算。");
      break;
  }
}

}  // namespace greylamp
