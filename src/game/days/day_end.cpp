/*
 * Carries a run from the request to end the day through the night to the next morning. On the last
 * day the request opens an escape choice; on other days it asks first if there is time left or the
 * order is open, and otherwise starts the night. The night evaluates the order, then opens either
 * the patrol or the summary. The morning is a fixed sequence of stat changes, a fail check and the
 * new day's rolls, all on the shared run_.
 */
#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "core/difficulty.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "narrative/story_content.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

// The hour the broadcast wakes the dormitory.
constexpr int MORNING_HOUR = 7;

}  // namespace

// A stored plan id that matches no plan gives the no-plan text, and an empty list of missing lines
// adds no line break.
std::string escape_missing_text(const RunState& run) {
  const EscapePlan* plan = find_plan(run.flag_text(flag::escape_plan));
  if (!plan) return std::string(content::text(tx::day_end::last_day::no_plan));
  const std::string missing = escape_missing_lines(run, std::string(plan->id));
  std::string text(content::text(tx::day_end::last_day::missing));
  if (!missing.empty()) text += "\n" + missing;
  return text;
}

void GameController::end_day() {
  // A request made while another choice, dialogue or story is open, or after the run is over, is
  // dropped, so it cannot start a night on top of them.
  if (choice_open_ || dialogue_open_ || story_open_ || run_ended_) return;
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (run_.day >= d.max_day) {
    const EscapePlan* plan = find_plan(run_.flag_text(flag::escape_plan));
    // Both tests must pass: a plan with its requirements met but its window shut gets the unready
    // dialog, which is also the one that offers EndDayConfirm.
    if (plan && escape_requirements_met(run_) && escape_window_open(run_)) {
      const std::string name = fmt::format("{}", plan->name);
      show_event(std::string(content::text(tx::day_end::last_day::ready::title)),
                 content::fill(tx::day_end::last_day::ready::text, {{"plan", name}}),
                 {{content::fill(tx::day_end::last_day::ready::choices::execute::label, {{"plan", name}}),
                   false,
                   {},
                   EscapePlanChoice{std::string(plan->id)}},
                  {std::string(content::text(tx::day_end::last_day::ready::choices::prepare::label)),
                   false,
                   {},
                   CancelEvent{}}});
    } else {
      show_event(
          std::string(content::text(tx::day_end::last_day::unready::title)),
          content::fill(tx::day_end::last_day::unready::text, {{"missing", escape_missing_text(run_)}}),
          {{std::string(content::text(tx::day_end::last_day::unready::choices::board::label)),
            false,
            {},
            EscapeBoard{}},
           {std::string(content::text(tx::day_end::last_day::unready::choices::act::label)), false, {}, CancelEvent{}},
           {std::string(content::text(tx::day_end::last_day::unready::choices::give_up::label)),
            false,
            {},
            EndDayConfirm{}}});
    }
    return;
  }
  const bool order_done = is_daily_order_complete(run_);
  // Only a finished order at hour 18 or later skips the question. At hour 17 with the order done
  // the note speaks of time left; at hour 9 with it open both reasons hold and the note names the
  // order.
  if (run_.hour < 18 || !order_done) {
    show_event(
        std::string(content::text(tx::day_end::confirm::title)),
        content::fill(
            tx::day_end::confirm::text,
            {{"hour", fmt::format("{:02d}", run_.hour)},
             {"note", content::text(order_done ? tx::day_end::confirm::time_left : tx::day_end::confirm::order_open)}}),
        choice_list(EventChoice(std::string(content::text(tx::day_end::confirm::choices::act::label)), false, {},
                                CancelEvent{}),
                    EventChoice(std::string(content::text(tx::day_end::confirm::choices::rest::label)), false, {},
                                EndDayConfirm{})));
    return;
  }
  begin_night_sequence();
}

// The order is evaluated before anything is shown because the patrol's risk and the summary both
// read last_order_success.
void GameController::begin_night_sequence() {
  evaluate_daily_order();
  // The order's pay or penalty is this step's change: its end refreshes the header and
  // may end the run. The patrol opens first, so that end keeps the save for its answer
  // (a save before it would pay the order again on a continued run).
  const bool patrol = run_.flag_int(flag::night_patrol_day, -1) != run_.day;
  if (patrol) show_night_patrol();
  end_step({});
  // With a patrol open, resolve_night_patrol brings the summary once it is answered.
  if (!patrol && !run_ended_) show_night_summary();
}

// Picks the summary's second page. The first match wins, so low or high stats outrank a failed
// order: Satiety 20 with Pollution 60 gives hunger. A companion counts only at full trust, and the
// first such one in COMPANIONS is taken.
std::string select_night_page(const RunState& run) {
  if (run.stat(Stat::Satiety) < 30) return "hunger";
  if (run.stat(Stat::Yang) < 30) return "yang";
  if (run.stat(Stat::Pollution) >= 45) return "pollution";
  if (run.stat(Stat::Suspicion) >= 60) return "suspicion";
  if (!run.flag_bool(flag::last_order_success)) return "failure";
  for (const auto& c : COMPANIONS)
    if (run.trust_of(c.who) >= c.trust_max) return std::string(c.id);
  return "success";
}

// Prints the stats as they stand at the call, so the patrol's changes must be applied before it.
void GameController::show_night_summary() {
  const std::string day = fmt::format("{:02d}", run_.day);
  std::string page =
      content::fill(tx::day_end::summary::text,
                    {{"day", day},
                     {"order", daily_order_text(run_)},
                     {"result", content::text(run_.flag_bool(flag::last_order_success) ? tx::day_end::summary::done
                                                                                       : tx::day_end::summary::failed)},
                     {"coins", run_.coins},
                     {"stamina", run_.stat(Stat::Stamina)},
                     {"satiety", run_.stat(Stat::Satiety)},
                     {"yang", run_.stat(Stat::Yang)},
                     {"sanity", run_.stat(Stat::Sanity)},
                     {"pollution", run_.stat(Stat::Pollution)},
                     {"suspicion", run_.stat(Stat::Suspicion)}});
  show_story_pages(content::fill(tx::day_end::summary::title, {{"day", day}}),
                   {std::move(page), std::string(StoryContent::night_page(select_night_page(run_)))}, StoryFinish::NightEnd);
}

void GameController::advance_to_next_day() {
  const Difficulty& d = difficulty_data(run_.difficulty);
  // Passing the last day ends the run before the next morning begins: no new day is
  // counted, rolled or announced.
  if (run_.day >= d.max_day) {
    ending(std::string(tx::endings::roster_newcomer::key), std::string(content::text(tx::day_end::deadline::ending)));
    return;
  }
  // Kept before the counter moves: the night of day 4 is checked as 4 although run_.day already
  // holds 5.
  const int night_of = run_.day;
  ++run_.day;
  run_.hour = MORNING_HOUR;
  run_.rest_uses_today = 0;
  effect({{Stat::Stamina, 48}, {Stat::Satiety, -14}, {Stat::Yang, -3}});
  // What the night took ends the run on the day that ended, before the morning's news.
  check_fail(night_of);
  if (run_ended_) return;
  if (is_lockdown_phase(run_)) {
    // This stacks with the polluted dream below: a lockdown morning with Pollution at 45 or more
    // costs 12 Sanity.
    effect({{Stat::Suspicion, 8}, {Stat::Sanity, -4}});
    log(std::string(content::text(tx::day_end::morning::lockdown)));
  }
  if (run_.stat(Stat::Pollution) >= 45) {
    effect({{Stat::Sanity, -8}});
    log(std::string(content::text(tx::day_end::morning::polluted_dream)));
  } else {
    log(content::fill(tx::day_end::morning::broadcast,
                      {{"day", run_.day}, {"hour", fmt::format("{:02d}", MORNING_HOUR)}}));
  }
  roll_daily_cards();
  // The night's pages leave the player in the dormitory; the morning starts there.
  change_location(std::string(tx::locations::dorm::key), false);
  end_step({});
  // end_step may end the run over the morning's losses, so the intro is queued only if it has not.
  if (!run_ended_) defer([this] { show_daily_intro(); });
}

}  // namespace greylamp
