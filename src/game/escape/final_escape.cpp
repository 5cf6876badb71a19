/*
 * Takes the player out of the run: escape() settles which plan is used, begin_escape_with_plan
 * turns it away or lets it start, and show_final_stage and resolve_final_escape then alternate
 * through three stages. The plan in use and the stage number are kept in run flags, and each step
 * reads them from there. What the choices change in the district values, stats and flags carries
 * over from stage to stage. After the third stage finish_escape_route takes the first outcome row
 * that fits, charges its cost and ends the run.
 */
#include "escape/final_escape.h"

#include <fmt/format.h>

#include "companions/standing.h"
#include "core/difficulty.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

// Builds a row whose label needs no numbers filled in. The four ints share a type, so a swapped
// pair still compiles: trust asked for, then the changes to park alert, worker trust and anomaly
// gaze.
EscapeChoice choice(std::string_view id, content::TextId label, int needs_trust, int park_alert, int worker_trust,
                    int anomaly_gaze, StatChanges effects = {}, std::optional<FlagKey> flag = {}) {
  return {id, copy_text(label), needs_trust, park_alert, worker_trust, anomaly_gaze, std::move(effects), flag};
}

// The three stages. They only colour the epilogue: once under way, no escape fails.
const std::vector<EscapeStage>& escape_stages() {
  static const std::vector<EscapeStage> STAGES = [] {
    // The row is made first and its label filled from its own fields, so the number on the button
    // is the one applied later: here -4 alert.
    EscapeChoice stealth{"stealth", {}, 0, -4, 0, 0, {{Stat::Stamina, -5}}, {}};
    stealth.label = content::fill(tx::final_escape::enter::choices::stealth::label,
                                  {{"alert", signed_change(stealth.park_alert)}});
    // Asks for 30 trust and spends 12 of it. Taken at exactly 30 it leaves 18, short of the 20
    // "together" asks for in the last stage, unless "protect" adds 8 in between and makes it 26.
    EscapeChoice workers{"workers", {}, 30, -9, -12, 0, {}, {}};
    workers.label =
        content::fill(tx::final_escape::enter::choices::workers::label, {{"trust", workers.needs_trust}});
    EscapeChoice anomaly{"anomaly", {}, 0, -6, 0, 12, {}, {}};
    anomaly.label = content::fill(tx::final_escape::enter::choices::anomaly::label,
                                  {{"gaze", signed_change(anomaly.anomaly_gaze)}});
    return std::vector<EscapeStage>{
        {tx::final_escape::enter::title, std::nullopt, {{stealth, workers, anomaly}}},
        {tx::final_escape::incident::title,
         tx::final_escape::incident::text,
         {{choice("protect", tx::final_escape::incident::choices::protect::label, 0, 0, 8, 0, {{Stat::Satiety, -8}}),
           choice("evidence", tx::final_escape::incident::choices::evidence::label, 0, 7, 0, 0, {},
                  flag::final_evidence_kept),
           choice("force", tx::final_escape::incident::choices::force::label, 0, 15, 0, 0,
                  {{Stat::Stamina, -10}, {Stat::Sanity, -4}})}}},
        {tx::final_escape::last::title,
         tx::final_escape::last::text,
         {{choice("leave", tx::final_escape::last::choices::leave::label, 0, 2, 0, 0),
           choice("together", tx::final_escape::last::choices::together::label, 20, 6, 6, 0),
           choice("burn", tx::final_escape::last::choices::burn::label, 0, -8, 0, 5)}}},
    };
  }();
  return STAGES;
}

// Whether this companion's way through the tunnel is open: the item, the trust and the flag must
// all be there. Master key and trust 4 without laochen_ready, for instance, is still false. Ayu
// has no tunnel row of her own and falls through to false.
bool holds_route(const RunState& run, Companion who) {
  switch (who) {
    case Companion::Laochen:
      return has_item(run, tx::items::master_key::key) && run.trust_of(who) >= 4 && run.flag_bool(flag::laochen_ready);
    case Companion::Xiaoman:
      return has_item(run, tx::items::xiaoman_letter::key) && run.trust_of(who) >= 3 && run.flag_bool(flag::truth);
    case Companion::Ayu: break;
  }
  return false;
}

}  // namespace

// Stages count from 1 and the vector from 0, so stage 3 reads index 2, while 0 and 4 give null.
// The pointer stays good because the table is static.
const EscapeStage* escape_stage(int stage) {
  const auto& all = escape_stages();
  return stage >= 1 && stage <= int(all.size()) ? &all[std::size_t(stage - 1)] : nullptr;
}

// Each plan's way out, first matching row. An ending is the payoff of a whole run: every
// row tells its own last morning.
const std::vector<EscapeOutcome>& escape_outcomes() {
  // Order decides within a plan: rows with a condition stand before the plan's row without one,
  // which catches the rest, so every plan listed here finds an outcome. An alliance with both
  // laochen_ready and ayu_ready set takes the Laochen row. A conditional row placed after the open
  // one would never be reached.
  static const std::vector<EscapeOutcome> OUTCOMES{
      {"ransom", nullptr, true, 0, tx::endings::ransom_freedom::key, tx::ransom::endings::paid},
      {"disguise", nullptr, false, DISGUISE_PRICE, tx::endings::bought_freedom::key, tx::disguise::endings::freedom},
      {"waste", nullptr, false, 0, tx::endings::paper_dream::key, tx::waste::endings::dream},
      {"alliance", [](const RunState& r) { return r.flag_bool(flag::laochen_ready); }, false, 0,
       tx::endings::stop_waiting::key, tx::alliance::endings::laochen},
      {"alliance", [](const RunState& r) { return r.flag_bool(flag::ayu_ready); }, false, 0,
       tx::endings::paper_dream::key, tx::alliance::endings::ayu},
      {"alliance", nullptr, false, 0, tx::endings::letter_home::key, tx::alliance::endings::xiaoman},
      {"tunnel", [](const RunState& r) { return holds_route(r, Companion::Laochen); }, false, 0,
       tx::endings::stop_waiting::key, tx::tunnel::endings::laochen},
      {"tunnel", [](const RunState& r) { return holds_route(r, Companion::Xiaoman); }, false, 0,
       tx::endings::letter_home::key, tx::tunnel::endings::letter},
      {"tunnel", nullptr, false, 0, tx::endings::alone_return::key, tx::tunnel::endings::alone},
  };
  return OUTCOMES;
}

const EscapeOutcome* escape_outcome(const RunState& run, std::string_view plan) {
  for (const auto& o : escape_outcomes())
    if (o.plan == plan && (!o.when || o.when(run))) return &o;
  return nullptr;
}

// The player is asked only when both slots hold known plans. Otherwise the main plan's id goes
// straight on, and an id that names no plan ends at the page for having none.
void GameController::escape() {
  const std::string main = run_.flag_text(flag::escape_plan);
  const EscapePlan* backup = find_plan(run_.flag_text(flag::backup_plan));
  const EscapePlan* primary = find_plan(main);
  if (backup && primary) {
    show_event(copy_text(tx::final_escape::choose_plan::title), copy_text(tx::final_escape::choose_plan::text),
               {{content::fill(tx::final_escape::choose_plan::main, {{"plan", primary->name}}), false, {},
                 EscapePlanChoice{main}},
                {content::fill(tx::final_escape::choose_plan::backup, {{"plan", backup->name}}), false, {},
                 EscapePlanChoice{std::string(backup->id)}},
                {copy_text(tx::final_escape::choose_plan::wait), false, {}, CancelEvent{}}});
    return;
  }
  begin_escape_with_plan(main);
}

// The gates run in order: a known plan, the day, then the requirements. A refusal shows its own
// event and returns before any final escape flag is written, so the player can try again later.
void GameController::begin_escape_with_plan(const std::string& id) {
  if (run_ended_) return;
  const EscapePlan* p = find_plan(id);
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (!p) {
    show_event(copy_text(tx::final_escape::no_plan::title), copy_text(tx::final_escape::no_plan::text),
               {{copy_text(tx::final_escape::no_plan::open_board), false, {}, EscapeBoard{}},
                {copy_text(tx::final_escape::no_plan::wait), false, {}, CancelEvent{}}});
    return;
  }
  // Ransom may be paid on any day; the other plans wait for the blackout day, which itself passes.
  // escape_window_open keeps the same rule, and the two have to change together.
  if (id != "ransom" && run_.day < d.blackout_day) {
    EventChoice wait(copy_text(tx::final_escape::not_yet::choices::wait::label));
    wait.log = copy_text(tx::final_escape::not_yet::choices::wait::log);
    show_event(copy_text(tx::final_escape::not_yet::title),
               content::fill(tx::final_escape::not_yet::text, {{"day", d.blackout_day}, {"ransom", d.ransom}}),
               {wait});
    return;
  }
  if (!escape_requirements_met(run_, id)) {
    show_event(content::fill(tx::final_escape::unready::title, {{"plan", p->name}}),
               content::fill(tx::final_escape::unready::text, {{"missing", escape_missing_lines(run_, id)}}),
               {{copy_text(tx::final_escape::unready::back), false, {}, CancelEvent{}},
                {copy_text(tx::final_escape::unready::board), false, {}, EscapeBoard{}}});
    return;
  }
  start_final_escape(id);
}

// The plan in use is stored apart from the locked main plan, because it may be the backup. Both
// flags must be set before the stage is shown, since show_final_stage reads them.
void GameController::start_final_escape(const std::string& id) {
  run_.set_flag(flag::final_escape_plan, id);
  run_.set_flag(flag::final_escape_stage, 1);
  show_final_stage();
}

void GameController::show_final_stage() {
  const EscapeStage* stage = escape_stage(int(run_.flag_int(flag::final_escape_stage, 1)));
  if (!stage) return;
  const int trust = district_value(run_, flag::worker_trust);
  std::string text;
  if (stage->text) {
    text = copy_text(*stage->text);
  } else {
    const EscapePlan* p = find_plan(run_.flag_text(flag::final_escape_plan));
    text = content::fill(tx::final_escape::enter::text,
                         {{"plan", p ? p->name : content::text(tx::final_escape::enter::plan_none)},
                          {"alert", district_value(run_, flag::park_alert)},
                          {"trust", trust},
                          {"gaze", district_value(run_, flag::anomaly_gaze)}});
  }
  std::vector<EventChoice> choices;
  choices.reserve(stage->choices.size());
  for (const auto& c : stage->choices) {
    // A choice short of trust stays visible with its reason. resolve_final_escape makes the same
    // comparison again.
    const bool locked = trust < c.needs_trust;
    std::string reason = locked ? content::fill(tx::final_escape::trust_short, {{"trust", c.needs_trust}}) : "";
    choices.push_back({c.label, locked, std::move(reason), FinalEscape{std::string(c.id)}});
  }
  show_event(copy_text(stage->title), text, std::move(choices));
}

// No failure test runs between the stages: a stat worn to nothing on the way out does not
// end the run before the ending does.
void GameController::resolve_final_escape(const std::string& id) {
  // The stage comes from the flag, not from the choice, so an id is looked up in the current stage
  // only: "burn" arriving in stage 1 matches nothing and the stage is shown again.
  const int n = int(run_.flag_int(flag::final_escape_stage, 1));
  const EscapeStage* stage = escape_stage(n);
  if (!stage) return;
  const EscapeChoice* chosen = nullptr;
  for (const auto& c : stage->choices)
    if (c.id == id) chosen = &c;
  // Relies on "leave" standing first in the last stage. It asks for 0 trust and so is the choice
  // open to everyone; a reordered row would change the fallback.
  if (!chosen && n == 3) chosen = &stage->choices[0];  // whatever else, the last step is leaving
  // Tested before anything is applied, so a refused choice leaves the run as it was.
  if (!chosen || district_value(run_, flag::worker_trust) < chosen->needs_trust) {
    show_final_stage();
    return;
  }
  if (chosen->park_alert) change_district_value(flag::park_alert, chosen->park_alert);
  if (chosen->worker_trust) change_district_value(flag::worker_trust, chosen->worker_trust);
  if (chosen->anomaly_gaze) change_district_value(flag::anomaly_gaze, chosen->anomaly_gaze);
  if (!chosen->effects.empty()) effect(chosen->effects);
  if (chosen->flag) run_.set_flag(*chosen->flag, true);
  // The ending's paragraphs are chosen by what was decided at the gate: waiting for the
  // others or leaving first must not be told the other way round.
  if (n == 3) run_.set_flag(flag::final_last_choice, std::string(chosen->id));
  update_ui();
  if (n < 3) {
    // The flag moves on before the next page is built from it. Stage 3 does not come here and goes
    // on to the ending.
    run_.set_flag(flag::final_escape_stage, n + 1);
    show_final_stage();
    return;
  }
  finish_escape_route(run_.flag_text(flag::final_escape_plan));
}

// Runs after the last choice is in its flag, because the ending's text is picked from the run. An
// unknown plan returns with nothing charged and no ending.
void GameController::finish_escape_route(const std::string& plan) {
  const EscapeOutcome* o = escape_outcome(run_, plan);
  if (!o) return;
  // The ransom row carries a cost of 0 in the table; its real sum comes from the difficulty.
  const int cost = o->pays_ransom ? difficulty_data(run_.difficulty).ransom : o->cost;
  // Coins never go below zero: 750 held against a cost of 800 leaves 0, not -50.
  run_.coins = std::max(0, run_.coins - cost);
  ending(std::string(o->ending), content::fill(content::pick(o->text, run_), {{"cost", cost}}));
}

}  // namespace greylamp
