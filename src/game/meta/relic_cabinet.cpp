/*
 * Shows the relics of the endings reached and lets the player equip and upgrade them. The cabinet
 * opens a relic's detail by its ending's title, and the upgrade goes by that title too, while
 * equipping goes by the relic's name. A successful change to meta_ is saved before the screen is
 * rebuilt from it. Relic levels, echoes and prices come from the helpers in meta/relics.h.
 */
#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "core/lists.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "meta/relics.h"

namespace greylamp {

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    // The separator goes in front of a name once there is text before it, so none trails at the
    // end.
    if (!out.empty()) out += content::text(tx::relic_cabinet::separator);
    out += content::shown(n);
  }
  return out;
}

}  // namespace

void GameController::show_relic_cabinet() {
  std::string text = content::fill(
      tx::relic_cabinet::intro,
      {{"max", RELIC_MAX_LEVEL},
       {"memories", meta_.residual_memories},
       {"equipped", meta_.equipped_relics.empty() ? std::string(content::text(tx::relic_cabinet::none_equipped))
                                                  : joined(meta_.equipped_relics)}});
  std::vector<EventChoice> choices;
  for (const auto& e : ALL_ENDINGS) {
    // Entries follow the order of ALL_ENDINGS, not the order in which the endings were reached,
    // and a relic still locked is left out entirely.
    if (!contains(meta_.unlocked_endings, e.title)) continue;
    const bool equipped = contains(meta_.equipped_relics, e.relic);
    choices.push_back({content::fill(tx::relic_cabinet::entry,
                                     {{"mark", content::text(equipped ? tx::relic_cabinet::equipped_mark
                                                                      : tx::relic_cabinet::unequipped_mark)},
                                      {"relic", e.relic},
                                      {"level", relic_level(meta_, e.relic)},
                                      {"echoes", relic_echoes(meta_, e.relic)},
                                      {"effect", relic_effect_text(meta_, e.relic)}}),
                       false, {}, RelicDetail{std::string(e.title)}});
  }
  // This test must come before the close choice is added, since after that the list is never
  // empty.
  if (choices.empty()) text += "\n\n" + std::string(content::text(tx::relic_cabinet::none_unlocked));
  choices.push_back({std::string(content::text(tx::relic_cabinet::close)), false, {}, CancelMenu{}});
  show_event(std::string(content::text(tx::relic_cabinet::title)), text, std::move(choices));
}

void GameController::show_relic_detail(const std::string& ending) {
  const EndingInfo* e = find_ending(ending);
  // An unknown title or an ending not yet reached leads back to the cabinet, so a locked relic's
  // detail is not shown.
  if (!e || !contains(meta_.unlocked_endings, e->title)) return show_relic_cabinet();
  const std::string relic(e->relic);
  const int level = relic_level(meta_, relic);
  std::string text = content::fill(tx::relic_cabinet::detail::text, {{"ending", e->title},
                                                                     {"level", level},
                                                                     {"max", RELIC_MAX_LEVEL},
                                                                     {"echoes", relic_echoes(meta_, relic)},
                                                                     {"memories", meta_.residual_memories},
                                                                     {"effect", relic_effect_text(meta_, relic)}});
  std::vector<EventChoice> choices;
  const bool equipped = contains(meta_.equipped_relics, relic);
  choices.push_back({std::string(content::text(equipped ? tx::relic_cabinet::detail::unequip
                                                        : tx::relic_cabinet::detail::equip)),
                     false, {}, ToggleRelic{relic}});
  // The top level must be ruled out first, because relic_upgrade_cost still returns a price for
  // level 3.
  if (level < RELIC_MAX_LEVEL) {
    // The price depends on the level held now: going from 1 to 2 takes 100 memories and 1 echo,
    // from 2 to 3 250 memories and 2 echoes.
    const RelicUpgradeCost cost = relic_upgrade_cost(level);
    const bool affordable = can_upgrade_relic(meta_, relic);
    choices.push_back({content::fill(tx::relic_cabinet::detail::upgrade,
                                     {{"level", level + 1}, {"memories", cost.memories}, {"echoes", cost.echoes}}),
                       !affordable,
                       affordable ? std::string() : std::string(content::text(tx::relic_cabinet::not_enough)),
                       UpgradeRelic{std::string(e->title)}});
  } else {
    text += "\n\n" + std::string(content::text(tx::relic_cabinet::detail::at_max));
  }
  choices.push_back({std::string(content::text(tx::relic_cabinet::detail::back)), false, {}, RelicCabinet{}});
  show_event(std::string(content::shown(relic)), text, std::move(choices));
}

// The order of the tests matters. Taking a relic off comes first, so it works even when both
// places are full or the relic does not count as unlocked. Only putting one on needs an unlocked
// relic and a free place.
void GameController::toggle_relic(const std::string& relic) {
  auto& equipped = meta_.equipped_relics;
  if (const auto it = std::find(equipped.begin(), equipped.end(), relic); it != equipped.end()) {
    equipped.erase(it);
  } else if (!is_relic_unlocked(meta_, relic)) {
    return;
  } else if (equipped.size() >= MAX_EQUIPPED_RELICS) {
    toast(content::fill(tx::relic_cabinet::too_many, {{"count", int(MAX_EQUIPPED_RELICS)}}));
    return;
  } else {
    equipped.push_back(relic);
  }
  // Reached only when the list has changed, as the refusals return earlier.
  save_meta();
  refresh_menu_counters();
  show_relic_cabinet();
}

// Repeats the detail page's checks before paying. A locked ending or a relic at the top returns
// silently, while too few memories or echoes gives a toast.
void GameController::upgrade_relic(const std::string& ending) {
  const EndingInfo* e = find_ending(ending);
  if (!e || !contains(meta_.unlocked_endings, e->title)) return;
  const std::string relic(e->relic);
  const int level = relic_level(meta_, relic);
  if (level >= RELIC_MAX_LEVEL) return;
  if (!can_upgrade_relic(meta_, relic)) {
    toast(std::string(content::text(tx::relic_cabinet::not_enough)));
    return;
  }
  // Priced by the level before the upgrade, the same one can_upgrade_relic checked, so neither
  // balance goes below 0.
  const RelicUpgradeCost cost = relic_upgrade_cost(level);
  meta_.residual_memories -= cost.memories;
  // Subtracts from the clamped count and stores the result: 3 echoes at level 2 leave 1.
  meta_.relic_echoes.set(relic, relic_echoes(meta_, relic) - cost.echoes);
  // A relic with no stored level reads as level 1, so its first upgrade adds an entry with 2.
  meta_.relic_levels.set(relic, level + 1);
  save_meta();
  refresh_meta_labels();
  toast(content::fill(tx::relic_cabinet::upgraded, {{"relic", relic}, {"level", level + 1}}));
  // Takes the ending's title, not the relic's name, because the detail page looks its row up by
  // title.
  show_relic_detail(ending);
}

}  // namespace greylamp
