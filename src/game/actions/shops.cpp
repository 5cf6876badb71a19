#include <fmt/format.h>

#include <cmath>

#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

int GameController::price(int base, bool food, bool medicine) const {
  // Every factor rounds up, so no discount ever makes something free by accident.
  double p = std::ceil(base * difficulty_data(run_.difficulty).price);
  p = std::ceil(p * situation_modifier("all_price", 1.0));
  if (food) p = std::ceil(p * situation_modifier("food_price", 1.0));
  if (medicine) p = std::ceil(p * situation_modifier("medicine_price", 1.0));
  if (is_lockdown_phase()) p = std::ceil(p * 1.25);
  if (has_relic("假离厂证")) {
    static constexpr double PASS[] = {0.92, 0.88, 0.84};
    p = std::ceil(p * PASS[relic_level("假离厂证") - 1]);
  }
  if (growth_level("survival") >= 4) p = std::ceil(p * (1.0 - 0.12 * growth_numeric_scale()));
  if (food && has_relic("缺角饭票") && run_.flag_int("meal_ticket_day", -1) != run_.day)
    p = std::max(1.0, p - 15);
  return int(p);
}

int GameController::bribe_price() const {
  const int p = price(60);
  return run_.flag_text("escape_plan") == "disguise" ? int(std::ceil(p * 0.75)) : p;
}

}  // namespace greylamp
