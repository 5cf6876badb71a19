/*
 * Decides whether an action may run and carries it through to its result. act() looks up the row,
 * may stop for an identity check, asks action_refusal() for a reason against it, then takes a
 * snapshot, runs the handler and passes on to end_step(), which checks for a failed run, saves and
 * shows feedback. may_act() and action_refusal() both rest on closed_gate(), so they judge by the
 * same rules. On mobile the snapshot is compared with the run afterwards to word the result.
 */
#include <fmt/format.h>

#include <algorithm>

#include "actions/actions.h"
#include "actions/locations.h"
#include "actions/shops.h"
#include "core/lists.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// The gates every action passes, in order, then the refusal of its row.
enum class Gate { Open, Hour, Watched, Banned, Done, Hungry, Late, Row };

// The price a priced row asks now; 0 for another.
int row_price(const RunState& run, const MetaProgress& meta, const ActionInfo& a) {
  // The gate and the refusal text both take the price from here, so the sum that closes the gate
  // is the one the player reads.
  if (a.refusal == Refusal::Treatment) return price(run, meta, treatment());
  if (a.refusal == Refusal::Bribe) return bribe_price(run, meta);
  return 0;
}

// The first gate that holds the action back, or none.
Gate closed_gate(const RunState& run, const MetaProgress& meta, const ActionInfo& a) {
  // The first closed gate gives the reason, so the order decides what the player is told: a
  // finished action tried at the wrong hour is refused for the hour.
  if (!action_time_reason(run, a).empty()) return Gate::Hour;
  if (run.stat(Stat::Suspicion) >= 75 && a.dangerous) return Gate::Watched;
  if (is_action_banned(run, a.id)) return Gate::Banned;
  if (is_action_completed(run, a)) return Gate::Done;
  const Difficulty& d = difficulty_data(run.difficulty);
  // One-hour actions are still open to a hungry player. Rest takes 2 hours and would be caught
  // here, hence its exemption by id.
  if (a.hours >= 2 && run.stat(Stat::Satiety) < d.hunger_limit && a.id != "rest") return Gate::Hungry;
  // Ending exactly at LAST_HOUR is allowed: a 2-hour action started at 20 ends at 22 and passes,
  // started at 21 it would end at 23 and is late. Actions of zero hours skip this gate.
  if (a.hours > 0 && run.hour + a.hours > LAST_HOUR) return Gate::Late;
  bool refused = false;
  switch (a.refusal) {
    // Having exactly the minimum stamina or exactly the price is enough. With a rest limit of 2,
    // the third rest of the day is refused.
    case Refusal::RestLimit: refused = run.rest_uses_today >= d.rest_limit; break;
    case Refusal::LowStamina: refused = run.stat(Stat::Stamina) < a.min_stamina; break;
    case Refusal::NeedsItem: refused = !has_item(run, a.needed_item); break;
    case Refusal::Treatment:
    case Refusal::Bribe: refused = run.coins < row_price(run, meta, a); break;
    case Refusal::None: break;
  }
  return refused ? Gate::Row : Gate::Open;
}

}  // namespace

// Does not cover the identity check or a row without a handler; act() tests those itself.
bool GameController::may_act(const ActionInfo& a) const { return closed_gate(run_, meta_, a) == Gate::Open; }

// The gate that holds explains itself, and nothing is spent.
std::string GameController::action_refusal(const ActionInfo& a) const {
  switch (closed_gate(run_, meta_, a)) {
    case Gate::Open: break;
    case Gate::Hour: return content::fill(tx::actions::refusals::hour, {{"reason", action_time_reason(run_, a)}});
    case Gate::Watched: return std::string(content::text(tx::actions::refusals::watched));
    case Gate::Banned: return std::string(content::text(tx::actions::refusals::banned));
    case Gate::Done:
      return std::string(content::text(is_daily_action_done(run_, a) ? tx::actions::refusals::done_today
                                                                     : tx::actions::refusals::done_for_run));
    case Gate::Hungry: return std::string(content::text(tx::actions::refusals::hungry));
    case Gate::Late: return content::fill(tx::actions::refusals::late, {{"hour", LAST_HOUR}});
    // This gate closes on price only when the coins fall short, so the missing amount is above
    // zero: a price of 50 with 30 coins leaves 20.
    case Gate::Row: {
      const int p = row_price(run_, meta_, a);
      if (a.refusal == Refusal::Treatment)
        return content::fill(tx::clinic::heal::refusal, {{"price", p}, {"missing", p - run_.coins}});
      if (a.refusal == Refusal::Bribe)
        return content::fill(tx::gate::bribe::refusal, {{"price", p}, {"missing", p - run_.coins}});
      // act() takes an empty string as permission, so a row with one of the other refusals must
      // carry its own text, as those in the table do.
      return a.refusal_text ? std::string(content::text(*a.refusal_text)) : std::string();
    }
  }
  return {};
}

void GameController::act(const std::string& id) {
  pending_result_.reset();
  const ActionInfo* a = find_action(id);
  if (!a) {
    platform_.warn(fmt::format("greylamp: unknown action \"{}\"", id));
    return;
  }
  // Comes before the gates, so the check can appear even for an action they would go on to refuse.
  if (identity_name(run_) == DANGEROUS_IDENTITY && a->dangerous &&
      !run_.flag_today(flag::identity_check_cleared_day)) {
    show_identity_check(id);
    return;
  }
  if (const std::string refusal = action_refusal(*a); !refusal.empty()) {
    show_action_blocked(refusal);
    return;
  }
  if (!a->handler) {
    // A row added before its operation: refused rather than crashing the run.
    platform_.warn(fmt::format("greylamp: the action \"{}\" is not available in this build", id));
    toast(std::string(content::text(tx::actions::refusals::not_built)));
    return;
  }
  // Must be taken before the handler runs, because the feedback is worked out as the difference
  // between this and the run afterwards.
  std::optional<ResultSnapshot> before = snapshot();
  (this->*(a->handler))();
  if (id != "work") check_daily_opportunity(id);
  if (a->dangerous) change_identity(-4, std::string(content::text(tx::actions::identity::dangerous)));
  // Both run before end_step(), so whatever they change falls under the same result and the same
  // save.
  maybe_random_event(id);
  maybe_rule_clue(id);
  end_step({std::move(before), Feedback::Action, id, nullptr, true});
}

std::optional<ResultSnapshot> GameController::snapshot() const {
  // Without a snapshot end_step() still saves but shows no result, which is how play outside
  // mobile goes without the popups.
  if (!mobile_) return std::nullopt;
  return ResultSnapshot::of(run_, screen_.feedback_messages.size());
}

// The order matters: a run ended by check_fail() returns before both the save and the popup, and
// the save is made before the popup opens.
void GameController::end_step(const StepEnd& step) {
  update_ui();
  check_fail();
  if (run_ended_) return;
  if (waiting_for_choice()) {
    // Saved once the open event is resolved; its feedback then covers both.
    if (step.hold_for_choice && step.before) pending_result_ = step.before;
    return;
  }
  save_game();
  if (!step.before) return;
  if (step.feedback == Feedback::Action) show_mobile_action_result(step.action, *step.before);
  if (step.feedback == Feedback::Choice && step.choice) show_mobile_choice_result(*step.choice, *step.before);
}

std::string GameController::result_feedback_text(const ResultSnapshot& before, const std::string& fallback) const {
  const auto& all = screen_.feedback_messages;
  std::string logged;
  // Only messages added since the snapshot count. If the list has become shorter since then, min()
  // starts at its end and nothing is read out of range.
  for (std::size_t i = std::min(before.feedback_count, all.size()); i < all.size(); ++i)
    logged += (logged.empty() ? "" : "\n") + all[i];
  const auto first = logged.find_first_not_of(" \n");
  // Trims blanks and newlines at both ends: "\n ok \n" has its first other character at 2 and its
  // last at 3, giving length 2 and "ok". A log of nothing but blanks becomes empty and yields to
  // the fallback.
  logged = first == std::string::npos ? "" : logged.substr(first, logged.find_last_not_of(" \n") - first + 1);
  if (logged.empty()) logged = fallback;
  const auto lines = result_changes(before, ResultSnapshot::of(run_, all.size()));
  if (lines.empty()) return logged;
  std::string joined;
  for (const auto& l : lines) {
    if (!joined.empty()) joined += content::text(tx::actions::result::separator);
    joined += l;
  }
  return content::fill(tx::actions::result::with_changes, {{"logged", logged}, {"changes", joined}});
}

void GameController::show_mobile_action_result(const std::string& id, const ResultSnapshot& before) {
  // If something else is open or the run has ended, the popup is dropped, not queued.
  if (!mobile_ || choice_open_ || dialogue_open_ || run_ended_ || story_open_) return;
  const ActionInfo* a = find_action(id);
  const content::TextId label = a ? a->label : tx::actions::result::unknown_action;
  show_event(content::fill(tx::actions::result::action_title, {{"action", content::text(label)}}),
             result_feedback_text(before, std::string(content::text(tx::actions::result::action_fallback))),
             {{std::string(content::text(tx::actions::result::choices::next::label)), false, {}, CancelEvent{}}});
}

void GameController::show_mobile_choice_result(const EventChoice& choice, const ResultSnapshot& before) {
  if (!mobile_ || dialogue_open_ || run_ended_ || story_open_) return;
  const std::string name =
      choice.text.empty() ? std::string(content::text(tx::actions::result::unnamed_choice)) : first_line(choice.text);
  show_event(std::string(content::text(tx::actions::result::choice_title)),
             result_feedback_text(before, content::fill(tx::actions::result::choice_fallback, {{"choice", name}})),
             {{std::string(content::text(tx::actions::result::choices::next::label)), false, {}, CancelEvent{}}});
}

}  // namespace greylamp
