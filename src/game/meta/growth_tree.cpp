/*
 * Builds the growth menus as events whose choices carry the next action, and applies upgrades and
 * resets to meta_. The tree leads to a route's detail, which offers the upgrade, or to a
 * confirmation that leads to the reset. The two methods that change meta_ save it, refresh the
 * labels, show a toast and then draw a menu again from the new state.
 */
#include <fmt/format.h>

#include <cmath>

#include "content/content.h"
#include "core/difficulty.h"
#include "game_controller.h"
#include "meta/growth.h"

namespace greylamp {

namespace {

// The share of a numeric growth bonus a difficulty keeps, in percent.
int kept_percent(std::string_view difficulty) {
  // Rounding rather than truncating matters because a decimal scale is rarely exact in binary:
  // 0.29 * 100 comes out just below 29 and a plain cast would give 28.
  return int(std::lround(difficulty_data(difficulty).growth_scale * 100));
}

}  // namespace

void GameController::show_growth_tree() {
  const int total = growth_total_level(meta_);
  std::vector<EventChoice> choices;
  for (const auto& r : GROWTH_DATA) {
    const int level = growth_level(meta_, r.id);
    // A route at the top has no next row, so its text must be chosen before asking
    // growth_level_text for level 6, which would index past the five rows.
    const std::string next = level >= GROWTH_MAX_LEVEL
                                 ? std::string(content::text(tx::growth::tree::maxed))
                                 : content::fill(tx::growth::tree::next, {{"effect", growth_level_text(r, level + 1)}});
    choices.push_back({content::fill(tx::growth::tree::route, {{"route", content::text(r.name)},
                                                               {"level", level},
                                                               {"max", GROWTH_MAX_LEVEL},
                                                               {"next", next}}),
                       false, {}, GrowthDetail{std::string(r.id)}});
  }
  // With no level owned there is nothing to give back, so the flag and the reason beside it are
  // both set from the same total.
  choices.push_back({content::fill(tx::growth::tree::reset, {{"percent", GROWTH_REFUND_PERCENT}}), total == 0,
                     total == 0 ? std::string(content::text(tx::growth::tree::nothing_to_reset)) : std::string(),
                     GrowthResetConfirm{}});
  choices.push_back({std::string(content::text(tx::growth::tree::back)), false, {}, CancelMenu{}});
  show_event(std::string(content::text(tx::growth::tree::title)),
             content::fill(tx::growth::tree::intro,
                           {{"levels", GROWTH_MAX_LEVEL},
                            {"nightmare", kept_percent(tx::difficulties::nightmare::key)},
                            {"despair", kept_percent(tx::difficulties::despair::key)},
                            {"memories", meta_.residual_memories},
                            {"total", total},
                            {"total_max", GROWTH_MAX_LEVEL * int(GROWTH_DATA.size())}}),
             std::move(choices));
}

void GameController::show_growth_detail(const std::string& route) {
  const GrowthRoute* r = find_growth_route(route);
  // An id that matches no route falls back to the tree instead of showing an empty page.
  if (!r) return show_growth_tree();
  const int level = growth_level(meta_, r->id);
  std::string text = content::fill(tx::growth::detail::memories, {{"memories", meta_.residual_memories}}) + "\n";
  // The index counts from 0 and the levels from 1: at level 2, indexes 0 and 1 get the owned mark,
  // and levels 3 to 5 the open one.
  for (int i = 0; i < GROWTH_MAX_LEVEL; ++i)
    text += "\n" + content::fill(tx::growth::detail::level,
                                 {{"mark", content::text(i < level ? tx::growth::detail::owned_mark
                                                                   : tx::growth::detail::open_mark)},
                                  {"level", i + 1},
                                  {"effect", growth_level_text(*r, i + 1)}});
  std::vector<EventChoice> choices;
  if (level < GROWTH_MAX_LEVEL) {
    // The current level is the index of the next price: level 0 pays 60 and level 4 pays 900. The
    // check above keeps level 5 from reading past the table.
    const int cost = GROWTH_COSTS[std::size_t(level)];
    const bool short_of = meta_.residual_memories < cost;
    const std::string why =
        short_of ? content::fill(tx::growth::detail::not_enough, {{"shortfall", cost - meta_.residual_memories}})
                 : std::string();
    choices.push_back({content::fill(tx::growth::detail::upgrade, {{"level", level + 1}, {"cost", cost}}), short_of, why,
                       UpgradeGrowth{std::string(r->id)}});
  }
  choices.push_back({std::string(content::text(tx::growth::detail::back)), false, {}, GrowthMenu{}});
  show_event(content::fill(tx::growth::detail::title, {{"route", content::text(r->name)}, {"level", level}}), text,
             std::move(choices));
}

// Checks route, top level and price itself instead of relying on the flag the menu set. Nothing in
// meta_ changes until all three have passed.
void GameController::upgrade_growth(const std::string& route) {
  const GrowthRoute* r = find_growth_route(route);
  if (!r) return;
  // The distance from the table's start is the route's index, 0 for survival and 2 for spirit. It
  // holds only because find_growth_route returns a pointer into GROWTH_DATA itself, not to a copy.
  const std::size_t slot = std::size_t(r - GROWTH_DATA.data());
  const int level = growth_level(meta_, r->id);
  if (level >= GROWTH_MAX_LEVEL) return;
  const int cost = GROWTH_COSTS[std::size_t(level)];
  if (meta_.residual_memories < cost) {
    toast(content::fill(tx::growth::detail::not_enough, {{"shortfall", cost - meta_.residual_memories}}));
    return;
  }
  meta_.residual_memories -= cost;
  // Builds on the clamped level, so a stored value below 0 counts as 0 and becomes 1 here.
  meta_.growth_levels[slot] = level + 1;
  save_meta();
  refresh_meta_labels();
  toast(content::fill(tx::growth::detail::upgraded, {{"route", content::text(r->name)}, {"level", level + 1}}));
  show_growth_detail(route);
}

// Changes nothing itself: it shows the amount from the same growth_refund that reset_growth pays,
// and leaves the reset to the second choice.
void GameController::confirm_growth_reset() {
  show_event(std::string(content::text(tx::growth::reset_confirm::title)),
             content::fill(tx::growth::reset_confirm::text,
                           {{"refund", growth_refund(meta_)}, {"percent", GROWTH_REFUND_PERCENT}}),
             {{std::string(content::text(tx::growth::reset_confirm::cancel)), false, {}, GrowthMenu{}},
              {std::string(content::text(tx::growth::reset_confirm::confirm)), false, {}, GrowthReset{}}});
}

void GameController::reset_growth() {
  // The refund is worked out from the levels owned, so it must be taken before they are cleared;
  // afterwards it would be 0.
  const int refund = growth_refund(meta_);
  // The balance stops at 999,999,999 and a refund beyond that is cut off: 999,999,900 plus 160
  // ends at the cap.
  meta_.residual_memories = std::min<std::int64_t>(meta_.residual_memories + refund, 999'999'999);
  meta_.growth_levels = {0, 0, 0};
  save_meta();
  refresh_meta_labels();
  toast(std::string(content::text(tx::growth::reset_confirm::done)));
  show_growth_tree();
}

}  // namespace greylamp
