/*
 * Turns the stored growth levels and the rows of GROWTH_DATA into levels, sums, refunds and effect
 * numbers. Stored levels are read through growth_level, so the sums work on clamped values and
 * stay inside GROWTH_COSTS.
 */
#include "meta/growth.h"

#include <algorithm>
#include <cmath>

#include "core/difficulty.h"

namespace greylamp {

int growth_level(const MetaProgress& meta, std::string_view route) {
  // A route's position in GROWTH_DATA is also its slot in growth_levels, so the two must keep the
  // same order.
  for (std::size_t i = 0; i < GROWTH_DATA.size(); ++i)
    if (GROWTH_DATA[i].id == route) return std::clamp(meta.growth_levels[i], 0, GROWTH_MAX_LEVEL);
  return 0;
}

int growth_total_level(const MetaProgress& meta) {
  int total = 0;
  for (const auto& r : GROWTH_DATA) total += growth_level(meta, r.id);
  return total;
}

double growth_numeric_scale(const RunState& run) { return difficulty_data(run.difficulty).growth_scale; }

const GrowthRoute* find_growth_route(std::string_view route) {
  for (const auto& r : GROWTH_DATA)
    if (r.id == route) return &r;
  return nullptr;
}

int growth_spent(const MetaProgress& meta) {
  int spent = 0;
  for (const auto& r : GROWTH_DATA)
    for (int level = 0; level < growth_level(meta, r.id); ++level) spent += GROWTH_COSTS[std::size_t(level)];
  return spent;
}

// Multiplying before dividing keeps the integer result: one route at level 2 has cost 60 + 140 =
// 200 and gives back 200 * 80 / 100 = 160.
int growth_refund(const MetaProgress& meta) { return growth_spent(meta) * GROWTH_REFUND_PERCENT / 100; }

int growth_number(std::string_view route, int level, std::string_view name) {
  const GrowthRoute* r = find_growth_route(route);
  if (!r || level < 1 || level > GROWTH_MAX_LEVEL) return 0;
  for (const RowNumber& n : r->levels[std::size_t(level - 1)].numbers)
    if (n.name == name) return n.value;
  return 0;
}

// The level must be 1 to 5, since it indexes the row directly.
std::string growth_level_text(const GrowthRoute& route, int level) {
  const GrowthLevel& l = route.levels[std::size_t(level - 1)];
  return fill_row(l.effect, l.numbers);
}

int scaled_growth_value(const RunState& run, int v) {
  return int(std::round(double(v) * growth_numeric_scale(run)));
}

}  // namespace greylamp
