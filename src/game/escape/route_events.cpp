/*
 * Tells the small events that follow a locked main plan, one a morning, three for each plan in the
 * table. The table is built once from pairs of Option values, which event() and choice_of turn
 * into ready choices. Logs that depend on the run cannot be written that early, so
 * route_event_choices fills them in on a copy when the event is shown. trigger_route_event ties it
 * together: it asks route_event_due, finds the row for the plan and stage, moves the stage on and
 * opens the event.
 */
#include "escape/route_events.h"

#include <fmt/format.h>

#include "escape/plans.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

// One side of an event as the table writes it: a row names only the fields it needs and the rest
// keep their defaults. Designated initialisers must follow the order of declaration, so moving a
// field here breaks the rows that name it beside others.
struct Option {
  std::string label;
  StatChanges effects{};
  // Each of these is set to true when the choice is made; a choice can have several, as the ransom
  // deposit does, or none.
  std::vector<FlagKey> flags{};
  std::string_view item = {};
  std::string_view remove_item = {};
  // What the choice takes from the player; `coins` below is what it brings in. Both are written as
  // positive sums.
  int cost = 0;
  int coins = 0;
  Trust trust{};
  std::string log{};
  // When set, it wins over `log`, which such rows leave out.
  std::optional<content::ListId> told_from = std::nullopt;  // the log follows the run
};

// A log told from lines: each line whose condition holds, run together.
std::string told(content::ListId lines, const RunState& run) {
  // The lines are joined with nothing between them, so any space or punctuation has to be in the
  // lines themselves. If no condition holds, the log is empty.
  std::string out;
  for (const content::ListItem* line : content::holding(lines, run)) out += content::item_text(*line, run);
  return out;
}

EventChoice choice_of(const Option& o) {
  EventChoice c(o.label);
  c.effects = o.effects;
  // The option lists bare keys; the choice wants key and value, and the value here is always true.
  for (const FlagKey key : o.flags) c.set_flags.emplace_back(key, true);
  c.item = o.item;
  c.remove_item = o.remove_item;
  c.cost = o.cost;
  c.coins = o.coins;
  c.trust = o.trust;
  // The table is built without a run at hand, so a log told from lines is worked out against a
  // default RunState. That is only a placeholder: route_event_choices replaces it with one told
  // from the real run.
  c.log = o.told_from ? told(*o.told_from, RunState{}) : o.log;
  return c;
}

// Keeps the two told_from values beside the two choices, `a` at index 0 and `b` at index 1.
// EventChoice gets only the finished log, so without this array the lines to tell again later
// would be lost.
RouteEvent event(std::string_view plan, content::TextId name, std::string text, const Option& a, const Option& b) {
  return {plan, name, std::move(text), {choice_of(a), choice_of(b)}, {a.told_from, b.told_from}};
}

// The sums the events name, each paid or earned by its choice.
constexpr int EXTRA_BRIBE = 80;
// These constants fill both the coins that change hands and the sums named in the texts. A new
// value here keeps the two in step, while a number typed into a row would not.
constexpr int RUSH_ORDER_PAY = 180;
constexpr int DEALER_PAY = 260;
// Also named in the event's own text, before the player chooses. Paying it sets ransom_deposit as
// well as the ready bonus.
constexpr int DEPOSIT = 500;

}  // namespace

// Rows of one plan stand in the order they are told, because route_event counts them from the top;
// a row put in between shifts the later stages of runs already under way. In each plan's third
// event one choice sets route_ready_bonus, which start_escape_drill reads: with known timing and
// Skill 35, a drill made before that bonus has quality 3, one made after it has 4.
const std::vector<RouteEvent>& route_events() {
  // Filled on the first call and kept, so pointers to its rows stay valid. Texts and sums are
  // fixed at that moment, and nothing that depends on the run may be read here. Choices need not
  // differ in their flags: both answers to the password event set route_disguise_code, one for
  // free and one for 80 coins.
  static const std::vector<RouteEvent> EVENTS{
      // 后山隧道
      event("tunnel", tx::tunnel::events::echo::title, copy_text(tx::tunnel::events::echo::text),
            {.label = copy_text(tx::tunnel::events::echo::choices::mark::label),
             .effects = {{Stat::Stamina, -6}},
             .flags = {flag::route_tunnel_marks},
             .log = copy_text(tx::tunnel::events::echo::choices::mark::log)},
            {.label = copy_text(tx::tunnel::events::echo::choices::chase::label),
             .effects = {{Stat::Sanity, -6}},
             .item = tx::items::black_paper_scraps::key,
             .told_from = tx::tunnel::events::echo::choices::chase::log}),
      event("tunnel", tx::tunnel::events::fence::title, copy_text(tx::tunnel::events::fence::text),
            {.label = copy_text(tx::tunnel::events::fence::choices::wrap::label),
             .flags = {flag::route_tunnel_quiet},
             .remove_item = tx::items::water_bottle::key,
             .told_from = tx::tunnel::events::fence::choices::wrap::log},
            {.label = copy_text(tx::tunnel::events::fence::choices::weak::label),
             .effects = {{Stat::Skill, 3}},
             .flags = {flag::route_tunnel_weak},
             .log = copy_text(tx::tunnel::events::fence::choices::weak::log)}),
      event("tunnel", tx::tunnel::events::lantern::title, copy_text(tx::tunnel::events::lantern::text),
            {.label = copy_text(tx::tunnel::events::lantern::choices::douse::label),
             .effects = {{Stat::Yang, -4}},
             .flags = {flag::route_ready_bonus},
             .log = copy_text(tx::tunnel::events::lantern::choices::douse::log)},
            {.label = copy_text(tx::tunnel::events::lantern::choices::leave::label),
             .effects = {{Stat::Pollution, 5}},
             .flags = {flag::route_tunnel_beacon},
             .log = copy_text(tx::tunnel::events::lantern::choices::leave::log)}),
      // 大门伪装
      event("disguise", tx::disguise::events::photo::title, copy_text(tx::disguise::events::photo::text),
            {.label = copy_text(tx::disguise::events::photo::choices::redraw::label),
             .effects = {{Stat::Skill, 2}},
             .flags = {flag::route_disguise_photo},
             .log = copy_text(tx::disguise::events::photo::choices::redraw::log)},
            {.label = copy_text(tx::disguise::events::photo::choices::ash::label),
             .effects = {{Stat::Pollution, 4}},
             .flags = {flag::route_disguise_ash},
             .log = copy_text(tx::disguise::events::photo::choices::ash::log)}),
      event("disguise", tx::disguise::events::password::title, copy_text(tx::disguise::events::password::text),
            {.label = copy_text(tx::disguise::events::password::choices::pipe::label),
             .flags = {flag::route_disguise_code},
             .log = copy_text(tx::disguise::events::password::choices::pipe::log)},
            {.label = content::fill(tx::disguise::events::password::choices::bribe::label, {{"cost", EXTRA_BRIBE}}),
             .flags = {flag::route_disguise_code},
             .cost = EXTRA_BRIBE,
             .log = content::fill(tx::disguise::events::password::choices::bribe::log, {{"cost", EXTRA_BRIBE}})}),
      event("disguise", tx::disguise::events::recheck::title, copy_text(tx::disguise::events::recheck::text),
            {.label = copy_text(tx::disguise::events::recheck::choices::stamp::label),
             .effects = {{Stat::Skill, 3}, {Stat::Suspicion, 4}},
             .flags = {flag::route_ready_bonus},
             .log = copy_text(tx::disguise::events::recheck::choices::stamp::log)},
            {.label = copy_text(tx::disguise::events::recheck::choices::story::label),
             .effects = {{Stat::Sanity, -4}},
             .flags = {flag::route_disguise_story},
             .log = copy_text(tx::disguise::events::recheck::choices::story::log)}),
      // 废料运输车
      event("waste", tx::waste::events::weighing::title, copy_text(tx::waste::events::weighing::text),
            {.label = copy_text(tx::waste::events::weighing::choices::swap::label),
             .effects = {{Stat::Stamina, -7}},
             .flags = {flag::route_waste_weight},
             .log = copy_text(tx::waste::events::weighing::choices::swap::log)},
            {.label = copy_text(tx::waste::events::weighing::choices::ledger::label),
             .effects = {{Stat::Skill, 2}, {Stat::Suspicion, 4}},
             .flags = {flag::route_waste_ledger},
             .log = copy_text(tx::waste::events::weighing::choices::ledger::log)}),
      event("waste", tx::waste::events::rain::title, copy_text(tx::waste::events::rain::text),
            {.label = copy_text(tx::waste::events::rain::choices::wrap::label),
             .flags = {flag::route_waste_wrap},
             .remove_item = tx::items::water_bottle::key,
             .told_from = tx::waste::events::rain::choices::wrap::log},
            {.label = copy_text(tx::waste::events::rain::choices::fold::label),
             .flags = {flag::route_waste_fold},
             .trust = {0, 0, 1},
             .log = copy_text(tx::waste::events::rain::choices::fold::log)}),
      event("waste", tx::waste::events::inspection::title, copy_text(tx::waste::events::inspection::text),
            {.label = copy_text(tx::waste::events::inspection::choices::move::label),
             .effects = {{Stat::Suspicion, 6}},
             .flags = {flag::route_ready_bonus},
             .log = copy_text(tx::waste::events::inspection::choices::move::log)},
            {.label = copy_text(tx::waste::events::inspection::choices::stall::label),
             .effects = {{Stat::Yang, -5}},
             .flags = {flag::route_waste_delay},
             .log = copy_text(tx::waste::events::inspection::choices::stall::log)}),
      // 万金赎身
      event("ransom", tx::ransom::events::interest::title, copy_text(tx::ransom::events::interest::text),
            {.label = copy_text(tx::ransom::events::interest::choices::rush::label),
             .effects = {{Stat::Stamina, -12}, {Stat::Suspicion, 5}},
             .flags = {flag::route_ransom_jobs},
             .coins = RUSH_ORDER_PAY,
             .log = content::fill(tx::ransom::events::interest::choices::rush::log, {{"coins", RUSH_ORDER_PAY}})},
            {.label = copy_text(tx::ransom::events::interest::choices::refuse::label),
             .effects = {{Stat::Sanity, 4}},
             .log = copy_text(tx::ransom::events::interest::choices::refuse::log)}),
      event("ransom", tx::ransom::events::coins::title, copy_text(tx::ransom::events::coins::text),
            {.label = copy_text(tx::ransom::events::coins::choices::sell::label),
             .effects = {{Stat::Suspicion, 3}},
             .flags = {flag::route_ransom_trade},
             .coins = DEALER_PAY,
             .log = content::fill(tx::ransom::events::coins::choices::sell::log, {{"coins", DEALER_PAY}})},
            {.label = copy_text(tx::ransom::events::coins::choices::keep::label),
             .effects = {{Stat::Sanity, 5}},
             .log = copy_text(tx::ransom::events::coins::choices::keep::log)}),
      event("ransom", tx::ransom::events::count::title,
            content::fill(tx::ransom::events::count::text, {{"cost", DEPOSIT}}),
            {.label = content::fill(tx::ransom::events::count::choices::deposit::label, {{"cost", DEPOSIT}}),
             .flags = {flag::route_ready_bonus, flag::ransom_deposit},
             .cost = DEPOSIT,
             .log = content::fill(tx::ransom::events::count::choices::deposit::log, {{"cost", DEPOSIT}})},
            {.label = copy_text(tx::ransom::events::count::choices::hide::label),
             .effects = {{Stat::Suspicion, 5}},
             .flags = {flag::route_ransom_hidden},
             .log = copy_text(tx::ransom::events::count::choices::hide::log)}),
      // 联合逃亡
      event("alliance", tx::alliance::events::rearguard::title, copy_text(tx::alliance::events::rearguard::text),
            {.label = copy_text(tx::alliance::events::rearguard::choices::lead::label),
             .flags = {flag::route_alliance_lead},
             .trust = {1, 1, 1},
             .told_from = tx::alliance::events::rearguard::choices::lead::log},
            {.label = copy_text(tx::alliance::events::rearguard::choices::lots::label),
             .effects = {{Stat::Sanity, -3}},
             .flags = {flag::route_alliance_lots},
             .log = copy_text(tx::alliance::events::rearguard::choices::lots::log)}),
      event("alliance", tx::alliance::events::rations::title, copy_text(tx::alliance::events::rations::text),
            {.label = copy_text(tx::alliance::events::rations::choices::share::label),
             .flags = {flag::route_alliance_food},
             .remove_item = tx::items::grain_cake::key,
             .told_from = tx::alliance::events::rations::choices::share::log},
            {.label = copy_text(tx::alliance::events::rations::choices::weakest::label),
             .effects = {{Stat::Satiety, -10}},
             .flags = {flag::route_alliance_trust},
             .log = copy_text(tx::alliance::events::rations::choices::weakest::log)}),
      event("alliance", tx::alliance::events::informer::title, copy_text(tx::alliance::events::informer::text),
            {.label = copy_text(tx::alliance::events::informer::choices::trust::label),
             .effects = {{Stat::Suspicion, 7}},
             .flags = {flag::route_ready_bonus},
             .log = copy_text(tx::alliance::events::informer::choices::trust::log)},
            {.label = copy_text(tx::alliance::events::informer::choices::check::label),
             .effects = {{Stat::Sanity, -5}},
             .flags = {flag::route_alliance_check},
             .log = copy_text(tx::alliance::events::informer::choices::check::log)}),
  };
  return EVENTS;
}

std::vector<EventChoice> route_event_choices(const RouteEvent& event, const RunState& run) {
  // A copy, because the table is shared by every run and its placeholder logs must not be
  // overwritten with one run's words.
  std::vector<EventChoice> choices(event.choices.begin(), event.choices.end());
  // The choices and told_from run in parallel. A side without lines keeps the fixed log it got
  // from the table.
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (event.told_from[i]) choices[i].log = told(*event.told_from[i], run);
  return choices;
}

// Finds the plan's row number `stage`, counted from 0. The counter moves only on rows of this
// plan, since the right side of && is skipped for the others. For "waste" and stage 1, the
// weighing row compares 0 and is passed over, then the rain row compares 1 and is returned. Stage
// 3 finds nothing and gives null.
const RouteEvent* route_event(std::string_view plan, int stage) {
  int seen = 0;
  for (const auto& e : route_events())
    if (e.plan == plan && seen++ == stage) return &e;
  return nullptr;
}

// Says whether this morning brings an event; it changes nothing, so it can be asked at any time.
// Without a known main plan there is none, and a backup plan has no events of its own.
bool route_event_due(const RunState& run) {
  if (!find_plan(run.flag_text(flag::escape_plan))) return false;
  // If the day was never recorded, today stands in for it, and the test for a later day then
  // fails: no event comes.
  const auto locked = run.flag_int(flag::route_locked_day, run.day);
  // Also the number of events already told. Locked on day 6 with no morning missed, the events
  // come on days 7, 8 and 9. A missed morning is not made up by two events on one day; the rest
  // simply come later.
  const auto stage = run.flag_int(flag::route_event_stage, 0);
  // One a morning even if the morning is played twice (a briefing read again after a load).
  return stage < ROUTE_EVENT_COUNT && run.day > locked && run.day >= locked + stage &&
         !run.flag_today(flag::route_event_day);
}

// Does nothing unless an event is due, so the caller need not check first. The due test also makes
// sure that the plan is known, which the title below relies on when it reads the plan's name
// without a null check.
void GameController::trigger_route_event() {
  if (!route_event_due(run_)) return;
  const std::string plan = run_.flag_text(flag::escape_plan);
  const int stage = int(run_.flag_int(flag::route_event_stage, 0));
  const RouteEvent* e = route_event(plan, stage);
  // Returns before the flags are touched, so a stage with no row is not counted as told.
  if (!e) return;
  // Both flags are written before the event opens: the stage so that the next morning takes the
  // next row, the day so that this morning does not bring another. `stage` still holds the old
  // number, which picked the row.
  run_.set_flag(flag::route_event_stage, stage + 1);
  run_.set_flag(flag::route_event_day, run_.day);
  // Players see stages counted from 1, so stage 0 is shown as 1. The choices are made last, from
  // the run as it stands now, with their logs told for it.
  show_event(content::fill(tx::board::route_event::title,
                           {{"plan", find_plan(plan)->name}, {"stage", stage + 1}, {"total", ROUTE_EVENT_COUNT}}),
             e->text, route_event_choices(*e, run_));
}

}  // namespace greylamp
