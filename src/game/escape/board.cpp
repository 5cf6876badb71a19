/*
 * Lets the player read the escape plans, lock one as the main way out and another as a backup, and
 * drill the main one. The pages form a loop of modal events, from board to detail to confirmation
 * and back, with the plan's id carried in the choices. Which plan fills which slot lives in the
 * run's flags as a plan id, so each page is rebuilt from them. The selecting methods test the
 * flags again before they write, then end the step.
 */
#include <fmt/format.h>

#include "escape/plans.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

// A drill walks the whole route once.
constexpr int DRILL_HOURS = 2;

// An id find_plan does not know gives the caller's own `none` text, so the board can still name an
// unfilled slot.
std::string plan_name(const std::string& id, content::TextId none) {
  const EscapePlan* p = find_plan(id);
  return std::string(p ? p->name : content::text(none));
}

}  // namespace

void GameController::show_escape_board() {
  if (run_ended_ || story_open_) return;
  const std::string main = run_.flag_text(flag::escape_plan);
  const std::string backup = run_.flag_text(flag::backup_plan);
  // With both slots filled no third plan can be taken, so the rest are locked: with main "tunnel"
  // and backup "waste", the buttons of "disguise", "ransom" and "alliance" are disabled. The two
  // chosen plans stay open, the main one for its drill.
  const bool both = find_plan(main) && find_plan(backup);
  std::vector<EventChoice> choices;
  choices.reserve(escape_plans().size() + 1);
  for (const auto& p : escape_plans()) {
    const std::string id(p.id);
    const PlanProgress progress = escape_plan_progress(run_, id);
    const char* marker = id == main ? "✓ " : id == backup ? "△ " : "◇ ";
    const bool locked = both && id != main && id != backup;
    choices.push_back({content::fill(tx::board::plan_button, {{"marker", marker},
                                                              {"name", p.name},
                                                              {"risk", content::text(p.risk)},
                                                              {"met", progress.met},
                                                              {"total", progress.total},
                                                              {"description", content::text(p.desc)}}),
                       locked, locked ? copy_text(tx::board::locked_reason) : "", EscapePlanDetail{id}});
  }
  choices.push_back({copy_text(tx::board::close), false, {}, CancelEvent{}});
  show_event(copy_text(tx::board::title),
             content::fill(tx::board::intro, {{"main", plan_name(main, tx::board::main_none)},
                                              {"backup", plan_name(backup, tx::board::backup_none)}}),
             std::move(choices));
}

void GameController::show_escape_plan_detail(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  if (!p) {
    show_escape_board();
    return;
  }
  std::string text = fmt::format("{}\n", p->desc);
  const auto states = escape_plan_states(run_, id);
  // States and requirement lines are paired by index; stopping at the shorter list keeps both
  // reads in range.
  for (std::size_t i = 0; i < states.size() && i < p->requirements.size(); ++i)
    text += fmt::format("\n{}{}", states[i] ? "◆ " : "◇ ", p->requirements[i]);
  const std::string main = run_.flag_text(flag::escape_plan);
  std::vector<EventChoice> choices;
  // At most one action is offered besides going back: lock while there is no main plan, drill on
  // the main plan's own page, or take as backup while that slot is free. A drill already done
  // stays listed but disabled.
  if (!find_plan(main)) {
    choices.push_back({copy_text(tx::board::detail::lock), false, {}, ConfirmEscapePlan{id}});
  } else if (main == id) {
    const bool drilled = run_.flag_bool(flag_drill(id));
    choices.push_back({drilled ? copy_text(tx::board::detail::drilled)
                               : content::fill(tx::board::detail::drill, {{"hours", DRILL_HOURS}}),
                       drilled, drilled ? copy_text(tx::board::detail::drill_once) : "", EscapeDrill{id}});
  } else if (!find_plan(run_.flag_text(flag::backup_plan))) {
    choices.push_back({copy_text(tx::board::detail::backup), false, {}, ConfirmBackupPlan{id}});
  }
  choices.push_back({copy_text(tx::board::detail::back), false, {}, EscapeBoard{true}});
  show_event(std::string(content::shown(p->name)), text, std::move(choices));
}

void GameController::confirm_escape_plan(const std::string& id) {
  show_event(content::fill(tx::board::confirm::title, {{"plan", plan_name(id, tx::board::confirm::plan_none)}}),
             copy_text(tx::board::confirm::text),
             {{copy_text(tx::board::confirm::rethink), false, {}, EscapeBoard{true}},
              {copy_text(tx::board::confirm::confirm), false, {}, SelectEscapePlan{id}}});
}

void GameController::confirm_backup_plan(const std::string& id) {
  show_event(copy_text(tx::board::confirm_backup::title), copy_text(tx::board::confirm_backup::text),
             {{copy_text(tx::board::confirm_backup::back), false, {}, EscapeBoard{true}},
              {copy_text(tx::board::confirm_backup::confirm), false, {}, SelectBackupPlan{id}}});
}

// A main plan is for the whole run: a second one, or one the board does not know, is
// turned away without a word and the board comes back.
void GameController::select_escape_plan(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  if (p && !find_plan(run_.flag_text(flag::escape_plan))) {
    run_.set_flag(flag::escape_plan, id);
    // Route events count from this day: route_event_due wants a later one, so a plan locked on day
    // 6 has its first event on day 7 at the earliest. Stage 0 is the first event.
    run_.set_flag(flag::route_locked_day, run_.day);
    run_.set_flag(flag::route_event_stage, 0);
    log(content::fill(tx::board::locked::log, {{"plan", p->name}}));
    archive_add(std::string(tx::board::archive::key), std::string(p->name), copy_text(p->desc));
    // The confirmation is closed first: a step's end holds its save while a choice is open.
    close_modal();
    end_step({});
    // Ending the step can end the run, and then neither the toast nor the board may follow.
    if (run_ended_) return;
    toast(content::fill(tx::board::locked::toast, {{"plan", p->name}}));
  }
  show_escape_board();
}

void GameController::select_backup_plan(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  const std::string main = run_.flag_text(flag::escape_plan);
  // A backup needs a known main plan, must differ from it, and is taken once; otherwise the board
  // comes back with nothing changed.
  if (p && find_plan(main) && main != id && !find_plan(run_.flag_text(flag::backup_plan))) {
    run_.set_flag(flag::backup_plan, id);
    log(content::fill(tx::board::backup_set::log, {{"plan", p->name}}));
    archive_add(std::string(tx::board::archive::key),
                content::fill(tx::board::backup_set::archive_title, {{"plan", p->name}}),
                copy_text(tx::board::backup_set::archive_text));
    close_modal();
    end_step({});
    if (run_ended_) return;
    toast(copy_text(tx::board::backup_set::toast));
  }
  show_escape_board();
}

// Not an action: no gate of the day holds it back but the clock.
void GameController::start_escape_drill(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  if (!p || run_.flag_text(flag::escape_plan) != id) return;
  if (run_.flag_bool(flag_drill(id))) {
    toast(copy_text(tx::board::drill::done_toast));
    return;
  }
  // The drill may end at 22 but not after: hour 20 passes with 20 + 2 = 22, hour 21 is turned
  // away.
  if (run_.hour + DRILL_HOURS > 22) {
    toast(copy_text(tx::board::drill::no_time));
    return;
  }
  // Taken before the hours and stats move, so end_step gets the state from before the drill.
  std::optional<ResultSnapshot> before = snapshot();
  time(DRILL_HOURS);
  run_.set_flag(flag_drill(id), true);
  // Quality runs from 1 to 4. Known timing with Skill 35 and no bonus gives 1 + 1 + 1 + 0 = 3. The
  // bonus has to be read before it is set below, or the drill would count its own.
  const int quality = 1 + int(run_.flag_bool(flag::timing)) + int(run_.stat(Stat::Skill) >= 35) +
                      int(run_.flag_bool(flag::route_ready_bonus));
  run_.set_flag(flag_drill_quality(id), quality);
  run_.set_flag(flag::route_ready_bonus, true);
  effect({{Stat::Stamina, -8}, {Stat::Suspicion, 3}});
  log(content::fill(tx::board::drill::log, {{"plan", p->name}, {"quality", quality}}));
  EventChoice note(copy_text(tx::board::drill::choices::record::label));
  note.effects = {{Stat::Sanity, 3}};
  note.log = copy_text(tx::board::drill::choices::record::log);
  show_event(copy_text(tx::board::drill::title), content::fill(tx::board::drill::text, {{"plan", p->name}}),
             choice_list(std::move(note)));
  end_step({std::move(before), Feedback::None, {}, nullptr, true});
}

}  // namespace greylamp
