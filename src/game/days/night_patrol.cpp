/*
 * Shows the night patrol, judges the answer and applies what follows. The risk is worked out when
 * the event opens and kept in a flag, and the answer is judged against that stored value plus a
 * roll. Passing gives a little Sanity; being caught costs stats and standing and brings one random
 * consequence. Both ways end the step and go on to the summary unless the run is over.
 */
#include "days/night_patrol.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

// The id travels inside the NightPatrol choice and comes back to patrol_score, so an entry without
// a case there would score 0.
struct PatrolMethod {
  const char* id;
  content::TextId label;
};
constexpr PatrolMethod PATROL_METHODS[] = {
    {"hide", tx::night_patrol::methods::hide},
    {"bluff", tx::night_patrol::methods::bluff},
    {"signal", tx::night_patrol::methods::signal},
    {"talisman", tx::night_patrol::methods::talisman},
};

}  // namespace

// Adds whole points and clamps once at the end, so relief can cancel points above 8. Suspicion 60
// gives 5, a failed order 2 and Pollution 50 one more, 8 in all; a bribed guard brings that to 6.
int night_patrol_risk(const RunState& run) {
  int risk = run.stat(Stat::Suspicion) / 12;
  if (!run.flag_bool(flag::last_order_success)) risk += 2;
  if (run.stat(Stat::Pollution) >= 45) risk += 1;
  if (run_trait_id(run) == "veteran") risk += 1;
  if (run.flag_bool(flag::guard_bribed)) risk -= 2;
  // Each quotient is cut to a whole number on its own: alert 60 and trust 80 give 2 - 2, no
  // change.
  risk += district_value(run, flag::park_alert) / 25 - district_value(run, flag::worker_trust) / 35;
  if (run.flag_bool(flag::listen_pipe) || run.flag_bool(flag::timing)) risk -= 1;
  if (run.flag_bool(flag::route_ready_bonus)) risk -= 1;
  if (run.flag_int(flag::xiaoman_patrol_cover_day, -1) == run.day) risk -= 2;
  if (run.flag_int(flag::opportunity_patrol_cover_day, -1) == run.day) risk -= 1;
  return std::clamp(risk, 0, 8);
}

// Since the roll adds up to 3, a score is certain to pass only up to a risk of score - 3: signal
// up to 4, the talisman up to 5. Bluff with Skill 50 scores at least 4.
int patrol_score(const RunState& run, std::string_view method) {
  if (method == "hide")
    return 3 + (run_trait_id(run) == "second_sight" ? 2 : 0) + (run.flag_bool(flag::route_tunnel_quiet) ? 1 : 0);
  if (method == "bluff") return 2 + run.stat(Stat::Skill) / 25 + (run.flag_bool(flag::route_disguise_photo) ? 1 : 0);
  if (method == "signal") return 7;
  if (method == "talisman") return 8;
  return 0;
}

void GameController::show_night_patrol() {
  const int risk = night_patrol_risk(run_);
  run_.set_flag(flag::night_patrol_risk, risk);
  std::vector<EventChoice> choices;
  choices.reserve(std::size(PATROL_METHODS));
  for (const auto& m : PATROL_METHODS) {
    const std::string id = m.id;
    // Signal and the talisman are left out when the run lacks what they need, while hide is listed
    // in every case, so the event has an answer.
    if (id == "signal" && !run_.flag_bool(flag::guard_bribed)) continue;
    if (id == "talisman" && !has_item(run_, tx::items::soul_talisman::key)) continue;
    choices.push_back(
        {std::string(content::text(m.label)), id == "bluff" && run_.stat(Stat::Skill) < 25, {}, NightPatrol{id}});
  }
  const content::TextId level = risk <= 2   ? tx::night_patrol::risk::low
                                : risk <= 5 ? tx::night_patrol::risk::medium
                                            : tx::night_patrol::risk::high;
  show_event(std::string(content::text(tx::night_patrol::title)),
             content::fill(tx::night_patrol::text, {{"risk", content::text(level)}}), std::move(choices));
}

void GameController::resolve_night_patrol(const std::string& method) {
  // The stored number is brought into range while still 64 bits wide, so the narrowing cannot
  // change it; an absent flag counts as 0.
  const int risk = int(std::clamp<std::int64_t>(run_.flag_int(flag::night_patrol_risk, 0), 0, 8));
  // Used up whether or not it works. patrol_score does not look at the inventory, so removing it
  // first leaves the score alone.
  if (method == "talisman") remove_item(std::string(tx::items::soul_talisman::key));
  const int score = patrol_score(run_, method);
  const bool success = score >= risk + platform_.uniform_int(0, 3);
  // Marks the patrol as met, which makes begin_night_sequence skip it for the rest of this day.
  run_.set_flag(flag::night_patrol_day, run_.day);
  close_modal();
  if (success) {
    effect({{Stat::Sanity, 2}});
    log(std::string(content::text(tx::night_patrol::passed::log)));
    toast(std::string(content::text(tx::night_patrol::passed::toast)));
  } else {
    // Runs from 6 at risk 0 to 22 at risk 8.
    const int penalty = 6 + 2 * risk;
    effect({{Stat::Suspicion, penalty}, {Stat::Sanity, -4}});
    if (method == "hide") effect({{Stat::Stamina, -6}});
    log(content::fill(tx::night_patrol::caught::log, {{"suspicion", penalty}}));
    change_district_value(flag::park_alert, 12);
    change_district_value(flag::worker_trust, -4);
    change_identity(-5, std::string(content::text(tx::night_patrol::caught::identity)));
    apply_night_patrol_consequence();
    toast(std::string(content::text(tx::night_patrol::caught::toast)));
  }
  end_step({});
  if (!run_ended_) show_night_summary();
}

void GameController::apply_night_patrol_consequence() {
  switch (platform_.uniform_int(0, 3)) {
    case 0: {
      static const std::vector<std::string> PLACES{std::string(tx::locations::warehouse::key),
                                                   std::string(tx::locations::clinic::key),
                                                   std::string(tx::locations::hill::key)};
      const std::string place = platform_.pick(PLACES);
      run_.set_flag(flag::sealed_location, place);
      // A day number, not a count: being caught on day 5 stores 7.
      run_.set_flag(flag::sealed_until_day, run_.day + 2);
      log(content::fill(tx::night_patrol::consequences::sealed, {{"place", place}}));
      break;
    }
    case 1: {
      static const std::vector<std::string_view> SUPPLIES{
          tx::items::grain_cake::key,    tx::items::ginger_tea::key, tx::items::revival_powder::key,
          tx::items::soul_talisman::key, tx::items::incense::key,    tx::items::calming_medicine::key};
      std::vector<std::string> held;
      // Each kind held enters once, so a larger stock of one is no likelier to be picked.
      for (const auto& s : SUPPLIES)
        if (has_item(run_, s)) held.emplace_back(s);
      if (held.empty()) {
        effect({{Stat::Suspicion, 4}});
        log(std::string(content::text(tx::night_patrol::consequences::searched)));
      } else {
        const std::string taken = platform_.pick(held);
        remove_item(taken);
        log(content::fill(tx::night_patrol::consequences::confiscated, {{"item", taken}}));
      }
      break;
    }
    case 2: {
      // The roll indexes the first three entries, so COMPANIONS must hold at least that many.
      const CompanionInfo& who = COMPANIONS[std::size_t(platform_.uniform_int(0, 2))];
      run_.trust_of(who.who) = std::max(0, run_.trust_of(who.who) - 1);
      log(fmt::format("[color=#796b70]{}[/color]", who.pulls_back));
      break;
    }
    default:
      run_.set_flag(flag::forced_work_day, run_.day + 1);
      log(std::string(content::text(tx::night_patrol::consequences::forced_work)));
      break;
  }
}

}  // namespace greylamp
