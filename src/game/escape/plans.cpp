#include "escape/plans.h"

#include <fmt/format.h>

#include "companions/routes.h"
#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

const std::vector<EscapePlan>& escape_plans() {
  static const std::vector<EscapePlan> ESCAPE_PLANS{
      {"tunnel", "后山隧道", "中", "趁停电和换班的空当，剪开后山排水隧道口的铁丝网，从无名碑后面钻出去。",
       {"发现后山隧道", "取得断线钳", "掌握守卫换班"}},
      {"disguise", "大门伪装", "高", "戴上旧员工证，扮成一名获准离厂的老员工，从正门走出去。",
       {"取得旧员工证", "买通夜班守卫", "准备800冥币"}},
      {"waste", "废料运输车", "中", "藏进阿玉安排好的废料运输车，跟着清晨的废料一起离开园区。",
       {"取得废料通道编号", "取得阿玉的纸心", "阿玉完成觉醒"}},
      {"ransom", "万金赎身", "低", "把名册上记着的那笔债一次付清，让主管亲手在你的名字上盖章。",
       {"积攒全部赎身冥币"}},
      {"alliance", "联合逃亡", "极高", "和两名同伴联手制造混乱，从检修侧门一起离开。",
       {"完成两条人物路线", "取得大门总钥匙", "掌握守卫换班"}},
  };
  return ESCAPE_PLANS;
}

const EscapePlan* find_plan(std::string_view id) {
  for (const auto& p : escape_plans())
    if (p.id == id) return &p;
  return nullptr;
}

int completed_character_routes(const RunState& run) {
  int n = 0;
  for (const auto& c : COMPANIONS)
    if (route_finished(run, c.who)) ++n;
  return n;
}

PlanStates plan_states(const RunState& run, std::string_view id) {
  if (id == "tunnel")
    return {{run.flag_bool(flag::tunnel), has_item(run, "断线钳"), run.flag_bool(flag::timing)}, 3};
  if (id == "disguise")
    return {{has_item(run, "旧员工证"), run.flag_bool(flag::guard_bribed), run.coins >= 800}, 3};
  if (id == "waste")
    return {{has_item(run, "废料通道编号"), has_item(run, "阿玉的纸心"),
             run.trust_of(Companion::Ayu) >= 4 && run.flag_bool(flag::ayu_ready)},
            3};
  if (id == "ransom") return {{run.coins >= difficulty_data(run.difficulty).ransom}, 1};
  if (id == "alliance")
    return {{completed_character_routes(run) >= 2, has_item(run, "大门总钥匙"), run.flag_bool(flag::timing)}, 3};
  return {};
}

std::vector<bool> escape_plan_states(const RunState& run, std::string_view id) {
  const PlanStates states = plan_states(run, id);
  return std::vector<bool>(states.begin(), states.end());
}

bool escape_requirements_met(const RunState& run, std::string_view plan) {
  const PlanStates states = plan_states(run, plan.empty() ? run.flag_view(flag::escape_plan) : plan);
  if (states.empty()) return false;
  for (bool s : states)
    if (!s) return false;
  return true;
}

bool escape_window_open(const RunState& run, std::string_view plan) {
  const std::string_view id = plan.empty() ? run.flag_view(flag::escape_plan) : plan;
  if (!find_plan(id)) return false;
  return id == "ransom" || run.day >= difficulty_data(run.difficulty).blackout_day;
}

std::string escape_missing_lines(const RunState& run, const std::string& plan) {
  const EscapePlan* p = find_plan(plan);
  if (!p) return {};
  const auto states = escape_plan_states(run, plan);
  std::string text;
  for (std::size_t i = 0; i < states.size() && i < p->requirements.size(); ++i)
    if (!states[i]) text += fmt::format("{}· {}", text.empty() ? "" : "\n", p->requirements[i]);
  return text;
}

PlanProgress escape_plan_progress(const RunState& run, const std::string& plan) {
  PlanProgress p;
  for (const bool met : escape_plan_states(run, plan)) {
    p.met += met ? 1 : 0;
    ++p.total;
  }
  return p;
}

}  // namespace greylamp
