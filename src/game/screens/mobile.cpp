/*
 * Builds the phone's bottom bar and the two lists it needs in place of the desktop's panels: the
 * actions at the current place and the map. Both lists are made as event choices and handed to
 * show_event, each ending in a way back that carries CancelEvent. The bar is built once with fixed
 * texts, and refresh_bottom_nav later rewrites only its last button from the run.
 */
#include <fmt/format.h>

#include "actions/locations.h"
#include "core/difficulty.h"
#include "content/content.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

void GameController::build_bottom_nav() {
  auto& nav = screen_.game.bottom_nav;
  nav.clear();
  // Off the phone the bar stays empty, which is also what makes refresh_bottom_nav do nothing
  // there.
  if (!mobile_) return;
  nav = {{copy_text(tx::mobile::nav::map), true, {}, Command::NavMap},
         {copy_text(tx::mobile::nav::actions), true, {}, Command::NavActions},
         {copy_text(tx::mobile::nav::bag), true, {}, Command::ShowBag},
         {copy_text(tx::mobile::nav::tasks), true, {}, Command::ShowTasks},
         {copy_text(tx::mobile::nav::people), true, {}, Command::NavPeople},
         {copy_text(tx::mobile::nav::end_day), true, {}, Command::EndDay}};
}

void GameController::refresh_bottom_nav() {
  // Index 5 below is the end-of-day button, so all six must exist; an empty bar ends here before
  // the run is read.
  if (screen_.game.bottom_nav.size() < 6) return;
  const Difficulty& d = difficulty_data(run_.difficulty);
  // With a max_day of 30, day 29 gives the plain label and day 30 the last-day one. The escape
  // label needs day 30 as well as the requirements met and the window open.
  const bool last = run_.day >= d.max_day;
  screen_.game.bottom_nav[5].text = content::text(last && escape_requirements_met(run_) && escape_window_open(run_)
                                                      ? tx::mobile::nav::escape_now
                                                  : last ? tx::mobile::nav::last_day
                                                         : tx::mobile::nav::end_day);
}

void GameController::show_mobile_actions() {
  const Location* l = find_location(run_.current_location);
  // One message covers both cases, and the return keeps `l` from being read when the place is not
  // found.
  if (!mobile_ || !l) {
    toast(content::fill(tx::mobile::actions::no_list, {{"place", run_.current_location}}));
    return;
  }
  std::vector<EventChoice> choices;
  for (const auto& id : l->actions) {
    // The result is dereferenced at once, so each id in a location's list has to name a known
    // action.
    const ActionInfo& a = *find_action(id);
    choices.push_back({fmt::format("{}\n{}", a.label, action_hint(run_, meta_, a)), false, {},
                       ActionPreview{std::string(a.id)}});
  }
  choices.push_back({copy_text(tx::mobile::actions::back), false, {}, CancelEvent{}});
  show_event(content::fill(tx::mobile::actions::title, {{"place", l->key}}), copy_text(tx::mobile::actions::body),
             std::move(choices));
}

void GameController::show_map_shortcuts() {
  std::vector<EventChoice> choices;
  for (const auto& l : locations()) {
    // A place without an unlock flag is open from the start.
    const bool unlocked = !l.unlock_flag || run_.flag_bool(*l.unlock_flag);
    const std::string seal = temporary_lock_reason(run_, l.key);
    const bool locked = !unlocked || !seal.empty();
    // A seal's reason goes before the general one: a place that is both sealed and not yet
    // unlocked shows the seal's.
    const std::string reason = !seal.empty() ? seal : copy_text(tx::mobile::map::not_unlocked);
    choices.push_back({content::fill(tx::mobile::map::place,
                                     {{"symbol", content::text(l.symbol)},
                                      {"place", l.key},
                                      {"locked", locked ? content::text(tx::mobile::map::locked) : ""}}),
                       locked, locked ? reason : std::string(), JumpLocation{std::string(l.key)}});
  }
  // Counted before the way back is added, so that choice stays outside the group. Seven places
  // would make rows of 2, 2, 2 and 1.
  const std::size_t places = choices.size();
  choices.push_back({copy_text(tx::mobile::map::back), false, {}, CancelEvent{}});
  show_event(copy_text(tx::mobile::map::title), copy_text(tx::mobile::map::body), std::move(choices));
  // One place under another, the park runs off a landscape phone's screen: two to a row it
  // stays in sight whole, the way back across beneath.
  screen_.modal.choice_groups = {{places, 2, {}}};
}

}  // namespace greylamp
