// The way out: plans and their board, the drill, the route events, the final escape and
// the ending each plan leads to.
#include <fmt/format.h>

#include "core/lists.h"
#include "escape/final_escape.h"
#include "escape/plans.h"
#include "escape/route_events.h"
#include "game_fixture.h"
#include "persistence/save_file.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// A run already on the game screen. The hour is set by hand so that tests of the clock start from
// a known 9 o'clock, whatever the opening second did.
struct Park : Game {
  explicit Park(const char* difficulty = "生存", const MetaProgress* meta = nullptr) : Game(false, meta) {
    start(difficulty);
    frames(1);
    run().hour = 9;
  }
  // Goes straight to the controller, without the detail page and the confirmation, and leaves the
  // plan board on screen.
  void lock(const std::string& plan) { game.select_escape_plan(plan); }
  std::vector<std::string> choice_labels() const {
    std::vector<std::string> out;
    // A button's text may carry a description on further lines; the first line is enough to
    // identify it.
    for (const auto& b : s().modal.modal_choices) out.push_back(first_line(b.text));
    return out;
  }
};

}  // namespace

TEST(EscapePlans, RequirementsAreTestedAgainOnEveryCall) {
  Park g;
  // The states come in a fixed order: the tunnel found, the cutters carried, the guards' shift
  // known.
  EXPECT_EQ(escape_plan_states(g.run(), "tunnel"), (std::vector<bool>{false, false, false}));
  g.run().set_flag(flag::tunnel, true);
  g.game.add_item("断线钳", 1, false);
  g.run().set_flag(flag::timing, true);
  EXPECT_TRUE(escape_requirements_met(g.run(), "tunnel"));
  // Nothing remembers that the plan was once ready: losing the flag takes the third requirement
  // away at once.
  g.game.resolve_secret_trade("sell_timing");  // the shift time leaked: the gap is gone
  EXPECT_EQ(escape_plan_states(g.run(), "tunnel"), (std::vector<bool>{true, true, false}));

  g.run().coins = 800;
  EXPECT_EQ(escape_plan_states(g.run(), "disguise"), (std::vector<bool>{false, false, true}));
  // 800 is just enough and 799 is not.
  g.run().coins = 799;
  EXPECT_EQ(escape_plan_states(g.run(), "disguise")[2], false);
  EXPECT_TRUE(escape_plan_states(g.run(), "nowhere").empty());
  EXPECT_FALSE(escape_requirements_met(g.run(), "nowhere"));
  // Without a plan argument the main plan is tested, and this run has not locked one.
  EXPECT_FALSE(escape_requirements_met(g.run()));  // no main plan
}

TEST(EscapePlans, TheWindowOpensOnTheBlackoutDayButRansomAnyDay) {
  const struct {
    const char* difficulty;
    int blackout;
  } cases[] = {{"生存", 7}, {"梦魇", 6}, {"绝望", 5}};
  for (const auto& c : cases) {
    // The window depends on difficulty, day and plan alone, so a bare run state is enough and no
    // game has to start.
    RunState run;
    run.difficulty = c.difficulty;
    run.day = 1;
    EXPECT_TRUE(escape_window_open(run, "ransom")) << c.difficulty;
    // The day before the blackout is still closed and the blackout day itself is open, which fixes
    // the boundary on both sides.
    run.day = c.blackout - 1;
    EXPECT_FALSE(escape_window_open(run, "tunnel")) << c.difficulty;
    run.day = c.blackout;
    EXPECT_TRUE(escape_window_open(run, "alliance")) << c.difficulty;
    EXPECT_FALSE(escape_window_open(run, "")) << c.difficulty;
  }
}

TEST(EscapeBoard, LockingIsForTheRunAndWrongRequestsAreIgnored) {
  Park g;
  g.run().day = 2;
  g.game.show_escape_board();
  EXPECT_EQ(g.s().modal.modal_title, "逃 生 计 划 板");
  EXPECT_EQ(g.s().modal.modal_choices[0].text, "◇ 后山隧道 · 风险中\u30000/3\n" + std::string(content::text(find_plan("tunnel")->desc)));
  g.lock("tunnel");
  EXPECT_EQ(g.run().flag_text(flag::escape_plan), "tunnel");
  EXPECT_EQ(g.run().flag_int(flag::route_locked_day, 0), 2);
  EXPECT_EQ(g.s().toast.text, "已锁定后山隧道");
  EXPECT_EQ(g.s().modal.modal_title, "逃 生 计 划 板");  // shown again
  // The main plan is settled for the run; a second request changes nothing.
  g.lock("ransom");
  EXPECT_EQ(g.run().flag_text(flag::escape_plan), "tunnel");
  g.game.select_backup_plan("tunnel");  // the main plan cannot be its own backup
  EXPECT_EQ(g.run().flag_text(flag::backup_plan), "");
  // An unknown plan id is ignored as well.
  g.game.select_backup_plan("moon");
  EXPECT_EQ(g.run().flag_text(flag::backup_plan), "");
  g.game.select_backup_plan("ransom");
  g.game.select_backup_plan("waste");  // a second backup
  EXPECT_EQ(g.run().flag_text(flag::backup_plan), "ransom");
  const auto& c = g.s().modal.modal_choices;
  // Five plans and one further button. The main plan carries a tick and the backup a triangle;
  // with both places taken, the other three plans are locked.
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0].text.rfind("✓ ", 0), 0u);
  EXPECT_EQ(c[3].text.rfind("△ ", 0), 0u);
  for (std::size_t i : {1u, 2u, 4u}) EXPECT_TRUE(c[i].locked) << i;
  EXPECT_FALSE(c[0].locked || c[3].locked);
  const auto& archive = g.game.meta().archive_entries;
  // One entry for the main plan and one for the backup; the four refused requests left none.
  ASSERT_EQ(archive.size(), 2u);
}

// Choosing a plan is a step like an action: it ends in the failure test, so a run whose
// yang is already gone ends there instead of going back to the board.
TEST(EscapeBoard, ChoosingAPlanEndsItsStepLikeAnyOther) {
  {
    Park g;
    g.game.show_escape_board();
    g.choose("◇ 后山隧道 · 风险中\u30000/3");
    g.choose("锁定这条逃生计划");
    // Setting the stat does not end the run by itself. It is done after the detail page, so the
    // confirmation is the step that has to notice it.
    g.run().set_stat(Stat::Yang, 0);
    g.choose("确认锁定");
    // The choice is recorded before the failure test, so it holds even in a run that ends here.
    EXPECT_EQ(g.run().flag_text(flag::escape_plan), "tunnel");
    EXPECT_TRUE(g.game.has_run_ended());
    EXPECT_TRUE(g.s().ending.visible);
    EXPECT_FALSE(g.s().modal.visible);
  }
  {
    Park g;
    g.lock("tunnel");
    // Locking has already brought the board back, so its buttons can be chosen directly.
    g.choose("◇ 万金赎身 · 风险低\u30000/1");
    g.choose("设为备用计划");
    g.run().set_stat(Stat::Sanity, 0);
    g.choose("确认备用");
    EXPECT_EQ(g.run().flag_text(flag::backup_plan), "ransom");
    EXPECT_TRUE(g.game.has_run_ended());
    EXPECT_TRUE(g.s().ending.visible);
    EXPECT_FALSE(g.s().modal.visible);
  }
  {
    // With nothing failing, the choice is saved and the board comes back.
    Park g;
    g.lock("waste");
    EXPECT_FALSE(g.game.has_run_ended());
    EXPECT_EQ(g.s().modal.modal_title, "逃 生 计 划 板");
    // Reads what the game wrote to the fake platform, so the choice is proved to be on disk and
    // not just in memory.
    const ReadResult saved = g.platform.read_text(SAVE_FILE, 1 << 20);
    ASSERT_EQ(saved.status, ReadStatus::Ok);
    EXPECT_NE(saved.text.find("\"escape_plan\":\"waste\""), std::string::npos);
  }
}

TEST(EscapeBoard, TheDetailPageOffersWhatThePlanCanStillBecome) {
  Park g;
  // The first offer depends on what is still free: lock while there is no main plan, drill on the
  // main plan itself, backup on another plan, and nothing but the way back once both places are
  // taken.
  g.game.show_escape_plan_detail("waste");
  EXPECT_EQ(g.choice_labels(), (std::vector<std::string>{"锁定这条逃生计划", "返回计划板"}));
  EXPECT_NE(g.s().modal.modal_text.find("◇ 取得废料通道编号"), std::string::npos);
  g.lock("waste");
  g.game.show_escape_plan_detail("waste");
  EXPECT_EQ(g.choice_labels(), (std::vector<std::string>{"进行撤离演练 · 2小时", "返回计划板"}));
  g.game.show_escape_plan_detail("tunnel");
  EXPECT_EQ(g.choice_labels(), (std::vector<std::string>{"设为备用计划", "返回计划板"}));
  g.game.select_backup_plan("tunnel");
  g.game.show_escape_plan_detail("alliance");
  EXPECT_EQ(g.choice_labels(), (std::vector<std::string>{"返回计划板"}));
}

TEST(EscapeDrill, QualityCountsWhatThePlanHasAndTheClockRefusesLateDrills) {
  Park g;
  g.lock("tunnel");
  // A drill takes two hours. From 21 it would run to 23, which is already too late, so it is
  // refused before any time or flag changes.
  g.run().hour = 21;
  g.game.start_escape_drill("tunnel");
  EXPECT_EQ(g.s().toast.text, "时间不足，无法完成撤离演练");
  EXPECT_EQ(g.run().hour, 21);
  EXPECT_FALSE(g.run().flag_bool(flag_drill("tunnel")));

  g.run().hour = 10;
  // One of the plan's three requirements is met, and together with skill 40 and sanity 50 the
  // quality comes to 3.
  g.run().set_flag(flag::timing, true);
  g.run().set_stat(Stat::Skill, 40);
  g.run().set_stat(Stat::Sanity, 50);
  // A drill for a plan that is not the main one is ignored, as the unchanged clock shows.
  g.game.start_escape_drill("ransom");  // not the main plan
  EXPECT_EQ(g.run().hour, 10);
  g.game.start_escape_drill("tunnel");
  EXPECT_EQ(g.run().hour, 12);
  EXPECT_EQ(g.run().flag_int(flag_drill_quality("tunnel"), 0), 3);
  EXPECT_TRUE(g.run().flag_bool(flag::route_ready_bonus));
  EXPECT_EQ(g.s().modal.modal_title, "撤离演练完成");
  // Accepting the notes ends the drill with sanity up from 50 to 53.
  g.choose("记下修正方案");
  EXPECT_EQ(g.run().stat(Stat::Sanity), 53);
  // The drill flag blocks a repeat, and the refusal costs no hours.
  g.game.start_escape_drill("tunnel");
  EXPECT_EQ(g.s().toast.text, "这条路线已经演练过");
  EXPECT_EQ(g.run().hour, 12);
}

TEST(RouteEvents, ComeOnTheThreeMorningsAfterLockingOnePerMorning) {
  Park g;
  g.run().day = 2;
  g.lock("waste");
  // The board left open by locking must go, or its title would be collected for day 2.
  g.game.close_modal();
  std::vector<std::string> titles;
  for (int day = 2; day <= 6; ++day) {
    g.run().day = day;
    g.game.trigger_route_event();
    // The day of the last event is stored, so the repeat is ignored. Otherwise day 3 would already
    // show 准备2/3.
    g.game.trigger_route_event();  // twice the same morning
    titles.push_back(g.s().modal.visible ? g.s().modal.modal_title : "");
    g.game.close_modal();
  }
  // Locked on day 2, so the events fall on days 3, 4 and 5; the day of locking and day 6 stay
  // empty.
  EXPECT_EQ(titles, (std::vector<std::string>{"", "废料运输车 · 准备1/3", "废料运输车 · 准备2/3",
                                               "废料运输车 · 准备3/3", ""}));
  EXPECT_EQ(g.run().flag_int(flag::route_event_day, 0), 5);
}

TEST(RouteEvents, AMorningAlreadyShowingSomethingPutsTheEventOff) {
  Park g;
  g.run().day = 3;
  g.lock("ransom");
  g.game.close_modal();
  g.run().day = 4;
  // Low yang brings a visitor on the first morning that an event was due, and the stage stays at
  // 0.
  g.run().set_stat(Stat::Yang, 20);  // 小满 comes by first
  g.game.show_daily_intro();
  g.read_pages();
  EXPECT_TRUE(g.s().dialogue.visible);
  EXPECT_EQ(g.run().flag_int(flag::route_event_stage, 0), 0);
  g.run().day = 5;
  // With yang back up the visit does not come again, which leaves the morning free.
  g.run().set_stat(Stat::Yang, 80);
  g.game.advance_dialogue();
  g.game.advance_dialogue();
  g.game.show_daily_intro();
  g.read_pages();
  // The put-off event arrives as the first of three: it was delayed, not skipped.
  EXPECT_EQ(g.s().modal.modal_title, "万金赎身 · 准备1/3");
}

TEST(RouteEvents, EveryPlanHasThreeWithTwoChoicesAndTheirFlagsAndCosts) {
  for (const auto& p : escape_plans()) {
    for (int stage = 0; stage < 3; ++stage) {
      const RouteEvent* e = route_event(p.id, stage);
      ASSERT_NE(e, nullptr) << p.id << stage;
      for (const auto& c : e->choices) EXPECT_FALSE(c.log.empty()) << content::text(e->name) << " " << c.text;
    }
    // Stages run from 0 to 2, and asking beyond them gives null rather than a repeat of the last.
    EXPECT_EQ(route_event(p.id, 3), nullptr);
  }
  // A deposit short of coins is refused; the other choice stays.
  Park g;
  // 500 − 100 = 400 short. The refused choice takes no coins and leaves the event open, so the
  // player can still pick the other one.
  g.run().coins = 100;
  g.game.show_event("t", "", {route_event("ransom", 2)->choices[0], route_event("ransom", 2)->choices[1]});
  g.choose("缴纳500冥币定金");
  EXPECT_EQ(g.s().toast.text, "冥币不足，还差 400 冥币。");
  EXPECT_TRUE(g.s().modal.visible);
  EXPECT_EQ(g.run().coins, 100);
  g.choose("把钱继续藏在宿舍");
  EXPECT_TRUE(g.run().flag_bool(flag::route_ransom_hidden));
  // Wrapping the jaws uses the water when there is any, and is offered when there is none.
  Park h;
  h.game.show_event("t", "", {route_event("tunnel", 1)->choices[0]});
  h.choose("提前给钳口缠布");
  // True whether the pack held water and it was used or there was none to begin with.
  EXPECT_FALSE(has_item(h.run(), "半瓶清水"));
  EXPECT_TRUE(h.run().flag_bool(flag::route_tunnel_quiet));
}

TEST(FinalEscape, TheGateExplainsWhatIsMissingAndSpendsNothing) {
  Park g;
  g.game.escape();
  EXPECT_EQ(g.s().modal.modal_title, "尚未制定逃生计划");
  g.lock("tunnel");
  g.run().set_flag(flag::tunnel, true);
  g.game.add_item("断线钳", 1, false);
  g.run().set_flag(flag::timing, true);
  // The requirements are met here, so the closed window alone stops the escape. The gate looks for
  // a plan first, then at the window, then at the requirements.
  g.game.escape();
  EXPECT_EQ(g.s().modal.modal_title, "封锁尚未松动");  // day 1: nothing but the ransom goes
  g.run().day = 7;
  // On day 7 the window is open, and taking one requirement away moves the refusal to the list of
  // what is missing.
  g.run().set_flag(flag::timing, false);
  g.game.escape();
  EXPECT_EQ(g.s().modal.modal_title, "后山隧道尚未准备完成");
  EXPECT_EQ(g.s().modal.modal_text, "仍然缺少：\n· 掌握守卫换班");
}

TEST(FinalEscape, ABackupPlanIsAskedForAndCarriedOutLikeTheMain) {
  Park g;
  g.run().day = 7;
  g.lock("tunnel");
  g.game.select_backup_plan("ransom");
  // Enough for the ransom. The tunnel is not ready, yet the question still lists it beside the
  // backup.
  g.run().coins = 10000;
  g.game.escape();
  EXPECT_EQ(g.s().modal.modal_title, "选择撤离计划");
  EXPECT_EQ(g.choice_labels(), (std::vector<std::string>{"执行主计划：后山隧道", "执行备用计划：万金赎身", "继续准备"}));
  g.choose("执行备用计划：万金赎身");
  EXPECT_EQ(g.s().modal.modal_title, "终局 · 进入路线");
  // The plan carried out is stored apart from the main and backup plans, so later stages know
  // which one is under way.
  EXPECT_EQ(g.run().flag_text(flag::final_escape_plan), "ransom");
}

TEST(FinalEscape, TheStagesMoveTheDistrictValuesAndNeverFailTheRun) {
  Park g;
  g.run().coins = 10000;
  g.lock("ransom");
  g.run().set_flag(flag::worker_trust, 40);
  g.run().set_stat(Stat::Sanity, 4);
  // Begins the stages directly, without the gate's checks.
  g.game.begin_escape_with_plan("ransom");
  g.choose("请求员工掩护 · 需要信任30");
  // The cover costs 12 trust: 40 − 12 = 28.
  EXPECT_EQ(g.run().flag_int(flag::worker_trust, 0), 28);
  g.choose("制造混乱强闯");  // sanity to 0 on the way out
  EXPECT_EQ(g.run().stat(Stat::Sanity), 0);
  // Zero sanity would end an ordinary step. During the escape it does not, so the last choice is
  // still offered and leads to the plan's ending.
  EXPECT_FALSE(g.game.has_run_ended());
  EXPECT_EQ(g.s().modal.modal_title, "终局 · 最后取舍");
  g.choose("销毁路线痕迹");
  EXPECT_EQ(g.s().ending.heading, "终 · 万金赎身");

  Park h;
  h.run().coins = 10000;
  h.lock("ransom");
  h.run().set_flag(flag::worker_trust, 40);
  h.game.begin_escape_with_plan("ransom");
  h.choose("请求员工掩护 · 需要信任30");
  h.choose("保护同伴与补给");
  h.choose("等同伴一起通过");
  // Trust goes 40 − 12 = 28, then + 8 = 36 for protecting the others and + 6 = 42 for waiting.
  EXPECT_EQ(h.run().flag_int(flag::worker_trust, 0), 42);
  EXPECT_EQ(h.run().coins, 0);
}

TEST(FinalEscape, ChoicesAskingForTrustAreLockedWithoutIt) {
  Park g;
  g.run().coins = 10000;
  g.lock("ransom");
  // Below the 30 that cover asks for in the first stage.
  g.run().set_flag(flag::worker_trust, 19);
  g.game.begin_escape_with_plan("ransom");
  EXPECT_TRUE(g.s().modal.modal_choices[1].locked);
  g.choose("独自潜行 · 警报－4");
  g.choose("保护同伴与补给");  // 19 + 8
  // 27 would not have been enough in the first stage but is enough for the choice in the last.
  EXPECT_FALSE(g.s().modal.modal_choices[1].locked);
  // Started again, the escape begins at its first stage.
  g.game.close_modal();
  // Progress through the stages is reset when the escape begins, so a broken-off attempt cannot be
  // resumed halfway.
  g.game.begin_escape_with_plan("ransom");
  EXPECT_EQ(g.s().modal.modal_title, "终局 · 进入路线");
}

TEST(FinalEscape, TheEndingFollowsThePlanAndTheCompanionsFirstRowFirst) {
  struct Case {
    const char* name;
    const char* plan;
    // Trust is listed as 小满, 老陈, 阿玉. Several rows fit two endings on purpose: the run with both
    // the key and the letter goes to 老陈 because his row comes first.
    Trust trust;
    std::vector<FlagKey> flags;
    std::vector<const char*> items;
    const char* ending;
  } cases[] = {
      {"ransom", "ransom", {}, {}, {}, "万金赎身"},
      {"disguise", "disguise", {}, {}, {}, "买来的自由"},
      {"waste", "waste", {}, {}, {}, "纸人也会做梦"},
      {"alliance, 老陈 ready", "alliance", {}, {flag::laochen_ready, flag::ayu_ready}, {}, "不再等候"},
      {"alliance, 阿玉 ready", "alliance", {}, {flag::ayu_ready}, {}, "纸人也会做梦"},
      {"alliance otherwise", "alliance", {}, {}, {}, "寄不出的家书"},
      {"tunnel with 老陈", "tunnel", {3, 4, 0}, {flag::laochen_ready, flag::truth}, {"大门总钥匙", "小满的家书"}, "不再等候"},
      {"tunnel, key but trust short", "tunnel", {0, 3, 0}, {flag::laochen_ready}, {"大门总钥匙"}, "独自归途"},
      {"tunnel with the letter", "tunnel", {3, 0, 0}, {flag::truth}, {"小满的家书"}, "寄不出的家书"},
      {"tunnel, letter but truth unknown", "tunnel", {3, 0, 0}, {}, {"小满的家书"}, "独自归途"},
      {"tunnel alone", "tunnel", {}, {}, {}, "独自归途"},
  };
  for (const auto& c : cases) {
    RunState run;
    run.trust = c.trust;
    for (const FlagKey key : c.flags) run.set_flag(key, true);
    for (const char* item : c.items) run.items.emplace_back(item);
    // The plan's requirements are not tested here: a run with no flags or items still gets an
    // ending for the tunnel.
    const EscapeOutcome* o = escape_outcome(run, c.plan);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->ending, c.ending) << c.name;
  }
  EXPECT_EQ(escape_outcome(RunState{}, "moon"), nullptr);
}

TEST(FinalEscape, PaymentsComeOffTheCoinsAtTheEnd) {
  const struct {
    const char* difficulty;
    const char* plan;
    int coins, left;
  } cases[] = {{"生存", "ransom", 10400, 400}, {"绝望", "ransom", 15000, 0}, {"生存", "disguise", 900, 100},
               {"生存", "waste", 900, 900}};
  for (const auto& c : cases) {
    MetaProgress m;
    // Both easier difficulties are done so that the 绝望 row can start.
    m.completed_difficulties = {"生存", "梦魇"};
    Park g(c.difficulty, &m);
    g.run().coins = c.coins;
    // The price follows plan and difficulty: the ransom takes 10000 on 生存 and 15000 on 绝望, the
    // disguise takes 800, and the waste route is free, so 900 stays 900.
    g.game.finish_escape_route(c.plan);
    EXPECT_EQ(g.run().coins, c.left) << c.difficulty << " " << c.plan;
    EXPECT_TRUE(g.game.has_run_ended());
  }
}

TEST(FinalEscape, ASuccessOnNightmareOpensDespair) {
  MetaProgress m;
  // 梦魇 is left out here, so finding it afterwards proves that this run added it.
  m.completed_difficulties = {"生存"};
  Park g("梦魇", &m);
  g.game.finish_escape_route("waste");
  EXPECT_TRUE(contains(g.game.meta().completed_difficulties, "梦魇"));
}

TEST(FinalEscape, TheLastDaysWarningLeadsToTheBoardOrStraightToTheEscape) {
  Park g;
  // Day 15 is the last on 生存. Ending it warns first, and the warning changes with the plan:
  // without one it points to the board.
  g.run().day = 15;
  g.game.end_day();
  EXPECT_EQ(g.s().modal.modal_title, "最后一天 · 结束即失败");
  g.choose("查看逃生计划板");
  EXPECT_EQ(g.s().modal.modal_title, "逃 生 计 划 板");
  g.lock("ransom");
  g.run().coins = 11852;
  // Locking has shown the board again; it is closed before the day is ended a second time.
  g.game.close_modal();
  g.game.end_day();
  // The ransom is locked and 11852 coins cover its price, so the warning now offers the escape
  // itself.
  EXPECT_EQ(g.s().modal.modal_title, "最后一天 · 逃生已经就绪");
  g.choose("立即执行：万金赎身");
  EXPECT_EQ(g.s().modal.modal_title, "终局 · 进入路线");
  g.choose("独自潜行 · 警报－4");
  g.choose("保护同伴与补给");
  g.choose("立刻离开");
  EXPECT_EQ(g.s().ending.heading, "终 · 万金赎身");
  // 11852 − 10000 = 1852, taken once at the end.
  EXPECT_EQ(g.run().coins, 1852);
}
