/*
 * Table-driven tests of the controller's investigation actions, checking the hours, stats, coins,
 * items, flags and log lines they leave on a run. A case builds a fresh Game, brings it to fixed
 * numbers with settle, adds its own flags or items, then calls a handler directly or goes through
 * act by action name. Actions that open a modal are checked in two halves: what the search costs,
 * then what the picked choice adds. Expected stats come from plus, applied to MID or to a
 * snapshot. Settle has to run before any other setup, because it overwrites stats, coins, hour and
 * the situation flags.
 */
#include <map>

#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

using Handler = void (GameController::*)();
using Stats = std::array<int, 7>;

// Numbers far from the bounds, so no change is clipped and no hourly link fires.
constexpr Stats MID{60, 60, 60, 60, 20, 10, 20};

// A run at dusk on an ordinary day: no situation card and a trait that touches none of
// the numbers under test.
void settle(Game& g) {
  // Goes through the real menu, so the run exists from here on; the edits below would be lost if
  // they came before it.
  g.start("生存");
  g.game.close_modal();
  g.run().erase_flag(flag::daily_situation);
  // No run day equals -1, so neither the situation nor the opportunity counts as belonging to the
  // current day.
  g.run().set_flag(flag::situation_day, -1);
  g.run().set_flag(flag::opportunity_day, -1);
  g.run().set_flag(flag::run_trait, "veteran");
  g.run().stats = MID;
  // Leaves room for the longest search in these tables: three hours from 17 ends at 20, still on
  // the same day.
  g.run().hour = 17;
  g.run().coins = 200;
}

// Puts a situation card in force for today. The id and the day are written together because settle
// cleared the one and set the other to -1; call this after settle.
void situation(Game& g, const char* id) {
  g.run().set_flag(flag::daily_situation, id);
  g.run().set_flag(flag::situation_day, g.run().day);
}

// Adds changes to a copy and does not clamp, so an expectation holds just while the game clips
// nothing. Calls nest: for a two-hour search costing 10 stamina, the inner call gives 60 - 10 = 50
// and the outer takes 2 x 2 from satiety, 60 to 56.
Stats plus(Stats s, const StatChanges& changes) {
  for (const auto& [key, d] : changes) s[stat_slot(key)] += d;
  return s;
}

// The flags a choice may set; each choice must set exactly its own.
const char* const CLUE_FLAGS[] = {"timing", "truth", "pipe_blocked", "quota_relief", "son_signature"};

// Returns the set flags in the order of CLUE_FLAGS, not the order they were set. Expected lists
// must follow that order, as in truth before son_signature, or the vector comparison fails.
std::vector<std::string> clue_flags(const RunState& run) {
  std::vector<std::string> set;
  for (const char* f : CLUE_FLAGS)
    if (run.flag_bool(flag_named(f))) set.emplace_back(f);
  return set;
}

// Turns a bag into item totals, so comparisons ignore the order of items but still notice a
// duplicate or a lost copy.
std::map<std::string, int> counts(const std::vector<std::string>& items) {
  std::map<std::string, int> c;
  for (const auto& i : items) ++c[i];
  return c;
}

// Full button texts in display order. The comparison is stricter than Game::choose, which also
// accepts a label matching just the first line of a button.
std::vector<std::string> labels(const Game& g) {
  std::vector<std::string> out;
  for (const auto& b : g.s().modal.modal_choices) out.push_back(b.text);
  return out;
}

}  // namespace

// First half of an event: the handler charges its hours and cost, sets its marker and opens the
// modal. Clue flags and items must stay untouched until a choice is made.
TEST(Investigation, FirstTimeEventsSpendTimeAndCostThenAskForAChoice) {
  const struct {
    Handler handler;
    int hours;
    StatChanges cost;
    const char* marker;
    const char* title;
    std::vector<std::string> choices;
  } cases[] = {
      {&GameController::pipe, 1, {{Stat::Stamina, -5}}, "pipe_examined", "墙里的耳朵",
       {"贴耳偷听主管谈话", "用床单堵死管道"}},
      {&GameController::swap_material, 2, {{Stat::Stamina, -16}, {Stat::Yang, -3}, {Stat::Suspicion, 12}}, "material_scheme",
       "编号错误的纸料", {"把宣纸卖给外面的货郎", "替换今日要交的纸人"}},
      {&GameController::archive, 2, {{Stat::Stamina, -10}, {Stat::Sanity, -4}, {Stat::Suspicion, 8}}, "archive_searched",
       "没有离职的人", {"带走寻人启事", "抄下废料车路线"}},
      {&GameController::diagnose, 1, {}, "soul_diagnosed", "镜中的病人",
       {"让医生刮掉纸斑", "立刻重新封住镜子"}},
      {&GameController::gather, 2, {{Stat::Stamina, -9}, {Stat::Yang, -2}}, "grave_herbs", "墓碑后的白草",
       {"晒干制成安神香", "嚼碎草根恢复体力"}},
      {&GameController::bribe, 1, {{Stat::Suspicion, -12}}, "guard_bribed", "守卫的价码",
       {"询问换岗的空窗", "询问失踪员工的去向"}},
      {&GameController::guard_log, 2, {{Stat::Stamina, -8}, {Stat::Sanity, -4}, {Stat::Suspicion, 8}}, "guard_log_read",
       "最后一班岗", {"带走完整转卖记录", "只记下真相，留下证据"}},
      {&GameController::monitors, 2, {{Stat::Stamina, -7}, {Stat::Sanity, -5}, {Stat::Suspicion, 6}}, "monitor_replayed",
       "明天的监控", {"记下守卫转身的时刻", "追查画面中的自己"}},
      {&GameController::radio, 1, {{Stat::Yang, -4}, {Stat::Suspicion, 5}}, "radio_answered", "来自下一班的呼叫",
       {"回答：所有愿意走的人", "剪断电台电源"}},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    // A copy, since the handler works on the same run; the search itself must leave the bag
    // exactly as it was, order included.
    const auto items = g.run().items;
    (g.game.*c.handler)();
    SCOPED_TRACE(c.title);
    EXPECT_EQ(g.run().hour, 17 + c.hours);
    // Satiety falls by 2 for each hour on top of the listed cost. The archive search takes 2
    // hours, so satiety ends at 60 - 4 = 56 while sanity loses its own 4.
    EXPECT_EQ(g.run().stats, plus(plus(MID, c.cost), {{Stat::Satiety, -2 * c.hours}}));
    EXPECT_TRUE(g.run().flag_bool(flag_named(c.marker)));
    EXPECT_TRUE(clue_flags(g.run()).empty()) << "the choice, not the search, gives the clue";
    EXPECT_EQ(g.run().items, items);
    // An assertion rather than an expectation: without a modal the title and labels below mean
    // nothing. It ends the whole test, so later rows do not run.
    ASSERT_TRUE(g.s().modal.visible);
    EXPECT_EQ(g.s().modal.modal_title, c.title);
    EXPECT_EQ(labels(g), c.choices);
  }
}

// Second half of an event: the handler runs first and its results become the baseline, so each row
// lists just what the choice itself changes.
TEST(Investigation, EachEventChoiceAppliesItsOwnKeys) {
  const struct {
    Handler handler;
    const char* label;
    StatChanges effects;
    const char* item;
    std::vector<std::string> flags;
    int coins;
    int trust;  // to each of the three companions
  } cases[] = {
      {&GameController::pipe, "贴耳偷听主管谈话", {{Stat::Sanity, -6}}, "换班时刻表", {"timing"}, 0, 0},
      {&GameController::pipe, "用床单堵死管道", {{Stat::Yang, 3}}, "", {"pipe_blocked"}, 0, 0},
      {&GameController::swap_material, "把宣纸卖给外面的货郎", {{Stat::Pollution, 7}}, "", {}, 75, 0},
      {&GameController::swap_material, "替换今日要交的纸人", {{Stat::Sanity, -4}}, "", {"quota_relief"}, 0, 0},
      {&GameController::archive, "带走寻人启事", {{Stat::Sanity, -5}}, "寻人启事抄本", {"truth"}, 0, 0},
      {&GameController::archive, "抄下废料车路线", {}, "废料通道编号", {"timing"}, 0, 0},
      {&GameController::diagnose, "让医生刮掉纸斑", {{Stat::Pollution, -8}, {Stat::Sanity, -5}}, "", {}, 0, 0},
      {&GameController::diagnose, "立刻重新封住镜子", {{Stat::Yang, 5}}, "", {}, 0, 0},
      {&GameController::gather, "晒干制成安神香", {{Stat::Sanity, 5}}, "安神香", {}, 0, 0},
      {&GameController::gather, "嚼碎草根恢复体力", {{Stat::Stamina, 24}, {Stat::Pollution, 5}}, "褪色的纸蝶", {}, 0, 0},
      {&GameController::bribe, "询问换岗的空窗", {}, "换班时刻表", {"timing"}, 0, 0},
      {&GameController::bribe, "询问失踪员工的去向", {{Stat::Sanity, -6}}, "寻人启事抄本", {"truth"}, 0, 0},
      {&GameController::guard_log, "带走完整转卖记录", {{Stat::Sanity, -4}}, "转卖记录", {"son_signature"}, 0, 0},
      {&GameController::guard_log, "只记下真相，留下证据", {{Stat::Yang, 3}}, "", {"truth", "son_signature"}, 0, 0},
      {&GameController::monitors, "记下守卫转身的时刻", {}, "换班时刻表", {"timing"}, 0, 0},
      {&GameController::monitors, "追查画面中的自己", {{Stat::Pollution, 6}, {Stat::Sanity, -3}}, "", {}, 0, 0},
      {&GameController::radio, "回答：所有愿意走的人", {{Stat::Sanity, 4}, {Stat::Pollution, 4}}, "", {}, 0, 1},
      {&GameController::radio, "剪断电台电源", {{Stat::Yang, 6}}, "", {"pipe_blocked"}, 0, 0},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    (g.game.*c.handler)();
    // Taken after the handler, which has already charged time and cost. The choice adds no hours,
    // so no satiety loss appears in the expectation below.
    const Stats stats = g.run().stats;
    const int coins = g.run().coins;
    auto items = counts(g.run().items);
    const std::size_t log_size = g.s().story_log.entries.size();
    // Runs 21 frames first to get past the modal's input lock. A failure inside choose returns
    // from choose alone, so the checks below still run for that row.
    g.choose(c.label);
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(g.s().modal.visible);
    EXPECT_EQ(g.run().stats, plus(stats, c.effects));
    EXPECT_EQ(g.run().coins, coins + c.coins);
    // Rows without an item must skip this, because the increment would create a map entry that the
    // real bag lacks.
    if (*c.item) ++items[c.item];
    EXPECT_EQ(counts(g.run().items), items);
    // Compares the whole list, so a clue flag the row does not name fails the case as surely as a
    // missing one.
    EXPECT_EQ(clue_flags(g.run()), c.flags);
    // Trust is compared as an absolute value, which relies on a new run starting with 0 for all
    // three companions.
    EXPECT_EQ(g.run().trust_of(Companion::Xiaoman), c.trust);
    EXPECT_EQ(g.run().trust_of(Companion::Laochen), c.trust);
    EXPECT_EQ(g.run().trust_of(Companion::Ayu), c.trust);
    EXPECT_GT(g.s().story_log.entries.size(), log_size) << "every choice leaves a line in the log";
  }
}

// These searches open no modal: cost, flags, items and one log line are all in place when the
// handler returns. Paired rows vary one condition, such as the tunnel plan cutting the hill's
// stamina cost from 22 to 18, or a held card not being given twice.
TEST(Investigation, SearchesWithoutAnEventFinishAtOnce) {
  const struct {
    const char* name;
    Handler handler;
    json setup;
    std::vector<std::string> held;
    int hours;
    StatChanges cost;
    std::vector<std::string> flags;
    std::vector<std::string> gained;
  } cases[] = {
      {"bed", &GameController::bed, json::object(), {}, 1, {{Stat::Stamina, -5}}, {"key"}, {"生锈的小钥匙"}},
      {"roster", &GameController::roster, json::object(), {}, 2,
       {{Stat::Stamina, -12}, {Stat::Sanity, -10}, {Stat::Pollution, 12}, {Stat::Suspicion, 15}}, {"truth", "roster_checked"}, {}},
      {"warehouse", &GameController::warehouse, json::object(), {}, 2,
       {{Stat::Stamina, -14}, {Stat::Sanity, -5}, {Stat::Pollution, 4}}, {"cutter"}, {"断线钳"}},
      {"locker", &GameController::locker, json::object(), {"生锈的小钥匙"}, 2, {}, {"locker"},
       {"旧员工证", "安神香"}},
      {"locker with incense", &GameController::locker, json::object(), {"生锈的小钥匙", "安神香"}, 2, {},
       {"locker"}, {"旧员工证", "安神香"}},
      {"hill", &GameController::hill, json::object(), {}, 3, {{Stat::Stamina, -22}, {Stat::Sanity, -10}, {Stat::Pollution, 10}},
       {"tunnel"}, {}},
      {"hill on the tunnel plan", &GameController::hill, json{{"escape_plan", "tunnel"}}, {}, 3,
       {{Stat::Stamina, -18}, {Stat::Sanity, -10}, {Stat::Pollution, 10}}, {"tunnel"}, {}},
      {"hill on another plan", &GameController::hill, json{{"escape_plan", "disguise"}}, {}, 3,
       {{Stat::Stamina, -22}, {Stat::Sanity, -10}, {Stat::Pollution, 10}}, {"tunnel"}, {}},
      {"guard locker", &GameController::guard_locker, json::object(), {}, 2, {{Stat::Stamina, -10}, {Stat::Pollution, 4}},
       {"guard_locker_open"}, {"沾血的门卡"}},
      {"guard locker, card held", &GameController::guard_locker, json::object(), {"沾血的门卡"}, 2,
       {{Stat::Stamina, -10}, {Stat::Pollution, 4}}, {"guard_locker_open"}, {}},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    // Setup goes in before the snapshots below, so its flags are not counted as the search's own.
    for (auto it = c.setup.begin(); it != c.setup.end(); ++it) g.run().set_flag(flag_named(it.key()), it.value());
    for (const auto& i : c.held) g.run().items.push_back(i);
    auto items = counts(g.run().items);
    const auto flags_before = g.run().flags;
    const std::size_t log_size = g.s().story_log.entries.size();
    (g.game.*c.handler)();
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(g.s().modal.visible);
    EXPECT_EQ(g.run().hour, 17 + c.hours);
    EXPECT_EQ(g.run().stats, plus(plus(MID, c.cost), {{Stat::Satiety, -2 * c.hours}}));
    for (const auto& f : c.flags) EXPECT_TRUE(g.run().flag_bool(flag_named(f))) << f;
    // Counts rise from what was held: the row that starts with one incense expects two afterwards,
    // and the locker's key stays in the total.
    for (const auto& i : c.gained) ++items[i];
    EXPECT_EQ(counts(g.run().items), items);
    // Requires each listed flag to be a new entry and guards against extra ones: a stray flag
    // would make the map larger than expected.
    EXPECT_EQ(g.run().flags.size(), flags_before.size() + c.flags.size());
    EXPECT_EQ(g.s().story_log.entries.size(), log_size + 1);
  }
}

// The setup raises the flag that a first visit leaves behind, so the handler takes its repeat
// path. Change combines cost and reward: digging roots gives 10 satiety but takes two hours, so
// satiety ends at 60 + 10 - 4 = 66.
TEST(Investigation, RepeatableSearchesPayOrFeedWithoutAnEvent) {
  const struct {
    const char* name;
    Handler handler;
    json setup;
    const char* situation;
    int hours;
    StatChanges change;
    int coins;
    const char* log;  // empty: the line is the action's own
  } cases[] = {
      {"swap", &GameController::swap_material, json{{"material_scheme", true}}, "", 2,
       {{Stat::Stamina, -16}, {Stat::Yang, -3}, {Stat::Suspicion, 12}, {Stat::Pollution, 3}}, 30,
       "你再次偷换纸料，获得30冥币，但手指沾上洗不掉的黑浆。"},
      {"swap with relief", &GameController::swap_material,
       json{{"material_scheme", true}, {"quota_relief", true}}, "", 2,
       {{Stat::Stamina, -16}, {Stat::Yang, -3}, {Stat::Suspicion, 12}, {Stat::Pollution, 3}}, 45,
       "你再次偷换纸料，获得45冥币，但手指沾上洗不掉的黑浆。"},
      {"scrap", &GameController::warehouse, json{{"cutter", true}}, "", 2,
       {{Stat::Stamina, -14}, {Stat::Sanity, -5}, {Stat::Pollution, 4}}, 30, "你卖掉废料，获得 30 冥币。"},
      {"scrap on the black-market day", &GameController::warehouse, json{{"cutter", true}}, "black_market", 2,
       {{Stat::Stamina, -14}, {Stat::Sanity, -5}, {Stat::Pollution, 4}}, 45, "你卖掉废料，获得 45 冥币。"},
      {"old files", &GameController::archive, json{{"archive_searched", true}}, "", 2,
       {{Stat::Stamina, -10}, {Stat::Sanity, -4}, {Stat::Suspicion, 8}}, 20, ""},
      {"roots", &GameController::gather, json{{"grave_herbs", true}}, "", 2,
       {{Stat::Stamina, -9}, {Stat::Yang, -2}, {Stat::Satiety, 10}, {Stat::Pollution, 2}}, 0, ""},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    if (*c.situation) situation(g, c.situation);
    for (auto it = c.setup.begin(); it != c.setup.end(); ++it) g.run().set_flag(flag_named(it.key()), it.value());
    const auto items = g.run().items;
    const std::size_t log_size = g.s().story_log.entries.size();
    (g.game.*c.handler)();
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(g.s().modal.visible);
    EXPECT_EQ(g.run().hour, 17 + c.hours);
    EXPECT_EQ(g.run().stats, plus(plus(MID, c.change), {{Stat::Satiety, -2 * c.hours}}));
    // Quota relief and the black-market day each raise a payout from 30 to 45, so the total goes
    // from 230 to 245.
    EXPECT_EQ(g.run().coins, 200 + c.coins);
    EXPECT_EQ(g.run().items, items);
    // Must hold before back() is read below, otherwise the text compared could be an older line.
    ASSERT_EQ(g.s().story_log.entries.size(), log_size + 1);
    if (*c.log) {
      EXPECT_EQ(g.s().story_log.entries.back(), c.log);
    }
  }
}

// The procession multiplies all three effects by one and a half: 18, -12 and 6 become 27, -18 and
// 9. The black-market row shows that another situation does not do the same.
TEST(Investigation, WorshipBurnsOneIncenseAndTheProcessionStrengthensIt) {
  const struct {
    const char* situation;
    int sanity, pollution, yang;
  } cases[] = {
      {"", 18, -12, 6},
      {"procession", 27, -18, 9},
      {"black_market", 18, -12, 6},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    if (*c.situation) situation(g, c.situation);
    // Two sticks, so that using one can be told apart from using up the whole stack.
    g.run().items.insert(g.run().items.end(), 2, "安神香");
    g.game.worship();
    SCOPED_TRACE(c.situation);
    EXPECT_EQ(g.run().hour, 18);
    EXPECT_EQ(g.run().stats,
              plus(MID, {{Stat::Sanity, c.sanity}, {Stat::Pollution, c.pollution}, {Stat::Yang, c.yang}, {Stat::Satiety, -2}}));
    EXPECT_EQ(item_count(g.run(), "安神香"), 1);
    EXPECT_FALSE(g.s().modal.visible);
  }
}

// Goes through act by action name, where the handler tests call the methods directly, and expects
// a toast and an otherwise unchanged run.
TEST(Investigation, RefusalsOfTheirRowsChangeNothing) {
  const struct {
    const char* name;
    const char* action;
    int stamina;
    const char* plan;
    const char* toast;
  } cases[] = {
      {"locker without the key", "locker", 60, "", "钥匙也许藏在宿舍"},
      {"hill at 21 stamina", "hill", 21, "", "体力不足"},
      // The cheaper climb of the tunnel plan does not lower the bar.
      {"hill at 21 stamina on the tunnel plan", "hill", 21, "tunnel", "体力不足"},
      {"worship without incense", "worship", 60, "", "你没有香"},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    if (*c.plan) g.run().set_flag(flag::escape_plan, c.plan);
    // Slot 0 is stamina. 21 is one short of the hill's normal cost of 22, yet more than the 18 it
    // costs on the tunnel plan.
    g.run().stats[0] = c.stamina;
    // A full copy taken after the plan and stamina are set, so those edits are part of the
    // baseline and any later difference comes from act.
    const RunState before = g.run();
    g.game.act(c.action);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.s().toast.text, c.toast);
    EXPECT_EQ(g.run().hour, before.hour);
    EXPECT_EQ(g.run().stats, before.stats);
    EXPECT_EQ(g.run().items, before.items);
    EXPECT_EQ(g.run().coins, before.coins);
    EXPECT_EQ(g.run().flags, before.flags);
    EXPECT_FALSE(g.s().modal.visible);
  }
}

// Chains two searches on one run: bed supplies the key and locker needs it. A count of exactly 1
// means the locker neither consumes the key nor adds another.
TEST(Investigation, TheLockerLeavesTheBedsKeyInTheBag) {
  Game g;
  settle(g);
  g.game.bed();
  g.game.locker();
  EXPECT_EQ(item_count(g.run(), "生锈的小钥匙"), 1);
  EXPECT_TRUE(has_item(g.run(), "旧员工证"));
}

// The disguise plan takes a quarter off and the harder difficulty adds 15 percent: 60 becomes 45,
// or 69. With both, 69 x 0.75 = 51.75 is charged as 52, so cutting off the fraction would fail the
// last row.
TEST(Investigation, TheBribeCostsThePriceOnceForTheWholeRun) {
  const struct {
    const char* difficulty;
    const char* plan;
    int price;
  } cases[] = {
      {"生存", "", 60},
      {"生存", "disguise", 45},
      {"梦魇", "", 69},
      {"梦魇", "disguise", 52},
  };
  for (const auto& c : cases) {
    Game g;
    settle(g);
    // Written straight onto a run started on the other difficulty, so the price changes while
    // coins stay at 200 and stats at MID.
    g.run().difficulty = c.difficulty;
    g.run().set_flag(flag::escape_plan, c.plan);
    g.run().current_location = "园区大门";
    g.run().hour = 9;
    g.game.act("bribe");
    SCOPED_TRACE(std::string(c.difficulty) + c.plan);
    EXPECT_EQ(g.run().coins, 200 - c.price);
    EXPECT_EQ(g.run().stat(Stat::Suspicion), 20 - 12);
    // Answers the modal the bribe opened, so the second attempt starts from the plain game screen.
    g.choose("询问换岗的空窗");
    // Moves the day by hand, without end_day, so nothing else changes the coins. The refusal on
    // day 2 shows that the bribe is spent for the run and not just for the day.
    g.run().day = 2;
    g.run().hour = 9;
    g.game.act("bribe");
    EXPECT_EQ(g.run().coins, 200 - c.price);
    EXPECT_EQ(g.run().hour, 9);
    EXPECT_EQ(g.s().toast.text, "这项调查已经完成，这里暂时没有新的线索。");
  }
}

// On a mobile platform the choice opens a result modal, where the desktop cases end with none. Its
// text must add up both halves: the hour, satiety and stamina from the search, the sanity and
// timetable from the choice.
TEST(Investigation, OnPhonesThePipesChoiceReportsTheWholeSearch) {
  MetaProgress meta;
  meta.unlocked_endings = {"空腹纸人"};
  // The meta file is written before startup runs, so the controller starts with this progress
  // already on disk.
  Game g(true, &meta);
  settle(g);
  g.run().hour = 9;
  g.game.act("pipe");
  ASSERT_EQ(g.s().modal.modal_title, "墙里的耳朵");
  g.choose("贴耳偷听主管谈话");
  ASSERT_TRUE(g.s().modal.visible);
  EXPECT_EQ(g.s().modal.modal_title, "选择结果");
  const std::string& text = g.s().modal.modal_text;
  for (const char* change : {"耗时 1 小时", "饱腹 －2", "体力 －5", "理智 －6", "换班时刻表 ＋1"})
    EXPECT_NE(text.find(change), std::string::npos) << change << "\n" << text;
}
