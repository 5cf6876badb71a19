#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace greylamp {

struct SituationMod {
  std::string_view key;
  double value;
};
struct StatDelta {
  std::string_view stat;
  int delta;
};

struct DailySituation {
  std::string_view id;
  std::string_view name;
  std::string_view text;
  std::vector<StatDelta> effects;  // applied once, when the card is drawn
  std::vector<SituationMod> mods;
};

// A table's deltas as the changes `effect` takes.
std::vector<std::pair<std::string, int>> stat_changes(const std::vector<StatDelta>& deltas);

const std::vector<DailySituation>& daily_situations();
const DailySituation* find_situation(std::string_view id);

}  // namespace greylamp
