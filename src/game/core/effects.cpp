#include <fmt/format.h>

#include <cmath>

#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

void GameController::effect(const StatChanges& changes) {
  for (const auto& [key, delta] : changes) {
    if (stat_index(key) < 0) continue;
    double d = delta;
    if (key == "怀疑" && d > 0) d = std::ceil(d * situation_modifier("suspicion_gain", 1.0));
    if (key == "污染" && d > 0) {
      d = std::ceil(d * situation_modifier("pollution_gain", 1.0));
      if (run_trait_id() == "second_sight") d = std::ceil(d * 1.15);
      // The spirit route's damping is a rule, not a number: no difficulty weakens it.
      if (growth_level("spirit") >= 2) d = std::max(0.0, std::floor(d * 0.9));
    }
    const int current = run_.stat(key);
    const double n = current + d;
    const bool lethal_stat = key == "饱腹" || key == "阳气" || key == "理智";
    if (n <= 0 && current > 0 && lethal_stat && growth_level("survival") >= 5 &&
        !run_.flag_bool("growth_last_stand_used")) {
      run_.set_stat(key, 1);
      run_.set_stat("怀疑", run_.stat("怀疑") + 20);
      run_.set_flag("growth_last_stand_used", true);
      log(fmt::format("求生本能让你的{}勉强保留1点，但异常状态引起了主管注意。", key));
      continue;
    }
    run_.set_stat(key, int(std::clamp(n, 0.0, 100.0)));
  }
  bump(LayerId::Game);
}

bool GameController::is_lockdown_phase() const {
  return run_.day >= difficulty_data(run_.difficulty).max_day - 2;
}

void GameController::time(int hours) {
  run_.hour = std::min(23, run_.hour + hours);
  if (has_relic("明日工牌") && run_.flag_int("badge_free_day", -1) != run_.day) {
    run_.set_flag("badge_free_day", run_.day);
    log("[color=#65785f]明日工牌在口袋里微微发烫，这一段时间没有消耗饱腹。[/color]");
  } else {
    effect({{"饱腹", -2 * hours}});
  }
  apply_attribute_links(hours);
}

void GameController::apply_attribute_links(int hours) {
  if (run_.stat("饱腹") < 30) effect({{"体力", -std::max(1, hours)}});
  if (run_.stat("阳气") < 30) effect({{"理智", -std::max(1, hours / 2)}});
  if (run_.stat("污染") >= 60 && platform_.uniform_real() < 0.18) {
    effect({{"技巧", 1}, {"理智", -2}});
    log("[color=#765f72]污染让你看见纸人骨架里的接缝。你学到了一点手艺，也更不敢相信自己的眼睛。[/color]");
  }
  if (is_lockdown_phase()) effect({{"体力", -1}, {"怀疑", 1}});
}

void GameController::gain_coins(int amount) {
  if (amount <= 0) return;
  run_.coins += amount;
  queue_notice({"", amount, run_.coins, true});
}

}  // namespace greylamp
