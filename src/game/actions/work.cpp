/*
 * Offers the shift orders as an event, then runs the chosen one against the current run. Each
 * button carries only the id of its table row, and the shift looks the row up again and repeats
 * the skill check before it changes anything. Pay is worked out and credited before the hours
 * pass, stamina is worked out and taken after them, so the two can see different run states.
 * Finds, log lines and the doll event come last.
 */
#include "actions/work.h"

#include <cmath>

#include "actions/actions.h"
#include "companions/standing.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "core/traits.h"
#include "game_controller.h"
#include "meta/growth.h"
#include "meta/relics.h"

namespace greylamp {

// One row per order, built on first use and kept for the whole program, so references handed out
// by work_mode() stay valid. "normal" has to stay the first row because work_mode() falls back to
// the front of the table.
const std::vector<WorkOrder>& work_modes() {
  // id, name, perk, skill needed, hours, stamina, pay, suspicion, worker trust, park alert,
  // anomaly gaze, identity, identity reason
  static const std::vector<WorkOrder> WORK_MODES{
      {"normal", tx::work::orders::normal::name, tx::work::orders::normal::perk, 0, 4, 24, 1.0, -8, 2, 0, 0, 4,
       tx::work::identity::normal},
      {"precision", tx::work::orders::precision::name, std::nullopt, 30, 5, 30, 1.45, -10, 0, 0, 0, 2,
       tx::work::identity::precision},
      {"shortcut", tx::work::orders::shortcut::name, tx::work::orders::shortcut::perk, 0, 3, 13, 0.78, 3, 7, 0, 0,
       -6, tx::work::identity::off_record},
      {"stash", tx::work::orders::stash::name, tx::work::orders::stash::perk, 0, 4, 21, 0.62, 9, 0, 5, 7, -6,
       tx::work::identity::off_record},
  };
  return WORK_MODES;
}

const WorkOrder& work_mode(std::string_view id) {
  for (const auto& m : work_modes())
    if (id == m.id) return m;
  return work_modes().front();
}

// The perk decides the wording: a row without one, here "precision", shows its required skill of
// 30 in that place.
std::string work_order_label(const WorkOrder& m) {
  if (m.perk)
    return content::fill(tx::work::order::label,
                         {{"name", content::text(m.name)}, {"hours", m.hours}, {"perk", content::text(*m.perk)}});
  return content::fill(tx::work::order::label_skill,
                       {{"name", content::text(m.name)}, {"hours", m.hours}, {"skill", m.skill_needed}});
}

// Example with Skill 10 and no bonus or modifier in play: 150 + 90 = 240, and the "shortcut"
// factor 0.78 gives 187.2, paid as 187. Because of the cut after each step, reordering the factors
// can change the result by a coin or more.
int work_pay(const RunState& run, const MetaProgress& meta, const WorkOrder& m) {
  // Pay truncates after every factor.
  double pay = std::trunc((150 + run.stat(Stat::Skill) * 9) * difficulty_data(run.difficulty).income);
  pay = std::trunc(pay * situation_modifier(run, "work_income", 1.0));
  if (run.flag_text(flag::escape_plan) == "ransom") pay = std::trunc(pay * 1.1);
  // A flat sum in the middle of the chain: the factors above do not touch it, those below scale
  // it, the order's own included. On "shortcut" the 50 alone is worth 39.
  if (run.flag_bool(flag::quota_relief)) pay += 50;
  if (has_relic(run, DEBT_STAMP.relic))
    pay = std::trunc(pay * percent_factor(DEBT_STAMP.gain_at(relic_level(meta, DEBT_STAMP.relic))));
  if (growth_level(meta, "craft") >= 2)
    pay = std::trunc(pay * (1.0 + growth_number("craft", 2, "percent") / 100.0 * growth_numeric_scale(run)));
  if (run_trait_id(run) == "veteran") pay = std::trunc(pay * percent_factor(trait_number("veteran", "percent")));
  if (identity_name(run) == MODEL_IDENTITY && m.id == "normal")
    pay = std::trunc(pay * percent_factor(MODEL_WORK_BONUS_PERCENT));
  if (m.id == "precision" && growth_level(meta, "craft") >= 5)
    pay = std::trunc(pay * percent_factor(growth_number("craft", 5, "percent")));
  return int(std::trunc(pay * m.pay));
}

int work_stamina_needed(const RunState& run, const MetaProgress&, const WorkOrder& m) {
  return m.stamina + int(situation_modifier(run, "work_stamina", 0.0));
}

// Starts from the amount asked for and takes the reductions off it. A "normal" shift with no
// situation or trait asks for 24; with quota relief and Skill 30 it takes 24 - 6 - 3 = 15.
int work_stamina_spent(const RunState& run, const MetaProgress& meta, const WorkOrder& m) {
  int cost = work_stamina_needed(run, meta, m);
  if (m.id == "precision" && growth_level(meta, "craft") >= 5) cost -= growth_number("craft", 5, "stamina");
  if (run_trait_id(run) == "quick") cost = std::max(1, cost - trait_number("quick", "stamina"));
  if (run.flag_bool(flag::quota_relief)) cost -= 6;
  if (run.stat(Stat::Skill) >= 30) cost -= 3;
  return cost;
}

void GameController::work() {
  std::vector<EventChoice> choices;
  choices.reserve(work_modes().size() + 1);
  for (const auto& m : work_modes()) {
    // A locked order still gets its button, with the missing skill in the tooltip, so the player
    // can see what to work toward.
    const bool locked = run_.stat(Stat::Skill) < m.skill_needed;
    choices.push_back({work_order_label(m), locked,
                       locked ? content::fill(tx::work::order::skill_tooltip, {{"skill", m.skill_needed}}) : "",
                       WorkMode{std::string(m.id)}});
  }
  choices.push_back({std::string(content::text(tx::work::event::choices::leave::label)), false, {}, CancelEvent{}});
  show_event(std::string(content::text(tx::work::event::title)), std::string(content::text(tx::work::event::text)),
             std::move(choices));
}

// All three refusals come before the first change to the run, so a refused shift costs and pays
// nothing. Only the first failing check shows its message.
void GameController::perform_work_mode(const std::string& mode_id) {
  const WorkOrder& m = work_mode(mode_id);
  const std::string id(m.id);
  if (run_.stat(Stat::Skill) < m.skill_needed) {
    toast(content::fill(tx::work::refusals::skill, {{"skill", m.skill_needed}}));
    return;
  }
  // A shift may end exactly on LAST_HOUR. For the 5 hours of "precision", a start at LAST_HOUR - 5
  // passes and one an hour later is refused.
  if (run_.hour + m.hours > LAST_HOUR) {
    toast(content::fill(tx::work::refusals::late, {{"hour", LAST_HOUR}}));
    return;
  }
  // Compares with the full price, not the reduced one: 20 stamina does not start a shift that asks
  // for 24, even if it would take only 15.
  if (const int needed = work_stamina_needed(run_, meta_, m); run_.stat(Stat::Stamina) < needed) {
    toast(content::fill(tx::work::refusals::stamina, {{"stamina", needed}}));
    return;
  }
  // Fixed before time() runs, so skill gained during the shift does not raise its pay.
  const int coins = work_pay(run_, meta_, m);
  gain_coins(coins);
  if (m.worker_trust) change_district_value(flag::worker_trust, m.worker_trust);
  if (m.park_alert) change_district_value(flag::park_alert, m.park_alert);
  if (m.anomaly_gaze) change_district_value(flag::anomaly_gaze, m.anomaly_gaze);
  // Stored before the hours pass, so it names the day on which the shift began.
  run_.set_flag(flag::worked_day, run_.day);
  check_daily_opportunity("work");
  change_identity(m.identity, std::string(content::text(m.identity_reason)));
  run_.set_flag(flag::last_work_mode, id);
  time(m.hours);
  // Skill may have grown while the hours passed; the relief for it counts at the end.
  const int cost = work_stamina_spent(run_, meta_, m);
  const int satiety = 8 + (run_trait_id(run_) == "quick" ? trait_number("quick", "satiety") : 0);
  // Costs are negated here, but suspicion goes in with the sign of its row: "normal" lowers it by
  // 8, "stash" raises it by 9.
  effect({{Stat::Stamina, -cost}, {Stat::Satiety, -satiety}, {Stat::Yang, -3}, {Stat::Suspicion, m.suspicion}});
  log(content::fill(tx::work::done::log, {{"order", content::text(m.name)}, {"coins", coins}}));

  if (id == "stash") {
    if (growth_level(meta_, "craft") >= 4) {
      static const std::vector<std::string> FINE{std::string(tx::items::revival_powder::key),
                                                 std::string(tx::items::soul_talisman::key),
                                                 std::string(tx::items::ginger_tea::key)};
      add_item(platform_.pick(FINE));
    } else {
      // A draw below 0.55 gives incense, the rest a grain cake, so incense comes a little more
      // often.
      add_item(std::string(platform_.uniform_real() < 0.55 ? tx::items::incense::key : tx::items::grain_cake::key));
    }
    // Comes on top of the item above, so one shift can bring two grain cakes.
    if (run_.flag_text(flag::escape_plan) == "waste") add_item(std::string(tx::items::grain_cake::key));
    log(std::string(content::text(tx::work::done::stash)));
  }
  // Holds for every order, not just "stash", and reads skill and day as they stand after the
  // shift.
  if (run_.stat(Stat::Skill) >= 50 && run_.day % 2 == 0) {
    add_item(std::string(tx::items::incense::key));
    log(std::string(content::text(tx::work::done::incense)));
  }
  // The flag is set before the event opens, so whichever choice is taken, later shifts in the run
  // skip the doll while the flag stays set.
  if (!run_.flag_bool(flag::doll)) {
    run_.set_flag(flag::doll, true);
    // What the window pushes back for the doll.
    constexpr int DOLL_COINS = 35;
    EventChoice hide(std::string(content::text(tx::work::doll::choices::hide::label)));
    hide.item = tx::items::faceless_doll::key;
    hide.effects = {{Stat::Pollution, 8}, {Stat::Sanity, -5}};
    hide.log = content::text(tx::work::doll::choices::hide::log);
    EventChoice hand(std::string(content::text(tx::work::doll::choices::hand::label)));
    hand.coins = DOLL_COINS;
    hand.effects = {{Stat::Sanity, -2}};
    hand.log = content::fill(tx::work::doll::choices::hand::log, {{"coins", DOLL_COINS}});
    show_event(std::string(content::text(tx::work::doll::title)), std::string(content::text(tx::work::doll::text)),
               choice_list(std::move(hide), std::move(hand)));
  }
}

}  // namespace greylamp
