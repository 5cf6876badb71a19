#pragma once
// What an action or a choice changed, for the feedback a player reads after it: a plain
// record of the run before, and the lines of its difference to the run after.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/run_state.h"

namespace greylamp {

struct ResultSnapshot {
  int hour = 0;
  int coins = 0;
  std::array<int, 7> stats{};
  Trust trust{};
  std::vector<std::string> items;
  std::size_t feedback_count = 0;  // log lines written before

  static ResultSnapshot of(const RunState& run, std::size_t feedback_count);
  bool operator==(const ResultSnapshot&) const = default;
};

// "耗时 2 小时", "冥币 ＋30", "体力 －5", "小满信任 ＋1", "安神香 ＋1", in that order.
std::vector<std::string> result_changes(const ResultSnapshot& before, const ResultSnapshot& after);

}  // namespace greylamp
