/*
 * Works out how likely an action is to call up a random incident and, when the roll succeeds, puts
 * one on screen. maybe_random_event rolls against random_event_chance, then narrows a fixed table
 * to the incidents of the current location that this run has not flagged yet. The platform picks
 * one of those, and its choices go to show_event. The choices only carry their effects, coins,
 * item and log as data; nothing here applies them. The run's flags are the only state written.
 */
#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "core/difficulty.h"
#include "game_controller.h"
#include "meta/endings.h"

namespace greylamp {

namespace {

struct Incident {
  // Feeds flag_random_event, so it must be unique in the table: two incidents with one id would
  // share a flag, and showing either would shut out both.
  const char* id;
  std::vector<std::string_view> locations;
  content::TextId title;
  content::TextId body;
  std::vector<EventChoice> choices;
};

// Builds one choice from its label, leaving the fields it does not name at their defaults. An
// empty item means the choice names none.
EventChoice incident_choice(content::TextId label, StatChanges effects, int coins, std::string_view item,
                            std::string log) {
  EventChoice c{std::string(content::text(label))};
  c.effects = std::move(effects);
  c.coins = coins;
  if (!item.empty()) c.item = item;
  c.log = std::move(log);
  return c;
}

// What the corner doll leaves for the bowl, and what the doll that answers a false name pays.
constexpr int CORNER_DOLL_COINS = 20;
// Each amount goes both into the choice's coins and into its log text, so the two cannot drift
// apart when it is changed.
constexpr int FALSE_NAME_COINS = 25;

const std::vector<Incident>& incidents() {
  const auto log = [](content::TextId id) { return std::string(content::text(id)); };
  // Built once, on the first call, and never changed afterwards, so pointers to its entries stay
  // good for the rest of the program.
  static const std::vector<Incident> INCIDENTS{
      {"hall_steps",
       {tx::locations::dorm::key, tx::locations::warehouse::key},
       tx::random_events::hall_steps::title,
       tx::random_events::hall_steps::text,
       {incident_choice(tx::random_events::hall_steps::choices::hold_breath::label, {{Stat::Sanity, -2}}, 0, {},
                        log(tx::random_events::hall_steps::choices::hold_breath::log)),
        incident_choice(tx::random_events::hall_steps::choices::peek::label, {{Stat::Sanity, -8}, {Stat::Pollution, 5}},
                        0, tx::items::black_paper_scraps::key,
                        log(tx::random_events::hall_steps::choices::peek::log))}},
      {"extra_bowl",
       {tx::locations::canteen::key},
       tx::random_events::extra_bowl::title,
       tx::random_events::extra_bowl::text,
       {incident_choice(tx::random_events::extra_bowl::choices::eat::label, {{Stat::Satiety, 28}, {Stat::Pollution, 7}},
                        0, {}, log(tx::random_events::extra_bowl::choices::eat::log)),
        incident_choice(
            tx::random_events::extra_bowl::choices::leave_it::label, {{Stat::Sanity, 5}}, CORNER_DOLL_COINS, {},
            content::fill(tx::random_events::extra_bowl::choices::leave_it::log, {{"coins", CORNER_DOLL_COINS}}))}},
      {"roll_call",
       {tx::locations::workshop::key},
       tx::random_events::roll_call::title,
       tx::random_events::roll_call::text,
       {incident_choice(tx::random_events::roll_call::choices::close_eyes::label, {{Stat::Sanity, -4}}, 0, {},
                        log(tx::random_events::roll_call::choices::close_eyes::log)),
        incident_choice(
            tx::random_events::roll_call::choices::false_name::label, {{Stat::Pollution, 4}}, FALSE_NAME_COINS, {},
            content::fill(tx::random_events::roll_call::choices::false_name::log, {{"coins", FALSE_NAME_COINS}}))}},
      {"dead_radio",
       {tx::locations::warehouse::key},
       tx::random_events::dead_radio::title,
       tx::random_events::dead_radio::text,
       {incident_choice(tx::random_events::dead_radio::choices::copy_notice::label, {{Stat::Sanity, -5}}, 0,
                        tx::items::missing_notice::key, log(tx::random_events::dead_radio::choices::copy_notice::log)),
        incident_choice(tx::random_events::dead_radio::choices::smash::label, {{Stat::Stamina, -5}, {Stat::Sanity, 3}},
                        0, {}, log(tx::random_events::dead_radio::choices::smash::log))}},
      {"mirror_breath",
       {tx::locations::clinic::key},
       tx::random_events::mirror_breath::title,
       tx::random_events::mirror_breath::text,
       {incident_choice(tx::random_events::mirror_breath::choices::wipe::label,
                        {{Stat::Sanity, -7}, {Stat::Pollution, 5}}, 0, {},
                        log(tx::random_events::mirror_breath::choices::wipe::log)),
        incident_choice(tx::random_events::mirror_breath::choices::cover::label, {{Stat::Yang, 5}}, 0, {},
                        log(tx::random_events::mirror_breath::choices::cover::log))}},
      {"grave_bell",
       {tx::locations::hill::key},
       tx::random_events::grave_bell::title,
       tx::random_events::grave_bell::text,
       {incident_choice(tx::random_events::grave_bell::choices::dig::label, {{Stat::Stamina, -12}, {Stat::Sanity, -6}},
                        0, tx::items::faded_paper_butterfly::key,
                        log(tx::random_events::grave_bell::choices::dig::log)),
        incident_choice(tx::random_events::grave_bell::choices::ignore::label, {{Stat::Sanity, -2}}, 0, {},
                        log(tx::random_events::grave_bell::choices::ignore::log))}},
  };
  return INCIDENTS;
}

}  // namespace

double random_event_chance(const RunState& run) {
  // The blocked pipe is tested first, so a run with both flags starts from 0.14, not 0.20.
  double chance = run.flag_bool(flag::pipe_blocked) ? 0.14 : run.flag_bool(flag::listen_pipe) ? 0.20 : 0.32;
  // Yang of exactly 30 adds nothing, while Pollution and Suspicion count from 50 itself.
  if (run.stat(Stat::Yang) < 30) chance += 0.15;
  if (run.stat(Stat::Pollution) >= 50) chance += 0.10;
  if (run.stat(Stat::Suspicion) >= 50) chance += 0.08;
  chance += difficulty_data(run.difficulty).event_bonus;
  // Dividing by 500.0 keeps the fraction: a gaze of 25 adds 0.05.
  chance += district_value(run, flag::anomaly_gaze) / 500.0;
  chance += situation_modifier(run, "event_chance", 0.0);
  if (has_relic(run, tx::relics::faceless_mask::key)) chance += 0.08;
  // Low Yang, high Pollution and high Suspicion on the 0.32 base already make 0.65, so anything
  // further that raises the chance is cut off.
  return std::min(chance, 0.65);
}

void GameController::maybe_random_event(const std::string& action) {
  // These cases leave before the roll, so they draw no random number.
  if (choice_open_ || dialogue_open_ || run_ended_ || action == "escape") return;
  // The roll comes before the pool is known, so it can succeed and still show nothing once a
  // location has run out of incidents.
  if (platform_.uniform_real() > random_event_chance(run_)) return;
  std::vector<const Incident*> pool;
  for (const auto& i : incidents()) {
    const bool here = std::find(i.locations.begin(), i.locations.end(), run_.current_location) != i.locations.end();
    // The flag belongs to the incident, not the place: hall_steps met in the dorm is gone from the
    // warehouse too, which then has only dead_radio left.
    if (here && !run_.flag_bool(flag_random_event(i.id))) pool.push_back(&i);
  }
  if (pool.empty()) return;
  const Incident* i = platform_.pick(pool);
  // Marked when shown, not when answered, so the incident is used up whichever choice is taken.
  run_.set_flag(flag_random_event(i->id), true);
  // Set before show_event, so whatever that call runs already sees the flag.
  run_.set_flag(flag::resolving_random_event, true);
  show_event(std::string(content::text(i->title)), std::string(content::text(i->body)), i->choices);
}

}  // namespace greylamp
