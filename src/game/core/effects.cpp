/*
 * Turns stat changes into new stat values: effect scales each gain, adds it to the current value
 * and stores the sum through set_stat, which clamps it to 0..100. Passing hours use the same path,
 * first as hunger, then as the knock-on losses of low stats. A stat that lands on zero stays
 * there; ending the run over it is check_fail's work.
 */
#include <fmt/format.h>

#include <cmath>

#include "content/content.h"
#include "core/difficulty.h"
#include "core/effects.h"
#include "game_controller.h"

namespace greylamp {

int scaled_change(const RunState& run, const MetaProgress& meta, Stat stat, int delta) {
  if (delta <= 0) return delta;  // losses are never scaled
  double d = delta;
  if (stat == Stat::Suspicion) d = std::ceil(d * situation_modifier(run, "suspicion_gain", 1.0));
  if (stat == Stat::Pollution) {
    // With a modifier of 1.25 a gain of 3 becomes ceil(3.75) = 4; a damping of 20 percent then
    // leaves floor(3.2) = 3.
    d = std::ceil(d * situation_modifier(run, "pollution_gain", 1.0));
    if (run_trait_id(run) == "second_sight")
      d = std::ceil(d * (1.0 + trait_number("second_sight", "percent") / 100.0));
    // The spirit route's damping is a rule, not a number: no difficulty weakens it.
    if (growth_level(meta, "spirit") >= 2)
      d = std::max(0.0, std::floor(d * (1.0 - growth_number("spirit", 2, "percent") / 100.0)));
  }
  return int(d);
}

void GameController::effect(const StatChanges& changes) {
  for (const auto& [key, delta] : changes) {
    const int d = scaled_change(run_, meta_, key, delta);
    const int current = run_.stat(key);
    const int n = current + d;
    const bool lethal_stat = key == Stat::Satiety || key == Stat::Yang || key == Stat::Sanity;
    // The rescue needs a drop from above zero, so a stat already at 0 gets none, and the flag
    // limits it to once a run.
    if (n <= 0 && current > 0 && lethal_stat && growth_level(meta_, "survival") >= 5 &&
        !run_.flag_bool(flag::growth_last_stand_used)) {
      const int kept = growth_number("survival", 5, "points");
      run_.set_stat(key, kept);
      // Written directly, so these 20 points are not scaled by the day.
      run_.set_stat(Stat::Suspicion, run_.stat(Stat::Suspicion) + 20);
      run_.set_flag(flag::growth_last_stand_used, true);
      log(content::fill(tx::growth::survival::last_stand, {{"stat", stat_name(key)}, {"points", kept}}));
      continue;
    }
    run_.set_stat(key, n);
  }
  bump(LayerId::Game);
}

void GameController::time(int hours) {
  // The clock stops at 23 but the cost does not: 3 hours from 22:00 still take 6 satiety.
  run_.hour = std::min(23, run_.hour + hours);
  if (has_relic(run_, tx::relics::tomorrow_badge::key) && run_.flag_int(flag::badge_free_day, -1) != run_.day) {
    run_.set_flag(flag::badge_free_day, run_.day);
    log(std::string(content::text(tx::relics::tomorrow_badge::log)));
  } else {
    effect({{Stat::Satiety, -2 * hours}});
  }
  // Comes after the hunger, so a satiety that has just fallen below 30 already costs stamina.
  apply_attribute_links(hours);
}

void GameController::apply_attribute_links(int hours) {
  if (run_.stat(Stat::Satiety) < 30) effect({{Stat::Stamina, -std::max(1, hours)}});
  if (run_.stat(Stat::Yang) < 30) effect({{Stat::Sanity, -std::max(1, hours / 2)}});
  // The random number is drawn only at 60 pollution or more, so lower runs leave the sequence
  // untouched.
  if (run_.stat(Stat::Pollution) >= 60 && platform_.uniform_real() < 0.18) {
    effect({{Stat::Skill, 1}, {Stat::Sanity, -2}});
    log(std::string(content::text(tx::effects::pollution_seams)));
  }
  if (is_lockdown_phase(run_)) effect({{Stat::Stamina, -1}, {Stat::Suspicion, 1}});
}

void GameController::gain_coins(int amount) {
  if (amount <= 0) return;
  run_.coins += amount;
  queue_notice({"", amount, run_.coins, true});
}

}  // namespace greylamp
