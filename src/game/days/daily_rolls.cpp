/*
 * Rolls the day's cards (order, ban, situation and opportunity) and settles the order and the
 * opportunity. Each roll writes an id or kind and a day stamp into the run's flags; the lookups
 * turn the flags back into rows of static tables, and most compare the stamp with run.day, so
 * yesterday's card lapses without being cleared. check_daily_opportunity is given the action just
 * done and pays out on a match, while evaluate_daily_order judges the day's order and must run
 * before the day number moves on, because its work tests compare stamps with today.
 */
#include "days/daily_rolls.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>

#include "actions/locations.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

// Row fields run id, name, text, action, coins, stat effects, worker trust, park alert, patrol
// cover. So quiet_rest answers the action "rest" with 4 Sanity and 7 less park alert. The table is
// built on first use and never changes, so pointers to its rows stay good.
const std::vector<DailyOpportunity>& daily_opportunities() {
  // The name and the text are read once, here: the screens that show them keep views.
  static const std::vector<DailyOpportunity> DAILY_OPPORTUNITIES{
      {"overtime", content::text(tx::rolls::opportunities::overtime::name),
       content::text(tx::rolls::opportunities::overtime::text), "work", 60, {}, 4, 0, false},
      {"kitchen_help", content::text(tx::rolls::opportunities::kitchen_help::name),
       content::text(tx::rolls::opportunities::kitchen_help::text), "kitchen", 0, {{Stat::Satiety, 8}}, 7, 0, false},
      {"quiet_rest", content::text(tx::rolls::opportunities::quiet_rest::name),
       content::text(tx::rolls::opportunities::quiet_rest::text), "rest", 0, {{Stat::Sanity, 4}}, 0, -7, false},
      {"listen_people", content::text(tx::rolls::opportunities::listen_people::name),
       content::text(tx::rolls::opportunities::listen_people::text), "talk_any", 0, {}, 5, 0, true},
  };
  return DAILY_OPPORTUNITIES;
}

// Things a row leaves at zero add no part, and joining puts separators only between parts. For
// overtime the parts are 60 coins and a worker trust change of 4, with nothing said of park alert
// or patrol cover.
std::string opportunity_reward(const DailyOpportunity& o) {
  // One part per thing the row gives, in the order check_daily_opportunity gives them.
  std::vector<std::string> parts;
  if (o.coins) parts.push_back(content::fill(tx::rolls::reward::coins, {{"coins", o.coins}}));
  if (o.worker_trust)
    parts.push_back(content::fill(tx::rolls::reward::worker_trust, {{"change", signed_change(o.worker_trust)}}));
  if (o.park_alert)
    parts.push_back(content::fill(tx::rolls::reward::park_alert, {{"change", signed_change(o.park_alert)}}));
  for (const auto& e : o.effects)
    parts.push_back(
        content::fill(tx::rolls::reward::stat, {{"stat", stat_name(e.stat)}, {"change", signed_change(e.delta)}}));
  if (o.patrol_cover) parts.emplace_back(content::text(tx::rolls::reward::patrol_cover));
  return fmt::format("{}", fmt::join(parts, content::text(tx::rolls::reward::separator)));
}

// Names are kept as text ids here and read only when roll_daily_ban draws a row.
const std::vector<DailyBan>& daily_bans() {
  static const std::vector<DailyBan> DAILY_BANS{
      {"warehouse", tx::rolls::bans::warehouse}, {"hill", tx::rolls::bans::hill},
      {"talk", tx::rolls::bans::talk},           {"archive", tx::rolls::bans::archive},
      {"practice", tx::rolls::bans::practice},
  };
  return DAILY_BANS;
}

const std::vector<ShiftBroadcastInfo>& shift_broadcasts() {
  // The answers' result lines are heard from the dormitory, where the broadcast finds the player.
  // The texts are read once, here: the broadcast's window keeps views of them.
  static const std::vector<ShiftBroadcastInfo> SHIFT_BROADCASTS{
      {"missing_hands", content::text(tx::rolls::broadcasts::missing_hands::title),
       content::text(tx::rolls::broadcasts::missing_hands::text),
       content::text(tx::rolls::broadcasts::missing_hands::choices::help::label),
       content::text(tx::rolls::broadcasts::missing_hands::choices::ignore::label),
       content::text(tx::rolls::broadcasts::missing_hands::choices::exploit::label),
       content::text(tx::rolls::broadcasts::missing_hands::choices::help::log),
       content::text(tx::rolls::broadcasts::missing_hands::choices::ignore::log),
       content::text(tx::rolls::broadcasts::missing_hands::choices::exploit::log)},
      {"sealed_pay", content::text(tx::rolls::broadcasts::sealed_pay::title),
       content::text(tx::rolls::broadcasts::sealed_pay::text),
       content::text(tx::rolls::broadcasts::sealed_pay::choices::help::label),
       content::text(tx::rolls::broadcasts::sealed_pay::choices::ignore::label),
       content::text(tx::rolls::broadcasts::sealed_pay::choices::exploit::label),
       content::text(tx::rolls::broadcasts::sealed_pay::choices::help::log),
       content::text(tx::rolls::broadcasts::sealed_pay::choices::ignore::log),
       content::text(tx::rolls::broadcasts::sealed_pay::choices::exploit::log)},
      {"night_roll", content::text(tx::rolls::broadcasts::night_roll::title),
       content::text(tx::rolls::broadcasts::night_roll::text),
       content::text(tx::rolls::broadcasts::night_roll::choices::help::label),
       content::text(tx::rolls::broadcasts::night_roll::choices::ignore::label),
       content::text(tx::rolls::broadcasts::night_roll::choices::exploit::label),
       content::text(tx::rolls::broadcasts::night_roll::choices::help::log),
       content::text(tx::rolls::broadcasts::night_roll::choices::ignore::log),
       content::text(tx::rolls::broadcasts::night_roll::choices::exploit::log)},
  };
  return SHIFT_BROADCASTS;
}

// Null for an id the table lacks; callers must test for it, since the id may come from a save.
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

// Three gates: the feature is unlocked, the stamp is today's, and the saved id is a known row.
// roll_daily_opportunity does not test the unlock itself, so the first gate is what keeps an early
// card from being completed.
const DailyOpportunity* current_opportunity(const RunState& run, const MetaProgress& meta) {
  if (!feature_unlocked_on_day(run, meta, 2)) return nullptr;
  if (run.flag_int(flag::opportunity_day, -1) != run.day) return nullptr;
  return find_opportunity(run.flag_view(flag::daily_opportunity));
}

// Day 1 is fixed to "work" and makes no draw. The kinds must match the strings compared in
// daily_order_text and is_daily_order_complete, where an unknown kind counts as "work".
void GameController::roll_daily_order() {
  static const std::vector<std::string> KINDS{"work", "hunger", "yang"};
  run_.set_flag(flag::daily_order, run_.day == 1 ? std::string("work") : platform_.pick(KINDS));
  run_.set_flag(flag::daily_order_day, run_.day);
}

// Call once per day: the situation's stat effects land during the roll, so a second call would
// redraw the cards and could charge the stats again.
void GameController::roll_daily_cards() {
  roll_daily_order();
  roll_daily_ban();
  roll_daily_situation();
  roll_daily_opportunity();
}

// Both ban flags are erased before the difficulty test, so a run that draws no ban cannot keep an
// old one. The ban's name is saved as finished text, which the morning broadcast reads back.
void GameController::roll_daily_ban() {
  run_.erase_flag(flag::banned_action);
  run_.erase_flag(flag::ban_name);
  run_.set_flag(flag::ban_day, run_.day);
  if (run_.difficulty != tx::difficulties::despair::key) return;
  const auto& bans = daily_bans();
  const DailyBan& ban = platform_.pick(bans);
  run_.set_flag(flag::banned_action, std::string(ban.action));
  run_.set_flag(flag::ban_name, std::string(content::text(ban.name)));
}

void GameController::roll_daily_situation() {
  // Yesterday's id is left out so the same situation never comes twice running. On the first roll
  // the flag is empty and matches no row, leaving all 12 to draw from; afterwards 11 remain, so
  // the pool is never empty.
  const std::string last = run_.flag_text(flag::daily_situation);
  std::vector<const DailySituation*> pool;
  for (const auto& s : daily_situations())
    if (s.id != last) pool.push_back(&s);
  const DailySituation* s = platform_.pick(pool);
  run_.set_flag(flag::daily_situation, std::string(s->id));
  run_.set_flag(flag::situation_day, run_.day);
  // Stat effects are charged once, here: rain takes 5 Yang now, while its hill_closed modifier is
  // looked up through the day by situation_modifier.
  if (!s->effects.empty()) effect(stat_changes(s->effects));
  log(content::fill(tx::rolls::log::situation, {{"name", s->name}, {"text", s->text}}));
}

void GameController::roll_daily_opportunity() {
  const std::string last = run_.flag_text(flag::daily_opportunity);
  std::vector<const DailyOpportunity*> pool;
  for (const auto& o : daily_opportunities())
    if (o.id != last) pool.push_back(&o);
  const DailyOpportunity* o = platform_.pick(pool);
  run_.set_flag(flag::daily_opportunity, std::string(o->id));
  run_.set_flag(flag::opportunity_day, run_.day);
  // Reopens the reward for the new card; without it, yesterday's completion would block today's.
  run_.set_flag(flag::opportunity_done, false);
  log(content::fill(tx::rolls::log::opportunity, {{"name", o->name}, {"text", o->text}}));
}

// Pays today's opportunity at most once, when the action matches the row. Other actions leave the
// card open for later in the day.
void GameController::check_daily_opportunity(const std::string& action) {
  if (run_.flag_bool(flag::opportunity_done)) return;
  const DailyOpportunity* o = current_opportunity(run_, meta_);
  if (!o) return;
  // A "talk_any" row accepts any of these three action names, so a new talk action has to be added
  // here to count.
  const bool talk = action == "talk" || action == "talk_laochen" || action == "talk_ayu";
  if (!(action == o->action || (o->action == "talk_any" && talk))) return;
  // Marked done before anything is paid, so a repeated call stops at the first test.
  run_.set_flag(flag::opportunity_done, true);
  run_.set_flag(flag::opportunities_completed, run_.flag_int(flag::opportunities_completed, 0) + 1);
  gain_coins(o->coins);
  if (!o->effects.empty()) effect(stat_changes(o->effects));
  if (o->worker_trust) change_district_value(flag::worker_trust, o->worker_trust);
  if (o->park_alert) change_district_value(flag::park_alert, o->park_alert);
  // Stores the day rather than true, so the cover can be compared with today and needs no reset.
  if (o->patrol_cover) run_.set_flag(flag::opportunity_patrol_cover_day, run_.day);
  log(content::fill(tx::rolls::log::opportunity_done, {{"name", o->name}, {"reward", opportunity_reward(*o)}}));
  toast(content::fill(tx::rolls::log::opportunity_done_toast, {{"name", o->name}}));
  // The action that did it ends its step, which refreshes the screen.
}

std::string_view daily_order_text(const RunState& run) {
  // Filled once: the screens keep views of the order's text.
  static const std::string HUNGER = content::fill(tx::rolls::orders::hunger, {{"satiety", ORDER_SATIETY}});
  static const std::string YANG = content::fill(tx::rolls::orders::yang, {{"yang", ORDER_YANG}});
  // Forced work outranks the rolled order. is_daily_order_complete makes the same test, and the
  // two must agree or the text would ask for something other than what is judged.
  if (run.flag_int(flag::forced_work_day, -1) == run.day) return content::text(tx::rolls::orders::forced);
  const std::string_view kind = run.flag_view(flag::daily_order);
  if (kind == "hunger") return HUNGER;
  if (kind == "yang") return YANG;
  return content::text(tx::rolls::orders::work);
}

// Hunger and yang look at the stats as they stand at the call, thresholds included: Satiety of
// exactly 50 passes, 49 fails. Work orders need worked_day to hold today's number.
bool is_daily_order_complete(const RunState& run) {
  const bool worked = run.flag_int(flag::worked_day, -1) == run.day;
  if (run.flag_int(flag::forced_work_day, -1) == run.day) return worked;
  const std::string_view kind = run.flag_view(flag::daily_order);
  if (kind == "hunger") return run.stat(Stat::Satiety) >= ORDER_SATIETY;
  if (kind == "yang") return run.stat(Stat::Yang) >= ORDER_YANG;
  return worked;
}

void GameController::evaluate_daily_order() {
  bool done = is_daily_order_complete(run_);
  // Forgery is tried only on a failed order, so a day already met does not use it up. It covers
  // forced work as well, and the flag is not cleared here, so it serves once.
  if (!done && run_.stat(Stat::Skill) >= 70 && !run_.flag_bool(flag::forgery_used)) {
    run_.set_flag(flag::forgery_used, true);
    done = true;
    log(std::string(content::text(tx::rolls::log::forgery)));
  }
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (done) {
    run_.set_flag(flag::last_order_success, true);
    // A success, forged or not, ends the run of misses, so the next failure starts again from the
    // lowest penalty.
    run_.set_flag(flag::missed_quota, 0);
    run_.set_flag(flag::orders_completed, run_.flag_int(flag::orders_completed, 0) + 1);
    // The cast drops the fraction: an income factor of 1.25 gives 62.5, paid as 62.
    const int reward = int(50 * d.income);
    gain_coins(reward);
    effect({{Stat::Suspicion, -5}});
    log(content::fill(tx::rolls::log::order_done, {{"coins", reward}}));
  } else {
    // Counts this miss too, so the penalty below starts from 1, not 0.
    const int missed = int(run_.flag_int(flag::missed_quota, 0)) + 1;
    run_.set_flag(flag::missed_quota, missed);
    run_.set_flag(flag::last_order_success, false);
    // Grows by 3 per miss in a row before the quota factor, capped at 30. With a factor of 1, the
    // first miss costs 9, the second 12, and the eighth reaches 30. Yang and Sanity each lose the
    // full amount.
    const int penalty = std::min(30, int((6 + 3 * missed) * d.quota));
    effect({{Stat::Yang, -penalty}, {Stat::Sanity, -penalty}, {Stat::Suspicion, int(12 * d.quota)}});
    log(content::fill(tx::rolls::log::order_failed, {{"line", missed}, {"penalty", penalty}}));
  }
}

}  // namespace greylamp
