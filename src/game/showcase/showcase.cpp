/*
 * Runs the backpack screen as a model without drawing: it owns the inventory, the filter and the
 * selection, and derives from them the texts, slots and detail that a view reads from `screen_`.
 * Input comes in through press, which checks it against pressables and hands it to one action. An
 * action changes the inventory or selection first, then rebuilds the detail and the grid, and
 * `revision` rises so a viewer can tell that something moved. Animation is kept apart: the look
 * functions turn elapsed milliseconds into opacity, scale and rise, and hold no state.
 */
#include "showcase/showcase.h"

#include <fmt/format.h>

#include <algorithm>

namespace greylamp::showcase {

namespace {

// The name and category are taken as given, while glyph, rarity and description are looked up by
// id. All are copied into strings the item owns.
Item sample(std::string_view name, content::TextId glyph, std::string_view category, int count, content::TextId rarity,
            std::string_view colour, content::TextId description) {
  return {std::string(name),   std::string(content::text(glyph)),  std::string(category),
          count,               std::string(content::text(rarity)), std::string(colour),
          std::string(content::text(description))};
}

}  // namespace

// Built before main runs, so the text lookups must already work then. Names must stay unique,
// since selection goes by name, and the order matters: the first item is the one selected at the
// start.
const std::vector<Item> START_ITEMS{
    sample(tx::showcase::items::strawberry_milk::key, tx::showcase::items::strawberry_milk::glyph, tx::showcase::categories::consumable::key, 5,
           tx::showcase::items::strawberry_milk::rarity, "#f6a7b5", tx::showcase::items::strawberry_milk::description),
    sample(tx::showcase::items::star_candy::key, tx::showcase::items::star_candy::glyph, tx::showcase::categories::consumable::key, 12,
           tx::showcase::items::star_candy::rarity, "#f4c95d", tx::showcase::items::star_candy::description),
    sample(tx::showcase::items::healing_potion::key, tx::showcase::items::healing_potion::glyph, tx::showcase::categories::consumable::key, 3,
           tx::showcase::items::healing_potion::rarity, "#ef879a", tx::showcase::items::healing_potion::description),
    sample(tx::showcase::items::forest_dagger::key, tx::showcase::items::forest_dagger::glyph, tx::showcase::categories::equipment::key, 1,
           tx::showcase::items::forest_dagger::rarity, "#86c6a7", tx::showcase::items::forest_dagger::description),
    sample(tx::showcase::items::bunny_hat::key, tx::showcase::items::bunny_hat::glyph, tx::showcase::categories::equipment::key, 1,
           tx::showcase::items::bunny_hat::rarity, "#dca7d8", tx::showcase::items::bunny_hat::description),
    sample(tx::showcase::items::sunny_cloak::key, tx::showcase::items::sunny_cloak::glyph, tx::showcase::categories::equipment::key, 1,
           tx::showcase::items::sunny_cloak::rarity, "#e9a463", tx::showcase::items::sunny_cloak::description),
    sample(tx::showcase::items::cloud_cotton::key, tx::showcase::items::cloud_cotton::glyph, tx::showcase::categories::material::key, 8,
           tx::showcase::items::cloud_cotton::rarity, "#a9cce5", tx::showcase::items::cloud_cotton::description),
    sample(tx::showcase::items::moonlight_mushroom::key, tx::showcase::items::moonlight_mushroom::glyph, tx::showcase::categories::material::key, 6,
           tx::showcase::items::moonlight_mushroom::rarity, "#9b91d0", tx::showcase::items::moonlight_mushroom::description),
    sample(tx::showcase::items::honey_plank::key, tx::showcase::items::honey_plank::glyph, tx::showcase::categories::material::key, 14,
           tx::showcase::items::honey_plank::rarity, "#c98a55", tx::showcase::items::honey_plank::description),
    sample(tx::showcase::items::cat_paw_key::key, tx::showcase::items::cat_paw_key::glyph, tx::showcase::categories::quest::key, 1,
           tx::showcase::items::cat_paw_key::rarity, "#e9b45e", tx::showcase::items::cat_paw_key::description),
    sample(tx::showcase::items::old_diary_page::key, tx::showcase::items::old_diary_page::glyph, tx::showcase::categories::quest::key, 2,
           tx::showcase::items::old_diary_page::rarity, "#b9a078", tx::showcase::items::old_diary_page::description),
    sample(tx::showcase::items::lucky_bell::key, tx::showcase::items::lucky_bell::glyph, tx::showcase::categories::quest::key, 1,
           tx::showcase::items::lucky_bell::rarity, "#f0bf52", tx::showcase::items::lucky_bell::description),
};

namespace {

// The part of a duration that has passed, held within 0 to 1: 90 of 180 ms gives 0.5. A duration
// of zero or less counts as finished, which also avoids the division by zero.
double share(std::int64_t elapsed_ms, int duration_ms) {
  if (duration_ms <= 0) return 1.0;
  return std::clamp(double(elapsed_ms) / duration_ms, 0.0, 1.0);
}

// The money line's sum, with a comma between each three digits.
std::string grouped(int n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains, but not before the first: for
    // 2680 that is at index 1, with three left, giving "2,680".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string copy_text(content::TextId id) { return std::string(content::text(id)); }

// Growth and the rise slow as they settle; fades are even.
double ease_out(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

}  // namespace

// Before its start and from TOAST_MS on the toast is fully transparent. In between it fades in
// over 180 ms, holds, and starts to fade out at 220 + 1350 = 1570 ms, so at 1695 ms the opacity is
// 1 - 125/250 = 0.5.
Look toast_look(std::int64_t elapsed_ms) {
  Look l;
  if (elapsed_ms < 0 || elapsed_ms >= TOAST_MS) return {0.0, 1.0, 0.0};
  const std::int64_t fade_out_at = TOAST_RISE_MS + TOAST_STAY_MS;
  l.opacity = elapsed_ms < fade_out_at ? share(elapsed_ms, TOAST_FADE_IN_MS)
                                       : 1.0 - share(elapsed_ms - fade_out_at, TOAST_FADE_OUT_MS);
  // The eased share is turned round because `rise` is what is still to go: at 110 of 220 ms the
  // ease gives 0.75, so 0.25 is left.
  l.rise = 1.0 - ease_out(share(elapsed_ms, TOAST_RISE_MS));
  return l;
}

// Fade and growth have separate lengths, so the panel is opaque at 200 ms while it grows until
// 250. At 125 ms the opacity is 0.625 and the scale 0.97 + 0.03 * 0.75 = 0.9925.
Look panel_look(std::int64_t elapsed_ms) {
  Look l;
  l.opacity = share(elapsed_ms, PANEL_FADE_MS);
  l.scale = PANEL_FROM_SCALE + (1.0 - PANEL_FROM_SCALE) * ease_out(share(elapsed_ms, PANEL_GROW_MS));
  return l;
}

Look open_button_look(std::int64_t elapsed_ms) {
  Look l;
  const double t = share(elapsed_ms, OPEN_BUTTON_MS);
  l.opacity = t;
  l.scale = OPEN_BUTTON_FROM_SCALE + (1.0 - OPEN_BUTTON_FROM_SCALE) * ease_out(t);
  return l;
}

// Fills in the texts that stay fixed for the screen's life; later actions touch only the slots,
// detail, toast, active category and panel state. The clock is called here already, so it must be
// set and running.
Showcase::Showcase(Clock clock_ms, std::vector<Item> inventory)
    : clock_(std::move(clock_ms)), inventory_(std::move(inventory)) {
  screen_.title = TITLE;
  screen_.subtitle = copy_text(tx::showcase::subtitle);
  screen_.mascot_picture = MASCOT_PICTURE;
  screen_.mascot_tooltip = copy_text(tx::showcase::mascot_tooltip);
  screen_.money_line = content::fill(tx::showcase::money, {{"coins", grouped(MONEY)}});
  for (const auto& c : CATEGORIES) {
    CategoryButton b;
    b.text = copy_text(c.label);
    b.category = c.key;
    b.active = c.key == current_category_;
    screen_.categories.push_back(b);
  }
  screen_.heading = copy_text(tx::showcase::heading);
  screen_.sort_button.text = copy_text(tx::showcase::sort);
  screen_.close_button.text = copy_text(tx::showcase::close);
  screen_.open_button.text = copy_text(tx::showcase::open);
  screen_.panel_visible = true;
  screen_.panel_changed_at_ms = clock_();
  // Needed for an empty inventory, where nothing is selected and select would not build the grid.
  refresh_grid();
  if (!inventory_.empty()) select(inventory_.front().name);
}

// The pointer leads into `inventory_`, so it must not be kept across a sort or an erase.
const Item* Showcase::find(const std::string& name) const {
  const auto it = std::find_if(inventory_.begin(), inventory_.end(),
                               [&](const Item& i) { return i.name == name; });
  return it == inventory_.end() ? nullptr : &*it;
}

std::optional<Toast> Showcase::live_toast() const {
  // Ends at the same millisecond at which toast_look turns transparent. The expired toast stays in
  // `screen_`; it is only withheld here.
  if (!screen_.toast || clock_() - screen_.toast->shown_at_ms >= TOAST_MS) return std::nullopt;
  return screen_.toast;
}

// Rebuilds every slot from the inventory, so it must run after any change to the items, the filter
// or the selection. It also raises the revision, which its callers rely on.
void Showcase::refresh_grid() {
  screen_.slots.clear();
  int shown = 0;
  for (const auto& item : inventory_) {
    if (current_category_ != ALL && item.category != current_category_) continue;
    Slot s;
    s.name = item.name;
    s.glyph = item.glyph;
    s.count_text = content::fill(tx::showcase::slot_count, {{"count", item.count}});
    s.tooltip = item.name + "\n" + item.description;
    s.colour = item.colour;
    s.selected = selected_item_ == item.name;
    screen_.slots.push_back(std::move(s));
    ++shown;
  }
  // Pads a short grid: the twelve sample items get four empty slots, and a filter that leaves
  // three gets thirteen. A longer list is not cut.
  while (screen_.slots.size() < std::size_t(MIN_SLOTS)) {
    Slot empty;
    empty.empty = true;
    screen_.slots.push_back(std::move(empty));
  }
  // "used" counts item records, not pieces, and ignores the filter; "shown" is what the filter let
  // through.
  screen_.capacity_line = content::fill(tx::showcase::capacity,
                                        {{"used", int(inventory_.size())}, {"capacity", CAPACITY}, {"shown", shown}});
  changed();
}

// Copies the selected item into the detail, or clears the detail when there is none. It does not
// raise the revision, so callers follow it with refresh_grid.
void Showcase::fill_detail() {
  const Item* item = selected_item_ ? find(*selected_item_) : nullptr;
  if (!item) {
    screen_.detail.reset();
    return;
  }
  Detail d;
  d.badge = copy_text(tx::showcase::detail::badge);
  d.glyph = item->glyph;
  d.colour = item->colour;
  d.name = item->name;
  d.rarity_line = content::fill(tx::showcase::detail::rarity, {{"rarity", item->rarity}, {"category", item->category}});
  d.description = item->description;
  d.count_line = content::fill(tx::showcase::detail::count, {{"count", item->count}});
  d.use_button.text = copy_text(tx::showcase::detail::use);
  screen_.detail = std::move(d);
}

void Showcase::toast(std::string_view text) {
  screen_.toast = Toast{std::string(text), clock_()};
  changed();
}

void Showcase::select(const std::string& name) {
  if (!find(name)) return;
  // Set before the two rebuilds, which both read it. `name` is not used after this, so it may
  // refer to a slot's own name even though refresh_grid clears the slots.
  selected_item_ = name;
  fill_detail();
  refresh_grid();
}

// Changes the filter alone: the selection and its detail stay, even when the selected item is no
// longer in the grid.
void Showcase::category(std::string_view key) {
  current_category_ = key;
  for (auto& b : screen_.categories) b.active = b.category == key;
  refresh_grid();
}

void Showcase::sort() {
  // Byte order of UTF-8 is the order of the characters' code points.
  std::stable_sort(inventory_.begin(), inventory_.end(),
                   [](const Item& a, const Item& b) { return a.name < b.name; });
  // Selection is by name, not position, so it survives the reordering and the detail needs no
  // rebuild.
  refresh_grid();
  toast(content::text(tx::showcase::toasts::sorted));
}

// Uses up one piece of the selected item. Other categories only get a refusal toast and keep their
// count.
void Showcase::use() {
  if (!selected_item_) return;
  const auto it = std::find_if(inventory_.begin(), inventory_.end(),
                               [&](const Item& i) { return i.name == *selected_item_; });
  if (it == inventory_.end()) return;
  if (it->category != CONSUMABLE) {
    toast(content::text(tx::showcase::toasts::cannot_use));
    return;
  }
  // The last piece removes the record, and `it` is invalid from then on. The selection moves to
  // the first item left, whatever the filter shows, or to none, so it never names a removed item.
  if (--it->count <= 0) {
    inventory_.erase(it);
    if (inventory_.empty()) selected_item_.reset();
    else selected_item_ = inventory_.front().name;
  }
  fill_detail();
  refresh_grid();
  toast(content::text(tx::showcase::toasts::used));
}

void Showcase::close() {
  // Closing twice must not restart the open button's appearance, which is timed from the moment
  // stored below.
  if (!screen_.panel_visible) return;
  screen_.panel_visible = false;
  screen_.panel_changed_at_ms = clock_();
  changed();
}

void Showcase::open() {
  if (screen_.panel_visible) return;
  screen_.panel_visible = true;
  screen_.panel_changed_at_ms = clock_();
  changed();
}

void Showcase::escape() { close(); }

// Built from the current screen, so it follows the filter: items filtered out and padding slots
// are absent. The list holds copies and goes stale after an action.
std::vector<Pressable> Showcase::pressables() const {
  if (!screen_.panel_visible) return {{screen_.open_button.text, true, {Press::Open, {}}}};
  std::vector<Pressable> out;
  for (const auto& c : screen_.categories) out.push_back({c.text, c.enabled, {Press::Category, c.category}});
  out.push_back({screen_.sort_button.text, screen_.sort_button.enabled, {Press::Sort, {}}});
  out.push_back({screen_.close_button.text, screen_.close_button.enabled, {Press::Close, {}}});
  for (const auto& s : screen_.slots)
    if (!s.empty) out.push_back({s.name, true, {Press::Slot, s.name}});
  if (screen_.detail)
    out.push_back({screen_.detail->use_button.text, screen_.detail->use_button.enabled, {Press::Use, {}}});
  return out;
}

// Kind and value must both match an enabled entry. This is where hidden buttons are refused;
// actions such as select and category do not check whether the panel is open.
bool Showcase::press(const Press& p) {
  const auto reachable = pressables();
  const bool found = std::any_of(reachable.begin(), reachable.end(), [&](const Pressable& r) {
    return r.enabled && r.press.kind == p.kind && r.press.value == p.value;
  });
  if (!found) return false;
  switch (p.kind) {
    case Press::Category: category(p.value); break;
    case Press::Sort: sort(); break;
    case Press::Close: close(); break;
    case Press::Slot: select(p.value); break;
    case Press::Use: use(); break;
    case Press::Open: open(); break;
  }
  return true;
}

}  // namespace greylamp::showcase
