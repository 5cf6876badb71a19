#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/run_state.h"

namespace greylamp {

struct EscapePlan {
  std::string_view id;
  std::string_view name;
  std::string_view risk;
  std::string_view desc;
  std::vector<std::string_view> requirements;
};

// In board order.
const std::vector<EscapePlan>& escape_plans();
const EscapePlan* find_plan(std::string_view id);

// Companion routes carried to their end (trust at its maximum and the route's milestone).
int completed_character_routes(const RunState& run);
// One state per requirement of the plan, in its order; empty for no plan.
std::vector<bool> escape_plan_states(const RunState& run, const std::string& id);
// For the locked plan when none is named.
bool escape_requirements_met(const RunState& run, const std::string& plan = {});
bool escape_window_open(const RunState& run, const std::string& plan = {});
std::string escape_missing_text(const RunState& run);
// One "· label" line per requirement of the plan not met now.
std::string escape_missing_lines(const RunState& run, const std::string& plan);
struct PlanProgress {
  int met = 0;
  int total = 0;
};
PlanProgress escape_plan_progress(const RunState& run, const std::string& plan);

}  // namespace greylamp
