/*
 * Presses choices on open events and checks what reaches the run: stats, coins, time, items,
 * trust, flags and the next screen. Most cases start a run, show an event and press a choice by
 * its label, then compare the run with values taken before the press. Hour, coins and flags are
 * written after the run has started, so that starting it cannot overwrite them. The failure cases
 * at the end skip events: they write stats directly and call check_fail.
 */
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// A run on the game screen with an open event of one choice.
void open(Game& g, EventChoice c) {
  g.start("生存");
  g.game.show_event("测试", "正文", {std::move(c)});
}

}  // namespace

TEST(EventChoice, PressesInsideTheInputLockDoNothing) {
  Game g;
  EventChoice c("吃");
  c.effects = {{Stat::Satiety, 10}};
  open(g, c);
  const int before = g.run().stat(Stat::Satiety);
  const Button b = g.s().modal.modal_choices[0];
  EXPECT_FALSE(b.enabled);
  // Resolving the choice directly goes round the disabled button, which shows that the game itself
  // refuses it during the lock and does not rely on the screen to do so.
  g.game.resolve_event(std::get<EventChoice>(b.press));
  EXPECT_TRUE(g.s().modal.visible);
  EXPECT_EQ(g.run().stat(Stat::Satiety), before);
  g.choose("吃");
  EXPECT_EQ(g.run().stat(Stat::Satiety), std::min(100, before + 10));
}

TEST(EventChoice, TimeAndCostRefusalsChangeNothing) {
  // The rows sit on both sides of each limit. 21 + 2 = 23 is past 22:00 and refused, while 20 + 2
  // = 22 just fits. With 30 coins a cost of 45 is 15 short, while 45 coins pay it exactly and
  // leave 0.
  const struct {
    int hour, time, coins, cost;
    bool applied;
    const char* toast;
  } cases[] = {
      {21, 2, 80, 0, false, "时间太晚，无法在22:00前完成这项选择。请结束今天，或选择不消耗时间的选项。"},
      {20, 2, 80, 0, true, ""},
      {9, 0, 30, 45, false, "冥币不足，还差 15 冥币。"},
      {9, 0, 45, 45, true, ""},
  };
  for (const auto& c : cases) {
    Game g;
    EventChoice choice("做");
    choice.time = c.time;
    choice.cost = c.cost;
    choice.log = "做了。";
    open(g, choice);
    g.run().hour = c.hour;
    g.run().coins = c.coins;
    g.choose("做");
    // A refusal leaves the event open so that another choice can be made; closing it is the sign
    // that the choice was applied.
    EXPECT_EQ(!g.s().modal.visible, c.applied) << c.hour << " " << c.cost;
    if (c.applied) {
      EXPECT_EQ(g.run().hour, c.hour + c.time);
      EXPECT_EQ(g.run().coins, c.coins - c.cost);
      EXPECT_EQ(g.s().story_log.entries.back(), "做了。");
    } else {
      EXPECT_EQ(g.s().toast.text, c.toast);
      EXPECT_EQ(g.run().hour, c.hour);
      EXPECT_EQ(g.run().coins, c.coins);
    }
  }
}

TEST(EventChoice, ItemsTrustAndFlagsFollowTheirRules) {
  Game g;
  EventChoice c("收下");
  c.item = "旧手机";  // already held, not stackable
  c.items = {"断线钳", "半瓶清水"};
  // Removing something the bag does not hold must pass quietly and not stop the other effects.
  c.remove_item = "不存在的东西";
  // Trust is capped per companion: 5 ends as 3 for 小满 and 9 as 4 for 老陈, while 阿玉's 2 is under her
  // cap and stays.
  c.trust_of(Companion::Xiaoman) = 5;
  c.trust_of(Companion::Laochen) = 9;
  c.trust_of(Companion::Ayu) = 2;
  c.set_flags = {{flag::timing, true}, {flag::route_ready_bonus, true}};
  open(g, c);
  g.choose("收下");
  EXPECT_EQ(item_count(g.run(), "旧手机"), 1);
  EXPECT_EQ(item_count(g.run(), "断线钳"), 1);
  EXPECT_EQ(item_count(g.run(), "半瓶清水"), 1);
  EXPECT_EQ(g.run().trust_of(Companion::Xiaoman), 3);
  EXPECT_EQ(g.run().trust_of(Companion::Laochen), 4);
  EXPECT_EQ(g.run().trust_of(Companion::Ayu), 2);
  EXPECT_TRUE(g.run().flag_bool(flag::timing));

  Game shop;
  EventChoice buy("粗粮饼");
  buy.item = "粗粮饼";
  // Stackable lets a second copy in: one cake is pushed by hand, one is bought, and the count is
  // 2. Without it a held item is not added again, as with the phone above.
  buy.stackable = true;
  buy.cost = 20;
  open(shop, buy);
  shop.run().items.push_back("粗粮饼");
  shop.choose("粗粮饼");
  EXPECT_EQ(item_count(shop.run(), "粗粮饼"), 2);
}

TEST(EventChoice, TheSpiritGuardBlocksOneSevereBacklashPerRun) {
  Game g;
  g.game.meta().growth_levels[2] = 5;
  EventChoice c("冒险");
  // The guard drops the whole set of stat changes, so the gain of 5 Skill is lost along with the
  // losses. The coins are not stats and are still paid.
  c.effects = {{Stat::Sanity, -8}, {Stat::Yang, -4}, {Stat::Skill, 5}};
  c.coins = 30;
  open(g, c);
  const auto before = g.run().stats;
  const int coins = g.run().coins;
  g.choose("冒险");
  EXPECT_EQ(g.run().stats, before);
  EXPECT_EQ(g.run().coins, coins + 30);
  EXPECT_TRUE(g.run().flag_bool(flag::growth_spirit_guard_used));
  g.game.show_event("再来", "", {c});
  g.choose("冒险");
  // Index 3 of the stats is Sanity. The guard is spent, so the same choice now costs its full 8.
  EXPECT_EQ(g.run().stat(Stat::Sanity), before[3] - 8);
}

TEST(EventChoice, RandomEventResidueIsPaidOnce) {
  MetaProgress m;
  m.unlocked_endings = {"成为同事"};
  m.equipped_relics = {"无脸纸面"};
  Game g(false, &m);
  EventChoice c("看");
  open(g, c);
  // The flag marks the open event as a random one. Paying the 20 coins clears it, so the second
  // event, shown without it, pays nothing.
  g.run().set_flag(flag::resolving_random_event, true);
  const int coins = g.run().coins;
  g.choose("看");
  EXPECT_EQ(g.run().coins, coins + 20);
  EXPECT_FALSE(g.run().flag_bool(flag::resolving_random_event));
  g.game.show_event("店", "", {c});
  g.choose("看");
  EXPECT_EQ(g.run().coins, coins + 20);
}

TEST(EventChoice, DangerIsMarkedForTheSpiritSightedAtLowSanity) {
  Game g;
  g.start("生存");
  g.game.meta().growth_levels[2] = 4;
  g.run().set_stat(Stat::Sanity, 25);
  EventChoice heavy("重"), light("轻");
  // Both choices cost 5 Sanity. The heavy one also takes 4 Yang and is marked; the light one gives
  // 10 Yang and is not.
  heavy.effects = {{Stat::Sanity, -5}, {Stat::Yang, -4}};
  light.effects = {{Stat::Sanity, -5}, {Stat::Yang, 10}};
  g.game.show_event("选", "", {heavy, light});
  EXPECT_EQ(g.s().modal.modal_choices[0].text, "重\u3000⚠ 危险");
  EXPECT_EQ(g.s().modal.modal_choices[1].text, "轻");
}

TEST(EventChoice, AChoiceLeadsOnAndAnUnknownPlaceGoesNowhere) {
  Game g;
  g.start("生存");
  g.game.show_event("板", "", {{"去逃生板", false, {}, EscapeBoard{}}, {"去哪", false, {}, JumpLocation{"月球"}}});
  g.choose("去逃生板");
  EXPECT_EQ(g.s().modal.modal_title, "逃 生 计 划 板");
  g.game.show_event("板", "", {{"去哪", false, {}, JumpLocation{"月球"}}});
  g.choose("去哪");
  EXPECT_EQ(g.run().current_location, "员工宿舍");
}

TEST(Failure, AnExhaustedStatEndsTheRunInItsEnding) {
  const struct {
    // Several stats are at zero at once, so the rows test which ending wins. The last value at 100
    // comes before the rest; with it at 50, the zeros at index 1, 2 and 3 decide in that order,
    // each row lifting the one before.
    std::array<int, 7> stats;
    const char* ending;
  } cases[] = {
      {{50, 0, 0, 0, 0, 10, 100}, "名册上的新人"},
      {{50, 0, 0, 0, 0, 10, 50}, "空腹纸人"},
      {{50, 40, 0, 0, 0, 10, 50}, "灯灭之后"},
      {{50, 40, 40, 0, 0, 10, 50}, "成为同事"},
  };
  for (const auto& c : cases) {
    Game g;
    g.start("生存");
    g.run().stats = c.stats;
    g.game.check_fail();
    ASSERT_TRUE(g.s().ending.visible) << c.ending;
    EXPECT_EQ(g.s().ending.heading, std::string("终 · ") + c.ending);
    EXPECT_EQ(g.game.meta().unlocked_endings, (std::vector<std::string>{c.ending}));
  }
  Game tired;
  tired.start("生存");
  // Stamina is the exception: at 0 it brings a warning and the run goes on.
  tired.run().set_stat(Stat::Stamina, 0);
  tired.game.check_fail();
  EXPECT_FALSE(tired.s().ending.visible);
  EXPECT_EQ(tired.s().toast.text, "你已筋疲力尽，必须休息");
}
