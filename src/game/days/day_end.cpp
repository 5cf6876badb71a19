#include <fmt/format.h>

#include <algorithm>

#include "core/difficulty.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "narrative/story_content.h"
#include "screens/label_text.h"

namespace greylamp {

std::string escape_missing_text(const RunState& run) {
  const EscapePlan* plan = find_plan(run.flag_text(flag::escape_plan));
  if (!plan) return "你还没有锁定逃生计划。";
  const std::string missing = escape_missing_lines(run, std::string(plan->id));
  return missing.empty() ? "当前路线仍缺少：" : "当前路线仍缺少：\n" + missing;
}

void GameController::end_day() {
  if (choice_open_ || dialogue_open_ || story_open_ || run_ended_) return;
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (run_.day >= d.max_day) {
    const EscapePlan* plan = find_plan(run_.flag_text(flag::escape_plan));
    if (plan && escape_requirements_met(run_) && escape_window_open(run_)) {
      show_event("最后一天 · 逃生已经就绪",
                 fmt::format("你锁定的{}已经满足全部条件。\n\n[color=#9d3e43][b]条件完成不等于自动离厂。现在结束今天仍会触发失败结局。[/b][/color]\n\n请立即执行逃生；终局中还需要完成三次选择。",
                             plan->name),
                 {{fmt::format("立即执行：{}", plan->name), false, {}, EscapePlanChoice{std::string(plan->id)}},
                  {"继续准备", false, {}, CancelEvent{}}});
    } else {
      show_event("最后一天 · 结束即失败",
                 fmt::format("{}\n\n[color=#9d3e43][b]这是最后一天。继续结束今天会直接进入失败结局。[/b][/color]",
                             escape_missing_text(run_)),
                 {{"查看逃生计划板", false, {}, EscapeBoard{}},
                  {"继续行动", false, {}, CancelEvent{}},
                  {"放弃逃生并结束本轮", false, {}, EndDayConfirm{}}});
    }
    return;
  }
  const bool order_done = is_daily_order_complete(run_);
  if (run_.hour < 18 || !order_done) {
    show_event("确认结束今天",
               format_text(FMT_COMPILE("现在是{:02d}:00。{}"), run_.hour,
                           order_done ? "\n\n今天仍有可以利用的时间。"
                                      : "\n\n今日指标尚未完成，直接休息会提高怀疑并损失状态。"),
               choice_list(EventChoice("继续行动", false, {}, CancelEvent{}),
                           EventChoice("确认休息", false, {}, EndDayConfirm{})));
    return;
  }
  begin_night_sequence();
}

void GameController::begin_night_sequence() {
  evaluate_daily_order();
  if (run_.flag_int(flag::night_patrol_day, -1) != run_.day) show_night_patrol();
  else show_night_summary();
}

std::string select_night_page(const RunState& run) {
  if (run.stat(Stat::Satiety) < 30) return "hunger";
  if (run.stat(Stat::Yang) < 30) return "yang";
  if (run.stat(Stat::Pollution) >= 45) return "pollution";
  if (run.stat(Stat::Suspicion) >= 60) return "suspicion";
  if (!run.flag_bool(flag::last_order_success)) return "failure";
  for (const auto& c : COMPANIONS)
    if (run.trust_of(c.who) >= c.trust_max) return std::string(c.id);
  return "success";
}

void GameController::show_night_summary() {
  const std::string summary = fmt::format(
      FMT_COMPILE("[center][color=#6c252c][b]第 {:02d} 天结束[/b][/color][/center]\n\n今日指标：{}\n结算结果：{}\n当前冥币：{}\n"
      "体力 {}\u3000饱腹 {}\u3000阳气 {}\n理智 {}\u3000污染 {}\u3000怀疑 {}"),
      run_.day, daily_order_text(run_), run_.flag_bool(flag::last_order_success) ? "完成" : "失败", run_.coins,
      run_.stat(Stat::Stamina), run_.stat(Stat::Satiety), run_.stat(Stat::Yang), run_.stat(Stat::Sanity), run_.stat(Stat::Pollution),
      run_.stat(Stat::Suspicion));
  show_story_pages(format_text(FMT_COMPILE("第 {:02d} 夜 · 今日记录"), run_.day),
                   {summary, std::string(StoryContent::night_page(select_night_page(run_)))}, "night_end");
}

void GameController::advance_to_next_day() {
  const Difficulty& d = difficulty_data(run_.difficulty);
  // Passing the last day ends the run before the next morning begins: no new day is
  // counted, rolled or announced.
  if (run_.day >= d.max_day) {
    ending("名册上的新人",
           "封厂那天早上，你没有醒来。清点的人走到第十六张床前，在名册上打了个勾——床上坐着一个和你一模一样的纸人，"
           "被子叠得方方正正，正等着答“到”。");
    return;
  }
  const int night_of = run_.day;
  ++run_.day;
  run_.hour = 7;
  run_.rest_uses_today = 0;
  effect({{Stat::Stamina, 48}, {Stat::Satiety, -14}, {Stat::Yang, -3}});
  // What the night took ends the run on the day that ended, before the morning's news.
  check_fail(night_of);
  if (run_ended_) return;
  if (is_lockdown_phase(run_)) {
    effect({{Stat::Suspicion, 8}, {Stat::Sanity, -4}});
    log("[color=#9d3e43]封厂倒计时开始了。夜巡加倍，物价上涨，每一次危险行动都会留下更多痕迹。[/color]");
  }
  if (run_.stat(Stat::Pollution) >= 45) {
    effect({{Stat::Sanity, -8}});
    log("[color=#765f72]你梦见自己被一张张黄纸折了起来，折成一个纸人，手脚都被压进了折痕里。醒来时，指节还是僵的。[/color]");
  } else {
    log(format_text(FMT_COMPILE("\n[b]第 {} 天，07:00[/b]\n广播准时响起。"), run_.day));
  }
  roll_daily_cards();
  // The night's pages leave the player in the dormitory; the morning starts there.
  change_location("员工宿舍", false);
  end_step({});
  if (!run_ended_) defer([this] { show_daily_intro(); });
}

}  // namespace greylamp
