// The companions: talks and their scenes, the route choices, the morning visit, support
// and the secret trades.
#include <fmt/format.h>

#include "actions/actions.h"
#include "actions/locations.h"
#include "companions/routes.h"
#include "escape/plans.h"
#include "meta/endings.h"
#include "core/lists.h"
#include "days/night_patrol.h"
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// A day-1 morning of a survival run, briefing read.
struct Morning : Game {
  // No progress is passed in, so tests that need relic levels build a Game themselves and repeat
  // these two steps.
  Morning() {
    start("生存");
    frames(1);
  }
  // Returns a reference, so a test can set trust outright. Such a write goes around the caps and
  // the relics that the talks apply.
  int& trust(Companion c) { return run().trust_of(c); }
  // Reads the open dialogue to its end, finish action included.
  void read_dialogue() {
    // The limit of 40 steps makes a dialogue that never closes end the loop, so the test fails on
    // a later check instead of hanging.
    for (int i = 0; i < 40 && s().dialogue.visible; ++i) {
      game.advance_dialogue();
      frames(0.05);
    }
  }
  // Gives the id of the scene that opened, or an empty string when the action opened none, as
  // after a refusal. The scene is left open; call read_dialogue to reach its finish action.
  std::string talk(const std::string& action) {
    game.act(action);
    return s().dialogue.visible ? s().dialogue.dialogue_id : std::string();
  }
  // The next day, as far as the talks care.
  void next_day() {
    // Only the day and the hour move. No night is played, so the stats stay as they were, and
    // "already done today" marks stop matching because they hold the old day.
    ++run().day;
    run().hour = 8;
  }
};

bool holds(Game& g, const std::string& item) { return has_item(g.run(), item); }

}  // namespace

// A talk takes one hour and 4 stamina, and stamps the day on which it happened. The second attempt
// must change neither the clock nor the trust, which stays at 1.
TEST(Talks, CostAnHourAndStaminaAndAreRefusedASecondTimeTheSameDay) {
  Morning g;
  g.run().hour = 8;
  const int stamina = g.run().stat(Stat::Stamina);
  EXPECT_EQ(g.talk("talk"), "xiaoman_1");
  EXPECT_EQ(g.run().hour, 9);
  EXPECT_EQ(g.run().stat(Stat::Stamina), stamina - 4);
  EXPECT_EQ(g.run().flag_int(flag::talk_xiaoman_day, 0), 1);
  const auto& d = g.s().dialogue;
  EXPECT_EQ(d.speaker, "小满");
  EXPECT_EQ(d.mood, "uneasy");
  EXPECT_EQ(d.portrait, "characters/xiaoman.png");
  g.read_dialogue();
  g.frames(1);
  g.game.act("talk");
  EXPECT_FALSE(g.s().dialogue.visible);
  EXPECT_EQ(g.run().hour, 9);  // the refusal spends nothing
  EXPECT_EQ(g.s().toast.text, "今天已经做过这个行动，明天可以再次进行。");
  EXPECT_EQ(g.trust(Companion::Xiaoman), 1);
}

// The talk raises trust first, and the scene is then chosen from the trust reached: 小满 goes from 1
// to 2 and tells of the letter, unless its flag is already set. The relic rows are the exception
// worth knowing: trust goes from 0 to 2, yet the first scene still plays.
TEST(Talks, TheSceneFollowsTheTrustReachedAndTheRouteFlags) {
  struct Case {
    const char* name;
    const char* action;
    Companion who;
    int trust_before;
    const char* relic;  // active in the run, or empty
    std::vector<FlagKey> flags;
    const char* scene;
    int trust_after;
  } cases[] = {
      {"first talk", "talk", Companion::Xiaoman, 0, "", {}, "xiaoman_1", 1},
      {"letter at two", "talk", Companion::Xiaoman, 1, "", {}, "xiaoman_letter", 2},
      {"letter already told", "talk", Companion::Xiaoman, 1, "", {flag::letter}, "xiaoman_repeat_1", 2},
      {"three closes her talk", "talk", Companion::Xiaoman, 2, "", {flag::letter}, "xiaoman_repeat_1", 3},
      {"butterfly: first scene, trust two", "talk", Companion::Xiaoman, 0, "褪色纸蝶", {}, "xiaoman_1", 2},
      {"butterfly spent", "talk", Companion::Xiaoman, 0, "褪色纸蝶", {flag::paper_butterfly_used}, "xiaoman_1", 1},
      {"map fragment", "talk_laochen", Companion::Laochen, 0, "", {}, "laochen_1", 1},
      {"key", "talk_laochen", Companion::Laochen, 1, "", {}, "laochen_key", 2},
      {"truth", "talk_laochen", Companion::Laochen, 2, "", {}, "laochen_truth", 3},
      {"final after a given record", "talk_laochen", Companion::Laochen, 3, "", {}, "laochen_final", 4},
      {"meal", "talk_ayu", Companion::Ayu, 0, "", {}, "ayu_1", 1},
      {"paper heart: meal, trust two", "talk_ayu", Companion::Ayu, 0, "温热纸心", {}, "ayu_1", 2},
      {"pipes", "talk_ayu", Companion::Ayu, 1, "", {}, "ayu_pipe", 2},
      {"name paper", "talk_ayu", Companion::Ayu, 2, "", {}, "ayu_name", 3},
      {"final", "talk_ayu", Companion::Ayu, 3, "", {}, "ayu_final", 4},
  };
  for (const auto& c : cases) {
    Morning g;
    g.run().hour = 8;
    g.trust(c.who) = c.trust_before;
    // The relic is only made active here; its extra trust is given by the talk itself.
    if (*c.relic) g.run().active_relics.push_back(c.relic);
    for (const FlagKey key : c.flags) g.run().set_flag(key, true);
    EXPECT_EQ(g.talk(c.action), c.scene) << c.name;
    EXPECT_EQ(g.trust(c.who), c.trust_after) << c.name;
  }
}

// The first talk goes from 0 to 2 and spends the relic, and the second adds the usual 1 and
// reaches 3. Trust never stops at 2 after a talk without the relic's jump, so ayu_pipe does not
// play and its listen_pipe flag stays unset.
TEST(Talks, ARelicSpendsItsTrustOnceARunAndSkipsTheSceneItJumps) {
  Morning g;
  g.run().hour = 8;
  g.run().active_relics.push_back("温热纸心");
  EXPECT_EQ(g.talk("talk_ayu"), "ayu_1");
  g.read_dialogue();
  EXPECT_EQ(g.trust(Companion::Ayu), 2);
  EXPECT_TRUE(g.run().flag_bool(flag::warm_heart_used));
  g.next_day();
  EXPECT_EQ(g.talk("talk_ayu"), "ayu_name");  // the pipes were jumped over
  EXPECT_EQ(g.trust(Companion::Ayu), 3);
  EXPECT_FALSE(g.run().flag_bool(flag::listen_pipe));
}

// At level 3 the butterfly also gives 8 sanity, from 50 to 58, on top of the extra trust. The
// level comes from the progress, so it must be set before the game is built.
TEST(Talks, TheButterflyAtLevelThreeAlsoSteadiesTheMind) {
  MetaProgress m;
  m.relic_levels.set("褪色纸蝶", 3);
  Game base(false, &m);
  base.start("生存");
  base.frames(1);
  base.run().hour = 8;
  base.run().active_relics.push_back("褪色纸蝶");
  base.run().set_stat(Stat::Sanity, 50);
  base.game.act("talk");
  EXPECT_EQ(base.run().stat(Stat::Sanity), 58);
  EXPECT_EQ(base.run().trust_of(Companion::Xiaoman), 2);
}

// Follows her route over several days: trust 1 at the first talk, 2 with the letter, and 3 after
// promising to deliver it. Three is her maximum, so no further talk is offered. The route still
// does not count as completed until the truth flag is set as well.
TEST(Talks, XiaomansRouteCarriesTheLetterAndClosesAtThree) {
  Morning g;
  g.run().hour = 8;
  g.talk("talk");
  g.read_dialogue();
  g.next_day();
  EXPECT_EQ(g.talk("talk"), "xiaoman_letter");
  EXPECT_TRUE(g.run().flag_bool(flag::letter));  // set before the scene plays
  g.read_dialogue();
  EXPECT_EQ(g.s().modal.modal_title, "没有地址的家书");
  g.choose("答应替她送信");
  EXPECT_TRUE(holds(g, "小满的家书"));
  EXPECT_EQ(g.trust(Companion::Xiaoman), 3);
  ASSERT_TRUE(g.s().dialogue.visible);  // her one-line reply
  EXPECT_EQ(g.s().dialogue.mood, "warm");
  g.read_dialogue();
  g.next_day();
  const ActionInfo& talk = *find_action("talk");
  EXPECT_TRUE(is_action_completed(g.run(), talk));  // closed for the run
  // Only the start of the label is compared. The length is taken in bytes from the same text, so
  // the cut cannot fall inside a Chinese character when the label matches.
  EXPECT_EQ(g.game.screen().game.npc->quest_label.substr(0, std::string("替小满保管家书").size()), "替小满保管家书");
  EXPECT_EQ(completed_character_routes(g.run()), 0);  // her truth is not known yet
  g.run().set_flag(flag::truth, true);
  EXPECT_EQ(completed_character_routes(g.run()), 1);
}

// Two separate runs that differ only in escape_plan. The last line read must say that no way out
// is settled in the first, and name the tunnel in the second.
TEST(Talks, TheRepeatSceneNamesTheLockedPlan) {
  Morning g;
  g.run().hour = 8;
  g.trust(Companion::Xiaoman) = 1;
  g.run().set_flag(flag::letter, true);
  g.talk("talk");
  g.read_dialogue();  // her last line is the third
  const auto& history = g.run().dialogue_history;
  ASSERT_GE(history.size(), 1u);
  EXPECT_NE(history.back().text.find("还没有定下的出口"), std::string::npos);

  Morning h;
  h.run().hour = 8;
  h.trust(Companion::Xiaoman) = 1;
  h.run().set_flag(flag::letter, true);
  h.run().set_flag(flag::escape_plan, std::string("tunnel"));
  h.talk("talk");
  h.read_dialogue();
  EXPECT_NE(h.run().dialogue_history.back().text.find("后山隧道"), std::string::npos);
}

// Opens each choice directly, without its talk, and takes one of its two options. Items and flags
// come from the choice and must be given whichever option is picked. Stat, trust and mood belong
// to the option: refusing the letter, for example, takes sanity from 60 to 56 and leaves trust at
// 1.
TEST(RouteChoices, BothOptionsGiveTheItemsAndFlagsAndDifferInTheirEffects) {
  struct Case {
    RouteChoiceId id;
    std::size_t option;
    Stat stat;
    int stat_change;
    int trust_change;
  } cases[] = {
      {RouteChoiceId::XiaomanLetter, 0, Stat::Sanity, 0, 1},   {RouteChoiceId::XiaomanLetter, 1, Stat::Sanity, -4, 0},
      {RouteChoiceId::LaochenKey, 0, Stat::Sanity, 0, 0},      {RouteChoiceId::LaochenKey, 1, Stat::Sanity, -3, 0},
      {RouteChoiceId::LaochenTruth, 0, Stat::Suspicion, 0, 1}, {RouteChoiceId::LaochenTruth, 1, Stat::Suspicion, 5, 0},
      {RouteChoiceId::LaochenFinal, 0, Stat::Sanity, 0, 0},    {RouteChoiceId::LaochenFinal, 1, Stat::Sanity, 0, 0},
      {RouteChoiceId::AyuPipe, 0, Stat::Sanity, 0, 0},         {RouteChoiceId::AyuPipe, 1, Stat::Sanity, 0, 1},
      {RouteChoiceId::AyuName, 0, Stat::Sanity, 0, 0},         {RouteChoiceId::AyuName, 1, Stat::Sanity, 0, 1},
      {RouteChoiceId::AyuFinal, 0, Stat::Suspicion, 0, 0},     {RouteChoiceId::AyuFinal, 1, Stat::Suspicion, 6, 0},
  };
  for (const auto& c : cases) {
    Morning g;
    const RouteChoice& rc = route_choice(c.id);
    const std::string name = fmt::format("{} / {}", rc.title, rc.options[c.option].label);
    // One is below each companion's maximum, so a gain of 1 is not swallowed by the cap.
    g.trust(rc.who) = 1;
    g.run().set_stat(Stat::Sanity, 60);
    g.run().set_stat(Stat::Suspicion, 20);
    g.game.show_route_choice(c.id);
    EXPECT_EQ(g.s().modal.modal_title, content::text(rc.title)) << name;
    g.choose(std::string(content::text(rc.options[c.option].label)));
    for (auto item : rc.items) EXPECT_EQ(item_count(g.run(), item), 1) << name << " " << item;
    for (const FlagKey key : rc.flags) EXPECT_TRUE(g.run().flag_bool(key)) << name;
    // The starting value is 60 for sanity and 20 for suspicion, as set above. A row with any other
    // stat would need its own starting value here.
    EXPECT_EQ(g.run().stat(c.stat) - (c.stat == Stat::Sanity ? 60 : 20), c.stat_change) << name;
    EXPECT_EQ(g.trust(rc.who), 1 + c.trust_change) << name;
    ASSERT_TRUE(g.s().dialogue.visible) << name;
    EXPECT_EQ(g.s().dialogue.speaker, companion(rc.who).key) << name;
    EXPECT_EQ(g.s().dialogue.mood, rc.options[c.option].mood) << name;
    EXPECT_FALSE(g.s().dialogue.text.empty()) << name;
  }
}

// The choice would hand over the record, but one is already in the bag, so the count stays at 1.
// The trust is still given.
TEST(RouteChoices, AnItemAlreadyHeldIsNotGivenTwice) {
  Morning g;
  g.game.add_item("转卖记录", 1, false);
  g.trust(Companion::Laochen) = 3;
  g.game.show_route_choice(RouteChoiceId::LaochenTruth);
  g.choose("把记录交给老陈");
  EXPECT_EQ(item_count(g.run(), "转卖记录"), 1);
  EXPECT_EQ(g.trust(Companion::Laochen), 4);  // capped
}

// The talk takes trust from 2 to 3, and giving him the record takes it to 4, his maximum, before
// the final scene has been seen. Reaching the maximum must therefore not close his talk; it closes
// only after the final choice is made.
TEST(RouteChoices, TheRecordGivenAtTheTruthStillLeadsToTheFinalScene) {
  Morning g;
  g.run().hour = 8;
  g.trust(Companion::Laochen) = 2;
  EXPECT_EQ(g.talk("talk_laochen"), "laochen_truth");
  EXPECT_TRUE(g.run().flag_bool(flag::son_signature));
  g.read_dialogue();
  g.choose("把记录交给老陈");
  g.read_dialogue();
  EXPECT_EQ(g.trust(Companion::Laochen), 4);
  g.next_day();
  EXPECT_EQ(g.talk("talk_laochen"), "laochen_final");
  g.read_dialogue();
  g.choose("请他替你拖住追兵");
  g.read_dialogue();
  EXPECT_TRUE(holds(g, "大门总钥匙"));
  EXPECT_TRUE(route_finished(g.run(), Companion::Laochen));
  g.next_day();
  EXPECT_TRUE(is_action_completed(g.run(), *find_action("talk_laochen")));
}

// The talk sets its flag before the choice opens, while the item comes only from an option. Going
// back therefore loses the paper heart for this run, because the flag already closes her talk on
// the next day.
TEST(RouteChoices, ClosingAChoiceUnansweredForfeitsItsItemsButKeepsTheTalksFlag) {
  Morning g;
  g.run().hour = 8;
  g.trust(Companion::Ayu) = 3;
  g.talk("talk_ayu");
  g.read_dialogue();
  ASSERT_EQ(g.s().modal.modal_title, "她自己的选择");
  g.game.back();
  EXPECT_FALSE(g.s().modal.visible);
  EXPECT_FALSE(holds(g, "阿玉的纸心"));
  EXPECT_TRUE(g.run().flag_bool(flag::ayu_ready));
  g.next_day();
  EXPECT_TRUE(is_action_completed(g.run(), *find_action("talk_ayu")));
}

// The fragment is given by the scene's finish action, not when the talk starts, so it is missing
// until the dialogue has been read through.
TEST(RouteChoices, LaochensMapFragmentComesWhenHisFirstSceneEnds) {
  Morning g;
  g.run().hour = 8;
  g.talk("talk_laochen");
  EXPECT_FALSE(holds(g, "检修图残页"));
  g.read_dialogue();
  EXPECT_TRUE(holds(g, "检修图残页"));
  EXPECT_EQ(g.run().current_npc, "老陈");
  EXPECT_EQ(g.game.screen().game.npc->relation_label, "信任  1 / 4");
}

// Trust is given in the order 小满, 老陈, 阿玉, with maxima of 3, 4 and 4. An event, two trades and a
// route choice are tried in turn, each of which would add at least one point.
TEST(TrustCaps, EverySourceStopsAtTheCompanionsMaximum) {
  // From their maximum, every source of trust leaves them there.
  Morning g;
  g.trust(Companion::Xiaoman) = 3;
  g.trust(Companion::Laochen) = 4;
  g.trust(Companion::Ayu) = 4;
  EventChoice all("所有人");
  all.trust = {1, 1, 1};
  g.game.show_event("t", "", {all});
  g.choose("所有人");
  EXPECT_EQ(g.run().trust, (Trust{3, 4, 4}));
  // The trades test for these items themselves, so without them they would do nothing and the cap
  // would not be put to work.
  g.game.add_item("寻人启事抄本", 1, false);
  g.game.add_item("转卖记录", 1, false);
  g.game.resolve_secret_trade("give_notice");
  g.game.resolve_secret_trade("give_record");
  EXPECT_EQ(g.run().trust, (Trust{3, 4, 4}));
  EXPECT_TRUE(g.run().flag_bool(flag::truth));  // the notice still tells her truth
  g.game.show_route_choice(RouteChoiceId::AyuName);
  g.choose("告诉她名字不等于命令");
  EXPECT_EQ(g.run().trust, (Trust{3, 4, 4}));
}

// The rows sit on the limits and show who goes first. Yang of 29 brings 小满, while at 30 the visit
// passes to suspicion; 60 brings 老陈, while at 59 it passes to pollution, where 50 is enough for
// 阿玉. Day 1 stays quiet even with all three in danger.
TEST(MorningVisit, OnlyTheFirstMatchingCompanionSpeaksOnceADay) {
  struct Case {
    const char* name;
    int day, yang, suspicion, pollution;
    const char* id;  // empty: nobody comes
  } cases[] = {
      {"day one is quiet", 1, 10, 90, 90, ""},
      {"low yang first", 4, 29, 90, 90, "xiaoman_care_4"},
      {"then suspicion", 4, 30, 60, 90, "laochen_warning_4"},
      {"then pollution", 4, 60, 59, 50, "ayu_warning_4"},
      {"the last three days", 13, 60, 10, 10, "final_warning_13"},
      {"a calm morning", 12, 60, 10, 10, ""},
  };
  for (const auto& c : cases) {
    Morning g;
    g.run().day = c.day;
    g.run().set_stat(Stat::Yang, c.yang);
    g.run().set_stat(Stat::Suspicion, c.suspicion);
    g.run().set_stat(Stat::Pollution, c.pollution);
    // Copied just before the visit: it only talks, and changes neither stats nor trust.
    const auto stats = g.run().stats;
    const auto trust = g.run().trust;
    g.game.trigger_active_npc_dialogue();
    EXPECT_EQ(g.s().dialogue.visible ? g.s().dialogue.dialogue_id : "", c.id) << c.name;
    EXPECT_EQ(g.run().stats, stats) << c.name;
    EXPECT_EQ(g.run().trust, trust) << c.name;
    if (!*c.id) continue;
    g.read_dialogue();
    // The low yang or high suspicion is still there, so only the once-a-day rule can keep the
    // second visit away.
    g.game.trigger_active_npc_dialogue();
    EXPECT_FALSE(g.s().dialogue.visible) << c.name << ": a second visit the same day";
  }
}

// Three favours and a way back make four buttons, and with no trust the favours are locked. The
// day's single use is spent by the favour itself, not by opening the menu.
TEST(Support, OnceADayAndOnlyWithTrust) {
  Morning g;
  g.run().day = 4;
  g.game.show_npc_support_menu();
  ASSERT_EQ(g.s().modal.modal_title, "请求同伴协助");
  const auto& c = g.s().modal.modal_choices;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_TRUE(c[0].locked && c[1].locked && c[2].locked);
  EXPECT_EQ(c[3].text, "返回任务记录");
  // Called directly, past the locked button, so the favour has to test the trust again for itself.
  g.game.resolve_npc_support("xiaoman");  // a locked favour does nothing
  EXPECT_FALSE(g.run().flag_today(flag::npc_support_day));

  g.trust(Companion::Xiaoman) = 1;
  g.run().set_stat(Stat::Suspicion, 30);
  // Taken while suspicion is 30. The favour also lowers suspicion to 24, and the fall of 2 checked
  // below is measured from this earlier state.
  const int risk = night_patrol_risk(g.run());
  g.game.show_npc_support_menu();
  g.choose("小满 · 藏起夜巡痕迹");
  EXPECT_EQ(g.run().flag_int(flag::npc_support_day, 0), 4);
  EXPECT_EQ(g.run().flag_int(flag::xiaoman_patrol_cover_day, 0), 4);
  EXPECT_EQ(g.run().stat(Stat::Suspicion), 24);
  EXPECT_EQ(night_patrol_risk(g.run()), std::max(0, risk - 2));
  EXPECT_EQ(g.s().dialogue.dialogue_id, "support_xiaoman_4");
  g.read_dialogue();
  g.game.show_npc_support_menu();
  EXPECT_FALSE(g.s().modal.visible);
  EXPECT_EQ(g.s().toast.text, "今天已经请求过一名同伴协助");
  g.trust(Companion::Laochen) = 2;
  // Trust is high enough now, so the refusal can only come from the favour already used today. Its
  // message differs slightly from the one the menu gives.
  g.game.resolve_npc_support("laochen");
  EXPECT_EQ(g.s().toast.text, "今天已经请求过同伴协助");
  ++g.run().day;
  g.run().set_flag(flag::sealed_location, std::string("废品仓库"));
  // The seal would last beyond today, so it is 老陈's favour and not the passing of time that lifts
  // it. Both flags are erased, and suspicion rises by 2, from 24 to 26.
  g.run().set_flag(flag::sealed_until_day, g.run().day + 1);
  g.game.resolve_npc_support("laochen");
  EXPECT_FALSE(g.run().flags.contains("sealed_location"));
  EXPECT_FALSE(g.run().flags.contains("sealed_until_day"));
  EXPECT_EQ(g.run().stat(Stat::Suspicion), 26);
}

// Of the two known rules one is already verified, so she must pick lamp_shadow. The next day none
// is left open and she gives 6 yang instead, up to a limit of 100.
TEST(Support, AyuVerifiesAnOpenRuleOrFindsNoNewLie) {
  Morning g;
  g.trust(Companion::Ayu) = 1;
  g.run().set_flag(flag::known_rules, std::vector<std::string>{"bed_count", "lamp_shadow"});
  g.run().set_flag(flag_rule_verified("bed_count"), true);
  g.game.resolve_npc_support("ayu");
  EXPECT_TRUE(g.run().flag_bool(flag_rule_verified("lamp_shadow")));
  EXPECT_NE(g.s().story_log.entries.back().find("阿玉替你从旧记录中核对了规则“避开探照灯”。"), std::string::npos);
  EXPECT_FALSE(g.s().dialogue.visible);

  ++g.run().day;
  const int yang = g.run().stat(Stat::Yang);
  g.game.resolve_npc_support("ayu");
  EXPECT_EQ(g.run().stat(Stat::Yang), std::min(100, yang + 6));
}

// One held item can offer more than one trade: the record can be sold or given to 老陈. Three items
// and the timing flag make five trades, with the way back last. The menu is opened again after the
// changes, as the labels are read from the window that is open.
TEST(SecretTrades, TheMenuOffersWhatIsHeldInItsOrder) {
  Morning g;
  g.game.show_secret_trade_menu();
  auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& b : g.s().modal.modal_choices) out.push_back(b.text);
    return out;
  };
  EXPECT_EQ(labels(), (std::vector<std::string>{"暂时没有可处理的秘密", "返回任务记录"}));
  g.game.add_item("转卖记录", 1, false);
  g.game.add_item("寻人启事抄本", 1, false);
  g.game.add_item("监听管道图", 1, false);
  g.run().set_flag(flag::timing, true);
  g.game.show_secret_trade_menu();
  EXPECT_EQ(labels(), (std::vector<std::string>{"卖出转卖记录 · 获得260冥币", "交给老陈 · 信任＋1",
                                               "把寻人启事交给小满 · 信任＋1", "向主管泄露换班时间 · 怀疑－18",
                                               "交叉核对监听图与换班表 · 获得可靠情报", "返回任务记录"}));
}

// Suspicion, park alert and worker trust all start at 50, so each expected value reads as a
// change. Selling the record gives 260 coins, 7 suspicion and 10 alert and costs 10 worker trust;
// leaking the timing takes suspicion from 50 to 32, the 18 its button names.
TEST(SecretTrades, EachTradeTestsItsConditionAgainAndAppliesItsEffects) {
  struct Case {
    const char* trade;
    const char* item;  // held before, or empty
    bool timing;
    int coins, suspicion, park_alert, worker_trust;
    Trust trust;
    std::vector<FlagKey> set, cleared;
    bool item_kept;
  } cases[] = {
      {"sell_record", "转卖记录", false, 260, 57, 60, 40, {0, 0, 0}, {flag::record_sold}, {}, false},
      {"give_record", "转卖记录", false, 0, 50, 50, 56, {0, 1, 0}, {flag::son_signature, flag::commitment_laochen}, {}, false},
      {"give_notice", "寻人启事抄本", false, 0, 50, 50, 55, {1, 0, 0}, {flag::truth, flag::commitment_xiaoman}, {}, false},
      {"sell_timing", "", true, 0, 32, 38, 44, {0, 0, 0}, {flag::timing_sold}, {flag::timing}, false},
      {"crosscheck_timing", "监听管道图", true, 0, 50, 45, 53, {0, 0, 0}, {flag::verified_shift, flag::timing}, {}, true},
  };
  for (const auto& c : cases) {
    Morning g;
    g.run().coins = 0;
    g.run().set_stat(Stat::Suspicion, 50);
    g.run().set_flag(flag::park_alert, 50);
    g.run().set_flag(flag::worker_trust, 50);
    if (*c.item) g.game.add_item(c.item, 1, false);
    if (c.timing) g.run().set_flag(flag::timing, true);
    // Goes straight to the trade without opening the menu, so its own test of item and flag is
    // what is exercised.
    g.game.resolve_secret_trade(c.trade);
    EXPECT_EQ(g.run().coins, c.coins) << c.trade;
    EXPECT_EQ(g.run().stat(Stat::Suspicion), c.suspicion) << c.trade;
    EXPECT_EQ(g.run().flag_int(flag::park_alert, 0), c.park_alert) << c.trade;
    EXPECT_EQ(g.run().flag_int(flag::worker_trust, 0), c.worker_trust) << c.trade;
    EXPECT_EQ(g.run().trust, c.trust) << c.trade;
    for (const FlagKey key : c.set) EXPECT_TRUE(g.run().flag_bool(key)) << c.trade;
    for (const FlagKey key : c.cleared) EXPECT_FALSE(g.run().flag_bool(key)) << c.trade;
    if (*c.item) {
      EXPECT_EQ(has_item(g.run(), c.item), c.item_kept) << c.trade;
    }

    // Its secret spent, the same trade again does nothing.
    const auto coins = g.run().coins;
    const auto trust = g.run().trust;
    const int suspicion = g.run().stat(Stat::Suspicion);
    // The cross-check is left out, because it keeps both the pipe map and the timing flag and its
    // condition still holds afterwards.
    if (!c.item_kept) {
      g.game.resolve_secret_trade(c.trade);
      EXPECT_EQ(g.run().coins, coins) << c.trade;
      EXPECT_EQ(g.run().trust, trust) << c.trade;
      EXPECT_EQ(g.run().stat(Stat::Suspicion), suspicion) << c.trade;
    }
  }
}

// 老陈 has no such relic and gets a null pointer, so callers must test the result before using it.
TEST(Talks, TheRelicsThatRaiseTrustAreRelicsAnEndingLeaves) {
  // A relic's name is its key in the save and the cabinet: the talks must name it the same way.
  for (const Companion who : {Companion::Xiaoman, Companion::Ayu}) {
    const TrustRelic* relic = trust_relic(who);
    ASSERT_NE(relic, nullptr);
    EXPECT_NE(ending_of_relic(relic->relic), nullptr) << relic->relic;
  }
  EXPECT_EQ(trust_relic(Companion::Laochen), nullptr);
}

// Each case reaches the truth scene with trust at 2 but with the records somewhere else. The
// scene's first and last lines and the text of the choice must fit that place, and in each case
// exactly one copy of the records ends up in the bag.
TEST(RouteChoices, TheTruthSceneFollowsWhereTheRecordsAreAndTheRouteStillGivesThem) {
  // The records are only ever found under the guard log. Each case: how the run stands when
  // 老陈 reaches trust three, what the player says first and last, and how the records reach
  // the table.
  struct Case {
    const char* name;
    void (*prepare)(Morning&);
    const char* first_line;
    const char* last_line;
    const char* page;
  } cases[] = {
      {"held", [](Morning& g) {
         g.run().set_flag(flag::guard_log_read, true);
         g.game.add_item("转卖记录", 1, false);
       },
       "园区一直在把员工卖到别的厂去", "是你儿子的名字", "你把转卖记录摊在岗亭的小桌上"},
      {"given to him as a secret", [](Morning& g) {
         g.run().set_flag(flag::guard_log_read, true);
         // Giving him the record as a secret adds 1 trust, so this case starts at 1 to reach the
         // talk with 2 like the others.
         g.trust(Companion::Laochen) = 1;
         g.game.add_item("转卖记录", 1, false);
         g.game.resolve_secret_trade("give_record");
       },
       "锁在你抽屉里的那沓转卖记录", "是你儿子的名字", "老陈拉开抽屉"},
      {"sold to the scrap dealer", [](Morning& g) {
         g.run().set_flag(flag::guard_log_read, true);
         g.game.add_item("转卖记录", 1, false);
         g.game.resolve_secret_trade("sell_record");
       },
       "转卖记录我卖给了废品商", "是你儿子的名字", "拦下正要出大门的废品车"},
      {"left under the guard log", [](Morning& g) {
         // The flags say that the truth is known and the signature seen, yet the records were
         // never picked up. The scene must go by where the records are and not by these flags.
         g.run().set_flag(flag::guard_log_read, true);
         g.run().set_flag(flag::truth, true);
         g.run().set_flag(flag::son_signature, true);
       },
       "我没有带出来", "是你儿子的名字", "一个人去了旧值班室"},
      {"the log never read", [](Morning&) {}, "旧值班室里压着一沓转卖记录", "我没翻过", "一个人去了旧值班室"},
  };
  for (const auto& c : cases) {
    Morning g;
    g.run().hour = 8;
    g.trust(Companion::Laochen) = 2;
    c.prepare(g);
    ASSERT_EQ(g.trust(Companion::Laochen), 2) << c.name;
    ASSERT_EQ(has_item(g.run(), "转卖记录"), std::string(c.name) == "held") << c.name;
    ASSERT_EQ(g.talk("talk_laochen"), "laochen_truth") << c.name;
    // Opening the talk has already logged its first line, so that line's index is the size less
    // one. With n lines before the talk, this gives n, and the three lines of the scene make the
    // later difference exactly 3.
    const std::size_t before = g.run().dialogue_history.size() - 1;  // the first line is shown
    g.read_dialogue();
    const auto& history = g.run().dialogue_history;
    ASSERT_EQ(history.size() - before, 3u) << c.name << ": one line of each";
    EXPECT_EQ(history[before].speaker, "你") << c.name;
    EXPECT_NE(history[before].text.find(c.first_line), std::string::npos) << c.name << ": " << history[before].text;
    EXPECT_EQ(history[before + 1].text, "……谁的名字。") << c.name;
    EXPECT_NE(history[before + 2].text.find(c.last_line), std::string::npos) << c.name << ": " << history[before + 2].text;

    ASSERT_EQ(g.s().modal.modal_title, "重复的签名") << c.name;
    EXPECT_NE(g.s().modal.modal_text.find(c.page), std::string::npos) << c.name << ": " << g.s().modal.modal_text;
    g.choose("把记录交给老陈");
    // The held record is not doubled, and the cases that arrived without one receive it here.
    EXPECT_EQ(item_count(g.run(), "转卖记录"), 1) << c.name;
    EXPECT_TRUE(g.run().flag_bool(flag::son_signature)) << c.name;
  }
}

// Both texts are checked for what they say and, in the trade, for the wording that would have the
// player report to the supervisor in person.
TEST(SecretTrades, TheSupervisorIsOnlyAWindowAHandAndANote) {
  // The supervisor shows a face in one chapter only; the trade and 老陈's warning go through
  // a window and notes.
  Morning g;
  g.run().set_flag(flag::timing, true);
  g.game.resolve_secret_trade("sell_timing");
  const std::string& line = g.s().story_log.entries.back();
  EXPECT_NE(line.find("从主管办公室的小窗递了进去"), std::string::npos) << line;
  EXPECT_NE(line.find("窗里伸出一只手"), std::string::npos) << line;
  EXPECT_EQ(line.find("报给了主管"), std::string::npos) << line;

  Morning h;
  h.run().day = 4;
  h.run().set_stat(Stat::Suspicion, 60);
  h.game.trigger_active_npc_dialogue();
  ASSERT_EQ(h.s().dialogue.dialogue_id, "laochen_warning_4");
  EXPECT_NE(h.s().dialogue.text.find("递了三回条子"), std::string::npos) << h.s().dialogue.text;
}

TEST(RouteChoices, TheMasterKeyIsOneKeyAndTheNamePaperReadsAsWritten) {
  // Every text of the companions' files, list entries and paragraphs included.
  std::vector<std::pair<std::string, std::string>> texts;
  // Picks texts by the first part of their path. substr stops at the end of a short path, so a
  // path shorter than the prefix simply does not match.
  const auto ours = [](std::string_view path) {
    for (std::string_view top : {"xiaoman.", "laochen.", "ayu.", "support.", "standing."})
      if (path.substr(0, top.size()) == top) return true;
    return false;
  };
  for (const auto& t : content::text_table())
    if (ours(t.path)) texts.emplace_back(std::string(t.path), std::string(t.text));
  for (const auto& l : content::list_table()) {
    if (!ours(l.path)) continue;
    for (const auto& item : l.items) {
      texts.emplace_back(std::string(l.path), std::string(item.text));
      for (const auto& p : item.paragraphs) texts.emplace_back(std::string(l.path), std::string(p.text));
    }
  }
  // Guards the loops below: if the prefixes stopped matching, there would be no texts to check and
  // most of the test would pass without testing anything.
  ASSERT_GT(texts.size(), 100u);
  int paper = 0;
  for (const auto& [path, text] : texts) {
    // The master key is one key, so no text that mentions it may also use the word for a string of
    // keys.
    if (text.find("总钥匙") != std::string::npos) EXPECT_EQ(text.find("串"), std::string::npos) << path << ": " << text;
    if (text.find("如有破损") != std::string::npos) {
      ++paper;
      EXPECT_NE(text.find("如有破损，即行回收。"), std::string::npos) << path << ": " << text;
    }
  }
  EXPECT_EQ(paper, 2);  // 阿玉's scene and the page of her choice

  // 老陈 keeps back the heaviest key of his ring and gives it.
  Morning g;
  // The talk adds 1, which reaches the 4 that his final scene asks for.
  g.trust(Companion::Laochen) = 3;
  g.run().hour = 8;
  ASSERT_EQ(g.talk("talk_laochen"), "laochen_final");
  g.read_dialogue();
  EXPECT_NE(g.run().dialogue_history.back().text.find("这把是大门的总钥匙"), std::string::npos);
  ASSERT_EQ(g.s().modal.modal_title, "最后一班岗");
  EXPECT_NE(g.s().modal.modal_text.find("最后手里只剩一把最重的"), std::string::npos);
  EXPECT_NE(g.s().modal.modal_text.find("他把那把钥匙放进你手心"), std::string::npos);
  g.choose("邀请老陈一起离开");
  EXPECT_EQ(item_count(g.run(), "大门总钥匙"), 1);
}

// The number of days is written out in the goal's text, so each difficulty needs its own wording:
// fifteen, thirteen and eleven days. The first check goes through the screen of a started run, the
// others through a bare run where only the difficulty is set.
TEST(Talks, XiaomansFirstGoalCountsTheDaysTheRunHas) {
  // The 生存 line is the design's; a shorter run's goal says its own days, never fifteen.
  Morning g;
  const std::string goal = "收集工具与线索，在十五天内逃离。";
  EXPECT_EQ(g.game.screen().game.npc->quest_label.substr(0, goal.size()), goal);
  for (const auto& [difficulty, text] : {std::pair{"生存", "收集工具与线索，在十五天内逃离。"},
                                         std::pair{"梦魇", "收集工具与线索，在十三天内逃离。"},
                                         std::pair{"绝望", "收集工具与线索，在十一天内逃离。"}}) {
    RunState run;
    run.difficulty = difficulty;
    EXPECT_EQ(companion_goal(run, Companion::Xiaoman), text) << difficulty;
  }
}
