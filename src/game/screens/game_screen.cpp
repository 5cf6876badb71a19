#include <fmt/format.h>

#include <algorithm>

#include "companions/companions.h"
#include "companions/routes.h"
#include "core/difficulty.h"
#include "days/daily_rolls.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "screens/label_text.h"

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
    npc.npc_name_label = std::string(content::text(COMPANIONS[0].heading));
    npc.npc_quote_label = std::string(content::text(COMPANIONS[0].quote));
    npc.task_button = {"查看今日任务 · 未完成", true, {}, Command::ShowTasks};
    npc.deadline_label = "第 15 天结束前必须离开";
    g.npc = std::move(npc);
  }
  g.pause_button = {"菜单", true, {}, Command::PauseMenu};
  memo_ = {};  // a panel made new: each part is written again at the next refresh
  build_bottom_nav();
  bump(LayerId::Game);
}

void GameController::update_ui() {
  GameLayer& g = screen_.game;
  const Difficulty& d = difficulty_data(run_.difficulty);
  const bool full = full_refresh_;
  memo_.day.update(full, {run_.day, d.max_day, run_.difficulty}, [&](int day, int max_day, const std::string& difficulty) {
    format_into(g.day_label, FMT_COMPILE("第 {:02d} 天 / {} · {}"), day, max_day, difficulty);
  });
  memo_.time.update(full, {run_.hour, std::max(0, d.max_day - run_.day), is_lockdown_phase(run_)},
                    [&](int hour, int days_left, bool lockdown) {
                      format_into(g.time_label, FMT_COMPILE("{:02d}:00 · 距封厂还有 {} 天{}"), hour, days_left,
                                  lockdown ? " · 封厂戒严" : "");
                    });
  if (!mobile_) {
    const auto risk = run_.flag_int(flag::night_patrol_risk, 0);
    std::string_view advice = "", opportunity = "";  // never null: the formatter copies from them
    const DailyOpportunity* o = current_opportunity(run_, meta_);
    if (run_.stat(Stat::Satiety) < d.hunger_limit) advice = "建议先补充饱腹，再进行重体力行动";
    else if (run_.stat(Stat::Yang) < 35) advice = "阳气过低，建议治疗或使用镇魂符";
    else if (o && !run_.flag_bool(flag::opportunity_done)) advice = "机遇：", opportunity = o->name;
    else advice = "建议优先完成今日指标";
    memo_.overview.update(full,
                          {daily_order_text(run_), risk >= 5 ? "高" : risk >= 3 ? "中" : "低",
                           district_value(run_, flag::park_alert), identity_name(run_), advice, opportunity},
                          [&](std::string_view order, std::string_view risk_level, int alert, std::string_view identity,
                              std::string_view advice, std::string_view opportunity) {
                            format_into(g.survival_overview_label,
                                        FMT_COMPILE("指标：{} · 夜巡风险：{} · 警报：{} · {}\n{}{}"), order, risk_level,
                                        alert, identity, advice, opportunity);
                          });
  }
  const bool last_day = run_.day >= d.max_day;
  const bool ready = last_day && escape_requirements_met(run_) && escape_window_open(run_);
  refresh_bottom_nav();
  memo_.coins.update(full, {run_.coins, std::min(run_.coins, d.ransom), d.ransom}, [&](int coins, int shown, int ransom) {
    format_into(g.coin_label, FMT_COMPILE("● {} 冥币\n赎身 {} / {}"), coins, shown, ransom);
  });
  if (g.npc)
    memo_.deadline.update(full, {ready, last_day, d.max_day}, [&](bool ready, bool last_day, int max_day) {
      if (ready) g.npc->deadline_label = "逃生已就绪 · 请主动执行";
      else if (last_day) g.npc->deadline_label = "最后一天 · 结束即失败";
      else format_into(g.npc->deadline_label, FMT_COMPILE("第 {} 天结束前必须离开"), max_day);
    });
  static_assert(std::tuple_size_v<decltype(memo_.stats)> == STATS.size());
  const bool new_labels = g.stat_labels.size() != STATS.size();
  if (new_labels) g.stat_labels.resize(STATS.size());
  for (std::size_t i = 0; i < STATS.size(); ++i)
    memo_.stats[i].update(full || new_labels, {run_.stats[i]}, [&](int value) {
      auto& [key, label] = g.stat_labels[i];
      key.assign(STATS[i].name);
      label.assign(STATS[i].name);
      label += '\n';
      append_number(label, value);
    });
  refresh_map_buttons();
  refresh_action_buttons();
  update_npc_panel();
  if (g.npc)
    memo_.task.update(full, {is_daily_order_complete(run_)}, [&](bool done) {
      format_into(g.npc->task_button.text, FMT_COMPILE("查看今日任务 · {}"), done ? "已完成" : "未完成");
    });
  bump(LayerId::Game);
}

void GameController::update_npc_panel() {
  GameLayer& g = screen_.game;
  if (!g.npc) return;
  NpcPanel& p = *g.npc;
  const bool full = full_refresh_;
  // The companion the run names, if any: the tabs are theirs in table order, and theirs is
  // the one not to press. A name that is none of them shows 小满, as companion_info does.
  std::size_t named = COMPANIONS.size();
  for (std::size_t i = 0; i < COMPANIONS.size() && named == COMPANIONS.size(); ++i)
    if (COMPANIONS[i].key == run_.current_npc) named = i;
  const CompanionInfo& c = named < COMPANIONS.size() ? COMPANIONS[named] : companion_info(run_.current_npc);
  memo_.companion.update(full, {&c, std::min(c.trust_max, run_.trust_of(c.who))},
                         [&](const CompanionInfo* who, int trust) {
                           p.portrait.assign(who->portrait);
                           p.portrait_tooltip.assign(content::text(who->tooltip));
                           p.npc_name_label.assign(content::text(who->heading));
                           p.npc_quote_label.assign(content::text(who->quote));
                           format_into(p.relation_label, FMT_COMPILE("信任  {} / {}"), trust, who->trust_max);
                         });
  const std::string_view identity = identity_name(run_);
  const bool banned = run_.difficulty == "绝望" && run_.flag_int(flag::ban_day, -1) == run_.day &&
                      !run_.flag_view(flag::ban_name).empty();
  memo_.quest.update(
      full,
      {companion_goal(run_, c.who), daily_order_text(run_), find_plan(run_.flag_view(flag::escape_plan)),
       district_value(run_, flag::park_alert), district_value(run_, flag::worker_trust),
       district_value(run_, flag::anomaly_gaze), identity, identity_description(identity), current_situation(run_),
       banned ? std::string(run_.flag_view(flag::ban_name)) : std::string()},
      [&](std::string_view goal, std::string_view order, const EscapePlan* plan, int alert, int worker, int gaze,
          std::string_view identity, std::string_view note, const DailySituation* situation, const std::string& ban) {
        std::string& q = p.quest_label;
        q.assign(goal);
        q += "\n\n今日指标：";
        q += order;
        q += "\n逃生计划：";
        q += plan ? plan->name : "尚未锁定";
        q += '\n';
        append_district_status(q, alert, worker, gaze);
        q += "\n身份：";
        q += identity;
        q += '\n';
        q += note;
        if (situation) {
          q += "\n今日局势：";
          q += situation->name;
        }
        if (!ban.empty()) {
          q += "\n今日禁令：";
          q += ban;
        }
      });
  for (std::size_t i = 0; i < p.tabs.size(); ++i) p.tabs[i].enabled = i != named;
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
