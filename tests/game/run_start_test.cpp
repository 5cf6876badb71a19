/*
 * Checks how a run opens and how its scripted days arrive: the start values, the first morning's
 * screen, the page reader, the daily briefing and the story-day choices. The tests drive a Game,
 * either through start or by setting the run's fields directly, and then read the run and the
 * screen model. Starting with false as the second argument leaves the opening chapter on screen. A
 * page still being typed takes two calls of story_next_page to leave, one to complete the text and
 * one to turn it, which is why those calls come in pairs.
 */
#include "core/lists.h"
#include "game_fixture.h"
#include "narrative/story_content.h"
#include "persistence/save_file.h"

using namespace greylamp;
using greylamp::testing::Game;

// The yang column can be traced through the rows: they agree with 母亲的旧护符 adding 12 and 空白名牌 taking
// 5 while adding 8 skill. In 生存 both count, 86 + 12 − 5 = 93. In 绝望, from 74, the single slot goes
// to the first relic listed, so 74 − 5 = 69 and the charm adds nothing.
TEST(NewRun, StartValuesFollowDifficultyGrowthAndRelics) {
  const struct {
    const char* difficulty;
    std::array<int, 3> growth;
    std::vector<std::string> relics;
    int stamina, satiety, yang, sanity, skill, suspicion;
  } cases[] = {
      {"生存", {0, 0, 0}, {}, 82, 74, 86, 90, 10, 10},
      {"生存", {3, 1, 1}, {}, 87, 79, 96, 90, 14, 10},
      {"梦魇", {3, 1, 1}, {}, 81, 73, 89, 85, 13, 15},  // 5 → 4, 4 → 3
      {"绝望", {0, 0, 0}, {"母亲的旧护符"}, 70, 62, 86, 78, 10, 22},
      {"绝望", {0, 0, 0}, {"空白名牌", "母亲的旧护符"}, 70, 62, 69, 78, 18, 22},  // one slot
      {"生存", {0, 0, 0}, {"空白名牌", "母亲的旧护符"}, 82, 74, 93, 90, 18, 10},
      {"生存", {0, 0, 5}, {"母亲的旧护符"}, 82, 74, 100, 90, 10, 10},  // clamped
  };
  for (const auto& c : cases) {
    MetaProgress m;
    // Relics hang on reached endings and the harder difficulties on completed ones, so both are
    // granted first; otherwise the rows would not start with what they name.
    m.unlocked_endings = {"名册上的新人", "灯灭之后", "成为同事"};
    m.completed_difficulties = {"生存", "梦魇"};
    m.growth_levels = c.growth;
    m.equipped_relics = c.relics;
    Game g(false, &m);
    g.start(c.difficulty, false);
    // The day's situation may take yang on its draw; undo it to compare the start values.
    RunState& r = g.run();
    int yang = r.stat(Stat::Yang);
    const std::string sit = r.flag_text(flag::daily_situation);
    if (sit == "rain") yang += 5;
    if (sit == "brownout") yang += 4;
    if (sit == "procession") yang += 3;
    EXPECT_EQ(r.difficulty, c.difficulty);
    // Adding the situation's loss back must not lift yang over the top of the scale, hence the cap
    // at 100. Comparing whole arrays shows every stat of a failing row at once; the fixed 0 is
    // pollution.
    EXPECT_EQ((std::array<int, 7>{r.stat(Stat::Stamina), r.stat(Stat::Satiety), std::min(100, yang), r.stat(Stat::Sanity),
                                  r.stat(Stat::Pollution), r.stat(Stat::Skill), r.stat(Stat::Suspicion)}),
              (std::array<int, 7>{c.stamina, c.satiety, c.yang, c.sanity, 0, c.skill, c.suspicion}))
        << c.difficulty << " " << c.relics.size();
    // Money and belongings are the same in each row, whatever the difficulty, growth or relics.
    EXPECT_EQ(r.coins, 80);
    EXPECT_EQ(r.items, (std::vector<std::string>{"旧手机", "半瓶清水"}));
  }
}

TEST(NewRun, TheKeyRelicOpensTheGuardRoomAndTheRunIsSaved) {
  MetaProgress m;
  m.unlocked_endings = {"不再等候"};
  m.equipped_relics = {"发黑的总钥匙"};
  Game g(false, &m);
  g.start("生存", false);
  EXPECT_TRUE(g.run().flag_bool(flag::old_guard_room));
  // The relic works through the flag checked above, and the map must already reflect it on the
  // first screen. Further down, buttons[1] is the menu's continue entry, enabled because starting
  // has written a save.
  EXPECT_TRUE(g.s().game.map_buttons[7].enabled);
  EXPECT_TRUE(g.platform.file_exists(SAVE_FILE));
  EXPECT_TRUE(g.s().menu.buttons[1].enabled);
  EXPECT_FALSE(g.s().menu.visible);
  EXPECT_TRUE(g.s().game.visible);
}

TEST(NewRun, DayOneOpensWithItsChapterAndBroadcast) {
  Game g;
  g.start("生存", false);
  ASSERT_TRUE(g.s().story.visible);
  EXPECT_EQ(g.s().story.story_page_title, "第一章 · 合同上的手印");
  EXPECT_EQ(g.s().story.story_page_indicator, "1 / 5");
  const auto& log = g.s().story_log.entries;
  ASSERT_GE(log.size(), 3u);
  EXPECT_NE(log[0].find("你来到员工宿舍"), std::string::npos);  // the rolls' lines were cleared
  EXPECT_NE(log[1].find("[b]第一天，07:00 · 生存模式[/b]"), std::string::npos);
  // The trait is drawn, so the line is compared by its beginning; rfind with position 0 matches at
  // the start of the string and nowhere else.
  EXPECT_EQ(log[2].rfind("[color=#8a6028]本轮特质：", 0), 0u);
  EXPECT_EQ(g.run().flag_text(flag::daily_order), "work");
  EXPECT_EQ(daily_order_text(g.run()), "完成一次纸人工作指标");
  // Reading to the end runs the StartDay finish, which logs the day's opening line without moving
  // the clock from 07:00.
  g.read_pages();
  EXPECT_FALSE(g.s().story.visible);
  EXPECT_NE(g.s().story_log.entries.back().find("第1天开始。"), std::string::npos);
  EXPECT_EQ(g.run().day, 1);
  EXPECT_EQ(g.run().hour, 7);
}

// Lists are compared by length and not by content, since a real run draws its trait and situation
// at random. The layouts differ by design: the npc panel belongs to the desktop screen and the
// bottom navigation to the mobile one.
TEST(NewRun, TheFirstMorningDrawnAheadIsTheScreenARealRunOpensOn) {
  for (const bool mobile : {false, true}) {
    const ScreenModel sample = first_morning_screen(mobile);
    Game g(mobile);
    g.start("生存", false);
    const ScreenModel& real = g.s();
    EXPECT_TRUE(sample.game.visible);
    EXPECT_TRUE(sample.story.visible);
    EXPECT_FALSE(sample.menu.visible);
    EXPECT_EQ(sample.story.story_page_title, real.story.story_page_title);
    EXPECT_EQ(sample.story.story_page_text, real.story.story_page_text);
    EXPECT_EQ(sample.game.day_label, real.game.day_label);
    EXPECT_EQ(sample.game.location_title, real.game.location_title);
    EXPECT_EQ(sample.game.location_picture, real.game.location_picture);
    EXPECT_EQ(sample.game.map_buttons.size(), real.game.map_buttons.size());
    EXPECT_EQ(sample.game.action_buttons.size(), real.game.action_buttons.size());
    EXPECT_EQ(sample.game.npc.has_value(), !mobile);
    EXPECT_EQ(sample.game.bottom_nav.empty(), !mobile);
    EXPECT_EQ(sample.story_log.entries.size(), real.story_log.entries.size());
  }
}

TEST(StoryReader, TypesAt38CharactersASecondAndTheFirstNextCompletes) {
  Game g;
  const std::string page(76 * 3, 'x');  // 76 visible characters of UTF-8 text
  std::string text;
  // At 38 characters a second, 76 characters take two seconds, so one second stops exactly
  // halfway. Each character is three bytes in UTF-8; a reader counting bytes would report 228.
  for (int i = 0; i < 76; ++i) text += "字";
  g.game.show_story_pages("标题", {text, "第二页"}, StoryFinish::StartDay);
  EXPECT_EQ(g.s().story.total_chars, 76u);
  g.frames(1.0);
  EXPECT_EQ(g.s().story.visible_chars, 38u);
  // Next on a half-typed page fills in the rest and stays there; the indicator still reads page 1
  // until the second call.
  g.game.story_next_page();
  EXPECT_EQ(g.s().story.visible_chars, 76u);
  EXPECT_EQ(g.s().story.story_page_indicator, "1 / 2");
  g.game.story_next_page();
  EXPECT_EQ(g.s().story.story_page_indicator, "2 / 2");
  EXPECT_EQ(g.s().story.story_page_next.text, "开始今天");
  EXPECT_TRUE(g.s().story.story_page_previous.enabled);
  g.game.story_previous_page();
  EXPECT_EQ(g.s().story.visible_chars, 0u);  // typed out again
  g.frames(2.0);
  EXPECT_EQ(g.s().story.visible_chars, 76u);
  g.game.show_story_pages("空", {}, StoryFinish::StartDay);
  EXPECT_EQ(g.s().story.story_page_title, "标题");  // an empty book opens nothing
}

TEST(StoryReader, NightPagesEndOnTheirOwnLabel) {
  Game g;
  g.game.show_story_pages("第 01 夜 · 今日记录", {"一", "二"}, StoryFinish::NightEnd);
  // The label depends on the page's position and the finish kind, not on typing: the first page is
  // still untyped here.
  EXPECT_EQ(g.s().story.story_page_next.text, "下一页");
  g.game.story_next_page();
  g.game.story_next_page();
  EXPECT_EQ(g.s().story.story_page_next.text, "迎接新一天");
}

// The same chapter falls on different days: the blackout on day 6 in 梦魇 and day 5 in 绝望. Past the
// end of a run the last chapter stays, as day 40 in 生存 shows.
TEST(Briefing, ChaptersFollowTheDifficultysMap) {
  const struct {
    const char* difficulty;
    int day;
    const char* title;
  } cases[] = {
      {"梦魇", 1, "第一章 · 合同上的手印"}, {"梦魇", 5, "第六章 · 没有出口的地图"},
      {"梦魇", 6, "停电章 · 十分钟"},       {"梦魇", 10, "封厂章 · 提前通知"},
      {"绝望", 5, "停电章 · 十分钟"},       {"绝望", 8, "封厂章 · 提前通知"},
      {"生存", 15, "最终章 · 最后点名"},    {"生存", 40, "最终章 · 最后点名"},
  };
  for (const auto& c : cases) {
    Game g;
    g.run().difficulty = c.difficulty;
    g.run().day = c.day;
    g.game.show_daily_intro();
    EXPECT_EQ(g.s().story.story_page_title, c.title) << c.difficulty << c.day;
  }
}

TEST(Briefing, TheBroadcastPageNamesTheDay) {
  Game g;
  g.run().difficulty = "绝望";
  g.run().day = 11;
  g.run().set_flag(flag::run_trait, "thrifty");
  g.run().set_flag(flag::daily_order, "yang");
  g.run().set_flag(flag::ban_day, 11);
  g.run().set_flag(flag::ban_name, "禁止前往后山");
  g.run().set_flag(flag::daily_situation, "quiet");
  g.run().set_flag(flag::situation_day, 11);
  g.game.show_daily_intro();
  // The last page carries another label, which ends the loop on the broadcast page however many
  // pages the chapter has.
  while (g.s().story.story_page_next.text == "下一页") {
    g.game.story_next_page();
    g.game.story_next_page();
  }
  const std::string& page = g.s().story.story_page_text;
  for (const char* part :
       {"第 11 天 / 11", "今日指标：结束今天时阳气不低于55", "今日局势：安静班次\n主管整日没有露面",
        "今日禁令：禁止前往后山", "本轮特质：惜物 · ", "最后一天：今天结束前必须主动执行逃生，否则会直接失败。"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  // A ready plan on the last day says so instead.
  g.run().set_flag(flag::escape_plan, "ransom");
  g.run().coins = 15000;
  g.game.show_daily_intro();
  while (g.s().story.story_page_next.text == "下一页") {
    g.game.story_next_page();
    g.game.story_next_page();
  }
  EXPECT_NE(g.s().story.story_page_text.find("最后一天：万金赎身已就绪。"), std::string::npos);
}

TEST(StoryDays, EachFiresOnItsDayOnce) {
  const struct {
    const char* difficulty;
    int day;
    const char* title;
    const char* choice;
    const char* item;
  } cases[] = {
      {"绝望", 3, "第三天 · 第一次清点", "把无脸纸人藏到空床", "清点红章"},
      {"绝望", 5, "第5天 · 全厂停电", "记下停电时刻", "换班时刻表"},
      {"生存", 7, "第7天 · 全厂停电", "帮助走廊里的伤员", "沾血的门卡"},
      {"绝望", 8, "第8天 · 封厂通知", "告诉所有人你的逃生计划", ""},
  };
  // Without these completions the harder rows could not start, and the assertion on the difficulty
  // below stops a row that fell back to another one.
  MetaProgress open;
  open.completed_difficulties = {"生存", "梦魇"};
  for (const auto& c : cases) {
    Game g(false, &open);
    g.start(c.difficulty, false);
    ASSERT_EQ(g.run().difficulty, c.difficulty);
    g.run().day = c.day;
    g.run().hour = 7;
    // The first row's choice needs a doll in the bag; the other rows simply carry it along.
    g.game.add_item("无脸纸人", 1, false);
    g.game.trigger_story_day();
    ASSERT_TRUE(g.s().modal.visible) << c.title;
    EXPECT_EQ(g.s().modal.modal_title, c.title);
    g.choose(c.choice);
    EXPECT_FALSE(g.s().modal.visible);
    if (*c.item) {
      EXPECT_EQ(item_count(g.run(), c.item), 1) << c.item;
    }
    // Still the same day, so a second trigger would show the event again if its first showing were
    // not remembered.
    g.game.trigger_story_day();
    EXPECT_FALSE(g.s().modal.visible) << "fired twice: " << c.title;
  }
}

TEST(StoryDays, TheCountHidesTheDollOnlyWhenItIsHeldAndUsesItUp) {
  for (const bool held : {false, true}) {
    Game g;
    g.start("生存", false);
    g.run().day = 3;
    if (held) g.game.add_item("无脸纸人", 1, false);
    g.game.trigger_story_day();
    // This refers into the open modal's own list, so it is read before the choice closes the
    // modal.
    const Button& hide = g.s().modal.modal_choices[0];
    ASSERT_EQ(first_line(hide.text), "把无脸纸人藏到空床");
    EXPECT_EQ(hide.locked, !held);
    if (!held) {
      EXPECT_EQ(hide.tooltip, "你的背包里没有无脸纸人。");
      continue;
    }
    g.choose("把无脸纸人藏到空床");
    EXPECT_EQ(item_count(g.run(), "无脸纸人"), 0);
    EXPECT_EQ(item_count(g.run(), "清点红章"), 1);
  }
}

TEST(StoryDays, TheBlackoutTeachesTheShiftGapAndTheClosureMovesEveryone) {
  Game g;
  g.start("生存", false);
  g.run().day = 7;
  g.game.trigger_story_day();
  // Set by the event itself, before an answer is chosen.
  EXPECT_TRUE(g.run().flag_bool(flag::timing));
  g.choose("记下停电时刻");
  g.run().day = 12;
  // Starts at the upper limit of 3 to show that the closure's extra point of trust does not pass
  // it, while the other two companions go up to 1.
  g.run().trust_of(Companion::Xiaoman) = 3;
  g.game.trigger_story_day();
  g.choose("告诉所有人你的逃生计划");
  EXPECT_EQ(g.run().trust_of(Companion::Xiaoman), 3);  // capped
  EXPECT_EQ(g.run().trust_of(Companion::Laochen), 1);
  EXPECT_EQ(g.run().trust_of(Companion::Ayu), 1);
}
