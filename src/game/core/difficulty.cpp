/*
 * Finds a difficulty's row by its key and works out from that row when the closing days start.
 */
#include "core/difficulty.h"

#include "core/run_state.h"

namespace greylamp {

const Difficulty& difficulty_data(std::string_view key) {
  for (const auto& d : DIFFICULTIES)
    if (d.key == key) return d;
  return DIFFICULTIES[0];
}

bool is_difficulty(std::string_view key) {
  for (const auto& d : DIFFICULTIES)
    if (d.key == key) return true;
  return false;
}

// With a max_day of 15 this holds from day 13.
bool is_lockdown_phase(const RunState& run) { return run.day >= difficulty_data(run.difficulty).max_day - 2; }

}  // namespace greylamp
