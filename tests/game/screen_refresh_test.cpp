#include <gtest/gtest.h>

#include "game_fixture.h"
#include "persistence/meta_file.h"
#include "persistence/run_fields.h"
#include "persistence/save_file.h"
#include "players.h"
#include "screen_dump.h"

using namespace greylamp;
using greylamp::testing::ScreenDump;
using players::Policy;

namespace {

MetaProgress every_difficulty_open() {
  MetaProgress m;
  m.completed_difficulties = {"生存", "梦魇"};
  return m;
}

// Two tables that should show the same game, moved by players with the same seed.
struct Pair {
  players::Table a, b;
  Pair(bool mobile, const MetaProgress& profile, std::uint64_t seed)
      : a(mobile, &profile, false), b(mobile, &profile, false) {
    a.platform.seed(seed);
    b.platform.seed(seed);
    // The same runs get the same ids: the records are compared whole.
    a.platform.fixed_entropy = b.platform.fixed_entropy = seed;
  }
  // The screens, the runs and the records the two show after a move; the first difference.
  std::string difference() const {
    const std::string sa = ScreenDump::of(a.game->screen()), sb = ScreenDump::of(b.game->screen());
    if (sa != sb) return "the screens part at " + ScreenDump::first_difference(sa, sb);
    if (run_to_text(a.game->run()) != run_to_text(b.game->run())) return "the runs part";
    if (meta_to_text(a.game->meta()) != meta_to_text(b.game->meta())) return "the records part";
    return {};
  }
};

struct Case {
  Policy policy;
  bool mobile;
  const char* difficulty;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> CASES{
      {Policy::Tunnel, false, "生存"},   {Policy::Disguise, false, "绝望"}, {Policy::Waste, true, "生存"},
      {Policy::Ransom, false, "生存"},   {Policy::Alliance, true, "绝望"},  {Policy::Careful, false, "绝望"},
      {Policy::Careful, true, "生存"},   {Policy::Random, false, "生存"},   {Policy::Random, true, "绝望"},
  };
  return CASES;
}

// Plays both tables to the end of a run, comparing after every move; `prepare` sets the
// second one up the way under test. Returns the moves made.
template <class Prepare>
std::uint64_t play_in_step(const Case& c, std::uint64_t seed, Prepare prepare) {
  Pair p(c.mobile, every_difficulty_open(), seed);
  prepare(p.b);
  const std::string name = std::string(players::policy_info(c.policy).name) + (c.mobile ? " phone " : " desktop ") +
                           c.difficulty + " seed " + std::to_string(seed);
  std::uint64_t moves = 0;
  const auto step = [&](auto& pa, auto& pb) {
    pa.move(p.a);
    pb.move(p.b);
    ++moves;
    const std::string d = p.difference();
    EXPECT_TRUE(d.empty()) << name << ", move " << moves << ": " << d;
    return d.empty();
  };
  if (c.policy == Policy::Random) {
    players::RandomPlayer pa(seed, true), pb(seed, true);
    pa.difficulty = pb.difficulty = c.difficulty;
    while (moves < 6000 && !p.a.game->screen().ending.visible && step(pa, pb)) {}
  } else {
    players::PurposefulPlayer pa({c.policy, c.difficulty, seed}), pb({c.policy, c.difficulty, seed});
    while (moves < 6000 && !p.a.game->screen().ending.visible && step(pa, pb)) {}
  }
  return moves;
}

}  // namespace

// The refresh after every step leaves alone the parts whose pieces are as they were; a
// game that rewrites everything every time must show exactly the same, move for move.
TEST(ScreenRefresh, SkippingWhatIsUnchangedShowsWhatRewritingEverythingShows) {
  for (const auto& c : cases())
    for (const std::uint64_t seed : {3u, 8u}) {
      const auto moves = play_in_step(c, seed, [](players::Table& t) { t.game->set_full_refresh(true); });
      EXPECT_GT(moves, 50u);
    }
}

// The same with the menus, pauses, loads and restarts a person makes between runs.
TEST(ScreenRefresh, SkippingWhatIsUnchangedHoldsAcrossMenusLoadsAndRestarts) {
  for (const bool mobile : {false, true}) {
    Pair p(mobile, every_difficulty_open(), 5);
    players::RandomPlayer pa(5), pb(5);
    const GameController* full = nullptr;
    for (int move = 1; move <= 4000; ++move) {
      if (p.b.game.get() != full) {  // a restart makes a new controller
        full = p.b.game.get();
        p.b.game->set_full_refresh(true);
      }
      pa.move(p.a);
      pb.move(p.b);
      const std::string d = p.difference();
      ASSERT_TRUE(d.empty()) << (mobile ? "phone" : "desktop") << ", move " << move << ": " << d;
    }
  }
}

// A platform that keeps no saves, as the simulator's, plays the very same game; only the
// files are missing afterwards. The game, the script driver and the tests keep saving.
TEST(KeptSaves, APlatformThatKeepsNoSavesPlaysTheSameGame) {
  for (const auto& c : cases())
    play_in_step(c, 11, [](players::Table& t) {
      t.platform.discards_saves = true;
      EXPECT_FALSE(t.platform.keeps_saves());
    });
}

TEST(KeptSaves, APlatformThatKeepsNoSavesHasNoSaveAndItsRecordUnchanged) {
  int recorded = 0;
  for (const Policy policy : {Policy::Tunnel, Policy::Ransom, Policy::Careful}) {
    Pair p(false, every_difficulty_open(), 11);
    p.b.platform.discards_saves = true;
    const std::string profile = p.b.platform.read_text(META_FILE, 1 << 20).text;
    EXPECT_TRUE(p.a.platform.keeps_saves());
    players::PurposefulPlayer pa({policy, "生存", 11}), pb({policy, "生存", 11});
    bool saved = false;
    for (int move = 0; move < 6000 && !p.a.game->screen().ending.visible; ++move) {
      pa.move(p.a);
      pb.move(p.b);
      saved = saved || p.a.platform.file_exists(SAVE_FILE);
      ASSERT_FALSE(p.b.platform.file_exists(SAVE_FILE));
      ASSERT_FALSE(p.b.platform.file_exists(SAVE_BACKUP_FILE));
    }
    const std::string name(players::policy_info(policy).name);
    EXPECT_TRUE(saved) << name;
    EXPECT_TRUE(p.b.game->screen().menu.buttons[1].enabled) << name << ": a save taken counts as made";
    EXPECT_EQ(p.b.platform.read_text(META_FILE, 1 << 20).text, profile) << name;
    EXPECT_EQ(meta_to_text(p.b.game->meta()), meta_to_text(p.a.game->meta())) << name;
    if (p.a.platform.read_text(META_FILE, 1 << 20).text != profile) ++recorded;
  }
  EXPECT_GT(recorded, 0) << "no run recorded anything, so the record was never put to the test";
}
