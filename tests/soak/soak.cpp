#include "soak.h"

#include <fmt/format.h>

#include "core/items.h"
#include "persistence/save_file.h"
#include "players.h"

namespace greylamp::soak {

namespace {

using players::Table;

struct Checker {
  Table table;
  Report report;
  std::size_t max_failures;
  bool ending_seen = false;

  Checker(std::uint64_t seed, std::size_t limit, bool mobile) : table(mobile), max_failures(limit) {
    table.platform.seed(seed);
  }

  GameController& game() { return *table.game; }

  void fail(const std::string& what) {
    if (report.failures.size() < max_failures)
      report.failures.push_back(fmt::format("step {}: {}", report.steps, what));
  }

  // The ending that just came on screen, once; empty otherwise.
  std::string track_ending() {
    const bool showing = game().screen().ending.visible;
    std::string title;
    if (showing && !ending_seen) {
      ++report.runs_finished;
      title = table.ending_title();
      ++report.endings[title];
      if (is_escape_ending(title)) ++report.escapes;
    }
    ending_seen = showing;
    return title;
  }

  // What is saved loads back to the same run.
  void check_save_round_trip() {
    // An ended run is never written again, so its last save is older than what it holds.
    if (!game().screen().game.visible || game().has_run_ended()) return;
    game().save_game();
    const auto file = parse_untrusted(table.platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text);
    if (!file) {
      fail("the save file does not parse");
      return;
    }
    if (run_to_json(game().run_from_json(*file)) != run_to_json(game().run()))
      fail("the save file does not load back to the same run");
  }

  void check() {
    const RunState& r = game().run();
    for (std::size_t i = 0; i < r.stats.size(); ++i)
      if (r.stats[i] < 0 || r.stats[i] > 100) fail(fmt::format("stat {} is {}", STATS[i].name, r.stats[i]));
    if (r.coins < 0) fail(fmt::format("coins are {}", r.coins));
    if (r.hour < 0 || r.hour > 23) fail(fmt::format("the hour is {}", r.hour));
    for (const auto& item : r.items)
      if (!is_known_item(item)) fail("an item outside the item table: " + item);
    // Something on screen must lead on: an enabled button, or text that is still typing
    // and a modal still in its input lock.
    const ScreenModel& s = game().screen();
    if (!table.enabled_buttons().empty()) return;
    const auto top = s.top_input_layer();
    const bool waiting = (top == LayerId::Modal && now_before_unlock()) || (top == LayerId::Dialogue) ||
                         (top == LayerId::StoryPages);
    if (!waiting)
      fail(fmt::format("nothing on the top layer ({}) can be pressed", top ? LAYER_NAMES[std::size_t(*top)] : "none"));
  }

  bool now_before_unlock() const {
    return table.platform.clock_usec / 1000 < table.game->screen().modal.unlock_at_ms + 20;
  }
};

Report run_random(const Options& o) {
  Checker c(o.seed, o.max_failures, o.mobile);
  players::RandomPlayer player(o.seed);
  for (std::uint64_t i = 0; i < o.steps; ++i) {
    ++c.report.steps;
    const auto move = player.move(c.table);
    if (move.started_run) ++c.report.runs_started;
    if (move.move == players::RandomMove::SaveCheck) c.check_save_round_trip();
    c.track_ending();
    c.check();
  }
  return c.report;
}

// The difficulty of the purposeful player's k-th run: each in turn, once it is open.
std::string difficulty_of_run(std::uint64_t k) {
  static constexpr const char* ORDER[] = {"生存", "梦魇", "绝望"};
  return ORDER[(k / PURPOSEFUL_PLANS.size()) % 3];
}

Report run_purposeful(const Options& o) {
  Checker c(o.seed, o.max_failures, o.mobile);
  std::uint64_t k = 0;
  const auto options_for = [&](std::uint64_t run) {
    const std::string_view plan = PURPOSEFUL_PLANS[(o.first_plan + run) % PURPOSEFUL_PLANS.size()];
    return players::PlayerOptions{*players::policy_for_plan(plan), difficulty_of_run(run), o.seed + run};
  };
  players::PurposefulPlayer player(options_for(0));
  std::string run_id = c.game().run().run_id;
  std::string plan;
  std::uint64_t fallbacks_before = 0;
  for (std::uint64_t i = 0; i < o.steps; ++i) {
    ++c.report.steps;
    player.move(c.table);
    // Now and then the run is saved and read back, as the random player has it done.
    if (i % 97 == 96) c.check_save_round_trip();
    if (c.game().run().run_id != run_id) {
      run_id = c.game().run().run_id;
      plan = std::string(players::policy_info(player.options().policy).plan);
      ++c.report.runs_started;
      ++c.report.plans[plan].runs_started;
    }
    const std::string ending = c.track_ending();
    if (!ending.empty()) {
      PlanFigures& f = c.report.plans[plan];
      ++f.runs_finished;
      ++f.endings[ending];
      if (is_escape_ending(ending)) ++f.escapes;
      // The next run takes the next plan; the summary and the menu are still pressed through.
      c.report.fallbacks += player.journal().fallbacks - fallbacks_before;
      player.reset(options_for(++k));
      fallbacks_before = 0;
    }
    c.check();
  }
  c.report.fallbacks += player.journal().fallbacks - fallbacks_before;
  return c.report;
}

}  // namespace

bool is_escape_ending(std::string_view ending) { return players::is_escape_ending(ending); }

Report run(const Options& options) {
  return options.policy == Policy::Purposeful ? run_purposeful(options) : run_random(options);
}

Report run(std::uint64_t seed, std::uint64_t steps, std::size_t max_failures, bool mobile) {
  Options o;
  o.seed = seed;
  o.steps = steps;
  o.max_failures = max_failures;
  o.mobile = mobile;
  return run(o);
}

}  // namespace greylamp::soak
