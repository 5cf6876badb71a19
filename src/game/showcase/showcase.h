#pragma once
// The inventory showcase: a backpack screen of its own with its own sample inventory. It
// shares nothing with the game (no controller, no run), reads and writes no file, and
// keeps time only on the clock it is given.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

namespace greylamp::showcase {

struct Item {
  std::string name;
  std::string glyph;  // one character, drawn as the icon
  std::string category;
  int count = 0;
  std::string rarity;
  std::string colour;  // "#rrggbb"; the glyph is tinted with it, darkened
  std::string description;
};

// The start contents, in order.
extern const std::vector<Item> START_ITEMS;

struct CategoryInfo {
  content::TextId label;
  std::string_view key;  // an item's category, and the filter's value
};
inline constexpr std::string_view ALL = tx::showcase::categories::all::key;
inline constexpr std::string_view CONSUMABLE = tx::showcase::categories::consumable::key;
inline constexpr std::array<CategoryInfo, 5> CATEGORIES{{
    {tx::showcase::categories::all::label, ALL},
    {tx::showcase::categories::consumable::label, CONSUMABLE},
    {tx::showcase::categories::equipment::label, tx::showcase::categories::equipment::key},
    {tx::showcase::categories::material::label, tx::showcase::categories::material::key},
    {tx::showcase::categories::quest::label, tx::showcase::categories::quest::key},
}};

// The window's title is the sidebar's.
inline const std::string_view TITLE = content::text(tx::showcase::title);
inline constexpr std::string_view MASCOT_PICTURE = "backpack_mascot.png";
// The sample's fixed sum of money, and the slots the bag is said to hold.
inline constexpr int MONEY = 2680;
inline constexpr int CAPACITY = 24;

// The grid never shows fewer slots than this; the rest are empty and inactive.
inline constexpr int MIN_SLOTS = 16;
inline constexpr int GRID_COLUMNS = 4;

// Timings, in milliseconds. The toast's fade-in and rise run together, so it holds after
// the longer of the two.
inline constexpr int TOAST_FADE_IN_MS = 180;
inline constexpr int TOAST_RISE_MS = 220;
inline constexpr int TOAST_STAY_MS = 1350;
inline constexpr int TOAST_FADE_OUT_MS = 250;
inline constexpr int TOAST_MS = TOAST_RISE_MS + TOAST_STAY_MS + TOAST_FADE_OUT_MS;
inline constexpr int OPEN_BUTTON_MS = 220;  // fade and growth together
inline constexpr double OPEN_BUTTON_FROM_SCALE = 0.85;
inline constexpr int PANEL_FADE_MS = 200;
inline constexpr int PANEL_GROW_MS = 250;
inline constexpr double PANEL_FROM_SCALE = 0.97;

// How a thing that is appearing looks `elapsed_ms` after it began. `rise` is the share of
// the toast's lift still to go (1 at the start, 0 once it has risen).
struct Look {
  double opacity = 1.0;
  double scale = 1.0;
  double rise = 0.0;
};
Look toast_look(std::int64_t elapsed_ms);
Look panel_look(std::int64_t elapsed_ms);
Look open_button_look(std::int64_t elapsed_ms);

struct Button {
  std::string text;
  bool enabled = true;
  std::string tooltip;
};

struct CategoryButton : Button {
  std::string category;
  bool active = false;
};

struct Slot {
  std::string name, glyph, count_text, tooltip, colour;
  bool selected = false;
  bool empty = false;
};

struct Detail {
  std::string badge, glyph, colour, name, rarity_line, description, count_line;
  Button use_button;
};

struct Toast {
  std::string text;
  std::int64_t shown_at_ms = 0;
};

// What the screen shows. `revision` moves on every change.
struct Screen {
  std::string title, subtitle, mascot_picture, mascot_tooltip, money_line;
  std::vector<CategoryButton> categories;
  std::string heading, capacity_line;
  Button sort_button, close_button;
  std::vector<Slot> slots;
  std::optional<Detail> detail;  // none while nothing is selected
  bool panel_visible = true;
  Button open_button;                  // shown only while the panel is closed
  std::int64_t panel_changed_at_ms = 0;  // when the panel or the open button last appeared
  std::optional<Toast> toast;          // the latest toast, live or not
  std::uint64_t revision = 0;
};

// A press of one of the screen's buttons, as the view and the driver make it.
struct Press {
  enum Kind { Category, Sort, Close, Slot, Use, Open } kind;
  std::string value;  // the category key, or the slot's item name
};

struct Pressable {
  std::string label;  // a slot's is its item's name
  bool enabled = true;
  Press press;
};

class Showcase {
 public:
  using Clock = std::function<std::int64_t()>;  // monotonic milliseconds

  // The screen starts with the panel open and the first item selected.
  explicit Showcase(Clock clock_ms, std::vector<Item> inventory = START_ITEMS);

  const Screen& screen() const { return screen_; }
  const std::vector<Item>& inventory() const { return inventory_; }
  const std::string& current_category() const { return current_category_; }
  // Item names are unique within the sample, so the name stands for the record.
  const std::optional<std::string>& selected_item() const { return selected_item_; }
  // The toast while its time runs, else none.
  std::optional<Toast> live_toast() const;
  std::int64_t now_ms() const { return clock_(); }

  void select(const std::string& name);
  void category(std::string_view key);
  void sort();
  void use();
  void close();
  void open();
  // Esc, and the system back action: they close the panel.
  void escape();

  // The buttons a player can reach now: the open button alone while the panel is closed.
  std::vector<Pressable> pressables() const;
  // False when the press cannot happen now (hidden, inactive, or no such slot).
  bool press(const Press& p);

 private:
  const Item* find(const std::string& name) const;
  void refresh_grid();
  void fill_detail();
  void toast(std::string_view text);
  void changed() { ++screen_.revision; }

  Clock clock_;
  std::vector<Item> inventory_;
  std::string current_category_{ALL};
  std::optional<std::string> selected_item_;
  Screen screen_;
};

}  // namespace greylamp::showcase
