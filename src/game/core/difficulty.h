#pragma once

#include <array>
#include <string_view>
#include "content/content_ids.h"

namespace greylamp {

struct RunState;

struct Difficulty {
  std::string_view key;
  int max_day;
  int blackout_day;
  int purge_day;
  double price;
  double income;
  double event_bonus;
  int rest_limit;
  int hunger_limit;
  double quota;
  int ransom;
  int relic_slots;
  int start_penalty;
  double growth_scale;  // numeric growth bonuses are weakened on harder difficulties
};

inline constexpr std::array<Difficulty, 3> DIFFICULTIES{{
    //  key      max blk purge price income event rest hunger quota ransom slots pen scale
    {tx::difficulties::survival::key, 15, 7, 12, 1.0, 1.0, 0.0, 2, 15, 1.0, 10000, 2, 0, 1.0},
    {tx::difficulties::nightmare::key, 13, 6, 10, 1.15, 0.9, 0.1, 1, 25, 1.5, 10000, 2, 5, 0.8},
    {tx::difficulties::despair::key, 11, 5, 8, 1.3, 0.8, 0.18, 1, 30, 2.0, 15000, 1, 12, 0.6},
}};

// The row of the key, or the "生存" row for any other value.
const Difficulty& difficulty_data(std::string_view key);
bool is_difficulty(std::string_view key);
// The last three days, when the park closes in.
bool is_lockdown_phase(const RunState& run);

}  // namespace greylamp
