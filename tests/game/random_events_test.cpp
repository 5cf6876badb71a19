/*
 * Measures how often incidents open and checks the limits on them. Both tests call
 * maybe_random_event many times on one run and see an incident by the modal becoming visible, so
 * each modal is closed before the next call. The once-per-run limit lives in run flags, which the
 * first test erases and the second relies on.
 */
#include "game_fixture.h"

#include <set>

using namespace greylamp;
using greylamp::testing::Game;

// How often an incident really opens after an action, measured with a fixed seed.
TEST(RandomEvents, OpenAsOftenAsTheirOddsSay) {
  const struct {
    const char* name;
    const char* difficulty;
    std::array<int, 7> stats;
    json flags;
    std::vector<std::string> relics;
    double expected;
  } cases[] = {
      {"plain", "生存", {80, 80, 80, 80, 0, 10, 10}, json::object(), {}, 0.32},
      {"pipes blocked", "生存", {80, 80, 80, 80, 0, 10, 10}, json{{"pipe_blocked", true}, {"listen_pipe", true}}, {}, 0.14},
      {"pipes known", "梦魇", {80, 80, 80, 80, 0, 10, 10}, json{{"listen_pipe", true}}, {}, 0.30},
      {"everything", "绝望", {80, 80, 20, 80, 60, 10, 60},
       json{{"anomaly_gaze", 100}, {"daily_situation", "restless"}, {"situation_day", 1}}, {"无脸纸面"}, 0.65},
  };
  for (const auto& c : cases) {
    Game g;
    g.platform.seed(77);
    g.run().difficulty = c.difficulty;
    g.run().stats = c.stats;
    g.run().active_relics = c.relics;
    g.run().current_location = "员工宿舍";
    for (auto it = c.flags.begin(); it != c.flags.end(); ++it) g.run().set_flag(flag_named(it.key()), it.value());
    // The formula is checked exactly first, so a failure below points at the draw and not at the
    // odds.
    EXPECT_NEAR(random_event_chance(g.run()), c.expected, 1e-9) << c.name;
    const int trials = 6000;
    int opened = 0;
    for (int i = 0; i < trials; ++i) {
      // Without this the incident could open once in the whole run and the rate would be near
      // zero.
      g.run().erase_flag(flag_random_event("hall_steps"));
      g.game.maybe_random_event("rest");
      if (g.s().modal.visible) {
        ++opened;
        g.game.close_modal();
      }
    }
    // At 0.32 about 1920 of 6000 should open. The standard error is about 0.006, so 0.02 leaves
    // room for over three of them.
    EXPECT_NEAR(opened / double(trials), c.expected, 0.02) << c.name;
  }
}

TEST(RandomEvents, EachHappensOncePerRunAndNeverAtTheGate) {
  Game g;
  g.run().set_stat(Stat::Yang, 10);
  g.run().set_flag(flag::anomaly_gaze, 100);
  g.run().current_location = "园区大门";
  for (int i = 0; i < 200; ++i) g.game.maybe_random_event("watch");
  EXPECT_FALSE(g.s().modal.visible);
  // The same run moves on, so the raised odds carry over from the gate.
  g.run().current_location = "废品仓库";
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) {
    g.game.maybe_random_event("warehouse");
    if (g.s().modal.visible) {
      EXPECT_TRUE(seen.insert(g.s().modal.modal_title).second) << g.s().modal.modal_title;
      g.game.close_modal();
    }
  }
  EXPECT_EQ(seen, (std::set<std::string>{"门外的脚步", "坏掉的收音机"}));
  EXPECT_TRUE(g.run().flag_bool(flag::resolving_random_event));
}
