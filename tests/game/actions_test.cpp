/*
 * Drives the game controller through its action entry point and compares the run it leaves behind
 * with worked numbers. Most tests put the run into an exact state by writing its fields directly,
 * call the action, then read the toast, the modal and the run. The table tests build a new game
 * for each row, so no row inherits the flags or clock of the one before. Refusals must leave the
 * run untouched, while accepted actions are checked for their cost, pay, hours and log text.
 * Prices are computed straight from run fields, without starting a day.
 */
#include "actions/locations.h"
#include "actions/shops.h"
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// Progress shared by the tests that start a real run. The refusal table starts runs in 生存, 梦魇 and
// 绝望 with it.
MetaProgress all_open() {
  MetaProgress m;
  m.unlocked_endings = {"空腹纸人"};  // not a guided first run
  m.completed_difficulties = {"生存", "梦魇"};
  return m;
}

// Call this after start and after the briefing is closed. A test that wants a situation sets both
// flags again afterwards, as the pay table does.
void calm_day(Game& g) {
  // A day without a situation card, so only the rules under test move the numbers.
  g.run().erase_flag(flag::daily_situation);
  // A situation counts for the day stored here, and -1 equals no day of a run.
  g.run().set_flag(flag::situation_day, -1);
}

}  // namespace

// Each row is built so that one gate refuses. The heal row leans on the coins of a new run: the
// price is 90 and the message says 10 are missing, so the run must open with 80. The late row
// starts work at 19:00, when the order cannot end by 22:00.
TEST(Dispatch, EveryGateRefusesWithItsMessageAndSpendsNothing) {
  const struct {
    const char* name;
    const char* action;
    const char* location;
    int hour;
    // In the run's own stat order. The rows show three of the places: the first is stamina (12, 14
    // and 21 are refused), the second is the fullness that the hunger gate reads, and the last is
    // suspicion.
    std::array<int, 7> stats;
    json flags;
    int identity;
    const char* difficulty;
    const char* message;
  } cases[] = {
      {"time", "listen", "园区食堂", 9, {80, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "当前时段无法进行：17:00后开放。你可以先完成其他行动，稍后再来。"},
      {"suspicion", "roster", "纸人工坊", 9, {80, 70, 80, 80, 0, 10, 75}, json::object(), 0, "生存",
       "主管正在严密监视你，暂时无法进行这个危险行动。先降低怀疑再回来。"},
      {"ban", "practice", "纸人工坊", 9, {80, 70, 80, 80, 0, 10, 10},
       json{{"ban_day", 1}, {"banned_action", "practice"}}, 0, "绝望",
       "主管今日明令禁止这个行动。禁令会在明天重新变化。"},
      {"done today", "work", "纸人工坊", 9, {80, 70, 80, 80, 0, 10, 10}, json{{"worked_day", 1}}, 0, "生存",
       "今天已经做过这个行动，明天可以再次进行。"},
      {"done for good", "bed", "员工宿舍", 9, {80, 70, 80, 80, 0, 10, 10}, json{{"key", true}}, 0, "生存",
       "这项调查已经完成，这里暂时没有新的线索。"},
      {"hunger", "kitchen", "园区食堂", 9, {80, 20, 80, 80, 0, 10, 10}, json::object(), 0, "梦魇",
       "你饿得发抖，必须先补充饱腹，才能进行重体力行动。"},
      {"late", "work", "纸人工坊", 19, {80, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "时间太晚，无法在22:00前完成这个行动。请结束今天，或选择耗时更短的行动。"},
      {"rest limit", "rest", "员工宿舍", 9, {80, 70, 80, 80, 0, 10, 10}, json::object(), 0, "梦魇",
       "今天的休息次数已经用完，继续休息也无法恢复体力。"},
      {"practice stamina", "practice", "纸人工坊", 9, {12, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "体力不足，无法继续练习。请先休息或使用恢复道具。"},
      {"heal coins", "heal", "镇上医馆", 9, {80, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "治疗需要 90 冥币，你还差 10 冥币。"},
      {"swap stamina", "swap_material", "纸人工坊", 9, {14, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "体力不足，无法搬动整捆纸料。请先休息或使用恢复道具。"},
      {"hill stamina", "hill", "后山乱葬岗", 17, {21, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存", "体力不足"},
      {"no key", "locker", "废品仓库", 9, {80, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "钥匙也许藏在宿舍"},
      {"no incense", "worship", "后山乱葬岗", 17, {80, 70, 80, 80, 0, 10, 10}, json::object(), 0, "生存",
       "你没有香"},
  };
  const MetaProgress meta = all_open();
  for (const auto& c : cases) {
    Game g(false, &meta);
    g.start(c.difficulty);
    g.game.close_modal();
    calm_day(g);
    g.run().current_location = c.location;
    g.run().hour = c.hour;
    g.run().stats = c.stats;
    // The name is wrapped in std::string because comparing two char pointers would compare
    // addresses. One rest already uses up the day's limit in 梦魇, whereas the 生存 run in the upkeep
    // test is still allowed a second.
    g.run().rest_uses_today = std::string(c.name) == "rest limit" ? 1 : 0;
    for (auto it = c.flags.begin(); it != c.flags.end(); ++it) g.run().set_flag(flag_named(it.key()), it.value());
    // Copied after the whole setup, so that any difference found below comes from the refused
    // action alone.
    const RunState before = g.run();
    g.game.act(c.action);
    EXPECT_EQ(g.s().toast.text, c.message) << c.name;
    EXPECT_FALSE(g.s().modal.visible) << c.name;
    EXPECT_EQ(g.run().hour, before.hour) << c.name;
    EXPECT_EQ(g.run().coins, before.coins) << c.name;
    EXPECT_EQ(g.run().stats, before.stats) << c.name;
    EXPECT_EQ(g.run(), before) << c.name << ": a refused action leaves no trace, not even a random event";
  }
}

// The same refusal as the "done today" row, but the first constructor argument makes this a phone
// game. The message then arrives as a titled window instead of a toast.
TEST(Dispatch, OnPhonesARefusalIsAWindow) {
  const MetaProgress meta = all_open();
  Game g(true, &meta);
  g.start("生存");
  g.game.close_modal();
  g.run().current_location = "纸人工坊";
  g.run().set_flag(flag::worked_day, 1);
  g.game.act("work");
  EXPECT_EQ(g.s().modal.modal_title, "暂时无法执行");
  EXPECT_EQ(g.s().modal.modal_text, "今天已经做过这个行动，明天可以再次进行。");
}

// The identity check comes before the other gates: at 08:00 the archive is closed, yet the check
// window opens first. Answering it resumes the archive action, which is then refused by the hour.
// The score goes from -25 to -25 + 6 = -19 and is not given back.
TEST(Dispatch, ASuspiciousWorkerIsCheckedBeforeDangerousSearches) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  g.start("生存");
  g.game.close_modal();
  g.run().current_location = "废品仓库";
  g.run().hour = 8;
  g.run().set_flag(flag::identity_score, -25);
  g.game.act("archive");
  ASSERT_EQ(g.s().modal.modal_title, "身份检查");
  g.choose("按规定接受盘问 · 身份＋6");
  // The check passes, then the time gate refuses the archive at 08:00; the check's cost stays.
  EXPECT_EQ(g.run().flag_int(flag::identity_score), -19);
  EXPECT_EQ(g.s().toast.text, "当前时段无法进行：17:00后开放。你可以先完成其他行动，稍后再来。");
  g.run().hour = 17;
  g.game.act("archive");
  EXPECT_NE(g.s().modal.modal_title, "身份检查");
}

// Each row takes one order and compares coins and stamina with their values just before. The order
// is picked by the mode its route carries, not by its label. Between the first two rows skill
// rises by 8 and pay by 312 - 240 = 72, nine coins a point, while the stamina cost stays at 24.
TEST(Work, PayFollowsTheWorkedNumbers) {
  const struct {
    const char* name;
    const char* situation;
    const char* mode;
    int skill;
    int coins_gained;
    int stamina_spent;
  } cases[] = {
      {"plain", "", "normal", 10, 240, 24},
      {"skill 18", "", "normal", 18, 312, 24},
      {"urgent", "urgent", "normal", 10, 300, 30},
      {"precision", "", "precision", 40, 739, 27},  // 30 − 3 at skill 30+
      {"favour", "", "shortcut", 10, 187, 13},
      {"stash", "", "stash", 10, 148, 21},
  };
  const MetaProgress meta = all_open();
  for (const auto& c : cases) {
    Game g(false, &meta);
    g.start("生存");
    g.game.close_modal();
    calm_day(g);
    g.run().set_flag(flag::run_trait, "thrifty");
    if (*c.situation) {
      g.run().set_flag(flag::daily_situation, c.situation);
      g.run().set_flag(flag::situation_day, g.run().day);
    }
    // With this flag set, the doll scene stays out of the pay table. The next test leaves it unset
    // and gets that scene on its first shift.
    g.run().set_flag(flag::doll, true);
    g.run().current_location = "纸人工坊";
    g.run().set_stat(Stat::Skill, c.skill);
    g.run().set_stat(Stat::Stamina, 100);
    const int coins = g.run().coins;
    g.game.act("work");
    ASSERT_EQ(g.s().modal.modal_title, "选择今日工坊订单") << c.name;
    for (const auto& b : g.s().modal.modal_choices)
      if (const auto* choice = std::get_if<EventChoice>(&b.press))
        if (choice->route && std::holds_alternative<WorkMode>(*choice->route) &&
            std::get<WorkMode>(*choice->route).mode == c.mode) {
          g.frames(0.35);
          g.game.resolve_event(*choice);
        }
    EXPECT_EQ(g.run().coins - coins, c.coins_gained) << c.name;
    EXPECT_EQ(100 - g.run().stat(Stat::Stamina), c.stamina_spent) << c.name;
    EXPECT_EQ(g.run().flag_int(flag::worked_day), 1) << c.name;
  }
}

// The order's label promises four hours, so ending at 11 means the day opened at 7.
TEST(Work, TheFirstShiftFindsTheFacelessDoll) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  g.start("生存");
  g.game.close_modal();
  g.run().current_location = "纸人工坊";
  g.game.act("work");
  g.choose("隐蔽订单 · 4小时 · 身份＋");
  ASSERT_EQ(g.s().modal.modal_title, "多出来的纸人");
  g.choose("藏进背包");
  EXPECT_EQ(item_count(g.run(), "无脸纸人"), 1);
  EXPECT_EQ(g.run().hour, 11);
}

// Rounding up happens after each factor and not once at the end, which the 假离厂证 row shows:
// rounding 45 only at the end would give a lower price than 35. On 绝望 the medicine costs 117 on
// day 1 and 147 on day 9, as 117 × 1.25 = 146.25 rounds up.
TEST(Prices, EveryFactorRoundsUp) {
  const struct {
    const char* difficulty;
    int day;
    const char* situation;
    int base;
    bool food, medicine;
    std::vector<std::string> relics;
    int expected;
  } cases[] = {
      {"梦魇", 1, "", 25, true, false, {}, 29},
      {"生存", 1, "shortage", 25, true, false, {}, 34},
      {"生存", 13, "", 100, false, false, {}, 125},
      {"绝望", 1, "", 90, false, true, {}, 117},
      {"绝望", 9, "", 90, false, true, {}, 147},
      {"生存", 1, "", 25, true, false, {"缺角饭票"}, 10},
      {"生存", 1, "black_market", 45, true, false, {"假离厂证"}, 35},  // 36.9 → 37, 34.04 → 35
      {"生存", 1, "clinic", 70, false, true, {}, 51},
  };
  for (const auto& c : cases) {
    Game g;
    g.run().difficulty = c.difficulty;
    g.run().day = c.day;
    g.run().active_relics = c.relics;
    if (*c.situation) {
      g.run().set_flag(flag::daily_situation, c.situation);
      g.run().set_flag(flag::situation_day, c.day);
    }
    // Food is tested before medicine, so a row with both set would be priced as food. No row sets
    // both.
    EXPECT_EQ(price(g.run(), g.game.meta(), c.base, c.food ? PriceKind::Food : c.medicine ? PriceKind::Medicine : PriceKind::Plain), c.expected) << c.difficulty << c.situation << c.base;
  }
  Game bribe;
  EXPECT_EQ(bribe_price(bribe.run(), bribe.game.meta()), 60);
  bribe.run().set_flag(flag::escape_plan, "disguise");
  EXPECT_EQ(bribe_price(bribe.run(), bribe.game.meta()), 45);
}

// One run goes through rest, practice and shopping in turn, so the order of the blocks matters.
// The first rest gives 30 stamina (10 to 40) and the second only 15 (40 to 55). Each window is
// closed before the next action.
TEST(Upkeep, RestPracticeAndTheShops) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  g.start("生存");
  g.game.close_modal();
  calm_day(g);
  g.run().set_stat(Stat::Stamina, 10);
  g.game.act("rest");
  EXPECT_EQ(g.run().stat(Stat::Stamina), 40);
  g.game.close_modal();
  g.game.act("rest");
  EXPECT_EQ(g.run().stat(Stat::Stamina), 55);
  EXPECT_EQ(g.run().rest_uses_today, 2);
  EXPECT_EQ(g.run().hour, 11);

  g.game.close_modal();
  g.run().current_location = "纸人工坊";
  // The lowest stamina that passes: practice costs 12 and is refused at exactly 12, so 13 is
  // accepted and leaves 1.
  g.run().set_stat(Stat::Stamina, 13);
  g.game.act("practice");
  EXPECT_EQ(g.run().stat(Stat::Stamina), 1);
  EXPECT_EQ(g.run().stat(Stat::Skill), 18);

  g.game.close_modal();
  g.run().current_location = "园区食堂";
  g.game.act("food_shop");
  ASSERT_EQ(g.s().modal.modal_title, "食堂补给窗口");
  g.run().coins = 100;
  g.choose("粗粮饼 · 45冥币");
  EXPECT_EQ(g.run().coins, 55);
  EXPECT_EQ(item_count(g.run(), "粗粮饼"), 1);
  EXPECT_EQ(g.run().flag_int(flag::meal_ticket_day), 1);
}

// The hours appear in three places that must agree: the button's hint, the clock and the sentence
// in the story log. Changing an action's duration means changing its log line too, since the whole
// line is compared.
TEST(Upkeep, TheKitchenAndTheWatchSayTheirHoursAsTheirButtonsDo) {
  const MetaProgress meta = all_open();
  const struct {
    const char* action;
    const char* location;
    const char* line;
  } cases[] = {
      {"kitchen", "园区食堂", "你在后厨刷了2小时的碗，换来一碗没有纸灰的饭。水池底下沉着几片没烧透的黄纸。"},
      {"watch", "园区大门", "你在大门内侧的阴影里蹲了2小时，把守卫换班的规律一条一条记了下来。"},
  };
  for (const auto& c : cases) {
    Game g(false, &meta);
    g.start("生存");
    g.game.close_modal();
    calm_day(g);
    g.run().current_location = c.location;
    EXPECT_EQ(action_hint(g.run(), g.game.meta(), *find_action(c.action)), "2小时") << c.action;
    const int hour = g.run().hour;
    g.game.act(c.action);
    EXPECT_EQ(g.run().hour, hour + 2) << c.action;
    const auto& log = g.s().story_log.entries;
    EXPECT_NE(std::find(log.begin(), log.end(), c.line), log.end()) << c.action;
  }
}
