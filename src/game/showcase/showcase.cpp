#include "showcase/showcase.h"

#include <fmt/printf.h>

#include <algorithm>

namespace greylamp::showcase {

const std::vector<Item> START_ITEMS{
    {"草莓牛奶", "奶", "消耗品", 5, "甜蜜", "#f6a7b5", "恢复 30 点体力，喝完心情也变得甜甜的。"},
    {"星星糖", "星", "消耗品", 12, "闪亮", "#f4c95d", "噼啪作响的糖果，吃下后能短暂跑得更快。"},
    {"治愈药水", "药", "消耗品", 3, "常见", "#ef879a", "一小瓶治愈药水，喝下去伤口就不疼了。"},
    {"森林短剑", "剑", "装备", 1, "精良", "#86c6a7", "轻巧的冒险者短剑，挥起来带着树叶的清香。"},
    {"兔兔帽", "兔", "装备", 1, "可爱", "#dca7d8", "竖着长耳朵的兔兔帽，防御 +4。"},
    {"暖阳披风", "披", "装备", 1, "稀有", "#e9a463", "晒饱了阳光的披风，裹上就不怕冷了。"},
    {"云朵棉花", "云", "材料", 8, "柔软", "#a9cce5", "像云朵一样软绵绵的缝纫材料。"},
    {"月光蘑菇", "菇", "材料", 6, "稀有", "#9b91d0", "一到夜里就会发出微光的蘑菇。"},
    {"蜂蜜木板", "木", "材料", 14, "常见", "#c98a55", "结实又带着蜂蜜甜香的木板，适合做家具。"},
    {"猫爪钥匙", "钥", "任务", 1, "重要", "#e9b45e", "印着猫爪花纹的小钥匙。"},
    {"旧日记页", "记", "任务", 2, "重要", "#b9a078", "褪了色的日记页，角落里画着一颗小星星。"},
    {"幸运铃铛", "铃", "任务", 1, "珍贵", "#f0bf52", "叮铃作响的幸运铃铛。"},
};

namespace {

double share(std::int64_t elapsed_ms, int duration_ms) {
  if (duration_ms <= 0) return 1.0;
  return std::clamp(double(elapsed_ms) / duration_ms, 0.0, 1.0);
}

// Growth and the rise slow as they settle; fades are even.
double ease_out(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

}  // namespace

Look toast_look(std::int64_t elapsed_ms) {
  Look l;
  if (elapsed_ms < 0 || elapsed_ms >= TOAST_MS) return {0.0, 1.0, 0.0};
  const std::int64_t fade_out_at = TOAST_RISE_MS + TOAST_STAY_MS;
  l.opacity = elapsed_ms < fade_out_at ? share(elapsed_ms, TOAST_FADE_IN_MS)
                                       : 1.0 - share(elapsed_ms - fade_out_at, TOAST_FADE_OUT_MS);
  l.rise = 1.0 - ease_out(share(elapsed_ms, TOAST_RISE_MS));
  return l;
}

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

Showcase::Showcase(Clock clock_ms, std::vector<Item> inventory)
    : clock_(std::move(clock_ms)), inventory_(std::move(inventory)) {
  screen_.title = TITLE;
  screen_.subtitle = SUBTITLE;
  screen_.mascot_picture = MASCOT_PICTURE;
  screen_.mascot_tooltip = MASCOT_TOOLTIP;
  screen_.money_line = MONEY_LINE;
  for (const auto& c : CATEGORIES) {
    CategoryButton b;
    b.text = c.label;
    b.category = c.key;
    b.active = c.key == current_category_;
    screen_.categories.push_back(b);
  }
  screen_.heading = HEADING;
  screen_.sort_button.text = SORT_LABEL;
  screen_.close_button.text = CLOSE_LABEL;
  screen_.open_button.text = OPEN_LABEL;
  screen_.panel_visible = true;
  screen_.panel_changed_at_ms = clock_();
  refresh_grid();
  if (!inventory_.empty()) select(inventory_.front().name);
}

const Item* Showcase::find(const std::string& name) const {
  const auto it = std::find_if(inventory_.begin(), inventory_.end(),
                               [&](const Item& i) { return i.name == name; });
  return it == inventory_.end() ? nullptr : &*it;
}

std::optional<Toast> Showcase::live_toast() const {
  if (!screen_.toast || clock_() - screen_.toast->shown_at_ms >= TOAST_MS) return std::nullopt;
  return screen_.toast;
}

void Showcase::refresh_grid() {
  screen_.slots.clear();
  int shown = 0;
  for (const auto& item : inventory_) {
    if (current_category_ != ALL && item.category != current_category_) continue;
    Slot s;
    s.name = item.name;
    s.glyph = item.glyph;
    s.count_text = fmt::sprintf("× %d", item.count);
    s.tooltip = item.name + "\n" + item.description;
    s.colour = item.colour;
    s.selected = selected_item_ == item.name;
    screen_.slots.push_back(std::move(s));
    ++shown;
  }
  while (screen_.slots.size() < std::size_t(MIN_SLOTS)) {
    Slot empty;
    empty.empty = true;
    screen_.slots.push_back(std::move(empty));
  }
  screen_.capacity_line =
      fmt::sprintf("已使用 %d / 24 格  ·  当前显示 %d 件", int(inventory_.size()), shown);
  changed();
}

void Showcase::fill_detail() {
  const Item* item = selected_item_ ? find(*selected_item_) : nullptr;
  if (!item) {
    screen_.detail.reset();
    return;
  }
  Detail d;
  d.badge = DETAIL_BADGE;
  d.glyph = item->glyph;
  d.colour = item->colour;
  d.name = item->name;
  d.rarity_line = fmt::sprintf("✦ %s · %s", item->rarity, item->category);
  d.description = item->description;
  d.count_line = fmt::sprintf("持有数量  × %d", item->count);
  d.use_button.text = USE_LABEL;
  screen_.detail = std::move(d);
}

void Showcase::toast(std::string_view text) {
  screen_.toast = Toast{std::string(text), clock_()};
  changed();
}

void Showcase::select(const std::string& name) {
  if (!find(name)) return;
  selected_item_ = name;
  fill_detail();
  refresh_grid();
}

void Showcase::category(std::string_view key) {
  current_category_ = key;
  for (auto& b : screen_.categories) b.active = b.category == key;
  refresh_grid();
}

void Showcase::sort() {
  // Byte order of UTF-8 is the order of the characters' code points.
  std::stable_sort(inventory_.begin(), inventory_.end(),
                   [](const Item& a, const Item& b) { return a.name < b.name; });
  refresh_grid();
  toast(SORTED_TOAST);
}

void Showcase::use() {
  if (!selected_item_) return;
  const auto it = std::find_if(inventory_.begin(), inventory_.end(),
                               [&](const Item& i) { return i.name == *selected_item_; });
  if (it == inventory_.end()) return;
  if (it->category != CONSUMABLE) {
    toast(CANNOT_USE_TOAST);
    return;
  }
  if (--it->count <= 0) {
    inventory_.erase(it);
    if (inventory_.empty()) selected_item_.reset();
    else selected_item_ = inventory_.front().name;
  }
  fill_detail();
  refresh_grid();
  toast(USED_TOAST);
}

void Showcase::close() {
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
