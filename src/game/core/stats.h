#pragma once
// The seven stats. The game core names them by enum; the Chinese names are what the
// screen shows and what the save file keys them by.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include "content/content_ids.h"

namespace greylamp {

enum class Stat : std::uint8_t { Stamina, Satiety, Yang, Sanity, Pollution, Skill, Suspicion };

struct StatInfo {
  Stat stat;
  std::string_view name;
  int start;  // before the difficulty's penalty
};

// In display order, which is also the order of the enum.
inline constexpr std::array<StatInfo, 7> STATS{{
    {Stat::Stamina, tx::stats::stamina::key, 82},
    {Stat::Satiety, tx::stats::satiety::key, 74},
    {Stat::Yang, tx::stats::yang::key, 86},
    {Stat::Sanity, tx::stats::sanity::key, 90},
    {Stat::Pollution, tx::stats::pollution::key, 0},
    {Stat::Skill, tx::stats::skill::key, 10},
    {Stat::Suspicion, tx::stats::suspicion::key, 10},
}};

constexpr std::size_t stat_slot(Stat s) { return std::size_t(s); }
constexpr std::string_view stat_name(Stat s) { return STATS[stat_slot(s)].name; }
constexpr std::optional<Stat> stat_from_name(std::string_view name) {
  for (const auto& s : STATS)
    if (s.name == name) return s.stat;
  return std::nullopt;
}

// Stat → delta, applied in this order.
using StatChanges = std::vector<std::pair<Stat, int>>;

struct StatDelta {
  Stat stat;
  int delta;
};

}  // namespace greylamp
