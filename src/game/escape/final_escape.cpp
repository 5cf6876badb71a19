#include "escape/final_escape.h"

#include <fmt/format.h>

#include "companions/standing.h"
#include "core/difficulty.h"
#include "escape/plans.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// The three stages. They only colour the epilogue: once under way, no escape fails.
const std::vector<EscapeStage>& escape_stages() {
  static const std::vector<EscapeStage> STAGES{
      {"终局 · 进入路线",
       "",
       {{{"stealth", "独自潜行 · 警报－4", 0, -4, 0, 0, {{Stat::Stamina, -5}}, {}},
         {"workers", "请求员工掩护 · 需要信任30", 30, -9, -12, 0, {}, {}},
         {"anomaly", "借异常遮蔽 · 注视＋12", 0, -6, 0, 12, {}, {}}}}},
      {"终局 · 路线突发",
       "前方的出口被临时清点拦住。你可以保住证据，也可以保住队伍。",
       {{{"protect", "保护同伴与补给", 0, 0, 8, 0, {{Stat::Satiety, -8}}, {}},
         {"evidence", "带走关键证据", 0, 7, 0, 0, {}, flag::final_evidence_kept},
         {"force", "制造混乱强闯", 0, 15, 0, 0, {{Stat::Stamina, -10}, {Stat::Sanity, -4}}, {}}}}},
      {"终局 · 最后取舍",
       "门外的雾已经漫过鞋面。现在离开，还是为身后的人多停留几秒？",
       {{{"leave", "立刻离开", 0, 2, 0, 0, {}, {}},
         {"together", "等同伴一起通过", 20, 6, 6, 0, {}, {}},
         {"burn", "销毁路线痕迹", 0, -8, 0, 5, {}, {}}}}},
  };
  return STAGES;
}

bool holds_route(const RunState& run, Companion who) {
  switch (who) {
    case Companion::Laochen:
      return has_item(run, "大门总钥匙") && run.trust_of(who) >= 4 && run.flag_bool(flag::laochen_ready);
    case Companion::Xiaoman:
      return has_item(run, "小满的家书") && run.trust_of(who) >= 3 && run.flag_bool(flag::truth);
    case Companion::Ayu: break;
  }
  return false;
}

}  // namespace

const EscapeStage* escape_stage(int stage) {
  const auto& all = escape_stages();
  return stage >= 1 && stage <= int(all.size()) ? &all[std::size_t(stage - 1)] : nullptr;
}

// Each plan's way out, first matching row. An ending is the payoff of a whole run: every
// row tells its own last morning.
const std::vector<EscapeOutcome>& escape_outcomes() {
  static const std::vector<EscapeOutcome> OUTCOMES{
      {"ransom", nullptr, true, 0, "万金赎身",
       "你把攒下的冥币一捆一捆码在主管的桌上。没有人去数。主管翻开名册，找到你的名字，把那一页顺着装订线撕了下来。\n\n"
       "撕下来的纸在桌上慢慢卷起，像一片被火烤过的叶子。\n\n"
       "大门是白天开的。探照灯关着，岗亭里没有人。你走出去的时候，身后的园区安静得像从来没有住过人。"
       "路上的太阳晒在背上，是热的。"},
      {"disguise", nullptr, false, 800, "买来的自由",
       "守卫接过你的旧员工证，又接过那八百冥币，看也没看，就在离厂单上盖了章。\n\n"
       "你穿过大门，一直走到看不见探照灯的地方，才敢把离厂单展开。上面写着你的去处：不是家，是另一家纸扎厂，"
       "报到日期是明天。\n\n"
       "路边停着一辆没有熄火的车，司机在等人。你把离厂单折好，塞进最里面的口袋，转身朝另一个方向走去。"},
      {"waste", nullptr, false, 0, "纸人也会做梦",
       "废料车在天亮前出园。你蜷在湿纸堆里，怀里揣着阿玉的纸心。车过大门时，你从木板的缝里看见她站在食堂后门，没有打伞。\n\n"
       "雨下大了。她站在雨里，低着头折什么，折了又折，折完了，朝你这边举了一下手。\n\n"
       "车开出很远，你摸到纸心上多了一道新的折痕，还是温的。那是她最后一段记忆：灶台边，一个人给另一个人盛了一碗没有纸灰的粥。"},
      {"alliance", [](const RunState& r) { return r.flag_bool(flag::laochen_ready); }, false, 0, "不再等候",
       "老陈拉响了大门的警报。整座园区的探照灯一齐转向正门，守卫们从你们藏身的墙角跑过去，没有一个回头。\n\n"
       "他用钥匙串里最重的那一把打开了检修侧门。“走。”他只说了一个字，把你们一个一个推出去，自己最后出门，顺手把门锁上了。\n\n"
       "天快亮的时候，你们走到了山脚下。老陈回头看了一眼园区的方向，把腰上那串空了的钥匙解下来，挂在路边的树杈上。"},
      {"alliance", [](const RunState& r) { return r.flag_bool(flag::ayu_ready); }, false, 0, "纸人也会做梦",
       "混乱是从食堂起来的。阿玉把自己的姓名纸凑到灶火上，看着那几个字一点一点变黑、卷起，落成灰。\n\n"
       "“走这边。”她不用再每天早上看一遍那张纸，也知道该往哪里去。你们跟着她钻进废料通道，身后的喇叭一遍一遍地喊着一个已经不存在的名字。\n\n"
       "通道的尽头在下雨。阿玉第一个走了进去，没有回头。"},
      {"alliance", nullptr, false, 0, "寄不出的家书",
       "最后一次点名的时候，小满把那本旧名册递了上去。主管一页一页对过去，每个名字后面都盖着“已完成”。没有人发现少了谁。\n\n"
       "你们从检修侧门出去，走进了雾里。小满走在最后，走着走着，她的脚步声就听不见了。\n\n"
       "天亮以后，你在山脚下一块没有字的石碑前停下，把她托付给你的家书压在碑底下。信封上没有地址，你却觉得，这一回它总算寄到了。"},
      {"tunnel", [](const RunState& r) { return holds_route(r, Companion::Laochen); }, false, 0, "不再等候",
       "老陈替你打开了通往后山的检修侧门。你以为他会留下，他却跟了进来。\n\n"
       "隧道里只有你们两个人的脚步声，这一回没有多出来的那一下。走到一半，他从怀里掏出一张纸，上面签着他儿子的名字。"
       "他把它撕成两半，又撕成四半，丢进脚下的积水里。\n\n"
       "出了隧道，天是灰白的。老陈站了很久，说：“不等了。”然后和你一起往山下走去。"},
      {"tunnel", [](const RunState& r) { return holds_route(r, Companion::Xiaoman); }, false, 0, "寄不出的家书",
       "铁网在你身后合上。出了隧道，你才想起来，那封家书没有地址。\n\n"
       "你在山下问了一整天。最后是一个卖香烛的老人接过信封，看了很久，说写信的孩子她妈早就走了，是十二年前的事。坟不远，就在山那一边。\n\n"
       "你在那座坟前蹲下，把家书压在碑底下，像乱葬岗每一块无名碑下压着的那些信一样。起身的时候，风把一只褪了色的纸蝶吹到碑上，"
       "停了一停，又飞走了。"},
      {"tunnel", nullptr, false, 0, "独自归途",
       "你剪开最后一道铁网，钻出隧道，一口气跑上了山梁。\n\n"
       "天亮了。你回头去看灰灯园：山谷里什么也没有。没有宿舍，没有工坊，没有大门和探照灯，只有一片烧塌了很多年的废墟，"
       "黑色的梁木上长满了草。\n\n"
       "你在背包里摸到一张工牌。照片是你，日期是明天。"},
  };
  return OUTCOMES;
}

const EscapeOutcome* escape_outcome(const RunState& run, std::string_view plan) {
  for (const auto& o : escape_outcomes())
    if (o.plan == plan && (!o.when || o.when(run))) return &o;
  return nullptr;
}

void GameController::escape() {
  const std::string main = run_.flag_text(flag::escape_plan);
  const EscapePlan* backup = find_plan(run_.flag_text(flag::backup_plan));
  const EscapePlan* primary = find_plan(main);
  if (backup && primary) {
    show_event("选择撤离计划", "主计划与备用计划都摆在眼前。主计划准备更充分，备用计划则较少被注意。",
               {{fmt::format("执行主计划：{}", primary->name), false, {}, EscapePlanChoice{main}},
                {fmt::format("执行备用计划：{}", backup->name), false, {}, EscapePlanChoice{std::string(backup->id)}},
                {"继续准备", false, {}, CancelEvent{}}});
    return;
  }
  begin_escape_with_plan(main);
}

void GameController::begin_escape_with_plan(const std::string& id) {
  if (run_ended_) return;
  const EscapePlan* p = find_plan(id);
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (!p) {
    show_event("尚未制定逃生计划", "零散的线索不足以带你离开。先在任务记录中打开逃生计划板，锁定一条本轮回的路线。",
               {{"打开计划板", false, {}, EscapeBoard{}}, {"继续准备", false, {}, CancelEvent{}}});
    return;
  }
  if (id != "ransom" && run_.day < d.blackout_day) {
    EventChoice wait("继续准备");
    wait.log = "你在大门边站了很久。探照灯一圈一圈地扫，没有一圈是空的。今天还走不了。";
    show_event("封锁尚未松动",
               fmt::format("白天的探照灯和夜间巡逻没有空隙。第{}天全厂停电时，才可能出现第一条可靠的逃生窗口。\n\n"
                           "如果不想冒险，也可以积攒{}冥币向主管买断身份。",
                           d.blackout_day, d.ransom),
               {wait});
    return;
  }
  if (!escape_requirements_met(run_, id)) {
    show_event(fmt::format("{}尚未准备完成", p->name), fmt::format("仍然缺少：\n{}", escape_missing_lines(run_, id)),
               {{"返回园区", false, {}, CancelEvent{}}, {"查看计划板", false, {}, EscapeBoard{}}});
    return;
  }
  start_final_escape(id);
}

void GameController::start_final_escape(const std::string& id) {
  run_.set_flag(flag::final_escape_plan, id);
  run_.set_flag(flag::final_escape_stage, 1);
  show_final_stage();
}

void GameController::show_final_stage() {
  const EscapeStage* stage = escape_stage(int(run_.flag_int(flag::final_escape_stage, 1)));
  if (!stage) return;
  const int trust = district_value(run_, flag::worker_trust);
  std::string text(stage->text);
  if (text.empty()) {
    const EscapePlan* p = find_plan(run_.flag_text(flag::final_escape_plan));
    text = fmt::format("你踏入{}。园区警报{}，员工信任{}，异常注视{}。\n\n第一步必须决定：是避开所有人，还是借助仍愿意相信你的人。",
                       p ? p->name : "逃生路线", district_value(run_, flag::park_alert), trust,
                       district_value(run_, flag::anomaly_gaze));
  }
  std::vector<EventChoice> choices;
  choices.reserve(stage->choices.size());
  for (const auto& c : stage->choices) {
    const bool locked = trust < c.needs_trust;
    choices.push_back({std::string(c.label), locked,
                       locked ? fmt::format("员工信任不足{}，没有人愿意为你冒这个险。", c.needs_trust) : std::string(),
                       FinalEscape{std::string(c.id)}});
  }
  show_event(std::string(stage->title), text, std::move(choices));
}

// No failure test runs between the stages: a stat worn to nothing on the way out does not
// end the run before the ending does.
void GameController::resolve_final_escape(const std::string& id) {
  const int n = int(run_.flag_int(flag::final_escape_stage, 1));
  const EscapeStage* stage = escape_stage(n);
  if (!stage) return;
  const EscapeChoice* chosen = nullptr;
  for (const auto& c : stage->choices)
    if (c.id == id) chosen = &c;
  if (!chosen && n == 3) chosen = &stage->choices[0];  // whatever else, the last step is leaving
  if (!chosen || district_value(run_, flag::worker_trust) < chosen->needs_trust) {
    show_final_stage();
    return;
  }
  if (chosen->park_alert) change_district_value(flag::park_alert, chosen->park_alert);
  if (chosen->worker_trust) change_district_value(flag::worker_trust, chosen->worker_trust);
  if (chosen->anomaly_gaze) change_district_value(flag::anomaly_gaze, chosen->anomaly_gaze);
  if (!chosen->effects.empty()) effect(chosen->effects);
  if (chosen->flag) run_.set_flag(*chosen->flag, true);
  update_ui();
  if (n < 3) {
    run_.set_flag(flag::final_escape_stage, n + 1);
    show_final_stage();
    return;
  }
  finish_escape_route(run_.flag_text(flag::final_escape_plan));
}

void GameController::finish_escape_route(const std::string& plan) {
  const EscapeOutcome* o = escape_outcome(run_, plan);
  if (!o) return;
  const int cost = o->pays_ransom ? difficulty_data(run_.difficulty).ransom : o->cost;
  run_.coins = std::max(0, run_.coins - cost);
  ending(std::string(o->ending), std::string(o->text));
}

}  // namespace greylamp
