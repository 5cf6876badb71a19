#include "actions/work.h"

#include <fmt/format.h>

#include <cmath>

#include "core/difficulty.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

const std::vector<WorkOrder>& work_modes() {
  static const std::vector<WorkOrder> WORK_MODES{
      {"normal", "隐蔽订单", "隐蔽订单 · 4小时 · 身份＋", 4, 24, 1.0, -8, 2, 0, 0, 4, "完成正常工作"},
      {"precision", "高薪精细订单", "高薪精细订单 · 5小时 · 技巧30", 5, 30, 1.45, -10, 0, 0, 0, 2, "完成精细扎纸"},
      {"shortcut", "人情订单", "人情订单 · 3小时 · 员工信任＋", 3, 13, 0.78, 3, 7, 0, 0, -6, "留下违规工作记录"},
      {"stash", "异常订单", "异常订单 · 4小时 · 获得异常物资", 4, 21, 0.62, 9, 0, 5, 7, -6, "留下违规工作记录"},
  };
  return WORK_MODES;
}

const WorkOrder& work_mode(std::string_view id) {
  for (const auto& m : work_modes())
    if (id == m.id) return m;
  return work_modes().front();
}

int work_pay(const RunState& run, const MetaProgress& meta, const WorkOrder& m) {
  // Pay truncates after every factor.
  double pay = std::trunc((150 + run.stat(Stat::Skill) * 9) * difficulty_data(run.difficulty).income);
  pay = std::trunc(pay * situation_modifier(run, "work_income", 1.0));
  if (run.flag_text(flag::escape_plan) == "ransom") pay = std::trunc(pay * 1.1);
  if (run.flag_bool(flag::quota_relief)) pay += 50;
  if (has_relic(run, "债清红章")) {
    static constexpr double STAMP[] = {1.1, 1.15, 1.2};
    pay = std::trunc(pay * STAMP[relic_level(meta, "债清红章") - 1]);
  }
  if (growth_level(meta, "craft") >= 2) pay = std::trunc(pay * (1.0 + 0.04 * growth_numeric_scale(run)));
  if (run_trait_id(run) == "veteran") pay = std::trunc(pay * 1.12);
  if (identity_name(run) == MODEL_IDENTITY && m.id == "normal") pay = std::trunc(pay * 1.08);
  if (m.id == "precision" && growth_level(meta, "craft") >= 5) pay = std::trunc(pay * 1.2);
  return int(std::trunc(pay * m.pay));
}

int work_stamina_needed(const RunState& run, const MetaProgress&, const WorkOrder& m) {
  return m.stamina + int(situation_modifier(run, "work_stamina", 0.0));
}

int work_stamina_spent(const RunState& run, const MetaProgress& meta, const WorkOrder& m) {
  int cost = work_stamina_needed(run, meta, m);
  if (m.id == "precision" && growth_level(meta, "craft") >= 5) cost -= 5;
  if (run_trait_id(run) == "quick") cost = std::max(1, cost - 3);
  if (run.flag_bool(flag::quota_relief)) cost -= 6;
  if (run.stat(Stat::Skill) >= 30) cost -= 3;
  return cost;
}

void GameController::work() {
  std::vector<EventChoice> choices;
  choices.reserve(work_modes().size() + 1);
  for (const auto& m : work_modes()) {
    const bool locked = std::string(m.id) == "precision" && run_.stat(Stat::Skill) < 30;
    choices.push_back({std::string(m.label), locked, locked ? "技巧达到30才能接精细订单。" : "",
                       WorkMode{std::string(m.id)}});
  }
  choices.push_back({"暂不工作", false, {}, CancelEvent{}});
  show_event("选择今日工坊订单",
             "订单决定了你今天在工坊里是什么人。高薪的活最累，隐蔽的活最安全，人情订单能换来工友的照应，"
             "异常订单离那些不该碰的东西最近。",
             std::move(choices));
}

void GameController::perform_work_mode(const std::string& mode_id) {
  const WorkOrder& m = work_mode(mode_id);
  const std::string id(m.id);
  if (id == "precision" && run_.stat(Stat::Skill) < 30) {
    toast("技巧不足30，无法完成精细扎纸");
    return;
  }
  if (run_.hour + m.hours > 22) {
    toast("时间不足，无法在22:00前完成这种工作");
    return;
  }
  if (const int needed = work_stamina_needed(run_, meta_, m); run_.stat(Stat::Stamina) < needed) {
    toast(fmt::format("体力不足，需要至少{}点", needed));
    return;
  }
  const int coins = work_pay(run_, meta_, m);
  gain_coins(coins);
  if (m.worker_trust) change_district_value(flag::worker_trust, m.worker_trust);
  if (m.park_alert) change_district_value(flag::park_alert, m.park_alert);
  if (m.anomaly_gaze) change_district_value(flag::anomaly_gaze, m.anomaly_gaze);
  run_.set_flag(flag::worked_day, run_.day);
  check_daily_opportunity("work");
  change_identity(m.identity, std::string(m.identity_reason));
  run_.set_flag(flag::last_work_mode, id);
  time(m.hours);
  // Skill may have grown while the hours passed; the relief for it counts at the end.
  const int cost = work_stamina_spent(run_, meta_, m);
  effect({{Stat::Stamina, -cost}, {Stat::Satiety, run_trait_id(run_) == "quick" ? -10 : -8}, {Stat::Yang, -3}, {Stat::Suspicion, m.suspicion}});
  log(format_text(FMT_COMPILE("你以“{}”完成指标，获得 {} 冥币。"), m.name, coins));

  if (id == "stash") {
    if (growth_level(meta_, "craft") >= 4) {
      static const std::vector<std::string> FINE{"回春散", "镇魂符", "红糖姜汤"};
      add_item(platform_.pick(FINE));
    } else {
      add_item(platform_.uniform_real() < 0.55 ? "安神香" : "粗粮饼");
    }
    if (run_.flag_text(flag::escape_plan) == "waste") add_item("粗粮饼");
    log("[color=#765f72]清点之前，你把一点材料藏进了袖口。交工单发回来时，角上多了一行主管的字：你的工位号。[/color]");
  }
  if (run_.stat(Stat::Skill) >= 50 && run_.day % 2 == 0) {
    add_item("安神香");
    log("你手快，从边角料里省下了一束安神香。");
  }
  if (!run_.flag_bool(flag::doll)) {
    run_.set_flag(flag::doll, true);
    EventChoice hide("藏进背包");
    hide.item = "无脸纸人";
    hide.effects = {{Stat::Pollution, 8}, {Stat::Sanity, -5}};
    hide.log = "你把纸人塞进背包。它很轻，轻得不像纸，胸口那行字隔着布还在发烫。";
    EventChoice hand("交给主管");
    hand.coins = 35;
    hand.effects = {{Stat::Sanity, -2}};
    hand.log = "你把纸人放上记账窗口，说是交给主管的。里面伸出一只手把它拖了进去，过了很久，又推出来35冥币。";
    show_event("多出来的纸人",
               "交工的时候，你在工位底下摸到一个纸人。它没有脸，胸口用红笔写着一个名字——是你的真名，一笔一画，端端正正。\n\n"
               "今天的数目明明已经对上了。这一个，是多出来的。",
               choice_list(std::move(hide), std::move(hand)));
  }
}

}  // namespace greylamp
