#pragma once

#include <string>
#include <string_view>

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

// A relic is unlocked by reaching its ending once.
bool is_relic_unlocked(const MetaProgress& meta, std::string_view relic);
// Active in this run: equipped when it started, within the difficulty's slots.
bool has_relic(const RunState& run, std::string_view relic);
int relic_level(const MetaProgress& meta, std::string_view relic);  // 1..3
int relic_echoes(const MetaProgress& meta, std::string_view relic);

inline constexpr int RELIC_MAX_LEVEL = 3;
inline constexpr std::size_t MAX_EQUIPPED_RELICS = 2;
struct RelicUpgradeCost {
  int memories;
  int echoes;
};
// The price of the next level from `level` (1 or 2).
RelicUpgradeCost relic_upgrade_cost(int level);
bool can_upgrade_relic(const MetaProgress& meta, std::string_view relic);
// What the relic does at its current level, as the cabinet says it.
std::string relic_effect_text(const MetaProgress& meta, std::string_view relic);

}  // namespace greylamp
