#include "days/daily_rolls.h"

#include <fmt/format.h>

#include <cmath>

#include "actions/locations.h"
#include "core/difficulty.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

const std::vector<DailyOpportunity>& daily_opportunities() {
  static const std::vector<DailyOpportunity> DAILY_OPPORTUNITIES{
      {"overtime", "加班换名额", "完成一次纸人工作，替同组员工顶一班。", "work", "获得60冥币，员工信任＋4",
       60, {}, 4, 0, false},
      {"kitchen_help", "食堂互助", "去食堂帮一次厨，把多出来的饭留给其他员工。", "kitchen",
       "员工信任＋7，饱腹＋8", 0, {{Stat::Satiety, 8}}, 7, 0, false},
      {"quiet_rest", "静默时段", "在宿舍短暂休息，避开探照灯与闲谈。", "rest", "园区警报－7，理智＋4", 0,
       {{Stat::Sanity, 4}}, 0, -7, false},
      {"listen_people", "一句承诺", "和任意一名同伴交谈，确认今晚谁愿意互相掩护。", "talk_any",
       "员工信任＋5，夜巡风险降低", 0, {}, 5, 0, true},
  };
  return DAILY_OPPORTUNITIES;
}

const std::vector<DailyBan>& daily_bans() {
  static const std::vector<DailyBan> DAILY_BANS{
      {"warehouse", "禁止进入废品仓库"}, {"hill", "禁止前往后山"},   {"talk", "禁止与宿舍员工交谈"},
      {"archive", "禁止翻阅档案"},       {"practice", "禁止私自练习扎纸"},
  };
  return DAILY_BANS;
}

const std::vector<ShiftBroadcastInfo>& shift_broadcasts() {
  // The answers' result lines are heard from the dormitory, where the broadcast finds the player.
  static const std::vector<ShiftBroadcastInfo> SHIFT_BROADCASTS{
      {"missing_hands", "缺人的纸扎组",
       "广播里说，纸扎三组还缺两个人手，今晚必须有人顶上。组长凑到喇叭边，压低声音补了一句：“今晚多出来的那个人，不算人数。”",
       "顶替一班 · 员工信任＋6，体力－8", "装作没听见 · 保留时间", "向主管举报缺岗 · 警报－7，员工信任－7",
       "你在门背后的排班表上添了自己的床号，替纸扎三组顶下今晚那一班。同屋的人都看见了，谁也没说什么，但他们记住了。",
       "你翻过身，把脸埋进潮乎乎的被子里。喇叭又念了一遍缺人的事，你的沉默很快就被电流声吞掉了。",
       "你把三组缺岗的事写在条子上，塞进喇叭底下的铁皮信箱。主管的名册上，你的床号后面又多了一行字。"},
      {"sealed_pay", "封口奖金",
       "广播通知：签下保密书的员工，今天就能提前领到奖金。你的枕头边压着一张保密书，签名那一栏已经按好了你的指印。",
       "拒绝签字并提醒员工 · 员工信任＋7", "暂不表态 · 身份－2", "签字领取奖金 · 获得90冥币，异常注视＋8",
       "你把保密书撕成两半，挨个床铺去提醒：别签，那枚指印不是自己按的。有几个人悄悄撕了自己那张，他们记住了是谁说的。",
       "你把保密书折好压在枕头底下，没签，也没扔。喇叭又念了一遍奖金的数目，你的沉默混进一屋子的咳嗽声里，没有人听见。",
       "你在那枚指印旁边补上签名，塞进喇叭底下的铁皮信箱。不一会儿，奖金从门缝底下推了进来，纸包上也按着你的指印。"},
      {"night_roll", "夜班点名",
       "夜班名册上空着一个工号。喇叭里，守卫敲着名册问：“这个号，谁来替它答应？”",
       "替员工遮掩 · 员工信任＋5，警报＋3", "低头不语 · 无额外影响", "报出空白工号 · 身份＋5，异常注视＋6",
       "你冲着走廊喊了一声：“那个号病了，今晚不来。”喇叭里的守卫骂了一句，把这一页翻了过去。同屋的人谁也没说破，但他们记住了。",
       "你低着头，一声不吭。喇叭把那个号又念了两遍，没有人答应，就念下一个了。你的沉默被点名声盖了过去。",
       "你清了清嗓子，替那个空号答了一声“到”。喇叭里的守卫“嗯”了一声，在名册上添了一笔。那一笔，记在你的床位底下。"},
  };
  return SHIFT_BROADCASTS;
}

const ShiftBroadcastInfo* find_shift_broadcast(std::string_view id) {
  for (const auto& b : shift_broadcasts())
    if (b.id == id) return &b;
  return nullptr;
}

const DailyOpportunity* find_opportunity(std::string_view id) {
  for (const auto& o : daily_opportunities())
    if (o.id == id) return &o;
  return nullptr;
}

const DailyOpportunity* current_opportunity(const RunState& run, const MetaProgress& meta) {
  if (!feature_unlocked_on_day(run, meta, 2)) return nullptr;
  if (run.flag_int(flag::opportunity_day, -1) != run.day) return nullptr;
  return find_opportunity(run.flag_view(flag::daily_opportunity));
}

void GameController::roll_daily_order() {
  static const std::vector<std::string> KINDS{"work", "hunger", "yang"};
  run_.set_flag(flag::daily_order, run_.day == 1 ? std::string("work") : platform_.pick(KINDS));
  run_.set_flag(flag::daily_order_day, run_.day);
}

void GameController::roll_daily_cards() {
  roll_daily_order();
  roll_daily_ban();
  roll_daily_situation();
  roll_daily_opportunity();
}

void GameController::roll_daily_ban() {
  run_.erase_flag(flag::banned_action);
  run_.erase_flag(flag::ban_name);
  run_.set_flag(flag::ban_day, run_.day);
  if (run_.difficulty != "绝望") return;
  const auto& bans = daily_bans();
  const DailyBan& ban = platform_.pick(bans);
  run_.set_flag(flag::banned_action, std::string(ban.action));
  run_.set_flag(flag::ban_name, std::string(ban.name));
}

void GameController::roll_daily_situation() {
  const std::string last = run_.flag_text(flag::daily_situation);
  std::vector<const DailySituation*> pool;
  for (const auto& s : daily_situations())
    if (s.id != last) pool.push_back(&s);
  const DailySituation* s = platform_.pick(pool);
  run_.set_flag(flag::daily_situation, std::string(s->id));
  run_.set_flag(flag::situation_day, run_.day);
  if (!s->effects.empty()) effect(stat_changes(s->effects));
  log(format_text(FMT_COMPILE("\n[color=#8a6028]今日局势：{}。[/color] {}"), s->name, s->text));
}

void GameController::roll_daily_opportunity() {
  const std::string last = run_.flag_text(flag::daily_opportunity);
  std::vector<const DailyOpportunity*> pool;
  for (const auto& o : daily_opportunities())
    if (o.id != last) pool.push_back(&o);
  const DailyOpportunity* o = platform_.pick(pool);
  run_.set_flag(flag::daily_opportunity, std::string(o->id));
  run_.set_flag(flag::opportunity_day, run_.day);
  run_.set_flag(flag::opportunity_done, false);
  log(format_text(FMT_COMPILE("[color=#65785f]今日机遇：{}。[/color] {}"), o->name, o->text));
}

void GameController::check_daily_opportunity(const std::string& action) {
  if (run_.flag_bool(flag::opportunity_done)) return;
  const DailyOpportunity* o = current_opportunity(run_, meta_);
  if (!o) return;
  const bool talk = action == "talk" || action == "talk_laochen" || action == "talk_ayu";
  if (!(action == o->action || (o->action == "talk_any" && talk))) return;
  run_.set_flag(flag::opportunity_done, true);
  run_.set_flag(flag::opportunities_completed, run_.flag_int(flag::opportunities_completed, 0) + 1);
  gain_coins(o->coins);
  if (!o->effects.empty()) effect(stat_changes(o->effects));
  if (o->worker_trust) change_district_value(flag::worker_trust, o->worker_trust);
  if (o->park_alert) change_district_value(flag::park_alert, o->park_alert);
  if (o->patrol_cover) run_.set_flag(flag::opportunity_patrol_cover_day, run_.day);
  log(format_text(FMT_COMPILE("[color=#c69a4b]机遇完成：{}。{}[/color]"), o->name, o->reward));
  toast(format_text(FMT_COMPILE("机遇完成：{}"), o->name));
  // The action that did it ends its step, which refreshes the screen.
}

std::string_view daily_order_text(const RunState& run) {
  if (run.flag_int(flag::forced_work_day, -1) == run.day) return "主管施压：必须完成一次纸人工作";
  const std::string_view kind = run.flag_view(flag::daily_order);
  if (kind == "hunger") return "结束今天时饱腹不低于50";
  if (kind == "yang") return "结束今天时阳气不低于55";
  return "完成一次纸人工作指标";
}

bool is_daily_order_complete(const RunState& run) {
  const bool worked = run.flag_int(flag::worked_day, -1) == run.day;
  if (run.flag_int(flag::forced_work_day, -1) == run.day) return worked;
  const std::string_view kind = run.flag_view(flag::daily_order);
  if (kind == "hunger") return run.stat(Stat::Satiety) >= 50;
  if (kind == "yang") return run.stat(Stat::Yang) >= 55;
  return worked;
}

void GameController::evaluate_daily_order() {
  bool done = is_daily_order_complete(run_);
  if (!done && run_.stat(Stat::Skill) >= 70 && !run_.flag_bool(flag::forgery_used)) {
    run_.set_flag(flag::forgery_used, true);
    done = true;
    log("[color=#8a6028]你凭着一手好活，把今天的记录做得天衣无缝。交上去又原样退了回来，没有多出一道红线——这一招只能用一次。[/color]");
  }
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (done) {
    run_.set_flag(flag::last_order_success, true);
    run_.set_flag(flag::missed_quota, 0);
    run_.set_flag(flag::orders_completed, run_.flag_int(flag::orders_completed, 0) + 1);
    const int reward = int(50 * d.income);
    gain_coins(reward);
    effect({{Stat::Suspicion, -5}});
    log(format_text(FMT_COMPILE("\n[color=#65785f]今日指标完成，获得{}冥币，怀疑降低。[/color]"), reward));
  } else {
    const int missed = int(run_.flag_int(flag::missed_quota, 0)) + 1;
    run_.set_flag(flag::missed_quota, missed);
    run_.set_flag(flag::last_order_success, false);
    const int penalty = std::min(30, int((6 + 3 * missed) * d.quota));
    effect({{Stat::Yang, -penalty}, {Stat::Sanity, -penalty}, {Stat::Suspicion, int(12 * d.quota)}});
    log(format_text(FMT_COMPILE("\n[color=#9d3e43]今日指标失败。主管画下第{}道红线，阳气与理智各降低{}，怀疑上升。[/color]"),
                    missed, penalty));
  }
}

}  // namespace greylamp
