#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/run_state.h"

namespace greylamp {

// The coins the disguise asks for at the gate, and has to be held to set out.
inline constexpr int DISGUISE_PRICE = 800;

struct EscapePlan {
  std::string_view id;
  std::string_view name;  // its key: the archive records keep it
  content::TextId risk;
  content::TextId desc;
  // Read as plain text where they are listed, some with the plan's numbers filled in.
  std::vector<std::string> requirements;
};

// In board order.
const std::vector<EscapePlan>& escape_plans();
const EscapePlan* find_plan(std::string_view id);

// Companion routes carried to their end (trust at its maximum and the route's milestone).
int completed_character_routes(const RunState& run);
// The states of a plan's requirements, in its order, as a plain value: looked at after
// every step, so nothing is allocated for it. `count` is 0 for no plan.
struct PlanStates {
  std::array<bool, 3> met{};
  std::size_t count = 0;
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  bool operator[](std::size_t i) const { return met[i]; }
  const bool* begin() const { return met.data(); }
  const bool* end() const { return met.data() + count; }
};
PlanStates plan_states(const RunState& run, std::string_view id);
// One state per requirement of the plan, in its order; empty for no plan.
std::vector<bool> escape_plan_states(const RunState& run, std::string_view id);
// For the locked plan when none is named.
bool escape_requirements_met(const RunState& run, std::string_view plan = {});
bool escape_window_open(const RunState& run, std::string_view plan = {});
std::string escape_missing_text(const RunState& run);
// One "· label" line per requirement of the plan not met now.
std::string escape_missing_lines(const RunState& run, const std::string& plan);
struct PlanProgress {
  int met = 0;
  int total = 0;
};
PlanProgress escape_plan_progress(const RunState& run, const std::string& plan);

}  // namespace greylamp
