/*
 * Checks the rules that change a run's numbers and pack: scaled stat changes, the cost of passing
 * hours, item and coin notices, and the use of supplies from the bag. The tests write stats, flags
 * or growth levels straight into the run or the meta progress, make one controller call, and
 * compare the result with figures worked out by hand. Tables of cases build a new game per row, so
 * once-per-run and once-per-day flags cannot leak from one row into the next. Notices are queued
 * by gains and appear when a frame is ticked.
 */
#include <gtest/gtest.h>

#include "core/items.h"
#include "fake_platform.h"
#include "game_controller.h"

using namespace greylamp;

namespace {

// The platform is declared before the controller because members are constructed in that order and
// the controller is built from it.
struct Game {
  FakePlatform platform;
  GameController game{platform};
  Game() { game.startup(); }
  RunState& run() { return game.run(); }
  // A situation is stored with the day it belongs to, so both flags are written together.
  void situation(const char* id) {
    run().set_flag(flag::daily_situation, id);
    run().set_flag(flag::situation_day, run().day);
  }
  // Moves the fake clock and the tick by the same sixtieth of a second, so both measures of time
  // agree.
  void frame() {
    platform.advance_usec(16667);
    game.tick(1.0 / 60);
  }
};

}  // namespace

TEST(Effect, GainsOfSuspicionAndPollutionFollowTheWorkedNumbers) {
  // Situation and trait raise a gain, spirit growth lowers it. With ash and second_sight 12
  // becomes 20, and two levels of spirit bring that to 20 × 0.9 = 18.
  const struct {
    const char* situation;
    const char* trait;
    int spirit;
    Stat stat;
    int delta;
    int expected;
  } cases[] = {
      {"ash", "", 0, Stat::Pollution, 12, 17},
      {"ash", "second_sight", 0, Stat::Pollution, 12, 20},
      {"ash", "second_sight", 2, Stat::Pollution, 12, 18},
      {"quiet", "", 0, Stat::Suspicion, 1, 1},
      {"inspection", "", 0, Stat::Suspicion, 12, 18},
      {"inspection", "", 0, Stat::Suspicion, -12, -12},  // losses are never scaled
      {"", "", 2, Stat::Pollution, 1, 0},                 // 0.9 floors a single point away
      {"", "second_sight", 0, Stat::Pollution, 10, 12},
  };
  for (const auto& c : cases) {
    Game g;
    if (*c.situation) g.situation(c.situation);
    if (*c.trait) g.run().set_flag(flag::run_trait, c.trait);
    g.game.meta().growth_levels[2] = c.spirit;
    // Starting at 50 keeps the results, from 38 to 70, away from the limits of 0 and 100, so
    // clamping cannot hide a wrong factor.
    g.run().set_stat(c.stat, 50);
    g.game.effect({{c.stat, c.delta}});
    EXPECT_EQ(g.run().stat(c.stat), 50 + c.expected)
        << c.situation << " " << c.trait << " spirit " << c.spirit << " " << c.delta;
  }
}

TEST(Effect, StatsStayWithinBounds) {
  Game g;
  g.run().set_stat(Stat::Yang, 95);
  g.run().set_stat(Stat::Stamina, 0);
  // 95 + 20 would be 115 and 0 − 5 would be −5; both are held at the limit.
  g.game.effect({{Stat::Yang, 20}, {Stat::Stamina, -5}});
  EXPECT_EQ(g.run().stat(Stat::Yang), 100);
  EXPECT_EQ(g.run().stat(Stat::Stamina), 0);
}

TEST(Effect, TheLastStandSavesOncePerRun) {
  Game g;
  // Level 5 of this growth enables the rescue. 5 − 10 would take satiety below zero; it is set to
  // 1 instead, at a price of 20 suspicion (30 to 50).
  g.game.meta().growth_levels[0] = 5;
  g.run().set_stat(Stat::Satiety, 5);
  g.run().set_stat(Stat::Suspicion, 30);
  g.game.effect({{Stat::Satiety, -10}});
  EXPECT_EQ(g.run().stat(Stat::Satiety), 1);
  EXPECT_EQ(g.run().stat(Stat::Suspicion), 50);
  EXPECT_TRUE(g.run().flag_bool(flag::growth_last_stand_used));
  // The flag is now set, so 1 − 10 falls through to 0.
  g.game.effect({{Stat::Satiety, -10}});
  EXPECT_EQ(g.run().stat(Stat::Satiety), 0);
  // A stat already at 0, or stamina, is never rescued.
  Game h;
  // A new game, since the first has already spent its rescue.
  h.game.meta().growth_levels[0] = 5;
  h.run().set_stat(Stat::Sanity, 0);
  h.game.effect({{Stat::Sanity, -3}});
  EXPECT_EQ(h.run().stat(Stat::Sanity), 0);
  EXPECT_FALSE(h.run().flag_bool(flag::growth_last_stand_used));
}

TEST(Time, ClockSatietyAndHourlyLinks) {
  const struct {
    int hour, hours, satiety, yang, expected_hour, expected_satiety, expected_stamina, expected_sanity;
  } cases[] = {
      {8, 2, 60, 60, 10, 56, 80, 90},
      {20, 4, 60, 60, 23, 52, 80, 90},   // never past 23
      {9, 3, 32, 60, 12, 26, 77, 90},    // hungry: stamina −3
      {9, 3, 60, 20, 12, 54, 80, 89},    // low yang: sanity −(3 ÷ 2)
      {9, 1, 60, 20, 10, 58, 80, 89},    // at least 1
  };
  for (const auto& c : cases) {
    Game g;
    g.run().hour = c.hour;
    // The first four values are stamina, satiety, yang and sanity.
    g.run().stats = {80, c.satiety, c.yang, 90, 0, 10, 10};
    // Satiety falls by 2 for each hour asked for, even when the clock stops early: 4 hours from 20
    // reach only 23 but still cost 8, from 60 to 52.
    g.game.time(c.hours);
    EXPECT_EQ(g.run().hour, c.expected_hour);
    EXPECT_EQ(g.run().stat(Stat::Satiety), c.expected_satiety);
    EXPECT_EQ(g.run().stat(Stat::Stamina), c.expected_stamina);
    EXPECT_EQ(g.run().stat(Stat::Sanity), c.expected_sanity);
  }
}

TEST(Time, TheBadgeWaivesTheFirstStepOfEachDay) {
  Game g;
  g.run().active_relics = {"明日工牌"};
  g.run().set_stat(Stat::Satiety, 60);
  // The first step of the day is free. The second costs 2 × 2 = 4, and the new day brings the
  // waiver back.
  g.game.time(1);
  EXPECT_EQ(g.run().stat(Stat::Satiety), 60);
  g.game.time(2);
  EXPECT_EQ(g.run().stat(Stat::Satiety), 56);
  g.run().day = 2;
  g.game.time(1);
  EXPECT_EQ(g.run().stat(Stat::Satiety), 56);
}

TEST(Time, TheLockdownPhaseAddsPressure) {
  Game g;
  g.run().difficulty = "梦魇";
  g.run().day = 11;  // 13 days: 11, 12, 13 are the lockdown
  EXPECT_TRUE(is_lockdown_phase(g.run()));
  g.run().stats = {80, 60, 60, 90, 0, 10, 10};
  // Satiety 58 and yang 60 are high enough to cost nothing by themselves, so the lost stamina
  // point and the added suspicion come from the lockdown.
  g.game.time(1);
  EXPECT_EQ(g.run().stat(Stat::Stamina), 79);
  EXPECT_EQ(g.run().stat(Stat::Suspicion), 11);
  g.run().day = 10;
  EXPECT_FALSE(is_lockdown_phase(g.run()));
}

TEST(Items, GainsQueueNoticesShownOneByOne) {
  Game g;
  g.game.add_item("安神药", 2);
  g.game.add_item("粗粮饼");
  g.game.gain_coins(0);
  g.game.gain_coins(45);
  g.game.add_item("粗粮饼", 0);
  // Five calls but three notices: a gain of zero coins or zero items queues nothing.
  EXPECT_EQ(g.game.screen().item_notice_queue, 3u);
  g.frame();
  const auto& n = g.game.screen().item_notice;
  ASSERT_TRUE(n.visible);
  EXPECT_EQ(n.item_notice_name, "安神药");
  EXPECT_EQ(n.item_notice_count, "本次获得 ×2    背包当前共 2 个");
  EXPECT_EQ(n.item_notice_button.text, "收进背包");
  // The press ends its frame, and the next notice follows at once.
  g.game.press(n.item_notice_button);
  EXPECT_EQ(g.game.screen().item_notice.item_notice_name, "粗粮饼");
  // Called directly, without a press, this only hides the notice; the next one needs a frame.
  g.game.dismiss_item_notice();
  EXPECT_FALSE(g.game.screen().item_notice.visible);
  g.frame();
  EXPECT_EQ(g.game.screen().item_notice.item_notice_name, "冥币收入");
  // The run began with 80 coins: 80 + 45 = 125.
  EXPECT_EQ(g.game.screen().item_notice.item_notice_count, "获得冥币 ×45\n当前持有 125 冥币");
  EXPECT_EQ(g.game.screen().item_notice.item_notice_button.text, "收下冥币");
}

TEST(Items, UsingASupplyAppliesItsBoostedEffects) {
  const struct {
    const char* item;
    const char* trait;
    int survival;
    const char* difficulty;
    int satiety_after, stamina_after;
  } cases[] = {
      {"粗粮饼", "", 0, "生存", 76, 58},
      {"粗粮饼", "thrifty", 0, "生存", 81, 59},      // 36 × 1.15 = 41.4, 8 × 1.15 = 9.2
      {"粗粮饼", "thrifty", 2, "生存", 85, 60},      // 38.88 → 39 → 44.85 → 45
      {"粗粮饼", "", 2, "绝望", 78, 58},             // 36 × 1.048 = 37.7 → 38
  };
  for (const auto& c : cases) {
    Game g;
    g.run().difficulty = c.difficulty;
    if (*c.trait) g.run().set_flag(flag::run_trait, c.trait);
    // Growth applies before the trait, rounding after each: stamina 8 × 1.08 = 8.64 → 9, then 9 ×
    // 1.15 = 10.35 → 10, so 50 becomes 60.
    g.game.meta().growth_levels[0] = c.survival;
    g.run().items = {c.item, c.item};
    g.run().stats = {50, 40, 60, 90, 0, 10, 10};
    // Opening the bag selects its first item, which the next call uses up.
    g.game.show_bag();
    g.game.use_selected_item();
    EXPECT_EQ(g.run().stat(Stat::Satiety), c.satiety_after) << c.trait << c.survival << c.difficulty;
    EXPECT_EQ(g.run().stat(Stat::Stamina), c.stamina_after) << c.trait << c.survival << c.difficulty;
    EXPECT_EQ(item_count(g.run(), c.item), 1);
    EXPECT_EQ(g.game.screen().toast.text, "已使用粗粮饼");
  }
}

TEST(Items, UseIsRefusedWhenItCannotHelp) {
  Game g;
  g.run().items = {"安神药", "旧手机"};
  g.run().set_stat(Stat::Sanity, 100);
  g.run().set_stat(Stat::Pollution, 0);
  g.game.show_bag();
  EXPECT_EQ(g.game.screen().bag.bag_use_button->text, "使用 安神药");
  // With sanity full and pollution at 0 nothing could improve, so the item is kept.
  g.game.use_selected_item();
  EXPECT_EQ(g.game.screen().toast.text, "当前状态很好，不需要使用这个物品");
  EXPECT_EQ(item_count(g.run(), "安神药"), 1);
  g.run().set_stat(Stat::Pollution, 5);  // pollution can still fall
  g.game.use_selected_item();
  EXPECT_EQ(item_count(g.run(), "安神药"), 0);
  EXPECT_EQ(g.run().stat(Stat::Pollution), 2);
  g.game.show_item_detail("旧手机");
  EXPECT_FALSE(g.game.screen().bag.bag_use_button.has_value());
  // The missing button is not the only guard: the call itself refuses too.
  g.game.use_selected_item();
  EXPECT_EQ(g.game.screen().toast.text, "这个物品不能直接使用");
}

TEST(Bag, ListsItemsInOrderOfFirstGainAndUnknownOnesAsEvidence) {
  Game g;
  g.run().items = {"粗粮饼", "[b]神秘[/b]", "粗粮饼"};
  // Known clues come from the run's flags, not from the items carried.
  g.run().set_flag(flag::timing, true);
  g.game.show_bag();
  const auto& bag = g.game.screen().bag;
  ASSERT_EQ(bag.slots.size(), 2u);
  EXPECT_EQ(bag.slots[0].text, "粗粮饼 ×2");
  EXPECT_EQ(bag.slots[0].icon.file, "items/supply_atlas.png");
  EXPECT_EQ(bag.slots[1].icon.file, "items/icons/evidence_envelope.png");
  EXPECT_NE(bag.bag_text.find("食物 · 数量 2"), std::string::npos);
  EXPECT_NE(bag.bag_text.find("[b]已知线索[/b]\n  • 守卫在 22:00 后换班"), std::string::npos);
  g.game.show_item_detail("[b]神秘[/b]");
  EXPECT_NE(g.game.screen().bag.bag_text.find("未分类 · 数量 1"), std::string::npos);
  // The bag text is markup, so tags inside an item's name must not reach it unchanged.
  EXPECT_EQ(g.game.screen().bag.bag_text.find("[b]神秘[/b]"), std::string::npos);
  g.run().items.clear();
  g.game.show_bag();
  EXPECT_EQ(g.game.screen().bag.bag_text, "[center][b]背包是空的[/b][/center]\n\n你没有携带任何物品。");
  EXPECT_FALSE(g.game.screen().bag.bag_use_button.has_value());
}
