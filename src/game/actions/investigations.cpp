/*
 * Carries out the investigation actions and a few of their neighbours, such as worship and the
 * bribe. Most handlers share one course: spend() charges the hours and stats, first_time() tests
 * and sets a marker flag, and the first visit then logs a find or opens an event with two choices.
 * Where the marker is also the row's once flag, the dispatcher refuses later visits and the early
 * return is a second guard. Scheme, warehouse, archive and gathering have markers of their own, so
 * their rows stay open and later visits bring a plain yield instead.
 */
#include <string>
#include <utility>
#include <vector>

#include "actions/actions.h"
#include "actions/shops.h"
#include "content/content.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// Hours and stamina come from the same table the buttons, the dispatcher and the players
// read, so none of them disagree; the hunger cost of those hours lands before the action's
// own cost, its stamina first.
void spend(GameController& g, const char* id, const StatChanges& others = {}, int stamina_relief = 0) {
  // Time passes first, then a single effect() call takes the rest. For the hill with the tunnel
  // plan that is 3 hours, then stamina -(22 - 4) = -18, sanity -10 and pollution +10.
  g.time(action_hours(id));
  StatChanges cost;
  // A result of zero adds no stamina entry, so an action such as worship, with no stamina and no
  // other changes, makes no effect() call here. The relief must not exceed the row's stamina, or
  // the sign turns and the action gives stamina back.
  if (const int stamina = action_stamina(id) - stamina_relief) cost.push_back({Stat::Stamina, -stamina});
  cost.insert(cost.end(), others.begin(), others.end());
  if (!cost.empty()) g.effect(cost);
}

// True the first time only; the marker is written before the event opens, so closing the
// event without choosing still spends the investigation.
bool first_time(GameController& g, FlagKey marker) {
  if (g.run().flag_bool(marker)) return false;
  g.run().set_flag(marker, true);
  return true;
}

std::string str(content::TextId id) { return std::string(content::text(id)); }

using Flags = std::vector<std::pair<FlagKey, json>>;

// Fills in only what most choices share. Coins and companion trust are set by the caller on the
// returned object, as swap_material() and radio() do.
EventChoice choice(content::TextId label, StatChanges effects, std::string_view item, Flags flags,
                   content::TextId log) {
  EventChoice c(str(label));
  c.effects = std::move(effects);
  c.item = std::string(item);
  c.set_flags = std::move(flags);
  c.log = str(log);
  return c;
}

// Several events lead to the same two flags, so a player who misses one source has others: timing
// comes from the pipe, the archive, the bribe and the monitors, and truth is also set by the
// roster and the guard log.
const Flags TIMING{{flag::timing, true}};
const Flags TRUTH{{flag::truth, true}};

}  // namespace

// --- 员工宿舍 -------------------------------------------------------------------------

void GameController::bed() {
  // The cost falls before the marker is tested, so the hours are paid whether or not anything is
  // found.
  spend(*this, "bed");
  if (!first_time(*this, flag::key)) return;
  // This key is the item the locker row in the warehouse asks for, so searching the bed opens the
  // way to locker().
  add_item(std::string(tx::items::rusty_key::key));
  log(str(tx::dorm::bed::found));
}

void GameController::pipe() {
  spend(*this, "pipe");
  if (!first_time(*this, flag::pipe_examined)) return;
  log(str(tx::dorm::pipe::log));
  // The two choices exclude each other: listening costs sanity but brings the timetable and the
  // timing flag, blocking gives yang and sets pipe_blocked, which cutting the radio also sets.
  show_event(str(tx::dorm::pipe::event::title), str(tx::dorm::pipe::event::text),
             {choice(tx::dorm::pipe::event::choices::listen::label, {{Stat::Sanity, -6}},
                     tx::items::shift_timetable::key, TIMING, tx::dorm::pipe::event::choices::listen::log),
              choice(tx::dorm::pipe::event::choices::block::label, {{Stat::Yang, 3}}, "",
                     Flags{{flag::pipe_blocked, true}}, tx::dorm::pipe::event::choices::block::log)});
}

// --- 纸人工坊 -------------------------------------------------------------------------

void GameController::roster() {
  spend(*this, "roster", {{Stat::Sanity, -10}, {Stat::Pollution, 12}, {Stat::Suspicion, 15}});
  // Truth is set outright here, without an event or a choice. roster_checked is the row's once
  // flag and has to be set by hand, since first_time() is not used.
  run_.set_flag(flag::truth, true);
  run_.set_flag(flag::roster_checked, true);
  log(str(tx::workshop::roster::log));
}

void GameController::swap_material() {
  spend(*this, "swap_material", {{Stat::Yang, -3}, {Stat::Suspicion, 12}});
  // material_scheme is not the row's once flag, so the action stays open and this event is the
  // first visit only. Each visit, first or later, has already paid the yang and suspicion above.
  if (first_time(*this, flag::material_scheme)) {
    log(str(tx::workshop::swap_material::log));
    EventChoice sell = choice(tx::workshop::swap_material::event::choices::sell::label, {{Stat::Pollution, 7}}, "",
                              Flags{}, tx::workshop::swap_material::event::choices::sell::log);
    sell.coins = 75;
    show_event(str(tx::workshop::swap_material::event::title), str(tx::workshop::swap_material::event::text),
               {std::move(sell),
                choice(tx::workshop::swap_material::event::choices::swap::label, {{Stat::Sanity, -4}}, "",
                       Flags{{flag::quota_relief, true}}, tx::workshop::swap_material::event::choices::swap::log)});
    return;
  }
  // The choice made in the first event decides the later pay: swapping set quota_relief and brings
  // 45 coins a visit, while selling took 75 at once and leaves 30, unless the flag is set
  // elsewhere.
  const int coins = run_.flag_bool(flag::quota_relief) ? 45 : 30;
  gain_coins(coins);
  effect({{Stat::Pollution, 3}});
  log(content::fill(tx::workshop::swap_material::again, {{"coins", coins}}));
}

// --- 废品仓库 -------------------------------------------------------------------------

void GameController::warehouse() {
  spend(*this, "warehouse", {{Stat::Sanity, -5}, {Stat::Pollution, 4}});
  // The first visit yields the cutters and no coins; the return keeps it from also being paid as a
  // scrap sale.
  if (first_time(*this, flag::cutter)) {
    add_item(std::string(tx::items::bolt_cutters::key));
    log(str(tx::warehouse::warehouse::cutter));
    return;
  }
  // The conversion drops the fraction: a factor of 1.25 gives 37.5 and pays 37.
  const int coins = int(30 * situation_modifier(run_, "scrap_income", 1.0));
  gain_coins(coins);
  log(content::fill(tx::warehouse::warehouse::sold, {{"coins", coins}}));
}

// Relies on the dispatcher having checked for the rusty key; nothing here looks for it.
void GameController::locker() {
  spend(*this, "locker");
  if (!first_time(*this, flag::locker)) return;
  // The key is not used up; it stays in the bag.
  add_item(std::string(tx::items::employee_badge::key));
  // Incense is what the worship row requires, so this find can open that action.
  add_item(std::string(tx::items::incense::key));
  log(str(tx::warehouse::locker::opened));
}

void GameController::archive() {
  spend(*this, "archive", {{Stat::Sanity, -4}, {Stat::Suspicion, 8}});
  // The first search offers either the notice with the truth flag or the channel tag with the
  // timing flag, not both. Later searches skip the event and bring 20 coins, at the same cost in
  // sanity and suspicion.
  if (first_time(*this, flag::archive_searched)) {
    log(str(tx::warehouse::archive::log));
    show_event(str(tx::warehouse::archive::event::title), str(tx::warehouse::archive::event::text),
               {choice(tx::warehouse::archive::event::choices::notice::label, {{Stat::Sanity, -5}},
                       tx::items::missing_notice::key, TRUTH, tx::warehouse::archive::event::choices::notice::log),
                choice(tx::warehouse::archive::event::choices::route::label, {}, tx::items::waste_channel_tag::key,
                       TIMING, tx::warehouse::archive::event::choices::route::log)});
    return;
  }
  gain_coins(20);
  log(str(tx::warehouse::archive::sold));
}

// --- 镇上医馆 -------------------------------------------------------------------------

void GameController::diagnose() {
  // The row has no stamina cost and no other changes are passed, so only its one hour is charged.
  spend(*this, "diagnose");
  if (!first_time(*this, flag::soul_diagnosed)) return;
  log(str(tx::clinic::diagnose::log));
  show_event(str(tx::clinic::diagnose::event::title), str(tx::clinic::diagnose::event::text),
             {choice(tx::clinic::diagnose::event::choices::scrape::label, {{Stat::Pollution, -8}, {Stat::Sanity, -5}},
                     "", Flags{}, tx::clinic::diagnose::event::choices::scrape::log),
              choice(tx::clinic::diagnose::event::choices::seal::label, {{Stat::Yang, 5}}, "", Flags{},
                     tx::clinic::diagnose::event::choices::seal::log)});
}

// --- 后山乱葬岗 -----------------------------------------------------------------------

void GameController::hill() {
  // Whoever is digging the tunnel knows the easier way up.
  constexpr int TUNNEL_RELIEF = 4;
  // The relief depends on the text stored in escape_plan, not on flag::tunnel, which marks the
  // climb as done. The dispatcher still asks for 22 stamina, so the cheaper climb is not open to a
  // weaker player.
  spend(*this, "hill", {{Stat::Sanity, -10}, {Stat::Pollution, 10}},
        run_.flag_text(flag::escape_plan) == "tunnel" ? TUNNEL_RELIEF : 0);
  if (!first_time(*this, flag::tunnel)) return;
  log(str(tx::hill::hill::found));
}

void GameController::worship() {
  // The row has no once flag, so worship can be repeated, but each time gives up incense and the
  // dispatcher asks for it again.
  remove_item(std::string(tx::items::incense::key));
  spend(*this, "worship");
  const double m = situation_modifier(run_, "worship_bonus", 1.0);
  // Each product is cut to a whole number on its own, and pollution is cut before the minus sign
  // is applied. A factor of 1.25 gives sanity 22, pollution -15 and yang 7.
  effect({{Stat::Sanity, int(18 * m)}, {Stat::Pollution, -int(12 * m)}, {Stat::Yang, int(6 * m)}});
  log(str(tx::hill::worship::log));
}

// The first visit opens the herb event, later ones give food at the price of some pollution. Each
// visit costs 2 hours, 9 stamina and 2 yang. Chewing the herbs gives 24 stamina, so by these
// figures alone that visit ends 15 ahead.
void GameController::gather() {
  spend(*this, "gather", {{Stat::Yang, -2}});
  if (first_time(*this, flag::grave_herbs)) {
    log(str(tx::hill::gather::log));
    show_event(str(tx::hill::gather::event::title), str(tx::hill::gather::event::text),
               {choice(tx::hill::gather::event::choices::incense::label, {{Stat::Sanity, 5}}, tx::items::incense::key,
                       Flags{}, tx::hill::gather::event::choices::incense::log),
                choice(tx::hill::gather::event::choices::chew::label, {{Stat::Stamina, 24}, {Stat::Pollution, 5}},
                       tx::items::faded_paper_butterfly::key, Flags{}, tx::hill::gather::event::choices::chew::log)});
    return;
  }
  effect({{Stat::Satiety, 10}, {Stat::Pollution, 2}});
  log(str(tx::hill::gather::again));
}

// --- 园区大门 -------------------------------------------------------------------------

void GameController::bribe() {
  // The dispatcher has made sure the coins are there.
  run_.coins -= bribe_price(run_, meta_);
  // The price is taken before this call because bribe_price() reads the run, and spend() moves the
  // clock and suspicion. Charged afterwards, it could differ from the sum the gate compared with
  // the coins.
  spend(*this, "bribe", {{Stat::Suspicion, -12}});
  // The guard takes money once; this flag is what the patrol and the disguise plan ask for.
  if (!first_time(*this, flag::guard_bribed)) return;
  log(str(tx::gate::bribe::log));
  show_event(str(tx::gate::bribe::event::title), str(tx::gate::bribe::event::text),
             {choice(tx::gate::bribe::event::choices::gap::label, {}, tx::items::shift_timetable::key, TIMING,
                     tx::gate::bribe::event::choices::gap::log),
              choice(tx::gate::bribe::event::choices::missing::label, {{Stat::Sanity, -6}},
                     tx::items::missing_notice::key, TRUTH, tx::gate::bribe::event::choices::missing::log)});
}

// --- 废弃值班室 -----------------------------------------------------------------------

void GameController::guard_log() {
  // Suspicion rises by 8 here, and at 75 or more the dispatcher closes this and the other
  // dangerous rows.
  spend(*this, "guard_log", {{Stat::Sanity, -4}, {Stat::Suspicion, 8}});
  if (!first_time(*this, flag::guard_log_read)) return;
  log(str(tx::guard_room::guard_log::log));
  // Both choices set son_signature, so that clue cannot be missed. Only copying also sets truth,
  // while taking the log brings the transfer record instead.
  show_event(str(tx::guard_room::guard_log::event::title), str(tx::guard_room::guard_log::event::text),
             {choice(tx::guard_room::guard_log::event::choices::take::label, {{Stat::Sanity, -4}},
                     tx::items::transfer_record::key, Flags{{flag::son_signature, true}},
                     tx::guard_room::guard_log::event::choices::take::log),
              choice(tx::guard_room::guard_log::event::choices::copy::label, {{Stat::Yang, 3}}, "",
                     Flags{{flag::truth, true}, {flag::son_signature, true}},
                     tx::guard_room::guard_log::event::choices::copy::log)});
}

// Marking the screens is the useful choice for an escape, with the timetable and the timing flag;
// chasing only changes pollution and sanity, and since the row is then done there is no second
// try.
void GameController::monitors() {
  spend(*this, "monitors", {{Stat::Sanity, -5}, {Stat::Suspicion, 6}});
  if (!first_time(*this, flag::monitor_replayed)) return;
  log(str(tx::guard_room::monitors::log));
  show_event(str(tx::guard_room::monitors::event::title), str(tx::guard_room::monitors::event::text),
             {choice(tx::guard_room::monitors::event::choices::mark::label, {}, tx::items::shift_timetable::key,
                     TIMING, tx::guard_room::monitors::event::choices::mark::log),
              choice(tx::guard_room::monitors::event::choices::chase::label, {{Stat::Pollution, 6}, {Stat::Sanity, -3}},
                     "", Flags{}, tx::guard_room::monitors::event::choices::chase::log)});
}

void GameController::radio() {
  spend(*this, "radio", {{Stat::Yang, -4}, {Stat::Suspicion, 5}});
  if (!first_time(*this, flag::radio_answered)) return;
  log(str(tx::guard_room::radio::log));
  EventChoice answer = choice(tx::guard_room::radio::event::choices::answer::label,
                              {{Stat::Sanity, 4}, {Stat::Pollution, 4}}, "", Flags{},
                              tx::guard_room::radio::event::choices::answer::log);
  // Trust has no place in choice(), so the three companions are raised here, before the choice is
  // moved into the event.
  answer.trust_of(Companion::Xiaoman) = 1;
  answer.trust_of(Companion::Laochen) = 1;
  answer.trust_of(Companion::Ayu) = 1;
  show_event(str(tx::guard_room::radio::event::title), str(tx::guard_room::radio::event::text),
             {std::move(answer),
              choice(tx::guard_room::radio::event::choices::cut::label, {{Stat::Yang, 6}}, "",
                     Flags{{flag::pipe_blocked, true}}, tx::guard_room::radio::event::choices::cut::log)});
}

// Opens no event. It can be done once, and the pollution is charged even if the keycard is already
// in the bag.
void GameController::guard_locker() {
  spend(*this, "guard_locker", {{Stat::Pollution, 4}});
  // Set whether or not a card is handed over, because this is the row's once flag; tying it to the
  // card would leave the locker open for a player who already has one.
  run_.set_flag(flag::guard_locker_open, true);
  // The blackout can hand over the same card; there is only one.
  if (!has_item(run_, tx::items::blood_keycard::key)) add_item(std::string(tx::items::blood_keycard::key));
  log(str(tx::guard_room::guard_locker::opened));
}

}  // namespace greylamp
