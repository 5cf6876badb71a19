// The tables every feature adds rows to: actions, locations, shop stock, flag keys and the
// run's saved fields.
#include <fmt/format.h>

#include <set>

#include "actions/actions.h"
#include "actions/locations.h"
#include "actions/shops.h"
#include "core/flags.h"
#include "core/items.h"
#include "game_fixture.h"
#include "persistence/run_fields.h"
#include "persistence/save_file.h"

using namespace greylamp;
using greylamp::testing::Game;

// Checks the two tables against each other in both directions: an id a place offers must find a
// row, and a row must be offered somewhere. `offered` is one set across all places, so two places
// sharing an id fail as well.
TEST(ActionTable, EveryActionOfEveryPlaceHasOneRowAndAHandler) {
  // An id listed here must have a null handler and an id left out must have one, so a row that
  // gains its handler has to leave this set in the same change.
  const std::set<std::string_view> awaiting{};  // every action is carried out
  std::set<std::string_view> offered;
  for (const auto& l : locations())
    for (const auto& id : l.actions) {
      const ActionInfo* a = find_action(id);
      ASSERT_NE(a, nullptr) << l.key << " offers " << id << " without a row";
      EXPECT_TRUE(offered.insert(id).second) << id << " is offered twice";
      EXPECT_EQ(a->handler == nullptr, awaiting.count(id) == 1) << id;
      EXPECT_FALSE(content::text(a->label).empty()) << id;
    }
  for (const auto& a : actions()) EXPECT_TRUE(offered.count(a.id)) << a.id << " is offered nowhere";
  EXPECT_EQ(offered.size(), actions().size());
}

// The hint joins the row's hours with a price worked out for the current difficulty: the bribe of
// 60 becomes 69 in 梦魇 (60 × 1.15), and the healing of 90 becomes 117 in 绝望 (90 × 1.3).
TEST(ActionTable, HintsAreMadeFromTheRowAndTheCurrentPrice) {
  Game g;
  g.start("生存");
  const struct {
    const char* difficulty;
    const char* id;
    const char* hint;
  } cases[] = {
      {"生存", "rest", "2小时 · 每日次数有限"}, {"生存", "talk", "1小时"},
      {"生存", "food_shop", "价格见货单"},     {"生存", "escape", "赎身需要大量冥币"},
      {"生存", "heal", "3小时 · 90冥币"},      {"生存", "bribe", "1小时 · 60冥币"},
      {"梦魇", "bribe", "1小时 · 69冥币"},     {"绝望", "heal", "3小时 · 117冥币"},
  };
  for (const auto& c : cases) {
    // The run was started as 生存 and only its difficulty is rewritten, so a price kept from the
    // start would fail the last two cases.
    g.run().difficulty = c.difficulty;
    EXPECT_EQ(action_hint(g.run(), g.game.meta(), *find_action(c.id)), c.hint) << c.difficulty << c.id;
  }
}

TEST(ActionTable, DoneMarksFollowTheRow) {
  RunState r;
  const auto done = [&](const char* id) { return is_action_completed(r, *find_action(id)); };
  const auto daily = [&](const char* id) { return is_daily_action_done(r, *find_action(id)); };
  EXPECT_FALSE(done("bed"));
  r.set_flag(flag::key, true);
  EXPECT_TRUE(done("bed"));
  EXPECT_FALSE(daily("bed"));  // finished for the run, not for the day
  // The flag stores a day number, not a yes or no. Moving the day on below is enough to make the
  // mark lapse, with nothing to clear.
  r.set_flag(flag::worked_day, r.day);
  EXPECT_TRUE(done("work") && daily("work"));
  ++r.day;
  EXPECT_FALSE(done("work"));
  r.trust_of(Companion::Xiaoman) = 3;
  EXPECT_TRUE(done("talk") && !daily("talk"));
  r.set_stat(Stat::Skill, 100);
  EXPECT_TRUE(done("practice"));
}

TEST(ShopStock, CountersSellTheirRowsAtThePriceRule) {
  MetaProgress open;
  open.completed_difficulties = {"生存", "梦魇"};
  Game g(false, &open);
  g.start("绝望");
  ASSERT_EQ(g.run().difficulty, "绝望");
  g.game.close_modal();
  g.run().erase_flag(flag::situation_day);  // no situation moves today's prices
  g.run().coins = 1000;
  g.game.food_shop();
  const auto& choices = g.s().modal.modal_choices;
  // Stops before the indexing below, which relies on the count. `i` moves on only for canteen
  // rows, so their choices must come first and in stock order.
  ASSERT_EQ(choices.size(), 4u);
  int i = 0;
  for (const auto& s : stock()) {
    if (s.shop != Shop::Canteen) continue;
    EXPECT_EQ(choices[std::size_t(i++)].text, fmt::format("{} · {}冥币", s.item, price(g.run(), g.game.meta(), s)));
  }
  // 90 × 1.3, the same figure the heal hint shows for 绝望.
  EXPECT_EQ(price(g.run(), g.game.meta(), treatment()), 117);
}

TEST(FlagRegistry, EveryKeyIsNamedOnceAndPatternsCoverTheRest) {
  std::set<std::string_view> names;
  for (const auto& f : FLAG_REGISTRY) EXPECT_TRUE(names.insert(f.key.name()).second) << f.key.name();
  // A key passes by its exact name or by a pattern. `random_` is refused because nothing follows
  // the prefix, and `rule_no_name` because it lacks the ending.
  const struct {
    const char* key;
    bool registered;
  } cases[] = {
      {"worked_day", true},        {"random_hall_steps", true}, {"rule_no_name_verified", true},
      {"rule_no_name_false", true}, {"drill_quality_tunnel", true}, {"drill_tunnel", true},
      {"npc_visit_day_4", true},   {"random_", false},          {"workedday", false},
      {"rule_no_name", false},     {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_registered_flag(c.key), c.registered) << c.key;
  EXPECT_EQ(find_flag_pattern("drill_quality_tunnel")->kind, FlagKind::Int);
}

TEST(FlagRegistry, AKeyOutsideTheRegistryFailsInTests) {
  RunState r;
  // A misspelt key throws on reading as well as on writing, so a typo cannot pass as a flag that
  // is merely unset.
  EXPECT_THROW(r.set_flag(flag_named("timming"), true), std::logic_error);
  EXPECT_THROW((void)r.flag_bool(flag_named("truht")), std::logic_error);
  EXPECT_NO_THROW(r.set_flag(flag_named("timing"), true));
  EXPECT_TRUE(r.flag_bool(flag::timing));
}

TEST(FlagRegistry, AWholeRunWritesOnlyRegisteredKeys) {
  // The soak's random players touch every system that exists; whatever they leave on the
  // blackboard must be a key of the registry.
  Game g;
  g.start("生存");
  // `day` counts rounds of this loop and is not the run's own day. If the run ends early, the
  // flags it left are still checked.
  for (int day = 0; day < 3 && !g.game.has_run_ended(); ++day) {
    for (const char* place : {"纸人工坊", "废品仓库", "镇上医馆", "员工宿舍"}) {
      g.game.close_modal();
      g.game.change_location(place);
      for (const auto& id : find_location(place)->actions) {
        g.game.close_modal();
        g.game.act(std::string(id));
      }
    }
    g.game.close_modal();
    g.game.begin_night_sequence();
  }
  for (auto it = g.run().flags.begin(); it != g.run().flags.end(); ++it)
    EXPECT_TRUE(is_registered_flag(it.key())) << it.key();
}

namespace {

// Fills the fields with distinct values, so that one dropped or swapped on saving is likely to
// show in the comparison. The doubled 安神香 is there because the bag must keep repeats.
RunState mid_run() {
  RunState r;
  r.day = 9;
  r.hour = 19;
  r.coins = 1234;
  r.current_location = "后山乱葬岗";
  r.stats = {3, 0, 100, 41, 77, 58, 99};
  r.trust = {2, 4, 1};
  r.rest_uses_today = 1;
  r.current_npc = "老陈";
  r.items = {"旧手机", "安神香", "安神香", "断线钳", "无脸纸人"};
  r.run_id = "1767225600-42";
  r.difficulty = "梦魇";
  r.set_flag(flag::run_trait, "veteran");
  r.set_flag(flag::known_rules, json::array({"no_name", "bed_count"}));
  r.set_flag(flag_rule_verified("no_name"), true);
  r.set_flag(flag::sealed_location, "镇上医馆");
  r.set_flag(flag::identity_score, -35);
  r.dialogue_history = {{3, "小满", "“别答应。”"}, {8, "老陈", "十三秒。"}};
  return r;
}

RunState at_bounds() {
  RunState r;
  r.day = 11;  // the last day of 绝望, the longest a run of it lasts
  r.hour = 23;
  r.coins = 1'000'000'000;
  r.stats = {0, 100, 0, 100, 0, 100, 0};
  r.trust = {3, 4, 4};
  r.rest_uses_today = 100;
  r.items.clear();
  r.difficulty = "绝望";
  r.run_id = "x";
  return r;
}

}  // namespace

TEST(RunFields, WhatIsSavedLoadsBackToTheSameRun) {
  MetaProgress meta;
  meta.unlocked_endings = {"独自归途"};
  RunState with_relic = mid_run();
  with_relic.active_relics = {"明日工牌"};
  RunState fresh;
  fresh.run_id = "1-2";
  for (const RunState& run : {fresh, mid_run(), at_bounds(), with_relic}) {
    const RunState back = run_from_json(run_to_json(run), {meta, "legacy"});
    EXPECT_EQ(back, run) << run_to_json(run).dump();
  }
}

TEST(RunFields, SetUpSharesTheFileClampsAndRefusesUnknownFlags) {
  RunState r;
  // An empty answer means the set-up was accepted. Numbers out of range are pulled to their bound
  // and not refused: day 5000 becomes 1000, affection 9 becomes 小满's top trust of 3, and sanity
  // 150 becomes 100.
  EXPECT_EQ(apply_run_setup(r, json{{"day", 5000}, {"affection", 9}, {"stats", {{"理智", 150}, {"运气", 3}}}}), "");
  EXPECT_EQ(r.day, 1000);
  EXPECT_EQ(r.trust_of(Companion::Xiaoman), 3);
  EXPECT_EQ(r.stat(Stat::Sanity), 100);
  EXPECT_NE(apply_run_setup(r, json{{"flags", {{"timming", true}}}}), "");
  EXPECT_FALSE(r.flags.contains("timming"));
  EXPECT_EQ(apply_run_setup(r, json{{"flags", {{"timing", true}}}}), "");
  // A null value removes the flag. The call before had set it, which gives the check below
  // something to prove.
  EXPECT_EQ(apply_run_setup(r, json{{"flags", {{"timing", nullptr}}}}), "");
  EXPECT_FALSE(r.flags.contains("timing"));
}
