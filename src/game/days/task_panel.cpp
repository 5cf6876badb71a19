/*
 * Builds the task panel: one text per section, a row of tabs and the actions that belong to the
 * open section. show_task_panel looks up the section, collects the tabs unlocked so far, adds the
 * actions and hands title, text and choices to show_event. The text builders take the run as const
 * and write nothing, so opening a section changes no stat or flag. Each builder returns finished
 * markup, chosen by section id in task_section_text.
 */
#include "days/task_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "actions/locations.h"
#include "companions/standing.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "core/items.h"
#include "core/lists.h"
#include "core/traits.h"
#include "days/daily_rolls.h"
#include "days/daily_situations.h"
#include "escape/plans.h"
#include "events/park_rules.h"
#include "game_controller.h"
#include "screens/label_text.h"
#include "screens/markup.h"

namespace greylamp {

namespace {

// Handed to lock_modal_for each time show_task_panel has put the panel up.
constexpr std::int64_t TASK_PANEL_LOCK_MS = 180;

constexpr std::string_view RED = "#9d3e43";
constexpr std::string_view GREEN = "#65785f";
constexpr std::string_view PURPLE = "#765f72";

// The evidence and intelligence the secret trades can spend.
constexpr std::array<std::string_view, 4> TRADABLE_SECRETS{
    tx::items::transfer_record::key, tx::items::missing_notice::key, tx::items::listening_blueprint::key,
    tx::items::shift_timetable::key};

// The route events a locked plan brings before its escape, as the escape page counts them.
constexpr int ROUTE_EVENT_STAGES = 3;
// The finished companion routes the alliance plan asks for (escape/plans.cpp).
constexpr int ALLIANCE_ROUTES = 2;

// The text goes between the tags as it is, so brackets in it act as markup. Text that comes from a
// save must pass through markup_literal first, as the ban's name does in today_text.
std::string colored(std::string_view color, std::string_view text) {
  return fmt::format("[color={}]{}[/color]", color, text);
}

std::string heading(std::string_view text) { return fmt::format("[b]{}[/b]", text); }

// A name from another area's table, as text whichever way that table holds it.
template <typename T>
std::string as_text(const T& name) {
  return fmt::format("{}", name);
}

// The days left count today: with a limit of 10, day 8 shows 3 and day 10 shows 1. Past the limit
// the count stays at 0 instead of going negative. A run without a trait shows the word for none.
std::string main_text(const RunState& run) {
  const Difficulty& d = difficulty_data(run.difficulty);
  const std::string trait = run_trait_text(run);
  return fmt::format(
      "{}\n\n{}\n{}\n{}\n{}\n\n{}\n{}\n{}\n\n{}", heading(content::text(tx::task_panel::main::heading)),
      content::fill(tx::task_panel::main::days_left, {{"days", std::max(0, d.max_day - run.day + 1)}}),
      content::fill(tx::task_panel::main::coins, {{"coins", run.coins}, {"ransom", d.ransom}}),
      content::fill(tx::task_panel::main::clues, {{"clues", escape_clue_count(run)}}),
      content::fill(tx::task_panel::main::trait,
                    {{"trait", trait.empty() ? std::string(content::text(tx::task_panel::none)) : trait}}),
      colored(RED, content::fill(tx::task_panel::main::park_alert, {{"value", district_value(run, flag::park_alert)}})),
      colored(GREEN,
              content::fill(tx::task_panel::main::worker_trust, {{"value", district_value(run, flag::worker_trust)}})),
      colored(PURPLE,
              content::fill(tx::task_panel::main::anomaly_gaze, {{"value", district_value(run, flag::anomaly_gaze)}})),
      tx::task_panel::main::goal);
}

// How far today's order has come, in the terms it is settled by at night.
std::string order_progress_text(const RunState& run) {
  // Forced work replaces the day's own order: a hunger order on such a day shows whether work was
  // handed in, not Satiety. Without it, hunger and yang are measured by their stat and every other
  // kind by worked_day.
  const bool forced = run.flag_today(flag::forced_work_day);
  const std::string kind = run.flag_text(flag::daily_order);
  if (!forced && kind == "hunger")
    return content::fill(tx::task_panel::today::progress_satiety,
                         {{"satiety", run.stat(Stat::Satiety)}, {"need", ORDER_SATIETY}});
  if (!forced && kind == "yang")
    return content::fill(tx::task_panel::today::progress_yang, {{"yang", run.stat(Stat::Yang)}, {"need", ORDER_YANG}});
  return std::string(content::text(run.flag_today(flag::worked_day) ? tx::task_panel::today::work_handed_in
                                                                    : tx::task_panel::today::work_not_handed_in));
}

// The order and its state come first and the closing line last. The blocks between them, for the
// ban, the situation, the opportunity and the broadcast, each appear only when today has one, and
// each brings its own leading line breaks, so leaving one out leaves no gap.
std::string today_text(const RunState& run, const MetaProgress& meta) {
  const std::string state = is_daily_order_complete(run) ? colored(GREEN, content::text(tx::task_panel::today::done))
                                                         : colored(RED, content::text(tx::task_panel::today::not_done));
  std::string text = fmt::format("{}\n\n{}\n{}", heading(daily_order_text(run)), order_progress_text(run),
                                 content::fill(tx::task_panel::today::state, {{"state", state}}));
  // Both parts are needed: the ban is shown on the despair difficulty alone, and only on the day
  // stored in ban_day, so an old name left in the run stays hidden.
  if (run.difficulty == tx::difficulties::despair::key && run.flag_today(flag::ban_day)) {
    // The name comes back from the save file: it is shown as text, never as markup.
    const std::string ban = run.flag_text(flag::ban_name);
    if (!ban.empty())
      text +=
          fmt::format("\n{}", colored(RED, content::fill(tx::task_panel::today::ban, {{"ban", markup_literal(ban)}})));
  }
  if (const DailySituation* s = current_situation(run))
    text += fmt::format("\n\n{}\n{}", content::fill(tx::task_panel::today::situation, {{"name", s->name}}), s->text);
  if (const DailyOpportunity* o = current_opportunity(run, meta))
    text += fmt::format("\n\n{}\n{}\n{}\n{}", content::fill(tx::task_panel::today::opportunity, {{"name", o->name}}),
                        o->text, content::fill(tx::task_panel::today::reward, {{"reward", opportunity_reward(*o)}}),
                        content::fill(tx::task_panel::today::opportunity_state,
                                      {{"state", content::text(run.flag_bool(flag::opportunity_done)
                                                                   ? tx::task_panel::today::done
                                                                   : tx::task_panel::today::optional)}}));
  if (run.flag_today(flag::shift_broadcast_day))
    text += fmt::format("\n\n{}\n{}", tx::task_panel::today::broadcast, tx::task_panel::today::broadcast_answered);
  text += fmt::format("\n\n{}", tx::task_panel::today::closing);
  return text;
}

// Holds text ids, not text; people_text turns them into words when it lays out the block.
struct PersonBlock {
  Companion who;
  content::TextId item_state;
  content::TextId next_step;
};

// Picks the lines for one companion, testing the furthest stage first. Xiaoman is trusted from 3
// and needs the truth flag as well for a finished route. The other two are trusted from 4, but
// their ready flag alone shows the route as done, whatever the trust.
PersonBlock person_block(const RunState& run, Companion who) {
  const int trust = run.trust_of(who);
  switch (who) {
    case Companion::Xiaoman:
      return {who,
              run.flag_bool(flag::letter) ? tx::task_panel::people::xiaoman::item_held
                                          : tx::task_panel::people::xiaoman::item_missing,
              trust >= 3 && run.flag_bool(flag::truth) ? tx::task_panel::people::xiaoman::route_done
              : trust >= 3                             ? tx::task_panel::people::xiaoman::trusted
                                                       : tx::task_panel::people::xiaoman::start};
    case Companion::Laochen:
      return {who,
              has_item(run, tx::items::master_key::key) ? tx::task_panel::people::laochen::item_held
                                                        : tx::task_panel::people::laochen::item_missing,
              run.flag_bool(flag::laochen_ready) ? tx::task_panel::people::laochen::route_done
              : trust >= 4                       ? tx::task_panel::people::laochen::trusted
                                                 : tx::task_panel::people::laochen::start};
    // Leaves the switch for the return below, so the function ends in a return for any value of
    // who.
    case Companion::Ayu:
      break;
  }
  return {who,
          has_item(run, tx::items::ayu_paper_heart::key) ? tx::task_panel::people::ayu::item_held
                                                         : tx::task_panel::people::ayu::item_missing,
          run.flag_bool(flag::ayu_ready) ? tx::task_panel::people::ayu::route_done
          : trust >= 4                   ? tx::task_panel::people::ayu::trusted
                                         : tx::task_panel::people::ayu::start};
}

// Trust is clamped for display only: a stored 7 with a maximum of 5 reads as 5 of 5, and the run
// keeps its 7. The route total follows the size of COMPANIONS, so a new companion is counted
// without a change here.
std::string people_text(const RunState& run) {
  std::string text;
  for (const auto& c : COMPANIONS) {
    const PersonBlock b = person_block(run, c.who);
    text += fmt::format(
        "{}\n{}\n{}\n\n",
        heading(content::fill(
            tx::task_panel::people::trust,
            {{"name", c.key}, {"trust", std::clamp(run.trust_of(c.who), 0, c.trust_max)}, {"max", c.trust_max}})),
        b.item_state, content::fill(tx::task_panel::people::next_step, {{"step", content::text(b.next_step)}}));
  }
  text += fmt::format("{}\n{}",
                      content::fill(tx::task_panel::people::routes,
                                    {{"done", completed_character_routes(run)}, {"total", int(COMPANIONS.size())}}),
                      content::fill(tx::task_panel::people::alliance, {{"need", ALLIANCE_ROUTES}}));
  return text;
}

// The count is of kinds held, out of those in TRADABLE_SECRETS, not of copies.
std::string secrets_text(const RunState& run) {
  return fmt::format("{}\n\n{}\n\n{}", heading(content::text(tx::task_panel::secrets::heading)),
                     content::fill(tx::task_panel::secrets::count, {{"count", held_secret_count(run)}}),
                     tx::task_panel::secrets::what_they_buy);
}

std::string identity_text(const RunState& run) {
  // Looked up once and used for both the name line and the description, so the two cannot
  // disagree.
  const std::string_view name = identity_name(run);
  // What really moves the score: the work's record and the checks, against shortcuts,
  // stashing, dangerous searches and a patrol that caught you.
  return fmt::format("{}\n\n{}\n{}\n{}\n\n{}", heading(content::text(tx::task_panel::identity::heading)),
                     content::fill(tx::task_panel::identity::current, {{"name", name}}),
                     content::fill(tx::task_panel::identity::score, {{"score", identity_score(run)}}),
                     identity_description(name), tx::task_panel::identity::what_moves_it);
}

// Has two forms. Without a valid plan it lists all plans by name and asks for a choice; with one
// it shows the status, the backup, the route stage and a line per requirement.
std::string escape_text(const RunState& run) {
  const EscapePlan* plan = find_plan(run.flag_text(flag::escape_plan));
  if (!plan) {
    std::string text = fmt::format("{}\n\n{}\n", heading(content::text(tx::task_panel::escape::heading)),
                                   colored(RED, content::text(tx::task_panel::escape::no_plan)));
    for (const auto& p : escape_plans())
      format_append(text, FMT_COMPILE("\n{}"),
                    content::fill(tx::task_panel::escape::plan_entry, {{"name", as_text(p.name)}}));
    text += fmt::format("\n\n{}", tx::task_panel::escape::choose);
    return text;
  }
  const std::string id(plan->id);
  // One truth value per requirement, matched by position with plan->requirements, so both must
  // keep the same order or a mark lands beside the wrong text.
  const auto states = escape_plan_states(run, id);
  const int met = int(std::count(states.begin(), states.end(), true));
  const bool all_met = escape_requirements_met(run, id);
  const bool window = escape_window_open(run, id);
  const Difficulty& d = difficulty_data(run.difficulty);
  // Three cases, tested in this order. Requirements met with the window open read as ready; met
  // with it shut, as waiting, with the difficulty's blackout day; anything unmet reads as unmet,
  // even while the window is open.
  const std::string status = all_met && window ? colored(GREEN, content::text(tx::task_panel::escape::ready))
                             : all_met ? content::fill(tx::task_panel::escape::waiting, {{"day", d.blackout_day}})
                                       : colored(RED, content::text(tx::task_panel::escape::unmet));
  // Null when no backup is stored or its id matches no plan; the page then shows the word for
  // none.
  const EscapePlan* backup = find_plan(run.flag_text(flag::backup_plan));
  // Keeps the line within its total: a stored 5 shows as 3 of 3 and a negative number as 0.
  const int stage = int(std::clamp<std::int64_t>(run.flag_int(flag::route_event_stage, 0), 0, ROUTE_EVENT_STAGES));
  std::string text = fmt::format(
      "{}\n\n{}\n{}\n{}\n{}\n", heading(as_text(plan->name)),
      content::fill(tx::task_panel::escape::met, {{"met", met}, {"total", int(states.size())}}), status,
      content::fill(tx::task_panel::escape::backup,
                    {{"name", backup ? as_text(backup->name) : std::string(content::text(tx::task_panel::none))}}),
      content::fill(tx::task_panel::escape::stage, {{"stage", stage}, {"total", ROUTE_EVENT_STAGES}}));
  // Stops at the shorter of the two lists, so a difference in length drops lines instead of
  // reading past an end.
  for (std::size_t i = 0; i < states.size() && i < plan->requirements.size(); ++i) {
    const std::string mark = states[i] ? colored(GREEN, content::text(tx::task_panel::escape::requirement_done))
                                       : colored(RED, content::text(tx::task_panel::escape::requirement_open));
    format_append(
        text, FMT_COMPILE("\n{}"),
        content::fill(tx::task_panel::escape::requirement, {{"mark", mark}, {"text", as_text(plan->requirements[i])}}));
    if (id == "ransom")
      format_append(text, FMT_COMPILE("\n{}"),
                    content::fill(tx::task_panel::escape::ransom, {{"coins", run.coins}, {"ransom", d.ransom}}));
  }
  text += fmt::format("\n\n{}", tx::task_panel::escape::reminder);
  return text;
}

std::string rules_text(const RunState& run) {
  // Ids the table does not know, and repeats, come only from a damaged save: skip them.
  std::vector<const ParkRule*> known;
  // Repeats are found by comparing pointers, which relies on find_rule giving the same address for
  // the same id. The rules keep the order in which the run lists them.
  for (const auto& id : run.flag_list(flag::known_rules))
    if (const ParkRule* r = find_rule(id); r && std::find(known.begin(), known.end(), r) == known.end())
      known.push_back(r);
  if (known.empty())
    return fmt::format("{}\n\n{}", heading(content::text(tx::task_panel::rules::heading)),
                       tx::task_panel::rules::empty);
  int verified = 0;
  std::string list;
  for (const ParkRule* r : known) {
    // Disproved outranks verified: a rule with both flags set shows as disproved and is not
    // counted. With three known rules, one verified and one carrying both flags, the header reads
    // 1 verified of 3.
    const bool disproved = run.flag_bool(flag_rule_false(r->id));
    const bool confirmed = !disproved && run.flag_bool(flag_rule_verified(r->id));
    if (confirmed) ++verified;
    const content::TextId state = disproved   ? tx::task_panel::rules::disproved
                                  : confirmed ? tx::task_panel::rules::confirmed
                                              : tx::task_panel::rules::untested;
    list += fmt::format(
        "\n\n{}\n{}",
        content::fill(tx::task_panel::rules::entry, {{"title", r->title}, {"state", content::text(state)}}), r->text);
  }
  return fmt::format(
      "{}\n\n{}{}", heading(content::text(tx::task_panel::rules::heading)),
      content::fill(tx::task_panel::rules::verified, {{"verified", verified}, {"known", int(known.size())}}), list);
}

}  // namespace

// Returns the address of the table's own entry, or null for an unknown id. show_task_panel
// compares that address with those from shown_task_sections, so neither may return a copy.
const TaskSectionInfo* find_task_section(std::string_view id) {
  for (const auto& s : TASK_SECTIONS)
    if (s.id == id) return &s;
  return nullptr;
}

// Keeps the table's order, which becomes the order of the tabs, and drops sections whose from_day
// is not yet unlocked for this run and meta progress.
std::vector<const TaskSectionInfo*> shown_task_sections(const RunState& run, const MetaProgress& meta) {
  std::vector<const TaskSectionInfo*> shown;
  for (const auto& s : TASK_SECTIONS)
    if (feature_unlocked_on_day(run, meta, s.from_day)) shown.push_back(&s);
  return shown;
}

// An unknown id still gets a title, to go with the text task_section_text returns for it.
std::string_view task_section_title(std::string_view id) {
  const TaskSectionInfo* s = find_task_section(id);
  return content::text(s ? s->title : tx::task_panel::fallback_title);
}

// Any id without a branch here falls through to today's text, so a new section needs its own line
// or it will show today's page under its own title.
std::string task_section_text(const RunState& run, const MetaProgress& meta, std::string_view id) {
  if (id == "main") return main_text(run);
  if (id == "people") return people_text(run);
  if (id == "rules") return rules_text(run);
  if (id == "identity") return identity_text(run);
  if (id == "secrets") return secrets_text(run);
  if (id == "escape") return escape_text(run);
  return today_text(run, meta);
}

// Each name counts once however many are held, so the result runs from 0 to 4.
int held_secret_count(const RunState& run) {
  return int(std::count_if(TRADABLE_SECRETS.begin(), TRADABLE_SECRETS.end(),
                           [&](std::string_view name) { return has_item(run, name); }));
}

// Adds two flags and two items, one point each, for a result from 0 to 4. Nothing is stored, so
// losing an item lowers the count at once.
int escape_clue_count(const RunState& run) {
  return int(run.flag_bool(flag::tunnel)) + int(has_item(run, tx::items::bolt_cutters::key)) +
         int(run.flag_bool(flag::timing)) + int(has_item(run, tx::items::master_key::key));
}

void GameController::show_task_panel(const std::string& section) {
  // Does nothing over an open story or after the run has ended. An open choice does not stop it.
  if (run_ended_ || story_open_) return;
  // Null for an unknown section; no tab is then marked as current, since the pointers in shown are
  // never null.
  const TaskSectionInfo* current = find_task_section(section);
  const auto shown = shown_task_sections(run_, meta_);

  std::vector<EventChoice> choices;
  choices.reserve(shown.size() + 3);  // the tabs, at most two ways on, the way back
  for (const TaskSectionInfo* s : shown) {
    EventChoice tab(std::string(content::text(s->tab)), false, {}, TaskSection{std::string(s->id)});
    if (s == current) tab.tone = Tone::Current;
    choices.push_back(std::move(tab));
  }
  // Taken before any action is added, because it marks where the tabs end. Six tabs followed by
  // support and back give 6 here and an action count of 2.
  const std::size_t tab_count = choices.size();
  // Appends an action with its route. Calls must come after tab_count is taken, and their order is
  // the order of the buttons.
  const auto go = [&](std::string label, EventRoute route, Tone tone = Tone::Go) {
    EventChoice c(std::move(label), false, {}, std::move(route));
    c.tone = tone;
    choices.push_back(std::move(c));
  };
  // Each action has its own unlock day besides the one for its tab, so a section can be open while
  // its button is still held back.
  if (section == "people" && feature_unlocked_on_day(run_, meta_, TASK_SUPPORT_DAY))
    // Asked again after use, the support menu says why it cannot help twice.
    go(std::string(content::text(run_.flag_today(flag::npc_support_day) ? tx::task_panel::buttons::support_used
                                                                        : tx::task_panel::buttons::support)),
       NpcSupportMenu{});
  if (section == "secrets" && feature_unlocked_on_day(run_, meta_, TASK_SECRETS_DAY))
    go(std::string(content::text(tx::task_panel::buttons::secrets)), SecretTradeMenu{});
  if (section == "escape" && feature_unlocked_on_day(run_, meta_, TASK_ESCAPE_DAY)) {
    go(std::string(content::text(tx::task_panel::buttons::board)), EscapeBoard{});
    const std::string plan = run_.flag_text(flag::escape_plan);
    // The same three conditions as the ready dialog in end_day: a valid plan, its requirements met
    // and its window open. The null test comes first, so p->name is read only for a plan that was
    // found.
    if (const EscapePlan* p = find_plan(plan); p && escape_requirements_met(run_) && escape_window_open(run_))
      go(content::fill(tx::task_panel::buttons::execute, {{"plan", p->name}}), EscapePlanChoice{plan}, Tone::Danger);
  }
  // Added in every section and always last, so there is at least one action.
  go(std::string(content::text(tx::task_panel::buttons::back)), CancelEvent{});
  // Worked out before the next call moves choices away; afterwards its size could no longer be
  // relied on.
  const std::size_t action_count = choices.size() - tab_count;

  show_event(std::string(task_section_title(section)), task_section_text(run_, meta_, section), std::move(choices));
  ModalLayer& m = screen_.modal;
  // The groups divide the choices by position, tabs first and actions after, so the two counts
  // must add up to the number handed to show_event. On the escape page with a ready plan the
  // actions are board, execute and back, a group of 3.
  m.choice_groups = {{tab_count, mobile_ ? 4 : 3, {}}, {action_count, action_count > 1 ? 2 : 1, {}}};
  lock_modal_for(TASK_PANEL_LOCK_MS);
}

}  // namespace greylamp
