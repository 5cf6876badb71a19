#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "core/stats.h"

namespace greylamp {

struct SituationMod {
  std::string_view key;
  double value;
};

struct DailySituation {
  std::string_view id;
  std::string_view name;
  std::string_view text;
  std::vector<StatDelta> effects;  // applied once, when the card is drawn
  std::vector<SituationMod> mods;
};

// A table's deltas as the changes `effect` takes.
StatChanges stat_changes(const std::vector<StatDelta>& deltas);

const std::vector<DailySituation>& daily_situations();
const DailySituation* find_situation(std::string_view id);
// Today's situation, or null once its day has passed.
const DailySituation* current_situation(const RunState& run);
double situation_modifier(const RunState& run, std::string_view key, double fallback);

}  // namespace greylamp
