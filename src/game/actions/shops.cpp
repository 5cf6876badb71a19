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

namespace greylamp {

namespace {

EventChoice purchase(const std::string& label, int cost, bool food, const std::string& item,
                     const std::string& log_line) {
  EventChoice c(label);
  c.cost = cost;
  c.time = 1;
  c.food_purchase = food;
  c.item = item;
  c.stackable = true;
  c.log = log_line;
  return c;
}

}  // namespace

void GameController::food_shop() {
  const int porridge = price(25, true), cake = price(45, true), soup = price(60, true);
  EventChoice eat(fmt::format("白粥 · {}冥币", porridge));
  eat.cost = porridge;
  eat.time = 1;
  eat.food_purchase = true;
  eat.effects = {{"饱腹", 34}, {"体力", 4}};
  eat.log = "你站在窗口前喝完一碗白粥。纸灰沉在碗底，你没有去看它们拼成的形状。";
  EventChoice leave("暂时不买");
  leave.log = "你看了一眼货单，没有掏钱。打饭的人把勺子在锅沿上敲了敲。";
  show_event("食堂补给窗口",
             "窗口里只有一口大锅和一块小黑板。白粥要当场喝完；粗粮饼和红糖姜汤可以带走，放进背包，饿了再拿出来用。",
             {eat,
              purchase(fmt::format("粗粮饼 · {}冥币", cake), cake, true, "粗粮饼",
                       "你买了一块粗粮饼，用油纸包好塞进背包。"),
              purchase(fmt::format("红糖姜汤 · {}冥币", soup), soup, true, "红糖姜汤",
                       "你买了一罐红糖姜汤，罐子还烫手，你把它裹进衣服里。"),
              leave});
}

void GameController::medicine_shop() {
  const int calm = price(45, false, true), powder = price(70, false, true), charm = price(90, false, true);
  EventChoice leave("离开医馆");
  leave.log = "你把手从药柜上收了回来。医生没有抬头，只问了一句：阳气还剩多少？";
  show_event("医馆药柜",
             "药柜的每个抽屉上都贴着一张黄符。买下的药和符都会放进背包，要用的时候再从背包里取出来。",
             {purchase(fmt::format("安神药 · {}冥币", calm), calm, false, "安神药",
                       "医生从第三个抽屉里数出几粒安神药，用红纸包好递给你。"),
              purchase(fmt::format("回春散 · {}冥币", powder), powder, false, "回春散",
                       "你买下一包回春散。药粉很苦，隔着纸包都闻得到。"),
              purchase(fmt::format("镇魂符 · {}冥币", charm), charm, false, "镇魂符",
                       "医生当着你的面画了一张镇魂符，朱砂还没干就折好塞进你手里。"),
              leave});
}

}  // namespace greylamp
