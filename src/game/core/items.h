#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/run_state.h"
#include "days/daily_situations.h"
#include "meta/meta_progress.h"
#include "screens/screen_model.h"

namespace greylamp {

struct ItemInfo {
  std::string_view name;
  content::TextId type;
  content::TextId description;
  std::string_view icon;  // own picture under items/icons/, or empty for the supply atlas
  int atlas_index;        // cell of items/supply_atlas.png, or -1
  std::vector<StatDelta> effects;
};

const std::vector<ItemInfo>& item_data();
// The record of the name, or that of the unknown evidence (the last row) for a name the table
// does not know.
const ItemInfo& item_info(std::string_view name);
bool is_known_item(std::string_view name);
// The description with the item's effects as its row gives them (a supply's "体力＋12").
std::string item_description(const ItemInfo& info);
// An item's effect as it lands: gains grow with the survival route and the thrifty trait,
// each step rounded half away from zero; losses stay as they are.
int item_boost(const RunState& run, const MetaProgress& meta, int delta);
int item_count(const RunState& run, std::string_view name);
struct ItemStack {
  std::string name;
  int count;
};
// Every distinct item with how many are carried, in the order each was first picked up: one
// pass, so a long bag costs no more than reading it.
std::vector<ItemStack> item_stacks(const RunState& run);
bool has_item(const RunState& run, std::string_view name);
// Its own icon, or its cell of the supply atlas.
PictureRegion item_icon(const ItemInfo& info);

}  // namespace greylamp
