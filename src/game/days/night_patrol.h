#pragma once
// The night patrol's odds, as rules over the run: the risk it brings tonight (0..8) and
// what each way of meeting it scores. A patrol passes when score ≥ risk + 0..3.

#include <string_view>

#include "core/run_state.h"

namespace greylamp {

int night_patrol_risk(const RunState& run);
int patrol_score(const RunState& run, std::string_view method);

}  // namespace greylamp
