#pragma once
// The focus ring's stops: the buttons a keyboard or pad player can land on in one layer, in
// the order Tab walks them, each placed on a grid that the arrow keys move on.
//
// The order is the window's own (LayerWidget::focus_chain: panel by panel, then row by row)
// and holds only what the window lets the keyboard reach: buttons shown and enabled; a modal
// choice shown disabled only while it is locked (during the opening lock the others are
// stops, and their press is turned away). So index i of focus_order is the i-th button of
// the layer's focus_chain():
//
//   game (desktop)  pause, map buttons, side buttons (bag, save, sound, end of day), action
//                   buttons (two to a row), the companion tabs but the one on show, the task
//                   button; default: the first action button, else the pause button
//   game (phone)    pause, action buttons, the bottom nav; default as on the desktop
//   menu            its buttons in model order (six in a column, a pair side by side, the
//                   rest in the column); default: the first
//   modal           the choices in model order, row by row as choice_groups lays them out;
//                   default: the first choice in Tone::Current (the tab on show), else the
//                   first
//   story pages     previous, next; default: next
//   dialogue        its buttons left to right; default: none (the ring rests on the layer,
//                   where Enter reads on)
//   bag             the slots row by row (four to a row), use, close; default: the first
//   ending, long text, item notice   their one button
//
// Grid: `row` counts rows down the layer; `col` is in half cells, so that a short row centred
// under a full one, or a button across the whole width, stands between the cells above it.
// A phone's game layer is told by its bottom nav, which only phones have.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <optional>
#include <vector>

#include "screens/screen_model.h"

namespace greylamp {

// A stop points into the screen model it was read from, so the order is made afresh after
// every step without copying a button: it is good until the model next changes.
struct FocusStop {
  const Button* button = nullptr;  // none for a bag slot, which is pressed as its item
  const BagSlot* item = nullptr;
  // Which group of the layer's buttons and the place in it: where the ring was left, kept
  // across refills the way the window keeps its button widgets.
  int part = 0;
  std::size_t slot = 0;
  int row = 0, col = 0;
  // A modal choice's group label (a settings row's name and value), said as the ring enters
  // the row and again when the value changes.
  std::string_view group_label;

  const std::string& text() const { return button ? button->text : item->text; }
  // What pressing the stop presses, as a copy: the press may refill the model it points into.
  Button press() const { return button ? *button : Button{item->text, true, item->tooltip, ItemPress{item->name}}; }
};

std::vector<FocusStop> focus_order(const ScreenModel& screen, LayerId layer);
// Where the ring lands when the layer comes to the top: an index into focus_order, or none.
std::optional<std::size_t> default_focus(const ScreenModel& screen, LayerId layer);
// The stop an arrow moves to from stop `from`: the nearest whose place lies that way, a
// sideways step counting double; none when no stop lies that way.
std::optional<std::size_t> focus_neighbour(const std::vector<FocusStop>& order, std::size_t from, int dx, int dy);

// The ring's index while it rests on the layer itself, on no button.
inline constexpr std::size_t NO_FOCUS = static_cast<std::size_t>(-1);

// Reading aloud keeps this many utterances; the oldest go first.
inline constexpr std::size_t SPEECH_QUEUE_KEEP = 64;

// What the controller remembers between steps to see what is new on screen: where the ring
// stood and where it was left on each layer, and what was last read aloud.
struct FocusMemory {
  std::optional<LayerId> top;
  struct Place {
    int part = 0;
    std::size_t slot = 0;
    bool operator==(const Place&) const = default;
  };
  std::optional<Place> at;  // none: on the layer itself
  std::vector<std::optional<Place>> left = std::vector<std::optional<Place>>(LAYER_COUNT);
  // The modal's content: a new window, or new title or text, is a new page.
  std::uint64_t modal_page = 0, focused_modal_page = 0;
  bool modal_seen = false;
  std::string modal_title, modal_text;
  // What was last read aloud of each; cleared when the layer goes.
  std::optional<std::uint64_t> spoken_modal_page;
  std::optional<std::size_t> spoken_story_page;
  std::string spoken_story_text;
  std::optional<std::size_t> spoken_line;
  std::string spoken_dialogue_id, spoken_line_text;
  std::optional<std::int64_t> spoken_toast_at;
  std::string spoken_toast_text;
  std::optional<std::uint64_t> spoken_notice;
  std::optional<std::uint64_t> spoken_ending, spoken_long_text;
  std::string spoken_group_label;
  // Set while what is on screen is marked as read without a word said.
  bool quiet = false;
  // Every layer's shown flag and revision as last settled, and whether speech was on.
  std::array<std::uint64_t, 2 * LAYER_COUNT + 1> layers_seen{};
  bool settled = false;
};

}  // namespace greylamp
