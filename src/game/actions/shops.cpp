/*
 * Keeps the stock table, works out prices and opens the two counters as events. Each counter turns
 * its shop's rows into purchase choices, priced at that moment, and adds a way to leave. The
 * treatment has no counter here; its row is reached through treatment(), for the action hint and
 * for heal.
 */
#include "actions/shops.h"

#include <algorithm>
#include <cmath>

#include "core/difficulty.h"
#include "days/daily_situations.h"
#include "game_controller.h"
#include "meta/growth.h"
#include "meta/relics.h"

namespace greylamp {

const std::vector<StockItem>& stock() {
  // Carried goods have no effects listed here, because purchase reads the effects only of what is
  // used on the spot.
  static const std::vector<StockItem> STOCK{
      {Shop::Canteen, tx::shops::canteen::porridge::key, 25, PriceKind::Food, false,
       {{Stat::Satiety, 34}, {Stat::Stamina, 4}}, tx::shops::canteen::porridge::log},
      {Shop::Canteen, tx::items::grain_cake::key, 45, PriceKind::Food, true, {}, tx::shops::canteen::grain_cake::log},
      {Shop::Canteen, tx::items::ginger_tea::key, 60, PriceKind::Food, true, {}, tx::shops::canteen::ginger_tea::log},
      {Shop::Pharmacy, tx::items::calming_medicine::key, 45, PriceKind::Medicine, true, {},
       tx::shops::pharmacy::calming_medicine::log},
      {Shop::Pharmacy, tx::items::revival_powder::key, 70, PriceKind::Medicine, true, {},
       tx::shops::pharmacy::revival_powder::log},
      {Shop::Pharmacy, tx::items::soul_talisman::key, 90, PriceKind::Medicine, true, {},
       tx::shops::pharmacy::soul_talisman::log},
      {Shop::Treatment, tx::shops::treatment::key, 90, PriceKind::Medicine, false,
       {{Stat::Yang, 40}, {Stat::Sanity, 10}, {Stat::Pollution, -8}}, tx::shops::treatment::log},
  };
  return STOCK;
}

const StockItem& treatment() {
  // The search result is dereferenced without a test, so the table must keep a Treatment row; the
  // first one counts.
  static const StockItem& t = *std::find_if(stock().begin(), stock().end(),
                                            [](const StockItem& s) { return s.shop == Shop::Treatment; });
  return t;
}

// Takes the factors one after another and rounds up after each, so their order can change the
// result. The meal ticket is a flat cut after all of them and stops at 1 coin. Its flag is only
// read here, so asking for a price to show on a label does not use the ticket up.
int price(const RunState& run, const MetaProgress& meta, int base, PriceKind kind) {
  double p = std::ceil(base * difficulty_data(run.difficulty).price);
  p = std::ceil(p * situation_modifier(run, "all_price", 1.0));
  if (kind == PriceKind::Food) p = std::ceil(p * situation_modifier(run, "food_price", 1.0));
  if (kind == PriceKind::Medicine) p = std::ceil(p * situation_modifier(run, "medicine_price", 1.0));
  // With every other factor at 1, a base of 45 becomes 56.25 and so 57 coins.
  if (is_lockdown_phase(run)) p = std::ceil(p * 1.25);
  if (has_relic(run, FAKE_PASS.relic))
    p = std::ceil(p * percent_factor(-FAKE_PASS.gain_at(relic_level(meta, FAKE_PASS.relic))));
  // A percentage off, scaled by the run: 10 percent at scale 1 would turn 57 into 51.3 and so 52.
  if (growth_level(meta, "survival") >= 4)
    p = std::ceil(p * (1.0 - growth_number("survival", 4, "percent") / 100.0 * growth_numeric_scale(run)));
  // The torn meal ticket takes its coins off the first food of the day.
  if (kind == PriceKind::Food && has_relic(run, MEAL_TICKET.relic) && !run.flag_today(flag::meal_ticket_day))
    p = std::max(1.0, p - MEAL_TICKET.gain_at(relic_level(meta, MEAL_TICKET.relic)));
  return int(p);
}

int price(const RunState& run, const MetaProgress& meta, const StockItem& item) {
  return price(run, meta, item.base_price, item.kind);
}

int bribe_price(const RunState& run, const MetaProgress& meta) {
  // Priced as Plain, so food and medicine modifiers don't touch it. The disguise plan then takes a
  // quarter off, again rounded up: 60 becomes 45, and 75 becomes 57.
  const int p = price(run, meta, BRIBE_BASE_PRICE);
  return run.flag_text(flag::escape_plan) == "disguise" ? int(std::ceil(p * 0.75)) : p;
}

namespace {

EventChoice purchase(const RunState& run, const MetaProgress& meta, const StockItem& s) {
  const int cost = price(run, meta, s);
  EventChoice c(content::fill(tx::shops::purchase::label, {{"item", s.item}, {"price", cost}}));
  // The price is fixed when the choice is made, so the label and the charge agree.
  c.cost = cost;
  c.time = 1;
  c.food_purchase = s.kind == PriceKind::Food;
  // Either the item goes into the bag or the effects apply, not both.
  if (s.carried) {
    c.item = std::string(s.item);
    c.stackable = true;
  } else {
    c.effects = s.effects;
  }
  c.log = std::string(content::text(s.log));
  return c;
}

std::vector<EventChoice> counter(const RunState& run, const MetaProgress& meta, Shop shop) {
  std::vector<EventChoice> choices;
  choices.reserve(stock().size() + 1);  // with the way away from the counter
  // Choices keep the order of the stock table.
  for (const auto& s : stock())
    if (s.shop == shop) choices.push_back(purchase(run, meta, s));
  return choices;
}

}  // namespace

void GameController::food_shop() {
  auto choices = counter(run_, meta_, Shop::Canteen);
  // Leaving is a choice of its own with a log line, and no cost or time is set on it.
  EventChoice leave(std::string(content::text(tx::shops::canteen::choices::leave::label)));
  leave.log = content::text(tx::shops::canteen::choices::leave::log);
  choices.push_back(std::move(leave));
  show_event(std::string(content::text(tx::shops::canteen::title)), std::string(content::text(tx::shops::canteen::text)),
             std::move(choices));
}

// Works as food_shop does, with the pharmacy's rows and texts.
void GameController::medicine_shop() {
  auto choices = counter(run_, meta_, Shop::Pharmacy);
  EventChoice leave(std::string(content::text(tx::shops::pharmacy::choices::leave::label)));
  leave.log = content::text(tx::shops::pharmacy::choices::leave::log);
  choices.push_back(std::move(leave));
  show_event(std::string(content::text(tx::shops::pharmacy::title)),
             std::string(content::text(tx::shops::pharmacy::text)), std::move(choices));
}

}  // namespace greylamp
