/*
 * Drives a real GameController on a simulated platform, so that scripted or random play needs no
 * real clock. A Table owns the platform and the controller; time moves only when a Table method
 * advances the platform clock, usually followed by a tick. RandomPlayer reads the buttons of the
 * top layer, presses one by dice roll and reports the kind of move and whether a run began. Small
 * lookups for policies and endings come first.
 */
#include <algorithm>

#include "meta/endings.h"
#include "persistence/meta_file.h"
#include "players.h"
#include "screens/screen_buttons.h"

namespace greylamp::players {

// The enum value is the index, so POLICIES must stay in the same order as Policy.
const PolicyInfo& policy_info(Policy policy) { return POLICIES[std::size_t(policy)]; }

std::optional<Policy> find_policy(std::string_view name) {
  for (const auto& p : POLICIES)
    if (p.name == name) return p.policy;
  return std::nullopt;
}

std::optional<Policy> policy_for_plan(std::string_view plan) {
  for (const auto& p : POLICIES)
    if (!plan.empty() && p.plan == plan) return p.policy;
  return std::nullopt;
}

bool is_escape_ending(std::string_view ending) {
  const EndingInfo* e = find_ending(ending);
  // An unknown ending counts as no escape.
  return e && e->success;
}

Table::Table(bool mobile, const MetaProgress* profile, bool sound)
    : Table(mobile, ProfileText{profile ? meta_to_text(*profile) : std::string()}, sound) {}

Table::Table(bool mobile, ProfileText profile, bool sound) : platform(mobile, sound) {
  // The profile has to be on the platform before the controller starts up; an empty text writes no
  // file.
  if (!profile.text.empty()) platform.write_text_atomic(META_FILE, std::string(profile.text));
  game = std::make_unique<GameController>(platform);
  game->startup();
}

// The platform outlives the controller, so its files and clock carry over. References taken from
// the old game or its screen dangle afterwards.
void Table::restart() {
  game.reset();
  // Left set, this would make move() restart again after its next action.
  platform.quit_requested = false;
  game = std::make_unique<GameController>(platform);
  game->startup();
}

void Table::frames(int n) {
  for (int i = 0; i < n; ++i) {
    platform.advance_usec(16667);
    game->tick(1.0 / 60);
  }
}

void Table::wait_for_input() {
  const ScreenModel& s = game->screen();
  if (top() != LayerId::Modal) return;
  // Unlock at 500 ms with the clock at 420000 gives 80000 microseconds to wait; a lock already
  // past gives no advance, only the tick.
  const std::int64_t wait_us = s.modal.unlock_at_ms * 1000 - platform.clock_usec;
  if (wait_us > 0) platform.advance_usec(wait_us);
  // No time passes for the typewriters: only the input lock is waited out.
  game->tick(0.0);
}

std::vector<Button> Table::enabled_buttons() const {
  std::vector<Button> out;
  const auto t = top();
  if (!t) return out;
  for (auto& b : layer_buttons(game->screen(), *t))
    if (b.enabled) out.push_back(std::move(b));
  return out;
}

std::string Table::ending_title() const {
  const EndingLayer& e = game->screen().ending;
  if (!e.visible) return {};
  const auto at = e.heading.find("· ");
  // The separator is three bytes in UTF-8: two for the dot, one for the space.
  return at == std::string::npos ? e.heading : e.heading.substr(at + 3);
}

RandomPlayer::Result RandomPlayer::move_in_run(Table& t) {
  Result out;
  GameController& game = *t.game;
  const ScreenModel& s = game.screen();
  const auto top = t.top();
  if (top == LayerId::Menu) {
    game.press(Button(s.menu.buttons[0]));
    return out;
  }
  // While the window is locked, waiting uses up the whole move and nothing is pressed.
  if (top == LayerId::Modal && t.platform.monotonic_msec() < s.modal.unlock_at_ms) {
    t.wait_for_input();
    return out;
  }
  std::vector<Button> buttons = t.enabled_buttons();
  if (top == LayerId::Modal) {
    // The difficulty asked for, once; any other window's choices at random.
    for (const auto& b : buttons)
      if (const auto* c = std::get_if<EventChoice>(&b.press); c && c->route)
        if (const auto* start = std::get_if<StartGame>(&*c->route); start && start->difficulty == difficulty) {
          out.started_run = game.press(b);
          out.move = RandomMove::Press;
          return out;
        }
  }
  // With the pause command gone the list may be empty, in which case the move falls to back().
  std::erase_if(buttons, [](const Button& b) {
    const auto* c = std::get_if<Command>(&b.press);
    return c && *c == Command::PauseMenu;
  });
  out.move = RandomMove::Press;
  if (buttons.empty()) {
    out.move = RandomMove::Back;
    game.back();
  } else {
    // The button lives in the local list, so it stays valid while the press changes the screen.
    const Button& b = buttons[std::size_t(roll(int(buttons.size())))];
    const auto* choice = std::get_if<EventChoice>(&b.press);
    const bool starts = choice && choice->route && std::holds_alternative<StartGame>(*choice->route);
    if (game.press(b) && starts) out.started_run = true;
  }
  t.wait_for_input();
  return out;
}

RandomPlayer::Result RandomPlayer::move(Table& t) {
  if (in_run_) return move_in_run(t);
  Result out;
  GameController& game = *t.game;
  // One roll is cut into bands: 77 still presses, 78 waits, 90 clicks the dialogue, 98 and 99
  // restart.
  const int what = roll(100);
  if (what < 78) {
    out.move = RandomMove::Press;
    const auto buttons = t.enabled_buttons();
    if (!buttons.empty()) {
      const Button& b = buttons[std::size_t(roll(int(buttons.size())))];
      const auto* choice = std::get_if<EventChoice>(&b.press);
      const bool starts = choice && choice->route && std::holds_alternative<StartGame>(*choice->route);
      if (game.press(b) && starts) out.started_run = true;
    }
    t.frames(1 + roll(30));
  } else if (what < 88) {
    out.move = RandomMove::Wait;
    t.frames(roll(150));
  } else if (what < 91) {
    out.move = RandomMove::Dialogue;
    game.click_dialogue();
  } else if (what < 93) {
    out.move = RandomMove::Key;
    game.key(roll(2) ? Key::Space : Key::Escape);
  } else if (what < 95) {
    out.move = RandomMove::Back;
    game.back();
  } else if (what < 97) {
    out.move = RandomMove::PauseResume;
    game.app_pause();
    game.app_resume();
  } else if (what < 98) {
    // Nothing happens to the game here; the caller learns of the check from the result.
    out.move = RandomMove::SaveCheck;
  } else {
    out.move = RandomMove::Restart;
    t.restart();
    // Goes through t.game because the local reference still names the controller that restart()
    // destroyed.
    if (t.game->screen().menu.buttons[1].enabled && roll(2)) t.game->press(t.game->screen().menu.buttons[1]);
  }
  if (t.platform.quit_requested) t.restart();
  return out;
}

}  // namespace greylamp::players
