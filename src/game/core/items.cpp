/*
 * Holds the item table and the rules for carrying, describing and using items. The bag is a flat
 * list of names in which duplicates are separate entries, so counts and stacks are worked out from
 * it on demand. Using an item runs from the bag's selection through the table row, removes one
 * copy, boosts the gains and hands them to effect, then ends the step. Names the table lacks still
 * get a row to show, so code that must tell them apart asks is_known_item.
 */
#include "core/items.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "game_controller.h"
#include "content/content.h"
#include "core/row_text.h"
#include "screens/label_text.h"

namespace greylamp {

// After the description each row gives its icon, atlas cell and effects. The four supplies have an
// empty icon and a cell from 0 to 3; the other rows have an icon and -1. An empty effects list
// makes an item one that cannot be used from the bag. Add new rows above the last, since item_info
// falls back on whichever row is last.
const std::vector<ItemInfo>& item_data() {
  static const std::vector<ItemInfo> ITEM_DATA{
      {tx::items::old_phone::key, tx::items::old_phone::type, tx::items::old_phone::description,
       "old_phone", -1, {}},
      {tx::items::water_bottle::key, tx::items::water_bottle::type, tx::items::water_bottle::description,
       "water_bottle", -1, {{Stat::Stamina, 12}, {Stat::Yang, 5}}},
      {tx::items::calming_medicine::key, tx::items::calming_medicine::type, tx::items::calming_medicine::description,
       "calming_medicine", -1, {{Stat::Sanity, 25}, {Stat::Pollution, -3}}},
      {tx::items::grain_cake::key, tx::items::grain_cake::type, tx::items::grain_cake::description, "", 0,
       {{Stat::Satiety, 36}, {Stat::Stamina, 8}}},
      {tx::items::ginger_tea::key, tx::items::ginger_tea::type, tx::items::ginger_tea::description, "", 1,
       {{Stat::Yang, 26}, {Stat::Stamina, 10}}},
      {tx::items::revival_powder::key, tx::items::revival_powder::type, tx::items::revival_powder::description, "", 2, {{Stat::Stamina, 35}}},
      {tx::items::soul_talisman::key, tx::items::soul_talisman::type, tx::items::soul_talisman::description,
       "", 3, {{Stat::Yang, 35}, {Stat::Pollution, -8}}},
      {tx::items::xiaoman_letter::key, tx::items::xiaoman_letter::type, tx::items::xiaoman_letter::description, "xiaoman_letter", -1, {}},
      {tx::items::repair_map::key, tx::items::repair_map::type, tx::items::repair_map::description, "repair_map", -1, {}},
      {tx::items::guard_key::key, tx::items::guard_key::type, tx::items::guard_key::description,
       "guard_key", -1, {}},
      {tx::items::transfer_record::key, tx::items::transfer_record::type, tx::items::transfer_record::description,
       "transfer_record", -1, {}},
      {tx::items::master_key::key, tx::items::master_key::type, tx::items::master_key::description, "master_key", -1, {}},
      {tx::items::listening_blueprint::key, tx::items::listening_blueprint::type, tx::items::listening_blueprint::description,
       "listening_blueprint", -1, {}},
      {tx::items::ayu_name_paper::key, tx::items::ayu_name_paper::type, tx::items::ayu_name_paper::description,
       "ayu_name_paper", -1, {}},
      {tx::items::waste_channel_tag::key, tx::items::waste_channel_tag::type, tx::items::waste_channel_tag::description,
       "waste_channel_tag", -1, {}},
      {tx::items::ayu_paper_heart::key, tx::items::ayu_paper_heart::type, tx::items::ayu_paper_heart::description, "ayu_paper_heart", -1, {}},
      {tx::items::rusty_key::key, tx::items::rusty_key::type, tx::items::rusty_key::description, "rusty_key", -1, {}},
      {tx::items::bolt_cutters::key, tx::items::bolt_cutters::type, tx::items::bolt_cutters::description, "bolt_cutters", -1, {}},
      {tx::items::employee_badge::key, tx::items::employee_badge::type, tx::items::employee_badge::description, "employee_badge", -1, {}},
      {tx::items::incense::key, tx::items::incense::type, tx::items::incense::description, "incense", -1, {}},
      {tx::items::black_paper_scraps::key, tx::items::black_paper_scraps::type, tx::items::black_paper_scraps::description, "black_paper_scraps", -1, {}},
      {tx::items::missing_notice::key, tx::items::missing_notice::type, tx::items::missing_notice::description, "missing_notice", -1, {}},
      {tx::items::faded_paper_butterfly::key, tx::items::faded_paper_butterfly::type, tx::items::faded_paper_butterfly::description, "faded_paper_butterfly", -1, {}},
      {tx::items::faceless_doll::key, tx::items::faceless_doll::type, tx::items::faceless_doll::description, "faceless_doll", -1, {}},
      {tx::items::inspection_stamp::key, tx::items::inspection_stamp::type, tx::items::inspection_stamp::description, "inspection_stamp", -1, {}},
      {tx::items::shift_timetable::key, tx::items::shift_timetable::type, tx::items::shift_timetable::description,
       "shift_timetable", -1, {}},
      {tx::items::blood_keycard::key, tx::items::blood_keycard::type, tx::items::blood_keycard::description,
       "blood_keycard", -1, {}},
      {tx::items::unknown_evidence::key, tx::items::unknown_evidence::type, tx::items::unknown_evidence::description, "evidence_envelope", -1, {}},
  };
  return ITEM_DATA;
}

// The table is built once and never changes, so the reference stays valid for the whole program.
const ItemInfo& item_info(std::string_view name) {
  for (const auto& i : item_data())
    if (i.name == name) return i;
  return item_data().back();
}

bool is_known_item(std::string_view name) {
  return std::any_of(item_data().begin(), item_data().end(),
                     [&](const ItemInfo& i) { return i.name == name; });
}

namespace {

// The name a description gives a stat's effect, in the order of the enum.
constexpr std::array<std::string_view, 7> STAT_PLACEHOLDERS{"stamina", "satiety", "yang",     "sanity",
                                                            "pollution", "skill", "suspicion"};

}  // namespace

// Each effect becomes an argument named after its stat, so the text must use those names. Rows
// without effects give their text unchanged, and a row with more than three effects would make
// fill_row throw.
std::string item_description(const ItemInfo& info) {
  std::vector<content::Arg> args;
  for (const StatDelta& e : info.effects)
    args.emplace_back(STAT_PLACEHOLDERS[stat_slot(e.stat)], signed_change(e.delta));
  return fill_row(info.description, args);
}

// With a survival bonus of 25 percent at a scale of 0.8, a gain of 12 becomes 14.4, rounded to 14;
// a thrifty bonus of 20 percent then makes it 16.8, rounded to 17. The rounding between the two
// steps is part of the result, so merging them could shift it by a point.
int item_boost(const RunState& run, const MetaProgress& meta, int delta) {
  if (delta <= 0) return delta;
  double v = delta;
  if (growth_level(meta, "survival") >= 2)
    v = std::round(v * (1.0 + growth_number("survival", 2, "percent") / 100.0 * growth_numeric_scale(run)));
  if (run_trait_id(run) == "thrifty") v = std::round(v * (1.0 + trait_number("thrifty", "percent") / 100.0));
  return int(v);
}

int item_count(const RunState& run, std::string_view name) {
  return int(std::count(run.items.begin(), run.items.end(), name));
}

// A bag of phone, bottle, phone gives phone 2, bottle 1.
std::vector<ItemStack> item_stacks(const RunState& run) {
  std::vector<ItemStack> stacks;
  // The keys are views of the strings in run.items, which do not move during the pass. Views of
  // the names in stacks would break when that vector grows.
  std::unordered_map<std::string_view, std::size_t> slot;
  for (const auto& item : run.items) {
    // The size before the push is the index the new stack will get; for a name seen before,
    // try_emplace leaves the stored index alone.
    const auto [it, added] = slot.try_emplace(item, stacks.size());
    if (added) stacks.push_back({item, 0});
    ++stacks[it->second].count;
  }
  return stacks;
}

bool has_item(const RunState& run, std::string_view name) {
  return std::find(run.items.begin(), run.items.end(), name) != run.items.end();
}

// The name must not refer to an entry of run_.items, because it is read again for the notice after
// the insert may have moved them.
void GameController::add_item(const std::string& name, int amount, bool show_notice) {
  if (amount <= 0) return;
  run_.items.insert(run_.items.end(), std::size_t(amount), name);
  // Counted after the insert, so the notice shows the new total along with the amount gained.
  if (show_notice) queue_notice({name, amount, item_count(run_, name), false});
  bump(LayerId::Game);
}

// Takes out the first copy only and keeps the order of the rest, which item_stacks relies on.
// Returns false, with no redraw asked for, when none is carried.
bool GameController::remove_item(const std::string& name) {
  auto it = std::find(run_.items.begin(), run_.items.end(), name);
  if (it == run_.items.end()) return false;
  run_.items.erase(it);
  bump(LayerId::Game);
  return true;
}

void GameController::use_selected_item() {
  // A copy, so the name lasts to the closing toast whatever the calls below do to the selection.
  const std::string name = bag_selected_;
  if (name.empty() || !has_item(run_, name)) return;
  const ItemInfo& info = item_info(name);
  // An unknown name would otherwise be judged by the fallback row, so it is refused by name as
  // well as by its lack of effects.
  if (!is_known_item(name) || info.effects.empty()) {
    toast(std::string(content::text(tx::item_use::cannot_use)));
    return;
  }
  // One effect with room to move is enough. Calming medicine at 100 sanity is still taken while
  // pollution is above 0, and refused only when both are at their limits. The unboosted numbers
  // serve here because a boost never changes their sign.
  const bool useful = std::any_of(info.effects.begin(), info.effects.end(), [&](const StatDelta& e) {
    const int v = run_.stat(e.stat);
    return (e.delta > 0 && v < 100) || (e.delta < 0 && v > 0);
  });
  if (!useful) {
    toast(std::string(content::text(tx::item_use::no_need)));
    return;
  }
  // All refusals are behind us, so a toast that says no never costs the item.
  remove_item(name);
  StatChanges changes;
  // Only the gains grow here; effect then applies its own scaling, so the two rules stay separate.
  for (const auto& e : info.effects) changes.emplace_back(e.stat, item_boost(run_, meta_, e.delta));
  effect(changes);
  log(content::fill(tx::item_use::log, {{"item", name}}));
  end_step({});
  // The step may have ended the run, and the bag must not open over its ending.
  if (run_ended_) return;
  show_bag();
  toast(content::fill(tx::item_use::toast, {{"item", name}}));
}

// Cells run left to right, then down: index 1 starts at (256, 0), index 2 at (0, 256) and index 3
// at (256, 256).
PictureRegion item_icon(const ItemInfo& info) {
  if (info.atlas_index >= 0) {
    // Two by two cells, each half of the 512 × 512 atlas.
    const int cell = 256;
    return {std::string(SUPPLY_SHEET), (info.atlas_index % 2) * cell, (info.atlas_index / 2) * cell,
            cell, cell};
  }
  return {format_text(FMT_COMPILE("items/icons/{}.png"), info.icon), 0, 0, 256, 256};
}

}  // namespace greylamp
