/*
 * Holds the table of escape plans and works out from the run how far each one is ready.
 * plan_states is the one place where requirements are tested; the readiness check, the missing
 * lines and the progress count all read its result. Its slots and the table's requirement lines
 * are matched by position alone. The day a plan may start is a separate question, answered by
 * escape_window_open.
 */
#include "escape/plans.h"

#include <fmt/format.h>

#include "companions/routes.h"
#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

namespace {

std::string label(content::TextId id) { return std::string(content::text(id)); }

}  // namespace

const std::vector<EscapePlan>& escape_plans() {
  // Built once and kept, so pointers from find_plan stay valid. A requirement added or moved here
  // needs the same change in plan_states, or a label would show another test's state.
  static const std::vector<EscapePlan> ESCAPE_PLANS{
      {"tunnel", tx::tunnel::key, tx::tunnel::risk, tx::tunnel::description,
       {label(tx::tunnel::requirements::found),
        label(tx::tunnel::requirements::cutters),
        label(tx::tunnel::requirements::timing)}},
      {"disguise", tx::disguise::key, tx::disguise::risk, tx::disguise::description,
       {label(tx::disguise::requirements::badge),
        label(tx::disguise::requirements::guard),
        content::fill(tx::disguise::requirements::coins, {{"coins", DISGUISE_PRICE}})}},
      {"waste", tx::waste::key, tx::waste::risk, tx::waste::description,
       {label(tx::waste::requirements::number),
        label(tx::waste::requirements::heart),
        label(tx::waste::requirements::awakened)}},
      {"ransom", tx::ransom::key, tx::ransom::risk, tx::ransom::description,
       {label(tx::ransom::requirements::coins)}},
      {"alliance", tx::alliance::key, tx::alliance::risk, tx::alliance::description,
       {label(tx::alliance::requirements::routes),
        label(tx::alliance::requirements::master_key),
        label(tx::alliance::requirements::timing)}},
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

// Each branch gives its tests in the order of the plan's labels, then how many slots count. Ransom
// uses 1 of 3; the other two stay false but lie beyond end(), so loops do not see them.
PlanStates plan_states(const RunState& run, std::string_view id) {
  if (id == "tunnel")
    return {{run.flag_bool(flag::tunnel), has_item(run, tx::items::bolt_cutters::key), run.flag_bool(flag::timing)}, 3};
  if (id == "disguise")
    return {{has_item(run, tx::items::employee_badge::key), run.flag_bool(flag::guard_bribed),
             run.coins >= DISGUISE_PRICE},
            3};
  // The third slot joins two tests under one label: trust 4 with Ayu but no ayu_ready still shows
  // as unmet.
  if (id == "waste")
    return {{has_item(run, tx::items::waste_channel_tag::key), has_item(run, tx::items::ayu_paper_heart::key),
             run.trust_of(Companion::Ayu) >= 4 && run.flag_bool(flag::ayu_ready)},
            3};
  if (id == "ransom") return {{run.coins >= difficulty_data(run.difficulty).ransom}, 1};
  if (id == "alliance")
    return {{completed_character_routes(run) >= 2, has_item(run, tx::items::master_key::key),
             run.flag_bool(flag::timing)},
            3};
  return {};
}

std::vector<bool> escape_plan_states(const RunState& run, std::string_view id) {
  const PlanStates states = plan_states(run, id);
  return std::vector<bool>(states.begin(), states.end());
}

bool escape_requirements_met(const RunState& run, std::string_view plan) {
  const PlanStates states = plan_states(run, plan.empty() ? run.flag_view(flag::escape_plan) : plan);
  // Without this an unknown plan, or no locked plan at all, would pass the loop as having nothing
  // unmet.
  if (states.empty()) return false;
  for (bool s : states)
    if (!s) return false;
  return true;
}

// Looks at the day only; a plan can have its window open and still lack requirements.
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
  // The line break goes before each line but the first, so the text has none at its end.
  for (std::size_t i = 0; i < states.size() && i < p->requirements.size(); ++i)
    if (!states[i]) text += fmt::format("{}· {}", text.empty() ? "" : "\n", p->requirements[i]);
  return text;
}

PlanProgress escape_plan_progress(const RunState& run, const std::string& plan) {
  PlanProgress p;
  // A disguise with the badge and 800 coins but no bribed guard counts 2 of 3; an unknown plan
  // gives 0 of 0.
  for (const bool met : escape_plan_states(run, plan)) {
    p.met += met ? 1 : 0;
    ++p.total;
  }
  return p;
}

}  // namespace greylamp
