#include "soak.h"

#include <fmt/format.h>

#include <memory>

#include "core/items.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "persistence/save_file.h"
#include "screens/screen_buttons.h"

namespace greylamp::soak {

namespace {

struct Player {
  FakePlatform platform;
  std::unique_ptr<GameController> game;
  std::mt19937_64 dice;
  Report report;
  std::size_t max_failures;
  bool ending_seen = false;

  Player(std::uint64_t seed, std::size_t limit, bool mobile)
      : platform({}, mobile), dice(seed ^ 0x9e3779b97f4a7c15ULL), max_failures(limit) {
    platform.seed(seed);
    restart();
  }

  void restart() {
    game.reset();
    platform.quit_requested = false;
    game = std::make_unique<GameController>(platform);
    game->startup();
  }

  int roll(int n) { return int(dice() % std::uint64_t(n)); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      platform.advance_usec(16667);
      game->tick(1.0 / 60);
    }
  }

  void fail(const std::string& what) {
    if (report.failures.size() < max_failures)
      report.failures.push_back(fmt::format("step {}: {}", report.steps, what));
  }

  std::vector<Button> enabled_buttons() const {
    std::vector<Button> out;
    const auto top = game->screen().top_input_layer();
    if (!top) return out;
    for (const auto& b : layer_buttons(game->screen(), *top))
      if (b.enabled) out.push_back(b);
    return out;
  }

  void step() {
    ++report.steps;
    const int what = roll(100);
    if (what < 78) {
      const auto buttons = enabled_buttons();
      if (!buttons.empty()) {
        const Button& b = buttons[std::size_t(roll(int(buttons.size())))];
        const bool starts = std::holds_alternative<EventChoice>(b.press) &&
                            std::get<EventChoice>(b.press).route &&
                            std::holds_alternative<StartGame>(*std::get<EventChoice>(b.press).route);
        if (game->press(b) && starts) ++report.runs_started;
      }
      frames(1 + roll(30));
    } else if (what < 88) {
      frames(roll(150));
    } else if (what < 91) {
      game->click_dialogue();
    } else if (what < 93) {
      game->key(roll(2) ? Key::Space : Key::Escape);
    } else if (what < 95) {
      game->back();
    } else if (what < 97) {
      game->app_pause();
      game->app_resume();
    } else if (what < 98) {
      check_save_round_trip();
    } else {
      restart();
      if (game->screen().menu.buttons[1].enabled && roll(2)) game->press(game->screen().menu.buttons[1]);
    }
    if (platform.quit_requested) restart();
    track_ending();
    check();
  }

  void track_ending() {
    const bool showing = game->screen().ending.visible;
    if (showing && !ending_seen) {
      ++report.runs_finished;
      const std::string heading = game->screen().ending.heading;
      ++report.endings[heading.substr(heading.find("· ") == std::string::npos ? 0 : heading.find("· ") + 3)];
    }
    ending_seen = showing;
  }

  // What is saved loads back to the same run.
  void check_save_round_trip() {
    // An ended run is never written again, so its last save is older than what it holds.
    if (!game->screen().game.visible || game->has_run_ended()) return;
    game->save_game();
    const auto file = parse_untrusted(platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text);
    if (!file) {
      fail("the save file does not parse");
      return;
    }
    if (run_to_json(game->run_from_json(*file)) != run_to_json(game->run()))
      fail("the save file does not load back to the same run");
  }

  void check() {
    const RunState& r = game->run();
    for (std::size_t i = 0; i < r.stats.size(); ++i)
      if (r.stats[i] < 0 || r.stats[i] > 100) fail(fmt::format("stat {} is {}", STATS[i].name, r.stats[i]));
    if (r.coins < 0) fail(fmt::format("coins are {}", r.coins));
    if (r.hour < 0 || r.hour > 23) fail(fmt::format("the hour is {}", r.hour));
    for (const auto& item : r.items)
      if (!is_known_item(item)) fail("an item outside the item table: " + item);
    // Something on screen must lead on: an enabled button, or text that is still typing
    // and a modal still in its input lock.
    const ScreenModel& s = game->screen();
    if (!enabled_buttons().empty()) return;
    const auto top = s.top_input_layer();
    const bool waiting = (top == LayerId::Modal && now_before_unlock()) ||
                         (top == LayerId::Dialogue) || (top == LayerId::StoryPages);
    if (!waiting) fail(fmt::format("nothing on the top layer ({}) can be pressed",
                                   top ? LAYER_NAMES[std::size_t(*top)] : "none"));
  }

  bool now_before_unlock() const {
    return platform.clock_usec / 1000 < game->screen().modal.unlock_at_ms + 20;
  }
};

}  // namespace

Report run(std::uint64_t seed, std::uint64_t steps, std::size_t max_failures, bool mobile) {
  Player p(seed, max_failures, mobile);
  for (std::uint64_t i = 0; i < steps; ++i) p.step();
  return p.report;
}

}  // namespace greylamp::soak
