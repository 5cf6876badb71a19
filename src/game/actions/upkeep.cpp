#include <fmt/format.h>

#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

void GameController::rest() {
  const int limit = difficulty_data(run_.difficulty).rest_limit;
  const int recovery = run_.rest_uses_today == 0 ? 30 : 15;
  ++run_.rest_uses_today;
  effect({{"体力", recovery}, {"阳气", 2}});
  time(2);
  log(fmt::format("你短暂休息，恢复了{}点体力。今天还可休息{}次。", recovery,
                  std::max(0, limit - run_.rest_uses_today)));
}

void GameController::practice() {
  const int gain = 8 + (growth_level("craft") >= 3 ? 3 : 0);
  time(2);
  effect({{"体力", -12}, {"技巧", gain}});
  run_.set_flag("practice_day", run_.day);
  log(fmt::format("你练习给纸人扎骨架，技巧提升到{}。手艺越熟练，它们越像活人。", run_.stat("技巧")));
}

void GameController::kitchen() {
  time(2);
  const int food = int(30 * situation_modifier("kitchen_food", 1.0));
  effect({{"体力", -13}, {"饱腹", food}});
  log("你在后厨刷了两个钟头的碗，换来一碗没有纸灰的饭。水池底下沉着几张没烧干净的纸钱。");
}

void GameController::listen() {
  time(1);
  effect({{"体力", -4}, {"理智", situation_modifier("listen_safe", 0.0) > 0 ? -1 : -3}});
  run_.set_flag("timing", true);
  run_.set_flag("guard_listened", true);
  if (!has_item("换班时刻表")) add_item("换班时刻表");
  log("你蹲在食堂后窗下听守卫闲聊。他们说漏了嘴：每次换班，大门都会空出整整十分钟，没有人看守。");
}

void GameController::heal() {
  run_.coins -= price(90, false, true);
  time(3);
  effect({{"阳气", 40}, {"理智", 10}, {"污染", -8}});
  log("医生用朱砂在地上画了一个圈，让你站进去。有什么东西从你背后挣脱出去，逃出了圈外。你身上一下子暖了。");
}

void GameController::watch() {
  time(2);
  effect({{"体力", -8}});
  run_.set_flag("timing", true);
  run_.set_flag("guard_watched", true);
  log("你在大门外的阴影里蹲了两个钟头，把守卫换班的规律一条一条记了下来。");
}

}  // namespace greylamp
