// The task record: which tabs a run shows, what each page says of the run, and the
// buttons that lead on from it.
#include <fmt/format.h>

#include "content/content.h"
#include "days/task_panel.h"
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

MetaProgress all_open() {
  MetaProgress m;
  m.unlocked_endings = {"空腹纸人"};  // not a guided first run
  return m;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> labels(const ScreenModel& s) {
  std::vector<std::string> out;
  for (const auto& b : s.modal.modal_choices) out.push_back(b.text);
  return out;
}

// ADD_FAILURE marks the test as failed but does not stop it, so a reference still has to be
// returned; the static button outlives the call and serves for that. Otherwise the reference
// points into `s`, and the first button with the label wins.
const Button& choice(const ScreenModel& s, const std::string& label) {
  for (const auto& b : s.modal.modal_choices)
    if (b.text == label) return b;
  static const Button none;
  ADD_FAILURE() << "no choice " << label;
  return none;
}

// get_if gives null for a button of another kind, and the route is optional, so a mismatch at any
// step yields false where std::get would throw. The order of the tests matters: `c` and `route`
// are checked before they are dereferenced.
template <class Route>
bool routes_to(const Button& b) {
  const auto* c = std::get_if<EventChoice>(&b.press);
  return c && c->route && std::holds_alternative<Route>(*c->route);
}

// A run on the game screen with its briefing read and nothing open over it.
void on_game_screen(Game& g, const char* difficulty = "生存") {
  g.start(difficulty);
  g.game.close_modal();
}

}  // namespace

// The guided run starts with three tabs and gains one a day from day 2 until all seven show on day
// 5. Either an ending already unlocked or another difficulty lifts that, which the last two cases
// take one at a time.
TEST(TaskPanel, TabsOpenDayByDayOnlyOnTheGuidedFirstRun) {
  const MetaProgress guided;
  const MetaProgress open = all_open();
  const struct {
    const MetaProgress* meta;
    const char* difficulty;
    int day;
    std::vector<std::string> tabs;
  } cases[] = {
      {&guided, "生存", 1, {"主线", "今日", "人物"}},
      {&guided, "生存", 2, {"主线", "今日", "人物", "规则"}},
      {&guided, "生存", 3, {"主线", "今日", "人物", "规则", "身份"}},
      {&guided, "生存", 4, {"主线", "今日", "人物", "规则", "身份", "秘密"}},
      {&guided, "生存", 5, {"主线", "今日", "人物", "规则", "身份", "秘密", "逃生"}},
      {&open, "生存", 1, {"主线", "今日", "人物", "规则", "身份", "秘密", "逃生"}},
      // Only 生存 guides a first run.
      {&guided, "梦魇", 1, {"主线", "今日", "人物", "规则", "身份", "秘密", "逃生"}},
  };
  for (const auto& c : cases) {
    RunState r;
    r.difficulty = c.difficulty;
    r.day = c.day;
    std::vector<std::string> tabs;
    for (const auto* s : shown_task_sections(r, *c.meta)) tabs.emplace_back(content::text(s->tab));
    EXPECT_EQ(tabs, c.tabs) << c.difficulty << " day " << c.day;
  }
}

TEST(TaskPanel, TheGuidedFirstDayShowsThreeTabsAndNoSupportButton) {
  Game g;
  on_game_screen(g);
  g.game.show_task_panel("people");
  const ScreenModel& s = g.s();
  ASSERT_TRUE(s.modal.visible);
  EXPECT_EQ(s.modal.modal_title, "人物委托");
  EXPECT_EQ(labels(s), (std::vector<std::string>{"主线", "今日", "人物", "返回游戏"}));
  EXPECT_EQ(choice(s, "人物").tone, Tone::Current);
  EXPECT_EQ(choice(s, "主线").tone, Tone::Plain);
  EXPECT_EQ(choice(s, "返回游戏").tone, Tone::Go);
  EXPECT_TRUE(routes_to<CancelEvent>(choice(s, "返回游戏")));
  // The groups cut the flat list of choices in order: the first 3 are the tabs in one row, the
  // last 1 is the return button. The counts have to add up to the 4 labels above.
  ASSERT_EQ(s.modal.choice_groups.size(), 2u);
  EXPECT_EQ(s.modal.choice_groups[0].count, 3u);
  EXPECT_EQ(s.modal.choice_groups[0].per_row, 3);
  EXPECT_EQ(s.modal.choice_groups[1].count, 1u);
  EXPECT_EQ(s.modal.choice_groups[1].per_row, 1);
  // The panel's own, shorter input lock.
  EXPECT_EQ(s.modal.unlock_at_ms, g.game.now_ms() + 180);
}

TEST(TaskPanel, TabsRouteToTheirSections) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  on_game_screen(g);
  g.game.show_task_panel("rules");
  const auto& choices = g.s().modal.modal_choices;
  // Seven tabs and the return button. With no tab held back, choice i stands for TASK_SECTIONS[i],
  // which the loop below relies on.
  ASSERT_EQ(choices.size(), 8u);
  for (std::size_t i = 0; i < TASK_SECTIONS.size(); ++i) {
    const auto& c = std::get<EventChoice>(choices[i].press);
    ASSERT_TRUE(c.route && std::holds_alternative<TaskSection>(*c.route));
    EXPECT_EQ(std::get<TaskSection>(*c.route).section, TASK_SECTIONS[i].id);
    EXPECT_EQ(choices[i].tone, TASK_SECTIONS[i].id == "rules" ? Tone::Current : Tone::Plain);
  }
}

TEST(TaskPanel, AnUnknownSectionShowsTodayUnderTheRecordsTitle) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  on_game_screen(g);
  // This id matches no section. The page text falls back to today's, but the title is the record's
  // own and no tab is marked as current.
  g.game.show_task_panel("../../save");
  EXPECT_EQ(g.s().modal.modal_title, "任务记录");
  EXPECT_EQ(g.s().modal.modal_text, task_section_text(g.run(), g.game.meta(), "today"));
  for (const auto& b : g.s().modal.modal_choices) EXPECT_NE(b.tone, Tone::Current) << b.text;
  EXPECT_EQ(labels(g.s()).back(), "返回游戏");
}

TEST(TaskPanel, MainShowsRemainingDaysCoinsCluesAndStanding) {
  const MetaProgress meta;
  // Remaining days are last day − day + 1, held at 0: with 15 days in 生存, day 1 gives 15, day 15
  // gives 1 and day 16 gives 0. 绝望 ends on day 11, which again gives 1.
  const struct {
    const char* difficulty;
    int day;
    const char* remaining;
  } cases[] = {
      {"生存", 1, "剩余天数：15\n"},
      {"生存", 15, "剩余天数：1\n"},  // the last day still counts itself
      {"绝望", 11, "剩余天数：1\n"},
      {"生存", 16, "剩余天数：0\n"},
  };
  for (const auto& c : cases) {
    RunState r;
    r.difficulty = c.difficulty;
    r.day = c.day;
    EXPECT_TRUE(has(task_section_text(r, meta, "main"), c.remaining)) << c.difficulty << " day " << c.day;
  }

  RunState r;
  r.difficulty = "绝望";
  r.coins = 420;
  r.set_flag(flag::tunnel, true);
  r.items.push_back("大门总钥匙");
  r.set_flag(flag::run_trait, "veteran");
  r.set_flag(flag::park_alert, 150);  // reads as its bound
  r.set_flag(flag::worker_trust, 12);
  r.set_flag(flag::anomaly_gaze, 7);
  const std::string text = task_section_text(r, meta, "main");
  // rfind with position 0 can match only at the very start, so this is a starts-with test that
  // does not search the whole page. The tests below use the same form.
  EXPECT_EQ(text.rfind("[b]在封厂前活着离开灰灯园[/b]", 0), 0u);
  EXPECT_TRUE(has(text, "当前冥币：420 / 15000\n"));
  EXPECT_TRUE(has(text, "已发现逃生线索：2 项\n"));
  EXPECT_TRUE(has(text, "本轮特质：老员工 · 工作收入提高12%，但夜巡更容易认出你的工号。"));
  EXPECT_TRUE(has(text, "[color=#9d3e43]园区警报：100[/color]"));
  EXPECT_TRUE(has(text, "[color=#65785f]员工信任：12[/color]"));
  EXPECT_TRUE(has(text, "[color=#765f72]异常注视：7[/color]"));
  EXPECT_TRUE(has(text, "调查园区、维持状态，并决定要独自离开还是帮助其他人。"));
}

TEST(TaskPanel, EscapeCluesCountTheFourFinds) {
  // Two flags and two items count, one each. In the third case two cutters still count once, so
  // timing 1 + cutters 1 = 2; the fourth has all four finds.
  const struct {
    bool tunnel, timing;
    std::vector<std::string> items;
    int clues;
  } cases[] = {
      {false, false, {}, 0},
      {true, false, {}, 1},
      {false, true, {"断线钳", "断线钳"}, 2},
      {true, true, {"断线钳", "大门总钥匙"}, 4},
      {false, false, {"旧员工证", "废料通道编号"}, 0},  // other plans' needs are not clues here
  };
  for (const auto& c : cases) {
    RunState r;
    r.set_flag(flag::tunnel, c.tunnel);
    r.set_flag(flag::timing, c.timing);
    r.items = c.items;
    EXPECT_EQ(escape_clue_count(r), c.clues) << c.tunnel << c.timing << c.items.size();
  }
}

TEST(TaskPanel, EachKindOfSecretCountsOnce) {
  // Kinds are counted, not pieces: the fourth case holds six papers of four kinds and gives 4. The
  // last case holds papers too, but none that can be traded.
  const struct {
    std::vector<std::string> items;
    int secrets;
  } cases[] = {
      {{"旧手机", "半瓶清水"}, 0},
      {{"监听管道图", "监听管道图"}, 1},
      {{"转卖记录", "寻人启事抄本", "换班时刻表"}, 3},
      {{"转卖记录", "转卖记录", "寻人启事抄本", "监听管道图", "换班时刻表", "换班时刻表"}, 4},
      {{"检修图残页", "小满的家书"}, 0},
  };
  const MetaProgress meta;
  for (const auto& c : cases) {
    RunState r;
    r.items = c.items;
    EXPECT_EQ(held_secret_count(r), c.secrets) << c.items.size();
    EXPECT_TRUE(has(task_section_text(r, meta, "secrets"), fmt::format("你携带着 {} 份可交易的秘密。", c.secrets)));
  }
}

TEST(TaskPanel, TodayFollowsTheOrderAndTheDaysCards) {
  const MetaProgress guided;
  const MetaProgress open = all_open();
  // Each case sets only the flags it is about and lists the pieces its page must and must not
  // hold. Several flags carry a day number, and their entry shows only while that number equals
  // the run's day: a ban_day of 2 is shown on day 2 and gone on day 3.
  const struct {
    const char* name;
    const MetaProgress* meta;
    const char* difficulty;
    int day;
    json flags;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"work not done", &open, "生存", 2, json{{"daily_order", "work"}},
       {"[b]完成一次纸人工作指标[/b]", "今天的纸人工作还没有交上去。", "完成状态：[color=#9d3e43]未完成[/color]",
        "完成可获得冥币并降低怀疑；失败会损失状态并提高怀疑。"},
       {"今日禁令", "今日局势", "今日机遇", "班组广播"}},
      {"work done", &open, "生存", 2, json{{"daily_order", "work"}, {"worked_day", 2}},
       {"今天的纸人工作已经交上去了。", "完成状态：[color=#65785f]已完成[/color]"}, {}},
      {"hunger", &open, "生存", 2, json{{"daily_order", "hunger"}},
       {"[b]结束今天时饱腹不低于50[/b]", "当前饱腹：", "完成状态："}, {"纸人工作"}},
      // The supervisor's pressure overrides the drawn order.
      {"forced", &open, "生存", 2, json{{"daily_order", "yang"}, {"forced_work_day", 2}},
       {"[b]主管施压：必须完成一次纸人工作[/b]", "今天的纸人工作还没有交上去。", "[color=#9d3e43]未完成[/color]"},
       {"当前阳气"}},
      {"ban", &open, "绝望", 2, json{{"ban_day", 2}, {"banned_action", "hill"}, {"ban_name", "禁止前往后山"}},
       {"[color=#9d3e43]今日禁令：禁止前往后山[/color]"}, {}},
      {"yesterday's ban", &open, "绝望", 3, json{{"ban_day", 2}, {"banned_action", "hill"}, {"ban_name", "禁止前往后山"}},
       {}, {"今日禁令"}},
      {"situation", &open, "生存", 2, json{{"daily_situation", "rain"}, {"situation_day", 2}},
       {"今日局势：阴雨封山\n暴雨冲断后山土路，今天无法进入乱葬岗。"}, {}},
      {"opportunity open", &open, "生存", 1,
       json{{"daily_opportunity", "overtime"}, {"opportunity_day", 1}, {"opportunity_done", false}},
       {"今日机遇：加班换名额\n完成一次纸人工作，替同组员工顶一班。\n奖励：获得60冥币，员工信任＋4\n状态：可选"}, {}},
      {"opportunity done", &open, "生存", 2,
       json{{"daily_opportunity", "quiet_rest"}, {"opportunity_day", 2}, {"opportunity_done", true}},
       {"今日机遇：静默时段", "状态：已完成"}, {"状态：可选"}},
      // The guided first run holds the opportunity back on its first day.
      {"guided day 1", &guided, "生存", 1, json{{"daily_opportunity", "overtime"}, {"opportunity_day", 1}}, {},
       {"今日机遇"}},
      {"broadcast answered", &open, "生存", 3, json{{"shift_broadcast_day", 3}},
       {"班组广播\n今天你已经对班组广播作出回应。"}, {}},
      {"broadcast yesterday", &open, "生存", 4, json{{"shift_broadcast_day", 3}}, {}, {"班组广播"}},
  };
  for (const auto& c : cases) {
    RunState r;
    r.difficulty = c.difficulty;
    r.day = c.day;
    // set_flag throws on a key outside the registry, so a misspelt name in the table cannot leave
    // a case quietly without its flag.
    for (const auto& [key, value] : c.flags.items()) r.set_flag(flag_named(key), value);
    const std::string text = task_section_text(r, *c.meta, "today");
    EXPECT_EQ(text.rfind("[b]", 0), 0u) << c.name;
    for (const auto& p : c.present) EXPECT_TRUE(has(text, p)) << c.name << ": " << p << "\n" << text;
    for (const auto& a : c.absent) EXPECT_FALSE(has(text, a)) << c.name << ": " << a << "\n" << text;
  }
}

TEST(TaskPanel, ABanNameFromTheSaveIsShownAsText) {
  RunState r;
  r.difficulty = "绝望";
  // The ban shows only when this equals the run's day, so it must be set for the name to reach the
  // page at all. The page then has to keep the words of the name, while its colour tag must not
  // come through as markup.
  r.set_flag(flag::ban_day, 1);
  r.set_flag(flag::ban_name, "[color=#000000]禁止[/color]");
  const std::string text = task_section_text(r, MetaProgress{}, "today");
  EXPECT_FALSE(has(text, "[color=#000000]"));
  EXPECT_TRUE(has(text, "禁止"));
}

TEST(TaskPanel, PeopleShowTrustKeyItemsAndTheNextStep) {
  const MetaProgress meta;
  // Trust is given in the order 小满, 老陈, 阿玉, with tops of 3, 4 and 4, so 5 and 6 are shown as 3 and
  // 4. Full trust without the flags finishes no route (second case), and neither does 小满's truth
  // at trust 2 (last case). Her letter is read from a flag, but the master key and the paper heart
  // are looked up among the items.
  const struct {
    Trust trust;
    json flags;
    std::vector<std::string> items;
    std::vector<std::string> present;
  } cases[] = {
      {{0, 0, 0}, json::object(), {},
       {"[b]小满\u3000信任 0 / 3[/b]\n家书未取得\n下一步：在员工宿舍与她交谈，了解真实身份",
        "[b]老陈\u3000信任 0 / 4[/b]\n总钥匙未取得\n下一步：在园区大门与他交谈，追查旧值班室",
        "[b]阿玉\u3000信任 0 / 4[/b]\n纸心未取得\n下一步：在食堂与她交谈，帮助她理解愿望",
        "已完成人物路线：0 / 3\n联合逃亡至少需要完成2条"}},
      {{3, 4, 4}, json{{"letter", true}}, {},
       {"家书已取得\n下一步：信任已足，继续调查寻人启事", "下一步：信任已足，继续调查旧值班室",
        "下一步：信任已足，继续寻找她的姓名纸", "已完成人物路线：0 / 3"}},
      // Trust beyond the scale shows at its top.
      {{5, 6, 4}, json{{"truth", true}, {"laochen_ready", true}, {"ayu_ready", true}}, {"大门总钥匙", "阿玉的纸心"},
       {"小满\u3000信任 3 / 3", "老陈\u3000信任 4 / 4", "下一步：路线完成，可以在终局中提供帮助",
        "总钥匙已取得\n下一步：路线完成，老陈已经准备离开", "纸心已取得\n下一步：路线完成，阿玉已经挣脱姓名纸",
        "已完成人物路线：3 / 3"}},
      // Truth without the trust is not yet a finished route.
      {{2, 0, 0}, json{{"truth", true}}, {}, {"下一步：在员工宿舍与她交谈，了解真实身份", "已完成人物路线：0 / 3"}},
  };
  for (const auto& c : cases) {
    RunState r;
    r.trust = c.trust;
    for (const auto& [key, value] : c.flags.items()) r.set_flag(flag_named(key), value);
    r.items = c.items;
    const std::string text = task_section_text(r, meta, "people");
    for (const auto& p : c.present) EXPECT_TRUE(has(text, p)) << p << "\n" << text;
  }
}

TEST(TaskPanel, IdentityNamesTheStandingAndWhatItDoes) {
  const struct {
    int score;
    const char* name;
    const char* description;
  } cases[] = {
      {24, "模范员工", "白天更容易取得主管信任；正常工作额外获得8%冥币。"},
      {0, "普通员工", "维持正常工作与低调行动，避免身份记录被主管标红。"},
      {-26, "可疑员工", "危险调查更易受检查；但可疑身份更容易接触地下情报。"},
  };
  for (const auto& c : cases) {
    RunState r;
    r.set_flag(flag::identity_score, c.score);
    const std::string text = task_section_text(r, MetaProgress{}, "identity");
    EXPECT_EQ(text.rfind("[b]员工身份记录[/b]", 0), 0u);
    // Name, score and description are searched as one piece, so their order and line breaks are
    // checked too. A negative score prints with its sign, as in -26.
    EXPECT_TRUE(has(text, fmt::format("当前身份：{}\n身份分：{}\n{}", c.name, c.score, c.description))) << text;
  }
}

TEST(TaskPanel, EscapeShowsThePlansConditionsAndReadiness) {
  const MetaProgress meta;
  // Two things decide readiness: the plan's conditions and its window. The tunnel at 3 / 3 still
  // waits on day 6 of 生存, where the window opens on day 7, yet it is ready on day 6 of 梦魇. The
  // ransom has no such wait, but the sum depends on the difficulty: 10000 coins suffice in 生存,
  // while 12000 fall short of the 15000 in 绝望.
  const struct {
    const char* name;
    const char* difficulty;
    int day;
    int coins;
    json flags;
    std::vector<std::string> items;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"no plan", "生存", 5, 80, json::object(), {},
       {"[b]逃生条件[/b]", "[color=#9d3e43]尚未锁定主计划。[/color]",
        "◇ 后山隧道\n◇ 大门伪装\n◇ 废料运输车\n◇ 万金赎身\n◇ 联合逃亡"},
       {"真实条件"}},
      {"tunnel half way", "生存", 5, 80, json{{"escape_plan", "tunnel"}, {"tunnel", true}, {"route_event_stage", 1}},
       {},
       {"[b]后山隧道[/b]", "真实条件：1 / 3\n[color=#9d3e43]仍有条件未完成。[/color]", "备用计划：无",
        "路线准备事件：1 / 3（只影响风险，不是通关条件）", "[color=#65785f]✓ 已完成[/color]\u3000发现后山隧道",
        "[color=#9d3e43]○ 未完成[/color]\u3000取得断线钳", "[color=#9d3e43]○ 未完成[/color]\u3000掌握守卫换班",
        "注意：条件完成不会自动通关。请点击下方“立即执行”，或前往园区大门选择“尝试逃离”。"},
       {"赎身进度", "尚未锁定"}},
      {"tunnel before the blackout", "生存", 6, 80,
       json{{"escape_plan", "tunnel"}, {"tunnel", true}, {"timing", true}, {"backup_plan", "ransom"}}, {"断线钳"},
       {"真实条件：3 / 3\n条件已齐，等待第7天逃生窗口。", "备用计划：万金赎身"}, {"逃生已就绪"}},
      {"tunnel ready", "梦魇", 6, 80, json{{"escape_plan", "tunnel"}, {"tunnel", true}, {"timing", true}}, {"断线钳"},
       {"真实条件：3 / 3\n[color=#65785f]逃生已就绪，可以立即执行。[/color]"}, {"等待"}},
      // The ransom's window is open on any day.
      {"ransom ready", "生存", 1, 10000, json{{"escape_plan", "ransom"}}, {},
       {"[b]万金赎身[/b]", "逃生已就绪", "✓ 已完成[/color]\u3000积攒全部赎身冥币\n赎身进度：10000 / 10000 冥币"}, {}},
      {"ransom short", "绝望", 3, 12000, json{{"escape_plan", "ransom"}}, {},
       {"仍有条件未完成。", "赎身进度：12000 / 15000 冥币"}, {}},
  };
  for (const auto& c : cases) {
    RunState r;
    r.difficulty = c.difficulty;
    r.day = c.day;
    r.coins = c.coins;
    for (const auto& [key, value] : c.flags.items()) r.set_flag(flag_named(key), value);
    r.items = c.items;
    const std::string text = task_section_text(r, meta, "escape");
    for (const auto& p : c.present) EXPECT_TRUE(has(text, p)) << c.name << ": " << p << "\n" << text;
    for (const auto& a : c.absent) EXPECT_FALSE(has(text, a)) << c.name << ": " << a << "\n" << text;
  }
}

TEST(TaskPanel, RulesListKnownRulesInDiscoveryOrderWithTheirState) {
  const MetaProgress meta;
  RunState r;
  // Before a rule is known the page keeps its title but leaves out the verified count altogether.
  const std::string empty = task_section_text(r, meta, "rules");
  EXPECT_EQ(empty.rfind("[b]园区规则[/b]", 0), 0u);
  EXPECT_FALSE(has(empty, "已验证"));

  // The order of this list is the order of discovery. Two of the four rules are verified, one is
  // disproved and bed_count has neither flag, so it is shown as still to be tested. The page
  // counts 2 / 4: the disproved rule is part of the 4 but not of the 2.
  r.set_flag(flag::known_rules, std::vector<std::string>{"lamp_shadow", "blind_paper", "bed_count", "strange_food"});
  r.set_flag(flag_rule_verified("lamp_shadow"), true);
  r.set_flag(flag_rule_false("blind_paper"), true);
  r.set_flag(flag_rule_verified("strange_food"), true);
  const std::string text = task_section_text(r, meta, "rules");
  EXPECT_TRUE(has(text, "已验证 2 / 4 条")) << text;
  const auto lamp = text.find("• 避开探照灯\u3000[已验证]\n探照灯找的是影子");
  const auto blind = text.find("• 没画眼睛的纸人看不见你\u3000[已证伪]\n");
  const auto bed = text.find("• 熄灯后不要数床位\u3000[待验证]\n");
  const auto food = text.find("• 陌生食物不能带走\u3000[已验证]\n");
  // A text that is not found gives npos, the largest size_t, which would pass as coming later in
  // the order checks below. Hence each position is asserted first.
  ASSERT_NE(lamp, std::string::npos) << text;
  ASSERT_NE(blind, std::string::npos) << text;
  ASSERT_NE(bed, std::string::npos) << text;
  ASSERT_NE(food, std::string::npos) << text;
  EXPECT_LT(lamp, blind);
  EXPECT_LT(blind, bed);
  EXPECT_LT(bed, food);
}

TEST(TaskPanel, TheSupportButtonTellsWhenTodaysHelpIsSpent) {
  const struct {
    bool used_today;
    const char* label;
  } cases[] = {{false, "请求同伴协助"}, {true, "今日已请求协助"}};
  for (const auto& c : cases) {
    Game g;
    on_game_screen(g);
    g.run().day = 4;
    // The flag holds the day the help was used. On day 4 a 3 means yesterday, so the button offers
    // help again with nothing reset.
    g.run().set_flag(flag::npc_support_day, c.used_today ? 4 : 3);
    g.game.show_task_panel("people");
    const ScreenModel& s = g.s();
    EXPECT_EQ(labels(s), (std::vector<std::string>{"主线", "今日", "人物", "规则", "身份", "秘密", c.label, "返回游戏"}));
    // Spent or not, it still leads to the menu, which then says why it cannot help.
    EXPECT_TRUE(routes_to<NpcSupportMenu>(choice(s, c.label)));
    EXPECT_EQ(choice(s, c.label).tone, Tone::Go);
    ASSERT_EQ(s.modal.choice_groups.size(), 2u);
    EXPECT_EQ(s.modal.choice_groups[1].count, 2u);
    EXPECT_EQ(s.modal.choice_groups[1].per_row, 2);
  }
}

TEST(TaskPanel, SecretsOfferTheTradeMenuFromDayFour) {
  const struct {
    int day;
    bool offered;
  } cases[] = {{3, false}, {4, true}};
  for (const auto& c : cases) {
    Game g;
    on_game_screen(g);
    g.run().day = c.day;
    // The page is asked for by its id, so it can be requested on day 3 although the guided run
    // shows its tab from day 4.
    g.game.show_task_panel("secrets");
    const auto l = labels(g.s());
    EXPECT_EQ(std::find(l.begin(), l.end(), "处理手中的秘密") != l.end(), c.offered) << c.day;
    // choice() records a failure for a label that is not there, so it is called only where the
    // button is expected.
    if (c.offered) {
      EXPECT_TRUE(routes_to<SecretTradeMenu>(choice(g.s(), "处理手中的秘密")));
    }
  }
}

TEST(TaskPanel, AReadyPlanInItsWindowOffersTheRedEscapeAboveReturn) {
  const struct {
    bool mobile;
    int day;
    bool ready;
  } cases[] = {{false, 7, true}, {true, 7, true}, {false, 6, false}};
  const MetaProgress meta = all_open();
  for (const auto& c : cases) {
    Game g(c.mobile, &meta);
    on_game_screen(g);
    // All three tunnel conditions are met in each case, which leaves the day as the only thing
    // that decides between ready and waiting.
    g.run().day = c.day;
    g.run().set_flag(flag::escape_plan, "tunnel");
    g.run().set_flag(flag::tunnel, true);
    g.run().set_flag(flag::timing, true);
    g.run().items.push_back("断线钳");
    g.game.show_task_panel("escape");
    const ScreenModel& s = g.s();
    const auto l = labels(s);
    // The seven tabs take 0 to 6, so the actions start at 7. The list is 7 tabs + board + return =
    // 9, or 10 with the escape button in between. At least 9 entries are needed before 7 and 8 are
    // indexed.
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[7], "打开逃生计划板");
    EXPECT_TRUE(routes_to<EscapeBoard>(s.modal.modal_choices[7]));
    EXPECT_EQ(s.modal.modal_choices[7].tone, Tone::Go);
    EXPECT_EQ(s.modal.choice_groups[0].per_row, c.mobile ? 4 : 3);
    if (c.ready) {
      ASSERT_EQ(l.size(), 10u);
      const Button& run_now = s.modal.modal_choices[8];
      EXPECT_EQ(run_now.text, "立即执行：后山隧道");
      EXPECT_EQ(run_now.tone, Tone::Danger);
      const auto& route = std::get<EventChoice>(run_now.press).route;
      ASSERT_TRUE(route && std::holds_alternative<EscapePlanChoice>(*route));
      EXPECT_EQ(std::get<EscapePlanChoice>(*route).plan, "tunnel");
      EXPECT_EQ(l[9], "返回游戏");
      EXPECT_EQ(s.modal.choice_groups[1].count, 3u);
    } else {
      EXPECT_EQ(l.size(), 9u);
      EXPECT_EQ(l[8], "返回游戏");
      EXPECT_EQ(s.modal.choice_groups[1].count, 2u);
    }
    EXPECT_EQ(s.modal.choice_groups[1].per_row, 2);
  }
}

TEST(TaskPanel, StaysShutOverStoryPagesAndAfterTheEnd) {
  Game reading;
  // The false leaves the story page open, and the ASSERT confirms it; without that, the closed
  // modal at the end would say nothing about story pages.
  reading.start("生存", false);
  ASSERT_TRUE(reading.s().story.visible);
  reading.game.show_task_panel("today");
  EXPECT_FALSE(reading.s().modal.visible);

  Game ended;
  on_game_screen(ended);
  ended.run().set_stat(Stat::Yang, 0);
  // The run ends through this check, with Yang at 0. The ASSERT makes sure it did, since a panel
  // that stayed shut for another reason would pass as well.
  ended.game.check_fail();
  ASSERT_TRUE(ended.game.has_run_ended());
  ended.game.show_task_panel("today");
  EXPECT_FALSE(ended.s().modal.visible);
}
