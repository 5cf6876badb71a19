// The game's arithmetic as plain rules over the run and the meta record, with the worked
// numbers of the design.
#include "actions/work.h"
#include "core/effects.h"
#include "core/items.h"
#include "game_fixture.h"
#include "meta/endings.h"

using namespace greylamp;
using greylamp::testing::Game;

TEST(Rules, WorkPayAndStaminaFollowTheWorkedNumbers) {
  const struct {
    const char* situation;
    const char* mode;
    int skill;
    int pay;
    int stamina;
  } cases[] = {
      {"", "normal", 10, 240, 24},     {"", "normal", 18, 312, 24},   {"urgent", "normal", 10, 300, 30},
      {"", "precision", 40, 739, 27},  {"", "shortcut", 10, 187, 13}, {"", "stash", 10, 148, 21},
  };
  const MetaProgress meta;
  for (const auto& c : cases) {
    RunState r;
    // The trait is pinned to one whose text touches neither pay nor stamina; quick would take 3
    // off the stamina and veteran would add 12 % to the pay, shifting the table.
    r.set_flag(flag::run_trait, "thrifty");
    r.set_stat(Stat::Skill, c.skill);
    if (*c.situation) {
      r.set_flag(flag::daily_situation, c.situation);
      // A situation is stored with the day it belongs to, so the two flags are set as a pair.
      r.set_flag(flag::situation_day, r.day);
    }
    EXPECT_EQ(work_pay(r, meta, work_mode(c.mode)), c.pay) << c.mode << c.skill << c.situation;
    EXPECT_EQ(work_stamina_spent(r, meta, work_mode(c.mode)), c.stamina) << c.mode << c.skill << c.situation;
  }
}

TEST(Rules, EndingRewardsFollowTheWorkedNumbers) {
  const struct {
    const char* difficulty;
    int days;
    const char* title;
    bool is_new;
    std::vector<std::string> completed;
    int orders;
    Trust trust;
    int gain;
    int echoes;
  } cases[] = {
      {"生存", 15, "独自归途", false, {"生存"}, 0, {0, 0, 0}, 240, 1},
      {"生存", 10, "空腹纸人", false, {}, 0, {0, 0, 0}, 40, 1},
      {"绝望", 5, "灯灭之后", false, {}, 0, {0, 0, 0}, 5, 0},
      {"绝望", 5, "独自归途", false, {"绝望"}, 0, {0, 0, 0}, 320, 2},  // (120 + 40) × 2.0
      {"梦魇", 13, "纸人也会做梦", true, {"生存"}, 13, {3, 4, 4}, 755, 0},
      // A run that the night ended on day 4 counts 4 days, wherever its clock stands.
      {"生存", 4, "空腹纸人", false, {}, 0, {0, 0, 0}, 5, 0},
  };
  for (const auto& c : cases) {
    RunState r;
    // The clock stands one day past the count handed over, so a reward read from r.day would miss:
    // the first row gives 120 + 15 × 8 = 240, and sixteen days would make it 248.
    r.day = c.days + 1;
    r.difficulty = c.difficulty;
    r.trust = c.trust;
    r.set_flag(flag::orders_completed, c.orders);
    MetaProgress m;
    m.completed_difficulties = c.completed;
    const EndingReward reward = ending_reward(r, m, find_ending(c.title), c.is_new, c.days);
    EXPECT_EQ(reward.gain, c.gain) << c.title << " " << c.difficulty << " day " << c.days;
    EXPECT_EQ(reward.echoes, c.echoes) << c.title << " " << c.difficulty << " day " << c.days;
  }
}

// Results round to the nearest whole number: 29.9 ends as 30 and 11.5 as 12, so cutting off the
// fraction would fail here.
TEST(Rules, GainsScaleAndLossesDoNot) {
  RunState r;
  MetaProgress m;
  r.set_flag(flag::run_trait, "thrifty");
  m.growth_levels = {2, 0, 0};  // survival 2: +8 % on item gains
  EXPECT_EQ(item_boost(r, m, 25), 31);  // 25 × 1.08 = 27, × 1.15 = 31.05
  EXPECT_EQ(item_boost(r, m, -3), -3);
  r.difficulty = "绝望";                // the survival bonus weakens to 0.6 of itself
  EXPECT_EQ(item_boost(r, m, 25), 30);  // 25 × 1.048 = 26, × 1.15 = 29.9
  // This replaces thrifty, as the flag holds one trait. Its 15 % touches a rise in pollution, 10 ×
  // 1.15 = 11.5; a fall, or a gain in sanity, passes unchanged.
  r.set_flag(flag::run_trait, "second_sight");
  EXPECT_EQ(scaled_change(r, m, Stat::Pollution, 10), 12);
  EXPECT_EQ(scaled_change(r, m, Stat::Pollution, -10), -10);
  EXPECT_EQ(scaled_change(r, m, Stat::Sanity, 10), 10);
}

TEST(Rules, TheGameSaysItsOwnLinesForRelicsAndGrowth) {
  MetaProgress meta;
  meta.unlocked_endings = {"独自归途", "成为同事"};
  meta.equipped_relics = {"明日工牌", "无脸纸面"};
  meta.growth_levels = {0, 0, 5};
  Game g(false, &meta);
  g.start("生存");
  g.game.close_modal();
  const auto logged = [&](const std::string& text) {
    const auto& all = g.s().feedback_messages;
    return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  g.game.time(1);
  EXPECT_TRUE(logged("明日工牌替你记下了这次消耗，本次行动没有降低饱腹。"));
  // The event is shown directly instead of being drawn, so the flag that marks a random event is
  // set by hand before the choice resolves.
  g.run().set_flag(flag::resolving_random_event, true);
  EventChoice harsh("硬闯");
  harsh.effects = {{Stat::Sanity, -8}, {Stat::Yang, -5}};
  g.game.show_event("异象", "雾。", {harsh});
  g.choose("硬闯");
  EXPECT_TRUE(logged("通灵直觉替你挡下了这次严重的灵异反噬。"));
  EXPECT_TRUE(logged("无脸纸面吸收了残留阴气，你获得20冥币。"));
  EXPECT_TRUE(logged("你从异象残留中辨认出一份可用物资。"));
}

// Four rules are known but three are verified at first, so the text has to count the verified
// ones. The same record under the last ending yields an empty epilogue.
TEST(Rules, TheRulesEpilogueCountsTheRulesItNames) {
  RunState r;
  r.set_flag(flag::known_rules, json::array({"no_name", "bed_count", "lamp_shadow", "strange_food"}));
  for (const char* id : {"no_name", "bed_count", "lamp_shadow"}) r.set_flag(flag_rule_verified(id), true);
  EXPECT_NE(ending_epilogue(r, "独自归途").find("你带走了3条验证过的园区规则"), std::string::npos);
  r.set_flag(flag_rule_verified("strange_food"), true);
  EXPECT_NE(ending_epilogue(r, "独自归途").find("你带走了4条验证过的园区规则"), std::string::npos);
  EXPECT_EQ(ending_epilogue(r, "空腹纸人"), "");
}
