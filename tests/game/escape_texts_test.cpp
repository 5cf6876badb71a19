// The ways out told as the run played them: the endings, their epilogues and the route
// events follow what the player holds, who came along and what was chosen on the way.
#include <fmt/format.h>

#include <string>

#include "companions/routes.h"
#include "escape/final_escape.h"
#include "escape/plans.h"
#include "escape/route_events.h"
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// Each Gate is a separate run set to the morning of day 7. Tests write flags, trust, coins and
// items into it by hand and then ask for an ending, so no case depends on what an earlier one left
// behind.
struct Gate : Game {
  Gate() : Game(false) {
    start("生存");
    frames(1);
    run().day = 7;
    run().hour = 9;
  }
  // The ending of a plan, carried out to its end from here.
  const std::string& finish(const std::string& plan) {
    // Calling finish_escape_route directly skips the stages and their choices, so the plan flag
    // has to be written here first. The result refers to text inside this Gate's state: a caller
    // that needs it after the Gate is gone must copy it.
    run().set_flag(flag::final_escape_plan, plan);
    game.finish_escape_route(plan);
    return s().ending.text;
  }
  bool holds(std::string_view item) const { return has_item(game.run(), item); }
};

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(EscapeEndings, TheMasterKeyIsTheOneHeaviestKeyOfHisRingThatHeGaveYou) {
  Gate g;
  g.run().set_flag(flag::laochen_ready, true);
  // Assigning the whole list replaces the bag, so the key is the one item that can shape the
  // ending text.
  g.run().items = {std::string(tx::items::master_key::key)};
  const std::string text = g.finish("alliance");
  EXPECT_EQ(g.s().ending.heading, "终 · 不再等候");
  EXPECT_TRUE(has(text, "你把他给你的那把钥匙递回去，那是他钥匙串上最重的一把。")) << text;
  EXPECT_FALSE(has(text, "钥匙串里最重的那一把"));
  EXPECT_FALSE(has(text, "那串"));
}

TEST(EscapeEndings, TheLetterBuriedUnderTheStoneIsNotStillWithYouInTheEpilogue) {
  const std::string kept = "那封没有地址的家书一直在你身边。";
  const std::string buried = "那封没有地址的家书留在了碑底下。";
  {
    Gate g;  // through the tunnel with her letter and her truth: 寄不出的家书
    // Trust is listed as 小满, 老陈, 阿玉. The 3 here is 小满's ceiling, and together with the truth flag
    // it turns the tunnel's ending from 独自归途 into 寄不出的家书.
    g.run().trust = {3, 0, 0};
    g.run().set_flag(flag::truth, true);
    g.run().items = {std::string(tx::items::xiaoman_letter::key)};
    const std::string text = g.finish("tunnel");
    EXPECT_EQ(g.s().ending.heading, "终 · 寄不出的家书");
    EXPECT_TRUE(has(text, "把家书压在碑底下"));
    // The heading and the sentence are matched as one string across the line break. This ties the
    // sentence to its epilogue entry, where a separate search could also be satisfied by the body
    // of the ending.
    EXPECT_TRUE(has(text, "【未寄出的信】\n" + buried)) << text;
    EXPECT_FALSE(has(text, kept));
  }
  {
    Gate g;  // the letter carried out alone, her truth never known: 独自归途
    g.run().trust = {3, 0, 0};
    g.run().items = {std::string(tx::items::xiaoman_letter::key)};
    const std::string text = g.finish("tunnel");
    EXPECT_EQ(g.s().ending.heading, "终 · 独自归途");
    EXPECT_TRUE(has(text, "【未寄出的信】\n" + kept)) << text;
    // The two cases mirror each other: same trust, same letter, and just the truth flag differs.
    // Each one also rules out the other's sentence, so an epilogue that printed both would fail.
    EXPECT_FALSE(has(text, buried));
  }
}

TEST(EscapeEndings, AyuTakesHerNamePaperBackFromYourBagBeforeSheBurnsIt) {
  {
    Gate g;  // either of her name-paper choices put it in the bag
    g.run().set_flag(flag::ayu_ready, true);
    g.run().items = {std::string(tx::items::ayu_name_paper::key)};
    const std::string text = g.finish("alliance");
    EXPECT_EQ(g.s().ending.heading, "终 · 纸人也会做梦");
    // Both sentences stand in one string, which fixes the order: she gets the paper back first and
    // holds it to the fire afterwards.
    EXPECT_TRUE(has(text, "阿玉朝你伸出手，你把一直替她收着的那张姓名纸还给她。她把它凑到灶火上")) << text;
  }
  {
    Gate g;  // the paper never left her
    g.run().set_flag(flag::ayu_ready, true);
    const std::string text = g.finish("alliance");
    EXPECT_TRUE(has(text, "阿玉把自己的姓名纸凑到灶火上")) << text;
    EXPECT_FALSE(has(text, "还给她"));
  }
}

TEST(EscapeEndings, TheSupervisorIsAHandThroughAWindowNeverAFace) {
  {
    Gate g;
    g.run().coins = 10000;
    const std::string text = g.finish("ransom");
    EXPECT_EQ(g.s().ending.heading, "终 · 万金赎身");
    EXPECT_TRUE(has(text, "窗里伸出一只手，翻开名册")) << text;
    EXPECT_TRUE(has(text, "把那一页顺着装订线撕了下来"));
    EXPECT_FALSE(has(text, "主管的桌上"));
    EXPECT_FALSE(has(text, "主管翻开"));
  }
  {
    Gate g;  // 联合逃亡 with neither 老陈 nor 阿玉 ready: 小满's last count
    // No flags, trust or items are set, so this is the ending the alliance falls back on when
    // neither ready flag holds.
    const std::string text = g.finish("alliance");
    EXPECT_EQ(g.s().ending.heading, "终 · 寄不出的家书");
    EXPECT_TRUE(has(text, "窗里的手一页一页翻过去")) << text;
    EXPECT_FALSE(has(text, "主管一页一页"));
  }
  // The deposit is taken through the same window.
  const RouteEvent* count = route_event("ransom", 2);
  // ASSERT rather than EXPECT, because the lines below dereference the pointer and would crash on
  // a null event. The log is read straight from the event's table entry, without playing it.
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(has(count->choices[0].log, "从办公室的小窗口递了进去")) << count->choices[0].log;
  EXPECT_FALSE(has(count->choices[0].log, "主管在名册上"));
}

TEST(EscapeTexts, CoinsAreCastAndCountedOneByOneNeverSheetsOrBundles) {
  const RouteEvent* dealer = route_event("ransom", 1);
  ASSERT_NE(dealer, nullptr);
  const std::string& sold = dealer->choices[0].log;
  EXPECT_TRUE(has(sold, "他数给你260枚冥币，每一枚都缺了一角。")) << sold;
  // 枚 is the measure word for coins and 张 the one for flat sheets, so the wrong word would turn
  // the money into paper. 捆, a tied bundle, is ruled out below for the same reason.
  EXPECT_FALSE(has(sold, "每一张"));
  Gate g;
  g.run().coins = 10000;
  const std::string text = g.finish("ransom");
  EXPECT_TRUE(has(text, "一袋一袋从办公室的小窗口推进去")) << text;
  EXPECT_FALSE(has(text, "捆"));
}

TEST(EscapeEndings, AyuWhoWasAskedToLeadYouHerselfWalksYouToTheLorry) {
  for (const std::size_t option : {0u, 1u}) {
    Gate g;
    const RouteChoice& last = route_choice(RouteChoiceId::AyuFinal);
    // The route choice is wrapped in an ordinary event and pressed, so ayu_leads comes from the
    // choice's own effects and not from the test. Option 1 must set it and option 0 must leave it
    // unset.
    g.game.show_event("t", "", {route_event_choice(last, option)});
    g.choose(std::string(content::text(last.options[option].label)));
    EXPECT_EQ(g.run().flag_bool(flag::ayu_leads), option == 1) << option;
    // Trust is written after the choice has been made, so whatever the choice did to it cannot
    // decide which ending follows.
    g.run().trust = {0, 0, 4};
    const std::string text = g.finish("waste");
    EXPECT_EQ(g.s().ending.heading, "终 · 纸人也会做梦");
    if (option == 1) {  // "坚持让她亲自带路"
      EXPECT_TRUE(has(text, "阿玉照你说的，亲自领着你穿过废料通道，一直走到车边")) << text;
      EXPECT_FALSE(has(text, "她站在食堂后门"));
    } else {  // "带走她的纸心": she said goodbye at the canteen's back door
      EXPECT_TRUE(has(text, "看见她站在食堂后门，没有打伞")) << text;
      EXPECT_FALSE(has(text, "亲自领着你"));
    }
  }
}

TEST(EscapeEndings, TheRansomPaysForTheStampThePlanPromisesAndTheTornPageBearsIt) {
  const EscapePlan* ransom = find_plan("ransom");
  ASSERT_NE(ransom, nullptr);
  const std::string_view promise = content::text(ransom->desc);
  EXPECT_TRUE(has(std::string(promise), "债清红章")) << promise;
  Gate g;
  g.run().coins = 10000;
  const std::string text = g.finish("ransom");
  // Stamp and torn page are matched in a single string because the order matters: the page is
  // stamped while still in the register and torn out afterwards.
  EXPECT_TRUE(has(text, "在上面按了一枚红章：债清。然后把那一页顺着装订线撕了下来")) << text;
}

TEST(EscapeEpilogue, TheRansomLeavesByDayAndItsEpilogueSaysSo) {
  // Both plans get the same coins, drill quality and worker trust, so a difference in wording can
  // come from the plan alone. The lambda's deduced return type drops the reference that finish()
  // gives, which copies the text before the local Gate is destroyed. Returning a reference here
  // would dangle.
  const auto epilogue = [](const std::string& plan) {
    Gate g;
    g.run().coins = 10000;
    g.run().set_flag(flag::escape_plan, plan);
    // The drill flag is keyed by plan, and its value is the number printed in the epilogue: 2
    // becomes 2处修正.
    g.run().set_flag(flag_drill_quality(plan), 2);
    g.run().set_flag(flag::worker_trust, 50);
    g.run().set_flag(flag::tunnel, true);
    return g.finish(plan);
  };
  const std::string by_day = epilogue("ransom");
  EXPECT_TRUE(has(by_day, "【演练过的路】\n演练时记下的2处修正，让你白天走向大门的那一路，没有走错一步。")) << by_day;
  EXPECT_TRUE(has(by_day, "【有人记得你】\n你走出大门的那天下午，有人悄悄擦掉了门上你的工号。"));
  EXPECT_FALSE(has(by_day, "夜里"));
  EXPECT_FALSE(has(by_day, "黑暗"));
  const std::string by_night = epilogue("tunnel");
  EXPECT_TRUE(has(by_night, "【演练过的路】\n演练时记下的2处修正，让你在黑暗里没有拐进错误的岔路。")) << by_night;
  EXPECT_TRUE(has(by_night, "【有人记得你】\n你离开的那天夜里，有人悄悄擦掉了门上你的工号。"));
}

namespace {

// The plan's route event of this stage, shown on a morning as the game shows it, and the
// log the choice writes once taken.
std::string route_log(Gate& g, const std::string& plan, int stage, const std::string& label,
                      std::vector<std::string> items) {
  g.run().items = std::move(items);
  g.run().set_flag(flag::escape_plan, plan);
  // The event of a stage is set up with the route locked stage + 1 days ago. On day 7, stage 0
  // gives day 6 and stage 1 gives day 5.
  g.run().set_flag(flag::route_locked_day, g.run().day - 1 - stage);
  g.run().set_flag(flag::route_event_stage, stage);
  g.game.trigger_route_event();
  // EXPECT has to do here, since gtest's ASSERT macros return without a value and do not compile
  // in a function that returns a string.
  EXPECT_TRUE(g.s().modal.visible);
  // The message count is taken once the event is open, so what is collected below is what the
  // choice added and not the notices that came before it.
  const std::size_t before = g.s().feedback_messages.size();
  g.choose(label);
  std::string written;
  for (std::size_t i = before; i < g.s().feedback_messages.size(); ++i) written += g.s().feedback_messages[i] + "\n";
  return written;
}

}  // namespace

TEST(RouteEventTexts, WaterAndFoodAreUsedUpInTheLogOnlyWhenTheBagHoldsThem) {
  const std::string water(tx::items::water_bottle::key), cake(tx::items::grain_cake::key);
  {
    Gate g;
    const std::string log = route_log(g, "tunnel", 1, "提前给钳口缠布", {water});
    EXPECT_TRUE(has(log, "你把半瓶清水浇在布条上")) << log;
    // The log and the bag are checked together: a text that says the water was poured out must go
    // with a bottle that is really gone.
    EXPECT_FALSE(g.holds(water));
  }
  {
    Gate g;
    const std::string log = route_log(g, "tunnel", 1, "提前给钳口缠布", {});
    EXPECT_TRUE(has(log, "你没有水，只好把布条按进隧道里的积水")) << log;
    // Lacking water changes the telling, not the benefit: the quiet flag is still granted.
    EXPECT_TRUE(g.run().flag_bool(flag::route_tunnel_quiet));
  }
  {
    Gate g;
    const std::string log = route_log(g, "waste", 1, "用油纸包好纸心", {water});
    EXPECT_TRUE(has(log, "你倒空半瓶清水")) << log;
    EXPECT_FALSE(g.holds(water));
  }
  {
    Gate g;
    const std::string log = route_log(g, "waste", 1, "用油纸包好纸心", {});
    EXPECT_TRUE(has(log, "你没有瓶子可剪")) << log;
    EXPECT_FALSE(has(log, "清水"));
  }
  {
    Gate g;
    const std::string log = route_log(g, "alliance", 1, "提前准备公共口粮", {cake});
    EXPECT_TRUE(has(log, "你把自己的粗粮饼掰开")) << log;
    EXPECT_FALSE(g.holds(cake));
  }
  {
    Gate g;
    const std::string log = route_log(g, "alliance", 1, "提前准备公共口粮", {});
    EXPECT_TRUE(has(log, "没有一块粗粮饼可分")) << log;
    EXPECT_FALSE(has(log, "掰开"));
  }
}

TEST(RouteEventTexts, TheTunnelIsLitByTheOldPhoneWhenThereIsOneAndByNothingElse) {
  {
    Gate g;
    const std::string log = route_log(g, "tunnel", 0, "追查多出来的脚步", {std::string(tx::items::old_phone::key)});
    EXPECT_TRUE(has(log, "你举起旧手机，借着屏幕那点光照过去")) << log;
    EXPECT_FALSE(has(log, "手电"));
  }
  {
    Gate g;
    const std::string log = route_log(g, "tunnel", 0, "追查多出来的脚步", {});
    EXPECT_TRUE(has(log, "你蹲下去在黑暗里摸")) << log;
    EXPECT_FALSE(has(log, "手电"));
    // The bag was emptied by route_log, so the scraps must come from the event. Searching without
    // a light still finds them.
    EXPECT_TRUE(g.holds(tx::items::black_paper_scraps::key));
  }
}

TEST(RouteEventTexts, OnlyTheCompanionsWhoCameAlongAnswerWhoClosesTheDoor) {
  const std::string label = "由你负责最后关门";
  {
    Gate g;  // 老陈 and 阿玉 ready, 小满's truth unknown: two companions, as the plan needs
    g.run().set_flag(flag::laochen_ready, true);
    g.run().set_flag(flag::ayu_ready, true);
    const std::string log = route_log(g, "alliance", 0, label, {});
    // The replies are one string, which also fixes the order of speakers: 小满, then 老陈, then 阿玉,
    // with whoever did not come left out and no gap in between.
    EXPECT_TRUE(has(log, "你说最后那道门你来关。老陈点了点头。阿玉把一块干粮塞进你手里。")) << log;
    EXPECT_FALSE(has(log, "小满"));
  }
  {
    Gate g;  // 小满 and 老陈
    g.run().set_flag(flag::truth, true);
    g.run().set_flag(flag::laochen_ready, true);
    const std::string log = route_log(g, "alliance", 0, label, {});
    EXPECT_TRUE(has(log, "你说最后那道门你来关。小满别过脸去。老陈点了点头。")) << log;
    EXPECT_FALSE(has(log, "阿玉"));
  }
  {
    Gate g;  // nobody has come along yet
    const std::string log = route_log(g, "alliance", 0, label, {});
    EXPECT_TRUE(has(log, "你说最后那道门你来关。没有人接话，也没有人反对。")) << log;
    EXPECT_FALSE(has(log, "小满") || has(log, "老陈") || has(log, "阿玉"));
  }
}

TEST(EscapeEndings, WhoeverTookOnTheDoorInTheRouteEventGoesOutLastAndLocksIt) {
  const RouteEvent* rearguard = route_event("alliance", 0);
  ASSERT_NE(rearguard, nullptr);
  EXPECT_FALSE(has(rearguard->text, "留下来")) << rearguard->text;  // nobody is left behind
  EXPECT_TRUE(has(rearguard->text, "再把门从外面锁上"));
  for (const bool lead : {true, false}) {
    Gate g;
    g.run().set_flag(flag::laochen_ready, true);
    route_log(g, "alliance", 0, lead ? "由你负责最后关门" : "抽签决定位置", {});
    // route_log emptied the bag, so the key must be put in after the event is played and before
    // the ending is told.
    g.run().items = {std::string(tx::items::master_key::key)};
    const std::string text = g.finish("alliance");
    EXPECT_EQ(g.s().ending.heading, "终 · 不再等候");
    // Comparing the search result with lead makes one line work both ways: the sentence must be
    // there when you took on the door and absent when lots were drawn. The next line is its exact
    // opposite.
    EXPECT_EQ(has(text, "说好了最后那道门由你来关，你最后一个出门，用那把钥匙把门锁上了。"), lead) << text;
    EXPECT_EQ(has(text, "自己最后出门，顺手把门锁上了。"), !lead) << text;
  }
  for (const bool lead : {true, false}) {
    Gate g;  // 小满's way out: you lock the door behind her, or she walks last into the fog
    // Here the flag that taking on the door leaves behind is written directly, which tests the
    // ending text without playing the route event again.
    g.run().set_flag(flag::route_alliance_lead, lead);
    const std::string text = g.finish("alliance");
    EXPECT_EQ(has(text, "你最后一个出门，把门锁上，才跟着走进雾里。小满走在你前面"), lead) << text;
    EXPECT_EQ(has(text, "小满走在最后"), !lead) << text;
  }
  for (const bool lead : {true, false}) {
    Gate g;  // 阿玉's way out through the waste passage
    g.run().set_flag(flag::ayu_ready, true);
    g.run().set_flag(flag::route_alliance_lead, lead);
    const std::string text = g.finish("alliance");
    EXPECT_EQ(has(text, "你最后一个钻进通道，把身后的铁门拉上"), lead) << text;
  }
}

TEST(EscapeTexts, CountsAreDigitsAndTheSumPaidComesFromThePrice) {
  Gate g;
  g.run().coins = 900;
  const std::string text = g.finish("disguise");
  EXPECT_EQ(g.s().ending.heading, "终 · 买来的自由");
  // The expected text is built from the same constant that is subtracted from the coins below, so
  // a new price cannot leave the story and the purse disagreeing.
  EXPECT_TRUE(has(text, fmt::format("又接过那{}冥币，看也没看", DISGUISE_PRICE))) << text;
  EXPECT_FALSE(has(text, "八百"));
  EXPECT_EQ(g.run().coins, 900 - DISGUISE_PRICE);

  // The rules carried out and the drill's corrections, side by side, both in digits.
  Gate h;
  // A rule needs both its place in the known list and its own verified flag here. Five ids in each
  // give the 5条 checked below, while the drill quality of 4 gives 4处.
  h.run().set_flag(flag::known_rules, json::array({"no_name", "bed_count", "lamp_shadow", "strange_food", "blind_paper"}));
  for (const char* id : {"no_name", "bed_count", "lamp_shadow", "strange_food", "blind_paper"})
    h.run().set_flag(flag_rule_verified(id), true);
  h.run().set_flag(flag::escape_plan, "tunnel");
  h.run().set_flag(flag_drill_quality("tunnel"), 4);
  const std::string epilogue = h.finish("tunnel");
  EXPECT_TRUE(has(epilogue, "【规则之外】\n你带走了5条验证过的园区规则。")) << epilogue;
  EXPECT_TRUE(has(epilogue, "【演练过的路】\n演练时记下的4处修正"));
  EXPECT_FALSE(has(epilogue, "五条"));
}

namespace {

// One way out as the run reaches it: the plan, what the bag and the flags hold, the title.
struct WayOut {
  // The name serves just to label failures. prepare works on a run that the Gate has already moved
  // to day 7, and a null waited means that no waiting sentence is demanded of that row.
  const char* name;
  const char* plan;
  void (*prepare)(RunState&);
  const char* heading;
  // Under "等同伴一起通过" with nobody coming along: the sentence that says you waited.
  const char* waited;
};

// An empty step instead of a null pointer, so the loop can call prepare without a check.
void nothing(RunState&) {}
void ransom_coins(RunState& r) { r.coins = 10000; }
void disguise_coins(RunState& r) { r.coins = 10000; }
void ayu_trusts(RunState& r) { r.trust = {0, 0, 4}; }
void ayu_trusts_and_leads(RunState& r) {
  r.trust = {0, 0, 4};
  r.set_flag(flag::ayu_leads, true);
}
void laochen_ready(RunState& r) {
  r.set_flag(flag::laochen_ready, true);
  r.items = {std::string(tx::items::master_key::key)};
}
void laochen_ready_you_lead(RunState& r) {
  laochen_ready(r);
  r.set_flag(flag::route_alliance_lead, true);
}
void ayu_ready(RunState& r) { r.set_flag(flag::ayu_ready, true); }
void ayu_ready_you_lead(RunState& r) {
  r.set_flag(flag::ayu_ready, true);
  r.set_flag(flag::route_alliance_lead, true);
}
void you_lead(RunState& r) { r.set_flag(flag::route_alliance_lead, true); }
void laochen_route(RunState& r) {
  r.trust = {0, 4, 0};
  r.set_flag(flag::laochen_ready, true);
  r.items = {std::string(tx::items::master_key::key)};
}
void xiaoman_route(RunState& r) {
  r.trust = {3, 0, 0};
  r.set_flag(flag::truth, true);
  r.items = {std::string(tx::items::xiaoman_letter::key)};
}

// Every ending row of the five plans, with and without the promise to close the last door.
const WayOut WAYS_OUT[] = {
    {"ransom", "ransom", ransom_coins, "终 · 万金赎身", "你在门里站了一会儿，等身后的人跟上来。没有人来"},
    {"disguise", "disguise", disguise_coins, "终 · 买来的自由", "你在门边等了几秒，等身后的人。"},
    {"waste", "waste", ayu_trusts, "终 · 纸人也会做梦", "上车之前，你在车边多等了几秒"},
    {"waste, she leads", "waste", ayu_trusts_and_leads, "终 · 纸人也会做梦", "上车之前，你在车边多等了几秒"},
    {"alliance, laochen", "alliance", laochen_ready, "终 · 不再等候", nullptr},
    {"alliance, laochen, you lead", "alliance", laochen_ready_you_lead, "终 · 不再等候", nullptr},
    {"alliance, ayu", "alliance", ayu_ready, "终 · 纸人也会做梦", nullptr},
    {"alliance, ayu, you lead", "alliance", ayu_ready_you_lead, "终 · 纸人也会做梦", nullptr},
    {"alliance, xiaoman", "alliance", nothing, "终 · 寄不出的家书", nullptr},
    {"alliance, xiaoman, you lead", "alliance", you_lead, "终 · 寄不出的家书", nullptr},
    {"tunnel, laochen", "tunnel", laochen_route, "终 · 不再等候", nullptr},
    {"tunnel, letter", "tunnel", xiaoman_route, "终 · 寄不出的家书", "你在铁网前等了几秒，身后的隧道里没有脚步声。"},
    {"tunnel, alone", "tunnel", nothing, "终 · 独自归途", "在洞口蹲下来等。隧道里很久都没有脚步声"},
};

// What each last choice cannot be told with: waiting says you did not run off ahead of the
// others; leaving at once says you were not the last one through.
const char* const RAN_OFF[] = {"一口气跑上了山梁"};
const char* const WENT_LAST[] = {"你最后一个出门", "你最后一个钻进通道"};
// Each waited sentence in the table contains at least one of these fragments, for instance 多等了几秒
// for the waste rows. A new row whose sentence holds none of them would pass the leave and burn
// checks even if it told of waiting.
const char* const WAITED[] = {"等身后的人", "多等了几秒", "等了几秒", "蹲下来等"};

}  // namespace

TEST(EscapeEndings, NoEndingTellsTheLastChoiceTheOtherWayRound) {
  const std::pair<const char*, const char*> LAST[] = {
      {"leave", "立刻离开"}, {"together", "等同伴一起通过"}, {"burn", "销毁路线痕迹"}};
  // Thirteen ways out times three last choices make 39 escapes, each on a fresh Gate because a run
  // ends with its escape.
  for (const WayOut& way : WAYS_OUT) {
    for (const auto& [id, label] : LAST) {
      SCOPED_TRACE(fmt::format("{} / {}", way.name, label));
      Gate g;
      way.prepare(g.run());
      g.run().set_flag(flag::worker_trust, 40);
      // Unlike finish(), this plays the escape through its three choices, so the last choice is
      // recorded by the game itself.
      g.game.start_final_escape(way.plan);
      g.choose("独自潜行 · 警报－4");
      g.choose("保护同伴与补给");
      g.choose(label);
      // Stops here if the escape is still under way, since there would be no ending to read.
      ASSERT_TRUE(g.game.has_run_ended());
      EXPECT_EQ(g.run().flag_text(flag::final_last_choice), id);
      EXPECT_EQ(g.s().ending.heading, way.heading);
      const std::string& text = g.s().ending.text;
      // The view makes the comparisons below compare characters; == on two const char* would
      // compare addresses.
      const std::string_view choice = id;
      if (choice == "together") {
        for (const char* p : RAN_OFF) {
          EXPECT_FALSE(has(text, p)) << text;
        }
        // The null check must come first, as building a string_view from a null pointer is
        // undefined.
        if (way.waited) {
          EXPECT_TRUE(has(text, way.waited)) << text;
        }
      } else {
        for (const char* p : WAITED) {
          EXPECT_FALSE(has(text, p)) << text;
        }
      }
      // This matters most for the rows where you lead: the flag alone brings in 你最后一个出门, but
      // leaving at once has to override it. Burning the traces is not held to this, as it does not
      // say who went first.
      if (choice == "leave") {
        for (const char* p : WENT_LAST) {
          EXPECT_FALSE(has(text, p)) << text;
        }
      }
    }
  }
}
