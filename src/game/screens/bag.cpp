/*
 * Fills the bag layer of the screen model from the items held in the current run. show_bag
 * rebuilds the slots and passes the first stack to show_item_detail, which sets the selection, the
 * detail text and the use button. Both the empty and the filled path end in one bump of the bag
 * layer.
 */
#include <fmt/format.h>

#include "content/content.h"
#include "core/items.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

void GameController::show_bag() {
  BagLayer& b = screen_.bag;
  b.visible = true;
  // The layer outlives each opening, so old slots must go first. Focus stops point into this
  // vector and are stale from here on.
  b.slots.clear();
  const std::vector<ItemStack> stacks = item_stacks(run_);
  b.slots.reserve(stacks.size());
  for (const auto& [name, count] : stacks) {
    const ItemInfo& info = item_info(name);
    BagSlot slot;
    slot.name = name;
    // A single item shows its bare name; a stack of 3 goes through the slot_count text.
    slot.text = count > 1 ? content::fill(tx::bag::slot_count, {{"name", name}, {"count", count}})
                          : std::string(content::shown(name));
    slot.count = count;
    slot.icon = item_icon(info);
    slot.tooltip = fmt::format("{}\n{}", content::shown(name), item_description(info));
    b.slots.push_back(std::move(slot));
  }
  // Returning here keeps front() below from running on an empty vector. The selection is cleared
  // in both places so no earlier item stays chosen.
  if (stacks.empty()) {
    b.bag_text = content::text(tx::bag::empty);
    b.bag_use_button.reset();
    bag_selected_.clear();
    b.bag_selected_item.clear();
    bump(LayerId::Bag);
    return;
  }
  show_item_detail(stacks.front().name, stacks.front().count);
}

void GameController::show_item_detail(const std::string& name, int count) {
  BagLayer& b = screen_.bag;
  bag_selected_ = name;
  b.bag_selected_item = name;
  const ItemInfo& info = item_info(name);
  static constexpr std::pair<FlagKey, content::TextId> CLUES[] = {
      {flag::timing, tx::bag::clues::timing},
      {flag::tunnel, tx::bag::clues::tunnel},
      {flag::truth, tx::bag::clues::truth},
      {flag::old_guard_room, tx::bag::clues::old_guard_room},
      {flag::ayu_ready, tx::bag::clues::ayu_ready},
  };
  std::string clues;
  // Clues follow the table's order: with only tunnel and truth set, two lines joined by one
  // newline.
  for (const auto& [key, clue] : CLUES) {
    if (!run_.flag_bool(key)) continue;
    if (!clues.empty()) clues += '\n';
    clues += content::fill(tx::bag::clue, {{"clue", content::text(clue)}});
  }
  if (clues.empty()) clues = content::text(tx::bag::no_clues);
  // The name may come from a save file: it is shown, never read as markup.
  b.bag_text = content::fill(tx::bag::detail, {{"name", markup_literal(name)},
                                               {"type", content::text(info.type)},
                                               {"count", count},
                                               {"description", item_description(info)},
                                               {"clues", clues}});
  // Without the reset, the button of the item selected before would remain.
  if (is_known_item(name) && !info.effects.empty())
    b.bag_use_button = Button{content::fill(tx::bag::use, {{"name", name}}), true, {}, Command::UseSelectedItem};
  else
    b.bag_use_button.reset();
  bump(LayerId::Bag);
}

void GameController::hide_bag() { set_visible(LayerId::Bag, false); }

}  // namespace greylamp
