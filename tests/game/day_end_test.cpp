/*
 * Takes a day from its closing question through the night patrol and the order's settlement to the
 * next morning. Most tests write the run's stats and flags directly, call a single step, and read
 * back the run or the modal, story, toast or ending it leads to. One test walks the chain as a
 * player does: ending the day opens a modal, a choice there leads to the patrol, and the story
 * pages after it lead to the ending. Tests that need the game screen go through a shared setup
 * before changing the run.
 */
#include "days/night_patrol.h"
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// Progress with 生存 and 梦魇 completed, handed to the games that start on a harder difficulty as well
// as to those on 生存.
MetaProgress all_open() {
  MetaProgress m;
  m.unlocked_endings = {"空腹纸人"};
  m.completed_difficulties = {"生存", "梦魇"};
  return m;
}

// Closes any modal left from the start and clears the day's situation. The day of −1 matches no
// day these tests play, so no situation counts as already drawn for today.
void on_game_screen(Game& g, const char* difficulty = "生存") {
  g.start(difficulty);
  g.game.close_modal();
  g.run().erase_flag(flag::daily_situation);
  g.run().set_flag(flag::situation_day, -1);
}

}  // namespace

TEST(EndDay, AsksBeforeEndingEarlyOrWithTheOrderUndone) {
  const struct {
    int hour;
    bool worked;
    const char* title;
    const char* body_has;
  } cases[] = {
      {17, true, "确认结束今天", "现在是17:00。\n\n今天仍有可以利用的时间。"},
      {19, false, "确认结束今天", "今日指标尚未完成，直接休息会提高怀疑并损失状态。"},
      {18, true, "夜间巡逻", "今夜风险："},
  };
  const MetaProgress meta = all_open();
  for (const auto& c : cases) {
    Game g(false, &meta);
    on_game_screen(g);
    g.run().hour = c.hour;
    // The flag holds the day on which work was done, not a yes or no, so 1 counts for the run's
    // first day. With it set at 18:00 neither question is asked and the patrol opens directly.
    if (c.worked) g.run().set_flag(flag::worked_day, 1);
    g.game.end_day();
    EXPECT_EQ(g.s().modal.modal_title, c.title) << c.hour;
    EXPECT_NE(g.s().modal.modal_text.find(c.body_has), std::string::npos) << c.hour;
  }
}

TEST(EndDay, TheLastDayWarnsThatEndingItFails) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  on_game_screen(g, "绝望");
  g.run().day = 11;
  g.game.end_day();
  EXPECT_EQ(g.s().modal.modal_title, "最后一天 · 结束即失败");
  EXPECT_NE(g.s().modal.modal_text.find("你还没有锁定逃生计划。"), std::string::npos);
  g.game.close_modal();
  g.run().set_flag(flag::escape_plan, "tunnel");
  // One part of the tunnel plan is done, so the second warning must list just the two still
  // lacking.
  g.run().set_flag(flag::tunnel, true);
  g.game.end_day();
  EXPECT_NE(g.s().modal.modal_text.find("当前路线仍缺少：\n· 取得断线钳\n· 掌握守卫换班"), std::string::npos);
  // Giving up runs the night, and the morning after the last day ends the run.
  g.choose("放弃逃生并结束本轮");
  ASSERT_EQ(g.s().modal.modal_title, "夜间巡逻");
  g.choose("躲进床架夹层");
  ASSERT_TRUE(g.s().story.visible);
  g.read_pages();
  ASSERT_TRUE(g.s().ending.visible);
  EXPECT_EQ(g.s().ending.heading, "终 · 名册上的新人");
}

TEST(NightPatrol, RiskFollowsItsModifiers) {
  const struct {
    int suspicion, pollution;
    bool order_success;
    json flags;
    int expected;
  } cases[] = {
      {34, 0, true, json{{"xiaoman_patrol_cover_day", 1}, {"park_alert", 10}, {"worker_trust", 10}}, 0},
      {34, 0, false, json{{"park_alert", 10}, {"worker_trust", 10}}, 4},
      {60, 50, false, json{{"park_alert", 100}, {"worker_trust", 0}}, 8},  // clamped
      {24, 0, true, json{{"guard_bribed", true}, {"timing", true}, {"park_alert", 0}, {"worker_trust", 70}}, 0},
      {48, 0, true, json{{"park_alert", 50}, {"worker_trust", 35}, {"opportunity_patrol_cover_day", 1}}, 4},
  };
  // A fresh game for each row keeps one row's flags out of the next. The second row drops the
  // first one's patrol cover and completed order, and the risk goes from 0 to 4.
  for (const auto& c : cases) {
    Game g;
    g.run().set_stat(Stat::Suspicion, c.suspicion);
    g.run().set_stat(Stat::Pollution, c.pollution);
    g.run().set_flag(flag::last_order_success, c.order_success);
    for (auto it = c.flags.begin(); it != c.flags.end(); ++it) g.run().set_flag(flag_named(it.key()), it.value());
    EXPECT_EQ(night_patrol_risk(g.run()), c.expected) << c.suspicion << " " << c.flags.dump();
  }
}

TEST(NightPatrol, MethodsScoreAndSucceedAsOftenAsTheyShould) {
  Game g;
  g.run().set_stat(Stat::Skill, 50);
  EXPECT_EQ(patrol_score(g.run(), "bluff"), 4);
  g.run().set_flag(flag::run_trait, "second_sight");
  g.run().set_flag(flag::route_tunnel_quiet, true);
  EXPECT_EQ(patrol_score(g.run(), "hide"), 6);
  EXPECT_EQ(patrol_score(g.run(), "signal"), 7);
  // An id that names no method scores 0.
  EXPECT_EQ(patrol_score(g.run(), "nothing"), 0);

  // Score − risk of 1 succeeds half the time; measured over many nights with a fixed seed.
  const MetaProgress meta = all_open();
  Game night(false, &meta);
  on_game_screen(night);
  night.platform.seed(20261230);
  int successes = 0;
  const int nights = 4000;
  for (int i = 0; i < nights; ++i) {
    // Refilled each night so that the costs of failures cannot add up and end the run partway
    // through the count.
    night.run().stats = {80, 80, 80, 80, 0, 10, 10};
    night.run().set_flag(flag::night_patrol_risk, 2);
    night.game.resolve_night_patrol("hide");  // score 3
    // A failure raises suspicion, so a value still at the 10 set above marks a success.
    if (night.run().stat(Stat::Suspicion) == 10) ++successes;
  }
  ASSERT_FALSE(night.s().ending.visible);
  // The standard deviation over 4000 even draws is about 0.008, so 0.03 allows nearly four of
  // them, or 120 nights either side of 2000.
  EXPECT_NEAR(successes / double(nights), 0.5, 0.03);
}

TEST(NightPatrol, AFailureCostsAndLeavesAConsequence) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  on_game_screen(g);
  g.run().set_stat(Stat::Suspicion, 10);
  g.run().set_flag(flag::night_patrol_risk, 8);
  g.game.resolve_night_patrol("hide");  // score 3 never beats 8
  EXPECT_EQ(g.run().stat(Stat::Suspicion), 10 + 22);
  EXPECT_EQ(g.run().flag_int(flag::night_patrol_day), 1);
  EXPECT_EQ(g.s().toast.text, "夜间巡逻：留下痕迹");
  EXPECT_EQ(g.run().flag_int(flag::identity_score), -5);
  // The patrol ends in the night's record, which still carries day 1 because the morning has not
  // yet come.
  ASSERT_TRUE(g.s().story.visible);
  EXPECT_EQ(g.s().story.story_page_title, "第 01 夜 · 今日记录");
}

TEST(DailyOrder, SettlementRewardsAndEscalatingPenalties) {
  const struct {
    const char* difficulty;
    // The loss for each miss in a row. The 梦魇 figures are one and a half times those of 生存,
    // rounded down, and the 绝望 figures are double, all capped at 30: a third miss costs 15, 22 or
    // 30.
    std::vector<int> penalties;
  } cases[] = {
      {"生存", {9, 12, 15, 18, 21, 24, 27, 30, 30}},
      {"梦魇", {13, 18, 22, 27, 30}},
      {"绝望", {18, 24, 30}},
  };
  for (const auto& c : cases) {
    Game g;
    g.run().difficulty = c.difficulty;
    g.run().set_flag(flag::daily_order, "work");
    for (int p : c.penalties) {
      // The stats are refilled but the game is kept, so the count of misses carries over and the
      // loss grows. Starting at 100 makes the loss simply 100 minus what is left.
      g.run().stats = {80, 80, 100, 100, 0, 10, 0};
      g.game.evaluate_daily_order();
      EXPECT_EQ(100 - g.run().stat(Stat::Yang), p) << c.difficulty;
      EXPECT_EQ(100 - g.run().stat(Stat::Sanity), p) << c.difficulty;
    }
  }
  Game ok;
  ok.run().set_flag(flag::daily_order, "yang");
  ok.run().set_stat(Stat::Yang, 55);
  ok.run().set_stat(Stat::Suspicion, 20);
  // Earlier misses must be wiped by a success, or the next failure would resume at the higher
  // penalty.
  ok.run().set_flag(flag::missed_quota, 3);
  ok.game.evaluate_daily_order();
  EXPECT_EQ(ok.run().coins, 130);
  EXPECT_EQ(ok.run().stat(Stat::Suspicion), 15);
  EXPECT_EQ(ok.run().flag_int(flag::missed_quota), 0);
  // Forced work overrides the kind; a forger is saved exactly once.
  ok.run().set_flag(flag::forced_work_day, 1);
  // Yang at 100 would meet the stored order, so only the undone forced work can fail it. The first
  // call passes by spending the forgery, and the second, with that spent, fails.
  ok.run().set_stat(Stat::Yang, 100);
  ok.run().set_stat(Stat::Skill, 70);
  ok.game.evaluate_daily_order();
  EXPECT_TRUE(ok.run().flag_bool(flag::last_order_success));
  EXPECT_TRUE(ok.run().flag_bool(flag::forgery_used));
  ok.game.evaluate_daily_order();
  EXPECT_FALSE(ok.run().flag_bool(flag::last_order_success));
}

TEST(NextMorning, RecoveryCostsAndRolls) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  on_game_screen(g, "梦魇");
  g.run().day = 10;  // the next is 11 of 13: lockdown
  g.run().hour = 21;
  // The late hour and the used rest are set so that the morning's reset of both can be seen.
  g.run().rest_uses_today = 1;
  g.run().stats = {40, 60, 60, 60, 10, 10, 20};
  // The shared setup erased the situation, so yesterday's card is put back for the new draw to
  // avoid.
  g.run().set_flag(flag::daily_situation, "quiet");
  g.game.advance_to_next_day();
  g.frames(0.02);
  EXPECT_EQ(g.run().day, 11);
  EXPECT_EQ(g.run().hour, 7);
  EXPECT_EQ(g.run().rest_uses_today, 0);
  EXPECT_EQ(g.run().stat(Stat::Stamina), 88);
  EXPECT_EQ(g.run().stat(Stat::Satiety), 46);
  EXPECT_EQ(g.run().stat(Stat::Sanity), 56);
  EXPECT_NE(g.run().flag_text(flag::daily_situation), "quiet");  // never the same card twice running
  EXPECT_EQ(g.run().flag_int(flag::situation_day), 11);
  EXPECT_TRUE(g.s().story.visible);  // the briefing opened at the end of the frame
}
