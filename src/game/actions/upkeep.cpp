/*
 * Carries out six actions that each pass time, change stats and write a log line; some also set
 * flags that record what was done. None of them checks whether it is open or affordable, so that
 * has to be settled before the call.
 */
#include "actions/actions.h"
#include "actions/shops.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "game_controller.h"
#include "meta/growth.h"

namespace greylamp {

void GameController::rest() {
  const int limit = difficulty_data(run_.difficulty).rest_limit;
  // Read before the counter goes up: the day's first rest gives 30, later ones 15.
  const int recovery = run_.rest_uses_today == 0 ? 30 : 15;
  ++run_.rest_uses_today;
  effect({{Stat::Stamina, recovery}, {Stat::Yang, 2}});
  time(2);
  log(content::fill(tx::dorm::rest::log,
                    {{"stamina", recovery}, {"left", std::max(0, limit - run_.rest_uses_today)}}));
}

void GameController::practice() {
  // Craft growth adds its points from level 3 on.
  const int gain = 8 + (growth_level(meta_, "craft") >= 3 ? growth_number("craft", 3, "points") : 0);
  time(2);
  effect({{Stat::Stamina, -action_stamina("practice")}, {Stat::Skill, gain}});
  run_.set_flag(flag::practice_day, run_.day);
  // Logs the total skill after the gain, so it must follow effect.
  log(content::fill(tx::workshop::practice::log, {{"skill", run_.stat(Stat::Skill)}}));
}

void GameController::kitchen() {
  const int hours = action_hours("kitchen");
  time(hours);
  // The fraction is dropped: a modifier of 1.25 gives 37, not 37.5.
  const int food = int(30 * situation_modifier(run_, "kitchen_food", 1.0));
  effect({{Stat::Stamina, -action_stamina("kitchen")}, {Stat::Satiety, food}});
  log(content::fill(tx::canteen::kitchen::log, {{"hours", hours}}));
}

void GameController::listen() {
  time(1);
  effect({{Stat::Stamina, -action_stamina("listen")}, {Stat::Sanity, situation_modifier(run_, "listen_safe", 0.0) > 0 ? -1 : -3}});
  run_.set_flag(flag::timing, true);
  run_.set_flag(flag::guard_listened, true);
  // Listening again adds no second timetable.
  if (!has_item(run_, tx::items::shift_timetable::key)) add_item(std::string(tx::items::shift_timetable::key));
  log(std::string(content::text(tx::canteen::listen::log)));
}

void GameController::heal() {
  // The dispatcher has made sure the coins are there.
  const StockItem& t = treatment();
  // Paid before time passes, since the price depends on the state of the run.
  run_.coins -= price(run_, meta_, t);
  time(action_hours("heal"));
  effect(t.effects);
  log(std::string(content::text(t.log)));
}

void GameController::watch() {
  const int hours = action_hours("watch");
  time(hours);
  effect({{Stat::Stamina, -action_stamina("watch")}});
  // listen sets this flag too, so either action is enough for it.
  run_.set_flag(flag::timing, true);
  run_.set_flag(flag::guard_watched, true);
  log(content::fill(tx::gate::watch::log, {{"hours", hours}}));
}

}  // namespace greylamp
