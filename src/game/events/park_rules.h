#pragma once

#include <string_view>
#include <vector>

#include "core/run_state.h"

namespace greylamp {

struct ParkRule {
  std::string_view id, title, text, true_text, false_text;
  bool is_true;
};

const std::vector<ParkRule>& park_rules();
const ParkRule* find_rule(std::string_view id);
// The rule a clue after this action may offer, or null.
const ParkRule* rule_clue_for_action(std::string_view action);
// Known rules the player has tested and found true.
int verified_rule_count(const RunState& run);

}  // namespace greylamp
