// The simulator's player plans with the stamina the action rows say, and the rows say what
// doing the action takes: a row added to the table is costed without touching the player.
#include "actions/actions.h"
#include "actions/work.h"
#include "game_fixture.h"
#include "players.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

void on_game_screen(Game& g) {
  g.start("生存");
  g.game.close_modal();
  g.run().erase_flag(flag::daily_situation);
  g.run().set_flag(flag::situation_day, -1);
}

}  // namespace

TEST(PlayerCosts, EveryRowCostsThePlayerWhatItsOperationTakes) {
  for (const ActionInfo& a : actions()) {
    if (a.id == "work") continue;  // its orders carry the cost; below
    Game g;
    on_game_screen(g);
    RunState& r = g.run();
    r.set_stat(Stat::Stamina, 80);
    r.set_stat(Stat::Satiety, 100);  // no hunger on top of the action's own cost
    r.hour = 8;
    r.coins = 5000;
    const int before = r.stat(Stat::Stamina);
    (g.game.*(a.handler))();
    const int taken = std::max(0, before - g.run().stat(Stat::Stamina));
    EXPECT_EQ(taken, a.stamina) << a.id;
    EXPECT_EQ(players::stamina_cost(g.run(), g.game.meta(), a), a.stamina) << a.id;
  }
}

TEST(PlayerCosts, TheDaysWorkCostsTheCheapestOrderTheCraftAllows) {
  Game g;
  on_game_screen(g);
  const ActionInfo* work = find_action("work");
  ASSERT_NE(work, nullptr);
  const int shortcut = work_stamina_needed(g.run(), g.game.meta(), work_mode("shortcut"));
  EXPECT_EQ(players::stamina_cost(g.run(), g.game.meta(), *work), shortcut);
}

TEST(PlayerCosts, ARowTheTableGainsIsCostedFromTheRowAlone) {
  Game g;
  on_game_screen(g);
  // A row no player has heard of, made from a known one with its own cost.
  ActionInfo added = *find_action("gather");
  added.id = "dig_under_the_kiln";
  added.stamina = 17;
  EXPECT_EQ(players::stamina_cost(g.run(), g.game.meta(), added), 17);
  added.stamina = 0;
  EXPECT_EQ(players::stamina_cost(g.run(), g.game.meta(), added), 0);
}
