#include <fmt/format.h>

#include "core/items.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

void GameController::show_bag() {
  BagLayer& b = screen_.bag;
  b.visible = true;
  b.slots.clear();
  std::vector<std::string> names;
  for (const auto& item : run_.items)
    if (std::find(names.begin(), names.end(), item) == names.end()) names.push_back(item);
  for (const auto& name : names) {
    const ItemInfo& info = item_info(name);
    const int count = item_count(run_, name);
    BagSlot slot;
    slot.name = name;
    slot.text = count > 1 ? fmt::format("{} ×{}", name, count) : name;
    slot.count = count;
    slot.icon = item_icon(info);
    slot.tooltip = fmt::format("{}\n{}", name, item_description(info));
    b.slots.push_back(std::move(slot));
  }
  if (names.empty()) {
    b.bag_text = "[center][b]背包是空的[/b][/center]\n\n你没有携带任何物品。";
    b.bag_use_button.reset();
    b.bag_selected_item.clear();
    bump(LayerId::Bag);
    return;
  }
  show_item_detail(names.front(), item_count(run_, names.front()));
}

void GameController::show_item_detail(const std::string& name, int count) {
  BagLayer& b = screen_.bag;
  b.bag_selected_item = name;
  const ItemInfo& info = item_info(name);
  static constexpr std::pair<FlagKey, const char*> CLUES[] = {
      {flag::timing, "守卫在 22:00 后换班"},
      {flag::tunnel, "无名碑后有排水隧道"},
      {flag::truth, "小满十二年前就已“完成”"},
      {flag::old_guard_room, "旧值班室藏有转卖记录"},
      {flag::ayu_ready, "废料运输车可通往园区外"},
  };
  std::string clues;
  for (const auto& [key, text] : CLUES)
    if (run_.flag_bool(key)) clues += fmt::format("{}  • {}", clues.empty() ? "" : "\n", text);
  if (clues.empty()) clues = "  尚未掌握关键线索";
  // The name may come from a save file: it is shown, never read as markup.
  b.bag_text = fmt::format(
      "[center][b][font_size=22]{}[/font_size][/b][/center]\n[center][color=#9d3e43]{} · 数量 {}[/color][/center]\n\n{}\n\n[b]已知线索[/b]\n{}",
      markup_literal(name), content::text(info.type), count, item_description(info), clues);
  if (is_known_item(name) && !info.effects.empty())
    b.bag_use_button = Button{fmt::format("使用 {}", name), true, {}, Command::UseSelectedItem};
  else
    b.bag_use_button.reset();
  bump(LayerId::Bag);
}

void GameController::hide_bag() { set_visible(LayerId::Bag, false); }

}  // namespace greylamp
