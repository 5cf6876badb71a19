#include <fmt/format.h>

#include "actions/actions.h"
#include "actions/shops.h"
#include "core/difficulty.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

void GameController::rest() {
  const int limit = difficulty_data(run_.difficulty).rest_limit;
  const int recovery = run_.rest_uses_today == 0 ? 30 : 15;
  ++run_.rest_uses_today;
  effect({{Stat::Stamina, recovery}, {Stat::Yang, 2}});
  time(2);
  log(format_text(FMT_COMPILE("你短暂休息，恢复了{}点体力。今天还可休息{}次。"), recovery,
                  std::max(0, limit - run_.rest_uses_today)));
}

void GameController::practice() {
  const int gain = 8 + (growth_level(meta_, "craft") >= 3 ? 3 : 0);
  time(2);
  effect({{Stat::Stamina, -12}, {Stat::Skill, gain}});
  run_.set_flag(flag::practice_day, run_.day);
  log(format_text(FMT_COMPILE("你练习给纸人扎骨架，技巧提升到{}。手艺越熟练，它们越像活人。"), run_.stat(Stat::Skill)));
}

void GameController::kitchen() {
  time(2);
  const int food = int(30 * situation_modifier(run_, "kitchen_food", 1.0));
  effect({{Stat::Stamina, -13}, {Stat::Satiety, food}});
  log("你在后厨刷了两个钟头的碗，换来一碗没有纸灰的饭。水池底下沉着几片没烧透的黄纸。");
}

void GameController::listen() {
  time(1);
  effect({{Stat::Stamina, -4}, {Stat::Sanity, situation_modifier(run_, "listen_safe", 0.0) > 0 ? -1 : -3}});
  run_.set_flag(flag::timing, true);
  run_.set_flag(flag::guard_listened, true);
  if (!has_item(run_, "换班时刻表")) add_item("换班时刻表");
  log("你蹲在食堂后窗下听守卫闲聊。他们说漏了嘴：每次换班，大门都会空出整整十分钟，没有人看守。");
}

void GameController::heal() {
  // The dispatcher has made sure the coins are there.
  const StockItem& t = treatment();
  run_.coins -= price(run_, meta_, t);
  time(action_hours("heal"));
  effect(t.effects);
  log(std::string(t.log));
}

void GameController::watch() {
  time(2);
  effect({{Stat::Stamina, -8}});
  run_.set_flag(flag::timing, true);
  run_.set_flag(flag::guard_watched, true);
  log("你在大门内侧的阴影里蹲了两个钟头，把守卫换班的规律一条一条记了下来。");
}

}  // namespace greylamp
