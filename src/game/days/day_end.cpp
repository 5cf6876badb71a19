#include <fmt/format.h>

#include <algorithm>

#include "core/difficulty.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "narrative/story_content.h"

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

std::string GameController::escape_missing_text() const {
  const EscapePlan* plan = find_plan(run_.flag_text("escape_plan"));
  if (!plan) return "你还没有锁定逃生计划。";
  const auto states = escape_plan_states(std::string(plan->id));
  std::string text = "当前路线仍缺少：";
  for (std::size_t i = 0; i < states.size() && i < plan->requirements.size(); ++i)
    if (!states[i]) text += fmt::format("\n· {}", plan->requirements[i]);
  return text;
}

void GameController::end_day() {
  if (screen_.modal.visible || screen_.dialogue.visible || screen_.ending.visible || screen_.story.visible)
    return;
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (run_.day >= d.max_day) {
    const EscapePlan* plan = find_plan(run_.flag_text("escape_plan"));
    if (plan && escape_requirements_met() && escape_window_open()) {
      show_event("最后一天 · 逃生已经就绪",
                 fmt::format("你锁定的{}已经满足全部条件。\n\n[color=#9d3e43][b]条件完成不等于自动离厂。现在结束今天仍会触发失败结局。[/b][/color]\n\n请立即执行逃生；终局中还需要完成三次选择。",
                             plan->name),
                 {{fmt::format("立即执行：{}", plan->name), false, {}, EscapePlanChoice{std::string(plan->id)}},
                  {"继续准备", false, {}, CancelEvent{}}});
    } else {
      show_event("最后一天 · 结束即失败",
                 fmt::format("{}\n\n[color=#9d3e43][b]这是最后一天。继续结束今天会直接进入失败结局。[/b][/color]",
                             escape_missing_text()),
                 {{"查看逃生计划板", false, {}, EscapeBoard{}},
                  {"继续行动", false, {}, CancelEvent{}},
                  {"放弃逃生并结束本轮", false, {}, EndDayConfirm{}}});
    }
    return;
  }
  const bool order_done = is_daily_order_complete();
  if (run_.hour < 18 || !order_done) {
    show_event("确认结束今天",
               fmt::format("现在是{:02d}:00。{}", run_.hour,
                           order_done ? "\n\n今天仍有可以利用的时间。"
                                      : "\n\n今日指标尚未完成，直接休息会提高怀疑并损失状态。"),
               {{"继续行动", false, {}, CancelEvent{}}, {"确认休息", false, {}, EndDayConfirm{}}});
    return;
  }
  begin_night_sequence();
}

void GameController::begin_night_sequence() {
  evaluate_daily_order();
  if (run_.flag_int("night_patrol_day", -1) != run_.day) show_night_patrol();
  else show_night_summary();
}

int GameController::night_patrol_risk() const {
  int risk = run_.stat("怀疑") / 12;
  if (!run_.flag_bool("last_order_success")) risk += 2;
  if (run_.stat("污染") >= 45) risk += 1;
  if (run_trait_id() == "veteran") risk += 1;
  if (run_.flag_bool("guard_bribed")) risk -= 2;
  risk += district_value("park_alert") / 25 - district_value("worker_trust") / 35;
  if (run_.flag_bool("listen_pipe") || run_.flag_bool("timing")) risk -= 1;
  if (run_.flag_bool("route_ready_bonus")) risk -= 1;
  if (run_.flag_int("xiaoman_patrol_cover_day", -1) == run_.day) risk -= 2;
  if (run_.flag_int("opportunity_patrol_cover_day", -1) == run_.day) risk -= 1;
  return std::clamp(risk, 0, 8);
}

int GameController::patrol_score(const std::string& method) const {
  if (method == "hide")
    return 3 + (run_trait_id() == "second_sight" ? 2 : 0) + (run_.flag_bool("route_tunnel_quiet") ? 1 : 0);
  if (method == "bluff") return 2 + run_.stat("技巧") / 25 + (run_.flag_bool("route_disguise_photo") ? 1 : 0);
  if (method == "signal") return 7;
  if (method == "talisman") return 8;
  return 0;
}

void GameController::show_night_patrol() {
  const int risk = night_patrol_risk();
  run_.set_flag("night_patrol_risk", risk);
  std::vector<EventChoice> choices;
  for (const auto& m : PATROL_METHODS) {
    const std::string id = m.id;
    if (id == "signal" && !run_.flag_bool("guard_bribed")) continue;
    if (id == "talisman" && !has_item("镇魂符")) continue;
    choices.push_back({m.label, id == "bluff" && run_.stat("技巧") < 25, {}, NightPatrol{id}});
  }
  show_event("夜间巡逻",
             fmt::format("熄灯以后，走廊里响起拖着地走的靴子声。探照灯的光从门缝底下扫进来，一间，又一间。"
                         "它就要到你这一间了。\n\n今夜风险：{}",
                         risk <= 2 ? "低" : risk <= 5 ? "中" : "高"),
             std::move(choices));
}

void GameController::resolve_night_patrol(const std::string& method) {
  const int risk = int(std::clamp<std::int64_t>(run_.flag_int("night_patrol_risk", 0), 0, 8));
  if (method == "talisman") remove_item("镇魂符");
  const int score = patrol_score(method);
  const bool success = score >= risk + platform_.uniform_int(0, 3);
  run_.set_flag("night_patrol_day", run_.day);
  close_modal();
  if (success) {
    effect({{"理智", 2}});
    log("[color=#65785f]脚步在门口停了停，又拖着走远了。夜巡没有发现你。[/color]");
    toast("夜间巡逻：成功避开");
  } else {
    const int penalty = 6 + 2 * risk;
    effect({{"怀疑", penalty}, {"理智", -4}});
    if (method == "hide") effect({{"体力", -6}});
    log(fmt::format("[color=#9d3e43]夜巡在门外停留太久。主管记下了你的床位，怀疑增加{}。[/color]", penalty));
    change_district_value("park_alert", 12);
    change_district_value("worker_trust", -4);
    change_identity(-5, "夜巡留下记录");
    apply_night_patrol_consequence();
    toast("夜间巡逻：留下痕迹");
  }
  update_ui();
  check_fail();
  if (screen_.ending.visible) return;
  save_game();
  show_night_summary();
}

void GameController::apply_night_patrol_consequence() {
  switch (platform_.uniform_int(0, 3)) {
    case 0: {
      static const std::vector<std::string> PLACES{"废品仓库", "镇上医馆", "后山乱葬岗"};
      const std::string place = platform_.pick(PLACES);
      run_.set_flag("sealed_location", place);
      run_.set_flag("sealed_until_day", run_.day + 2);
      log(fmt::format("主管以例行检查为由封锁了{}两天。", place));
      break;
    }
    case 1: {
      static const std::vector<std::string> SUPPLIES{"粗粮饼", "红糖姜汤", "回春散", "镇魂符", "安神香", "安神药"};
      std::vector<std::string> held;
      for (const auto& s : SUPPLIES)
        if (has_item(s)) held.push_back(s);
      if (held.empty()) {
        effect({{"怀疑", 4}});
        log("夜巡把你的床铺翻了个底朝天，什么也没找到，却把你的床号记了下来。");
      } else {
        const std::string taken = platform_.pick(held);
        remove_item(taken);
        log(fmt::format("夜巡没收了你的{}。", taken));
      }
      break;
    }
    case 2: {
      static const char* LINES[] = {"小满整晚背对着你，没有再和你说话。她在怕什么，你心里清楚。",
                                    "老陈远远看见你，把岗亭的窗户拉上了。探照灯下，他不想被人看见和你说话。",
                                    "阿玉打饭时没有抬头。你的碗里只有一勺粥，和别人的一样。"};
      const int who = platform_.uniform_int(0, 2);
      int& trust = who == 0 ? run_.affection : who == 1 ? run_.laochen_affection : run_.ayu_affection;
      trust = std::max(0, trust - 1);
      log(fmt::format("[color=#796b70]{}[/color]", LINES[who]));
      break;
    }
    default:
      run_.set_flag("forced_work_day", run_.day + 1);
      log("主管在你的床头贴了一张条子：明天必须完成一次纸人工作，别的指标一律不算。");
      break;
  }
}

std::string GameController::select_night_page() const {
  if (run_.stat("饱腹") < 30) return "hunger";
  if (run_.stat("阳气") < 30) return "yang";
  if (run_.stat("污染") >= 45) return "pollution";
  if (run_.stat("怀疑") >= 60) return "suspicion";
  if (!run_.flag_bool("last_order_success")) return "failure";
  if (run_.affection >= 3) return "xiaoman";
  if (run_.laochen_affection >= 4) return "laochen";
  if (run_.ayu_affection >= 4) return "ayu";
  return "success";
}

void GameController::show_night_summary() {
  const std::string summary = fmt::format(
      "[center][color=#6c252c][b]第 {:02d} 天结束[/b][/color][/center]\n\n今日指标：{}\n结算结果：{}\n当前冥币：{}\n"
      "体力 {}\u3000饱腹 {}\u3000阳气 {}\n理智 {}\u3000污染 {}\u3000怀疑 {}",
      run_.day, daily_order_text(), run_.flag_bool("last_order_success") ? "完成" : "失败", run_.coins,
      run_.stat("体力"), run_.stat("饱腹"), run_.stat("阳气"), run_.stat("理智"), run_.stat("污染"),
      run_.stat("怀疑"));
  show_story_pages(fmt::format("第 {:02d} 夜 · 今日记录", run_.day),
                   {summary, std::string(StoryContent::night_page(select_night_page()))}, "night_end");
}

void GameController::advance_to_next_day() {
  const Difficulty& d = difficulty_data(run_.difficulty);
  ++run_.day;
  run_.hour = 7;
  run_.rest_uses_today = 0;
  effect({{"体力", 48}, {"饱腹", -14}, {"阳气", -3}});
  if (is_lockdown_phase()) {
    effect({{"怀疑", 8}, {"理智", -4}});
    log("[color=#9d3e43]封厂倒计时开始了。夜巡加倍，物价上涨，每一次危险行动都会留下更多痕迹。[/color]");
  }
  if (run_.stat("污染") >= 45) {
    effect({{"理智", -8}});
    log("[color=#765f72]你梦见自己被一张张黄纸折了起来，折成一个纸人，手脚都被压进了折痕里。醒来时，指节还是僵的。[/color]");
  } else {
    log(fmt::format("\n[b]第 {} 天，07:00[/b]\n广播准时响起。", run_.day));
  }
  roll_daily_cards();
  if (run_.day > d.max_day) {
    ending("名册上的新人",
           "封厂那天早上，你没有醒来。清点的人走到第十六张床前，在名册上打了个勾——床上坐着一个和你一模一样的纸人，"
           "被子叠得方方正正，正等着答“到”。");
    return;
  }
  update_ui();
  check_fail();
  if (screen_.ending.visible) return;
  save_game();
  defer([this] { show_daily_intro(); });
}

}  // namespace greylamp
