#include "actions/shops.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/difficulty.h"
#include "days/daily_situations.h"
#include "game_controller.h"
#include "meta/growth.h"
#include "meta/relics.h"
#include "screens/label_text.h"

namespace greylamp {

const std::vector<StockItem>& stock() {
  static const std::vector<StockItem> STOCK{
      {Shop::Canteen, "白粥", 25, PriceKind::Food, false, {{Stat::Satiety, 34}, {Stat::Stamina, 4}},
       "你站在窗口前喝完一碗白粥。纸灰沉在碗底，你没有去看它们拼成的形状。"},
      {Shop::Canteen, "粗粮饼", 45, PriceKind::Food, true, {}, "你买了一块粗粮饼，用油纸包好塞进背包。"},
      {Shop::Canteen, "红糖姜汤", 60, PriceKind::Food, true, {},
       "你买了一罐红糖姜汤，罐子还烫手，你把它裹进衣服里。"},
      {Shop::Pharmacy, "安神药", 45, PriceKind::Medicine, true, {},
       "医生从第三个抽屉里数出几粒安神药，用红纸包好递给你。"},
      {Shop::Pharmacy, "回春散", 70, PriceKind::Medicine, true, {}, "你买下一包回春散。药粉很苦，隔着纸包都闻得到。"},
      {Shop::Pharmacy, "镇魂符", 90, PriceKind::Medicine, true, {},
       "医生当着你的面画了一张镇魂符，朱砂还没干就折好塞进你手里。"},
      {Shop::Treatment, "治疗", 90, PriceKind::Medicine, false,
       {{Stat::Yang, 40}, {Stat::Sanity, 10}, {Stat::Pollution, -8}},
       "医生用朱砂在地上画了一个圈，让你站进去。有什么东西从你背后挣脱出去，逃出了圈外。你身上一下子暖了。"},
  };
  return STOCK;
}

const StockItem& treatment() {
  static const StockItem& t = *std::find_if(stock().begin(), stock().end(),
                                            [](const StockItem& s) { return s.shop == Shop::Treatment; });
  return t;
}

int price(const RunState& run, const MetaProgress& meta, int base, PriceKind kind) {
  double p = std::ceil(base * difficulty_data(run.difficulty).price);
  p = std::ceil(p * situation_modifier(run, "all_price", 1.0));
  if (kind == PriceKind::Food) p = std::ceil(p * situation_modifier(run, "food_price", 1.0));
  if (kind == PriceKind::Medicine) p = std::ceil(p * situation_modifier(run, "medicine_price", 1.0));
  if (is_lockdown_phase(run)) p = std::ceil(p * 1.25);
  if (has_relic(run, "假离厂证")) {
    static constexpr double PASS[] = {0.92, 0.88, 0.84};
    p = std::ceil(p * PASS[relic_level(meta, "假离厂证") - 1]);
  }
  if (growth_level(meta, "survival") >= 4) p = std::ceil(p * (1.0 - 0.12 * growth_numeric_scale(run)));
  // The torn meal ticket takes 15 off the first food of the day.
  if (kind == PriceKind::Food && has_relic(run, "缺角饭票") && !run.flag_today(flag::meal_ticket_day))
    p = std::max(1.0, p - 15);
  return int(p);
}

int price(const RunState& run, const MetaProgress& meta, const StockItem& item) {
  return price(run, meta, item.base_price, item.kind);
}

int bribe_price(const RunState& run, const MetaProgress& meta) {
  const int p = price(run, meta, BRIBE_BASE_PRICE);
  return run.flag_text(flag::escape_plan) == "disguise" ? int(std::ceil(p * 0.75)) : p;
}

namespace {

EventChoice purchase(const RunState& run, const MetaProgress& meta, const StockItem& s) {
  const int cost = price(run, meta, s);
  EventChoice c(format_text(FMT_COMPILE("{} · {}冥币"), s.item, cost));
  c.cost = cost;
  c.time = 1;
  c.food_purchase = s.kind == PriceKind::Food;
  if (s.carried) {
    c.item = std::string(s.item);
    c.stackable = true;
  } else {
    c.effects = s.effects;
  }
  c.log = std::string(s.log);
  return c;
}

std::vector<EventChoice> counter(const RunState& run, const MetaProgress& meta, Shop shop) {
  std::vector<EventChoice> choices;
  choices.reserve(stock().size() + 1);  // with the way away from the counter
  for (const auto& s : stock())
    if (s.shop == shop) choices.push_back(purchase(run, meta, s));
  return choices;
}

}  // namespace

void GameController::food_shop() {
  auto choices = counter(run_, meta_, Shop::Canteen);
  EventChoice leave("暂时不买");
  leave.log = "你看了一眼货单，没有掏钱。打饭的人把勺子在锅沿上敲了敲。";
  choices.push_back(std::move(leave));
  show_event("食堂补给窗口",
             "窗口里只有一口大锅和一块小黑板。白粥要当场喝完；粗粮饼和红糖姜汤可以带走，放进背包，饿了再拿出来用。",
             std::move(choices));
}

void GameController::medicine_shop() {
  auto choices = counter(run_, meta_, Shop::Pharmacy);
  EventChoice leave("离开医馆");
  leave.log = "你把手从药柜上收了回来。医生没有抬头，只问了一句：“阳气还剩多少？”";
  choices.push_back(std::move(leave));
  show_event("医馆药柜",
             "药柜的每个抽屉上都贴着一张黄符。买下的药和符都会放进背包，要用的时候再从背包里取出来。",
             std::move(choices));
}

}  // namespace greylamp
