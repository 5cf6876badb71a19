// The focus ring, moved by keys and pad buttons, and what is read aloud as screens change.
#include "screens/focus.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>

#include "content/content.h"
#include "game_controller.h"
#include "screens/label_text.h"
#include "screens/markup.h"

namespace greylamp {

namespace {

// The groups of the game layer's buttons, in the order Tab walks them.
enum GamePart { PAUSE, MAP, SIDE, ACTIONS, TABS, TASK, NAV };
enum StoryPart { PREVIOUS, NEXT };
enum BagPart { SLOTS, USE, CLOSE };
constexpr int MENU_COLUMN = 6;  // the menu's first buttons stand in a column; the rest share a row
constexpr int BAG_COLUMNS = 4;

struct OrderBuilder {
  std::vector<FocusStop> stops;
  void add(const Button& b, int part, std::size_t slot, int row, int col, bool stop) {
    if (stop) stops.push_back({&b, nullptr, part, slot, row, col, {}});
  }
  // A row of buttons side by side, two half cells apart from `col`.
  void row(const std::vector<Button>& list, int part, int row, int col = 0) {
    for (std::size_t i = 0; i < list.size(); ++i) add(list[i], part, i, row, col + 2 * int(i), list[i].enabled);
  }
};

void game_order(const GameLayer& g, OrderBuilder& o) {
  const bool phone = !g.bottom_nav.empty();
  o.add(g.pause_button, PAUSE, 0, 0, 0, g.pause_button.enabled);
  int row = 1;
  if (!phone) {
    for (std::size_t i = 0; i < g.map_buttons.size(); ++i)
      o.add(g.map_buttons[i], MAP, i, row++, 0, g.map_buttons[i].enabled);
    for (std::size_t i = 0; i < g.side_buttons.size(); ++i)
      o.add(g.side_buttons[i], SIDE, i, row++, 0, g.side_buttons[i].enabled);
  }
  // Two to a row across the centre panel; on a phone it is the whole width.
  const int left = phone ? 0 : 2;
  for (std::size_t i = 0; i < g.action_buttons.size(); ++i)
    o.add(g.action_buttons[i], ACTIONS, i, 1 + int(i / 2), left + 2 * int(i % 2), g.action_buttons[i].enabled);
  const int action_rows = 1 + int((g.action_buttons.size() + 1) / 2);
  if (!phone && g.npc) {
    const int first = 6;
    o.row(g.npc->tabs, TABS, 1, first);
    const int across = std::max(0, int(g.npc->tabs.size()) - 1);
    o.add(g.npc->task_button, TASK, 0, 2, first + across, g.npc->task_button.enabled);
  }
  if (phone) o.row(g.bottom_nav, NAV, std::max(row, action_rows));
}

void modal_order(const ModalLayer& m, OrderBuilder& o) {
  // A choice is a stop unless it is locked: the opening lock leaves the others reachable.
  int widest = 1;
  for (const ChoiceGroup& g : m.choice_groups) widest = std::max(widest, g.per_row);
  std::size_t at = 0;
  int row = 0;
  const std::string* label = nullptr;
  const auto stop = [&](std::size_t i, int r, int c) {
    const Button& b = m.modal_choices[i];
    o.add(b, 0, i, r, c, b.enabled || !b.locked);
    if (label && !o.stops.empty() && o.stops.back().slot == i) o.stops.back().group_label = *label;
  };
  const std::size_t n = m.modal_choices.size();
  for (const ChoiceGroup& g : m.choice_groups) {
    const int per_row = std::max(1, g.per_row);
    label = &g.label;
    const std::size_t end = std::min(n, at + g.count);
    while (at < end) {
      const int k = int(std::min<std::size_t>(std::size_t(per_row), end - at));
      // A short row is centred under the full ones, a lone choice across the card.
      const int first = per_row == 1 ? widest - 1 : per_row - k + (widest - per_row);
      for (int j = 0; j < k; ++j) stop(at + std::size_t(j), row, first + 2 * j);
      at += std::size_t(k);
      ++row;
    }
  }
  label = nullptr;
  for (; at < n; ++at) stop(at, row++, widest - 1);
}

}  // namespace

std::vector<FocusStop> focus_order(const ScreenModel& s, LayerId layer) {
  OrderBuilder o;
  switch (layer) {
    case LayerId::Game: game_order(s.game, o); break;
    case LayerId::Menu: {
      int row = 0;
      for (std::size_t i = 0; i < s.menu.buttons.size(); ++i) {
        // The column stands over the middle of the row the rest share.
        const bool in_row = i >= MENU_COLUMN;
        const int col = in_row ? 2 * int(i - MENU_COLUMN) : int(s.menu.buttons.size() - MENU_COLUMN) - 1;
        o.add(s.menu.buttons[i], 0, i, row, col, s.menu.buttons[i].enabled);
        if (!in_row || i + 1 == s.menu.buttons.size()) ++row;
      }
      break;
    }
    case LayerId::Modal: modal_order(s.modal, o); break;
    case LayerId::StoryPages:
      o.add(s.story.story_page_previous, PREVIOUS, 0, 0, 0, s.story.story_page_previous.enabled);
      o.add(s.story.story_page_next, NEXT, 0, 0, 2, s.story.story_page_next.enabled);
      break;
    case LayerId::Dialogue: o.row(s.dialogue.buttons, 0, 0); break;
    case LayerId::Bag: {
      const auto& slots = s.bag.slots;
      for (std::size_t i = 0; i < slots.size(); ++i)
        o.stops.push_back({nullptr, &slots[i], SLOTS, i, int(i / BAG_COLUMNS), 2 * int(i % BAG_COLUMNS), {}});
      const int slot_rows = int((slots.size() + BAG_COLUMNS - 1) / BAG_COLUMNS);
      if (s.bag.bag_use_button)
        o.add(*s.bag.bag_use_button, USE, 0, std::max(0, slot_rows - 1), 2 * BAG_COLUMNS, s.bag.bag_use_button->enabled);
      o.add(s.bag.bag_close, CLOSE, 0, std::max(1, slot_rows), BAG_COLUMNS, s.bag.bag_close.enabled);
      break;
    }
    case LayerId::Ending: o.add(s.ending.button, 0, 0, 0, 0, s.ending.button.enabled); break;
    case LayerId::LongText:
      o.add(s.long_text.ending_book_close, 0, 0, 0, 0, s.long_text.ending_book_close.enabled);
      break;
    case LayerId::ItemNotice:
      o.add(s.item_notice.item_notice_button, 0, 0, 0, 0, s.item_notice.item_notice_button.enabled);
      break;
    case LayerId::Background:
    case LayerId::Toast: break;
  }
  return std::move(o.stops);
}

std::optional<std::size_t> default_focus(const ScreenModel& s, LayerId layer) {
  const std::vector<FocusStop> order = focus_order(s, layer);
  const auto first_of = [&](int part) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i].part == part) return i;
    return std::nullopt;
  };
  switch (layer) {
    case LayerId::Dialogue: return std::nullopt;  // Enter reads on
    case LayerId::Game:
      if (auto a = first_of(ACTIONS)) return a;
      break;
    case LayerId::StoryPages:
      if (auto n = first_of(NEXT)) return n;
      break;
    case LayerId::Modal:
      // Turning to another tab, the ring stays on the tab just pressed.
      for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].button && order[i].button->tone == Tone::Current) return i;
      break;
    default: break;
  }
  if (order.empty()) return std::nullopt;
  return 0;
}

std::optional<std::size_t> focus_neighbour(const std::vector<FocusStop>& order, std::size_t from, int dx, int dy) {
  if (from >= order.size()) return std::nullopt;
  std::optional<std::size_t> best;
  double best_score = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == from) continue;
    // Rows are two half cells apart, as columns are.
    const double x = order[i].col - order[from].col, y = 2.0 * (order[i].row - order[from].row);
    const double along = x * dx + y * dy;
    const double across = std::abs(x * dy) + std::abs(y * dx);
    if (along <= 0.0) continue;
    const double score = along + 2.0 * across;
    if (score < best_score) {
      best_score = score;
      best = i;
    }
  }
  return best;
}

// --- The ring in the controller -----------------------------------------------------------

namespace {

std::optional<std::size_t> find_place(const std::vector<FocusStop>& order, const std::optional<FocusMemory::Place>& p) {
  if (!p) return std::nullopt;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].part == p->part && order[i].slot == p->slot) return i;
  return std::nullopt;
}

}  // namespace

bool GameController::say(std::string_view text, bool interrupts) {
  SpeechQueue& q = screen_.speech;
  if (!q.enabled || focus_memory_.quiet) return false;
  std::string plain = plain_text(text);
  if (plain.find_first_not_of(" \n\t") == std::string::npos) return false;
  q.utterances.push_back({std::move(plain), interrupts});
  if (q.utterances.size() > SPEECH_QUEUE_KEEP) {
    const std::size_t drop = q.utterances.size() - SPEECH_QUEUE_KEEP;
    q.utterances.erase(q.utterances.begin(), q.utterances.begin() + std::ptrdiff_t(drop));
    q.first_serial += drop;
  }
  return true;
}

void GameController::show_ring_at(const std::vector<FocusStop>& order, std::optional<std::size_t> index,
                                  bool interrupts) {
  FocusRing& r = screen_.focus;
  FocusMemory& m = focus_memory_;
  if (index && *index < order.size()) m.at = FocusMemory::Place{order[*index].part, order[*index].slot};
  else m.at.reset();
  const std::size_t at = index && *index < order.size() ? *index : NO_FOCUS;
  if (r.index != at || r.layer != m.top || !r.shown) {
    r.index = at;
    r.layer = m.top;
    r.shown = true;
    ++r.revision;
  }
  if (at != NO_FOCUS) say_stop(order[at], interrupts);
}

void GameController::say_stop(const FocusStop& stop, bool interrupts) {
  FocusMemory& m = focus_memory_;
  if (!stop.group_label.empty() && stop.group_label != m.spoken_group_label && say(stop.group_label, interrupts))
    interrupts = false;
  m.spoken_group_label = stop.group_label;
  say(stop.text(), interrupts);
}

void GameController::step_ring(bool next) {
  const auto top = screen_.top_input_layer();
  if (!top) return;
  const std::vector<FocusStop> order = focus_order(screen_, *top);
  if (order.empty()) return;
  const std::optional<std::size_t> at = find_place(order, focus_memory_.at);
  std::size_t to;
  if (!at) to = next ? 0 : order.size() - 1;
  else to = (*at + (next ? 1 : order.size() - 1)) % order.size();
  show_ring_at(order, to, true);
}

void GameController::move_ring(int dx, int dy) {
  const auto top = screen_.top_input_layer();
  if (!top) return;
  const std::vector<FocusStop> order = focus_order(screen_, *top);
  const std::optional<std::size_t> at = find_place(order, focus_memory_.at);
  // Where no stop lies that way (a column has no left or right) the arrow walks the order.
  const std::optional<std::size_t> to = at ? focus_neighbour(order, *at, dx, dy) : std::nullopt;
  if (to) show_ring_at(order, to, true);
  else step_ring(dx + dy > 0);
}

bool GameController::reveal_ring() {
  settle_focus(true);  // the ring stands where this screen puts it before it is shown
  FocusRing& r = screen_.focus;
  if (r.shown || !r.layer) return false;
  if (r.index == NO_FOCUS) return false;  // nothing to show yet: the key moves onto a button
  const std::vector<FocusStop> order = focus_order(screen_, *r.layer);
  show_ring_at(order, r.index, true);
  return true;
}

void GameController::hide_ring() {
  if (!screen_.focus.shown) return;
  screen_.focus.shown = false;
  ++screen_.focus.revision;
}

bool GameController::focus_key(Key key) {
  switch (key) {
    case Key::V: {
      Settings s = settings();
      s.self_voicing = !s.self_voicing;
      apply_settings(s);
      toast(copy_text(s.self_voicing ? tx::focus::reading_on : tx::focus::reading_off));
      return true;
    }
    case Key::Tab:
    case Key::ShiftTab:
      // The first key shows the ring where it stands; the next ones move it.
      if (!reveal_ring()) step_ring(key == Key::Tab);
      return true;
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
      if (!reveal_ring())
        move_ring(key == Key::Left ? -1 : key == Key::Right ? 1 : 0, key == Key::Up ? -1 : key == Key::Down ? 1 : 0);
      return true;
    case Key::Space:
    case Key::Enter:
    case Key::KeypadEnter: {
      settle_focus();
      const FocusRing& r = screen_.focus;
      const auto top = screen_.top_input_layer();
      if (!top) return false;
      const std::vector<FocusStop> order = focus_order(screen_, *top);
      if (r.shown && r.layer == top && r.index < order.size()) {
        press_now(order[r.index].press());
        return true;
      }
      // Nothing focused: the reader turns its page (the dialogue reads on, below).
      if (*top == LayerId::StoryPages) {
        if (const auto d = default_focus(screen_, *top)) press_now(order[*d].press());
        return true;
      }
      return false;
    }
    case Key::Escape: return false;
  }
  return false;
}

void GameController::step_tabs(int direction) {
  const auto top = screen_.top_input_layer();
  if (!top) return;
  // The tab on show is the companion's disabled one, or the task panel's in Tone::Current.
  std::vector<const Button*> tabs;
  std::optional<std::size_t> current;
  if (*top == LayerId::Game && screen_.game.npc) {
    for (const Button& b : screen_.game.npc->tabs) {
      if (!b.enabled) current = tabs.size();
      tabs.push_back(&b);
    }
  } else if (*top == LayerId::Modal) {
    for (const Button& b : screen_.modal.modal_choices) {
      const auto* c = std::get_if<EventChoice>(&b.press);
      const auto* section = c && c->route ? std::get_if<TaskSection>(&*c->route) : nullptr;
      if (!section || section->back) continue;
      if (b.tone == Tone::Current) current = tabs.size();
      tabs.push_back(&b);
    }
  }
  if (tabs.size() < 2) return;
  const std::size_t n = tabs.size();
  const std::size_t to = current ? (*current + (direction > 0 ? 1 : n - 1)) % n : (direction > 0 ? 0 : n - 1);
  const Button tab = *tabs[to];  // a copy: the press refills the tabs
  // The companion on show is the tab the ring cannot stand on: its name is said instead. A
  // task panel's tab opens a new page, which says itself.
  if (press_now(tab) && *top == LayerId::Game) say(tab.text, true);
}

void GameController::key_input_done() {
  run_deferred();
  settle_focus();
}

void GameController::pad(PadButton button) {
  switch (button) {
    case PadButton::Up: key(Key::Up); return;
    case PadButton::Down: key(Key::Down); return;
    case PadButton::Left: key(Key::Left); return;
    case PadButton::Right: key(Key::Right); return;
    case PadButton::A: key(Key::Enter); return;
    case PadButton::B: key(Key::Escape); return;
    case PadButton::Start:
      if (screen_.top_input_layer() == LayerId::Game) show_pause_menu();
      break;
    case PadButton::LB: step_tabs(-1); break;
    case PadButton::RB: step_tabs(1); break;
    case PadButton::X:
    case PadButton::Y: break;  // the game has no third or fourth kind of press
  }
  key_input_done();
}

void GameController::set_focus(LayerId layer, std::size_t index) {
  settle_focus(true);
  if (screen_.top_input_layer() != layer) return;
  const std::vector<FocusStop> order = focus_order(screen_, layer);
  if (index >= order.size()) return;
  show_ring_at(order, index, true);
}

void GameController::speak_new_screens(std::optional<LayerId> top, bool& first) {
  FocusMemory& m = focus_memory_;
  const auto next = [&](std::string_view text) {
    if (say(text, first)) first = false;
  };
  const StoryPageLayer& st = screen_.story;
  if (!st.visible) m.spoken_story_page.reset();
  else if (top == LayerId::StoryPages && (m.spoken_story_page != story_page_index_ || m.spoken_story_text != st.story_page_text)) {
    m.spoken_story_page = story_page_index_;
    m.spoken_story_text = st.story_page_text;
    next(st.story_page_title);
    next(st.story_page_text);
  }
  const DialogueLayer& d = screen_.dialogue;
  if (!d.visible) m.spoken_line.reset();
  else if (top == LayerId::Dialogue &&
           (m.spoken_line != dialogue_index_ || m.spoken_dialogue_id != d.dialogue_id || m.spoken_line_text != d.text)) {
    m.spoken_line = dialogue_index_;
    m.spoken_dialogue_id = d.dialogue_id;
    m.spoken_line_text = d.text;
    next(d.speaker);
    next(d.text);
  }
  if (!screen_.modal.visible) m.spoken_modal_page.reset();
  else if (top == LayerId::Modal && m.spoken_modal_page != m.modal_page) {
    m.spoken_modal_page = m.modal_page;
    next(screen_.modal.modal_title);
    next(screen_.modal.modal_text);
  }
  // A layer read anew whenever it is refilled while on top: its words, in order.
  const auto read_refilled = [&](LayerId id, std::optional<std::uint64_t>& spoken,
                                 std::initializer_list<std::string_view> words) {
    const Layer& l = screen_.layer(id);
    if (!l.visible) spoken.reset();
    else if (top == id && spoken != l.revision) {
      spoken = l.revision;
      for (const std::string_view w : words) next(w);
    }
  };
  // An ending and a long page (the tutorial, the privacy page, the collections) are read
  // whole: a player who cannot see them has no other way to them.
  read_refilled(LayerId::Ending, m.spoken_ending, {screen_.ending.heading, screen_.ending.text});
  read_refilled(LayerId::LongText, m.spoken_long_text,
                {screen_.long_text.ending_book_title, screen_.long_text.ending_book_text});
  read_refilled(LayerId::ItemNotice, m.spoken_notice,
                {screen_.item_notice.item_notice_name, screen_.item_notice.item_notice_count});
  const ToastLayer& t = screen_.toast;
  if (!t.visible) m.spoken_toast_at.reset();
  else if (m.spoken_toast_at != t.shown_at_ms || m.spoken_toast_text != t.text) {
    m.spoken_toast_at = t.shown_at_ms;
    m.spoken_toast_text = t.text;
    next(t.text);
  }
}

void GameController::settle_focus(bool needed) {
  FocusMemory& m = focus_memory_;
  if (!needed && !screen_.focus.shown && !screen_.speech.enabled) {
    m.settled = false;
    return;
  }
  // Nothing shown or hidden, nothing refilled: the ring and the speech have nothing new.
  std::array<std::uint64_t, 2 * LAYER_COUNT + 1> seen{};
  for (std::size_t i = 0; i < LAYER_COUNT; ++i) {
    const Layer& l = screen_.layer(LayerId(i));
    seen[2 * i] = l.visible;
    seen[2 * i + 1] = l.revision;
  }
  seen.back() = screen_.speech.enabled;
  if (m.settled && seen == m.layers_seen) return;
  m.layers_seen = seen;
  m.settled = true;

  const ModalLayer& md = screen_.modal;
  if (!md.visible) m.modal_seen = false;
  else if (!m.modal_seen || md.modal_title != m.modal_title || md.modal_text != m.modal_text) {
    ++m.modal_page;
    m.modal_seen = true;
    m.modal_title = md.modal_title;
    m.modal_text = md.modal_text;
  }

  const auto top = screen_.top_input_layer();
  bool first = true;  // the first utterance of a step cuts off what is still being said
  speak_new_screens(top, first);

  const std::vector<FocusStop> order = top ? focus_order(screen_, *top) : std::vector<FocusStop>{};
  const bool new_top = top != m.top;
  const bool fresh = new_top || (top == LayerId::Modal && m.modal_page != m.focused_modal_page);
  if (new_top && m.top) m.left[std::size_t(*m.top)] = m.at;
  // Only a layer still shown beneath another is returned to; one that closed starts afresh.
  for (std::size_t i = 0; i < LAYER_COUNT; ++i)
    if (!screen_.layer(LayerId(i)).visible) m.left[i].reset();
  bool landed = false;
  if (fresh || !find_place(order, m.at)) {
    // Back on a layer that was covered: where the player left it; else the layer's default.
    std::optional<FocusMemory::Place> target;
    if (new_top && top && find_place(order, m.left[std::size_t(*top)])) target = m.left[std::size_t(*top)];
    if (!target && top)
      if (const auto d = default_focus(screen_, *top)) target = FocusMemory::Place{order[*d].part, order[*d].slot};
    landed = fresh || target != m.at;
    m.at = target;
  }
  m.top = top;
  if (top == LayerId::Modal) m.focused_modal_page = m.modal_page;

  FocusRing& r = screen_.focus;
  const std::optional<std::size_t> at = find_place(order, m.at);
  const std::size_t index = at ? *at : NO_FOCUS;
  if (r.layer != top || r.index != index) {
    r.layer = top;
    r.index = index;
    ++r.revision;
  }
  if (!top && r.shown) {
    r.shown = false;
    ++r.revision;
  }
  // Landing as a screen opens, the ring's button is said after the screen's own words.
  if (landed && r.shown && at) say_stop(order[*at], first);
  else if (r.shown && at && order[*at].group_label != m.spoken_group_label) {
    // The ring stays on a row whose value the press changed: the new value is said.
    m.spoken_group_label = order[*at].group_label;
    say(m.spoken_group_label, first);
  }
}

}  // namespace greylamp
