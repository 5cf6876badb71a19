#include <fmt/format.h>

#include <algorithm>

#include "companions/companions.h"
#include "companions/routes.h"
#include "core/difficulty.h"
#include "days/daily_rolls.h"
#include "escape/plans.h"
#include "game_controller.h"

namespace greylamp {


void GameController::build_game_screen() {
  GameLayer& g = screen_.game;
  g.side_buttons.clear();
  if (!mobile_) {
    g.side_buttons.push_back({"背包与线索", true, {}, Command::ShowBag});
    g.side_buttons.push_back({"保存进度", true, {}, Command::SaveGame});
    g.side_buttons.push_back({"声音：开", true, {}, Command::ToggleAudio});
    g.side_buttons.push_back({"结束今天", true, {}, Command::EndDay});
    NpcPanel npc;
    for (const auto& c : COMPANIONS)
      npc.tabs.push_back({std::string(c.key), true, {}, Command::SelectNpc});
    npc.portrait = std::string(COMPANIONS[0].portrait);
    npc.npc_name_label = std::string(COMPANIONS[0].heading);
    npc.npc_quote_label = std::string(COMPANIONS[0].quote);
    npc.task_button = {"查看今日任务 · 未完成", true, {}, Command::ShowTasks};
    npc.deadline_label = "第 15 天结束前必须离开";
    g.npc = std::move(npc);
  }
  g.pause_button = {"菜单", true, {}, Command::PauseMenu};
  build_bottom_nav();
  bump(LayerId::Game);
}

void GameController::update_ui() {
  GameLayer& g = screen_.game;
  const Difficulty& d = difficulty_data(run_.difficulty);
  g.day_label = fmt::format("第 {:02d} 天 / {} · {}", run_.day, d.max_day, run_.difficulty);
  g.time_label = fmt::format("{:02d}:00 · 距封厂还有 {} 天{}", run_.hour, std::max(0, d.max_day - run_.day),
                             is_lockdown_phase(run_) ? " · 封厂戒严" : "");
  if (!mobile_) {
    const auto risk = run_.flag_int(flag::night_patrol_risk, 0);
    std::string advice;
    const DailyOpportunity* o = current_opportunity(run_, meta_);
    if (run_.stat(Stat::Satiety) < d.hunger_limit) advice = "建议先补充饱腹，再进行重体力行动";
    else if (run_.stat(Stat::Yang) < 35) advice = "阳气过低，建议治疗或使用镇魂符";
    else if (o && !run_.flag_bool(flag::opportunity_done)) advice = fmt::format("机遇：{}", o->name);
    else advice = "建议优先完成今日指标";
    g.survival_overview_label =
        fmt::format("指标：{} · 夜巡风险：{} · 警报：{} · {}\n{}", daily_order_text(run_),
                    risk >= 5 ? "高" : risk >= 3 ? "中" : "低", district_value(run_, flag::park_alert),
                    identity_name(run_), advice);
  }
  const bool last_day = run_.day >= d.max_day;
  const bool ready = last_day && escape_requirements_met(run_) && escape_window_open(run_);
  refresh_bottom_nav();
  g.coin_label = fmt::format("● {} 冥币\n赎身 {} / {}", run_.coins, std::min(run_.coins, d.ransom), d.ransom);
  if (g.npc)
    g.npc->deadline_label = ready      ? "逃生已就绪 · 请主动执行"
                            : last_day ? "最后一天 · 结束即失败"
                                       : fmt::format("第 {} 天结束前必须离开", d.max_day);
  g.stat_labels.clear();
  for (std::size_t i = 0; i < STATS.size(); ++i)
    g.stat_labels.emplace_back(std::string(STATS[i].name), fmt::format("{}\n{}", STATS[i].name, run_.stats[i]));
  refresh_map_buttons();
  refresh_action_buttons();
  update_npc_panel();
  if (g.npc)
    g.npc->task_button.text =
        fmt::format("查看今日任务 · {}", is_daily_order_complete(run_) ? "已完成" : "未完成");
  bump(LayerId::Game);
}

void GameController::update_npc_panel() {
  GameLayer& g = screen_.game;
  if (!g.npc) return;
  NpcPanel& p = *g.npc;
  const CompanionInfo& c = companion_info(run_.current_npc);
  p.portrait = std::string(c.portrait);
  p.portrait_tooltip = std::string(c.tooltip);
  p.npc_name_label = std::string(c.heading);
  p.npc_quote_label = std::string(c.quote);
  p.relation_label = fmt::format("信任  {} / {}", std::min(c.trust_max, run_.trust_of(c.who)), c.trust_max);
  std::string goal(companion_goal(run_, c.who));
  const EscapePlan* plan = find_plan(run_.flag_text(flag::escape_plan));
  const std::string_view identity = identity_name(run_);
  goal += fmt::format("\n\n今日指标：{}\n逃生计划：{}\n{}\n身份：{}\n{}", daily_order_text(run_),
                      plan ? std::string(plan->name) : std::string("尚未锁定"), district_status_text(run_), identity,
                      identity_description(identity));
  if (const DailySituation* s = current_situation(run_)) goal += fmt::format("\n今日局势：{}", s->name);
  if (run_.difficulty == "绝望" && run_.flag_int(flag::ban_day, -1) == run_.day &&
      !run_.flag_text(flag::ban_name).empty())
    goal += fmt::format("\n今日禁令：{}", run_.flag_text(flag::ban_name));
  p.quest_label = goal;
  for (auto& tab : p.tabs) tab.enabled = tab.text != run_.current_npc;
  bump(LayerId::Game);
}

void GameController::select_npc(const std::string& name) {
  run_.current_npc = name;
  update_npc_panel();
}

void GameController::show_pause_menu() {
  if (run_ended_ || story_open_ || dialogue_open_) return;
  std::vector<EventChoice> choices{{"返回游戏", false, {}, CancelEvent{}},
                                   {"对话回顾", false, {}, DialogueHistory{}},
                                   {"保存游戏", false, {}, PauseSave{}},
                                   {"读取存档", false, {}, PauseLoad{}},
                                   {"返回主界面", false, {}, PauseMainConfirm{}}};
  if (!mobile_) choices.push_back({"退出游戏", false, {}, PauseQuitConfirm{}});
  show_event("暂停菜单",
             fmt::format("当前进度：第 {} 天\u3000{:02d}:00\n{}模式", run_.day, run_.hour, run_.difficulty),
             std::move(choices));
}

}  // namespace greylamp
