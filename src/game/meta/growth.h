#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/content.h"
#include "core/row_text.h"
#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

// One level of a route: its text, and the numbers the text names as the rules read them.
struct GrowthLevel {
  content::TextId effect;
  std::array<RowNumber, 2> numbers;
};

constexpr GrowthLevel growth_step(content::TextId effect, RowNumber a = {}, RowNumber b = {}) {
  return {effect, {a, b}};
}

struct GrowthRoute {
  std::string_view id;
  content::TextId name;
  std::string_view color;
  std::array<GrowthLevel, 5> levels;
};

inline constexpr std::array<GrowthRoute, 3> GROWTH_DATA{{
    {"survival", tx::growth::survival::name, "#65785f",
     {growth_step(tx::growth::survival::lv1, {"points", 5}), growth_step(tx::growth::survival::lv2, {"percent", 8}),
      growth_step(tx::growth::survival::lv3, {"points", 5}), growth_step(tx::growth::survival::lv4, {"percent", 12}),
      growth_step(tx::growth::survival::lv5, {"points", 1})}},
    {"craft", tx::growth::craft::name, "#8a6028",
     {growth_step(tx::growth::craft::lv1, {"points", 4}), growth_step(tx::growth::craft::lv2, {"percent", 4}),
      growth_step(tx::growth::craft::lv3, {"points", 3}), growth_step(tx::growth::craft::lv4),
      growth_step(tx::growth::craft::lv5, {"percent", 20}, {"stamina", 5})}},
    {"spirit", tx::growth::spirit::name, "#765f72",
     {growth_step(tx::growth::spirit::lv1, {"points", 5}), growth_step(tx::growth::spirit::lv2, {"percent", 10}),
      growth_step(tx::growth::spirit::lv3), growth_step(tx::growth::spirit::lv4),
      growth_step(tx::growth::spirit::lv5)}},
}};

// Price of the next level, by the current level.
inline constexpr std::array<int, 5> GROWTH_COSTS{60, 140, 280, 520, 900};
inline constexpr int GROWTH_MAX_LEVEL = 5;

int growth_level(const MetaProgress& meta, std::string_view route);  // 0..5
int growth_total_level(const MetaProgress& meta);
// Numeric growth bonuses weaken on harder difficulties; rules do not.
double growth_numeric_scale(const RunState& run);
int scaled_growth_value(const RunState& run, int v);  // half away from zero
const GrowthRoute* find_growth_route(std::string_view route);
// A number of a level's row by the name its text gives it (level 1..5), as the rules use it.
int growth_number(std::string_view route, int level, std::string_view name);
// The level's text with its numbers.
std::string growth_level_text(const GrowthRoute& route, int level);
// Memories spent on every level owned, and the share a reset gives back (rounded down).
inline constexpr int GROWTH_REFUND_PERCENT = 80;
int growth_spent(const MetaProgress& meta);
int growth_refund(const MetaProgress& meta);

}  // namespace greylamp
