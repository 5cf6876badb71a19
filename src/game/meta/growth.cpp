#include <algorithm>
#include <cmath>

#include "core/difficulty.h"
#include "game_controller.h"
#include "meta/growth.h"

namespace greylamp {

int GameController::growth_level(std::string_view route) const {
  for (std::size_t i = 0; i < GROWTH_DATA.size(); ++i)
    if (GROWTH_DATA[i].id == route) return std::clamp(meta_.growth_levels[i], 0, GROWTH_MAX_LEVEL);
  return 0;
}

int GameController::growth_total_level() const {
  int total = 0;
  for (const auto& r : GROWTH_DATA) total += growth_level(r.id);
  return total;
}

double GameController::growth_numeric_scale() const {
  return difficulty_data(run_.difficulty).growth_scale;
}

int GameController::scaled_growth_value(int v) const {
  return int(std::round(double(v) * growth_numeric_scale()));  // half away from zero
}

}  // namespace greylamp
