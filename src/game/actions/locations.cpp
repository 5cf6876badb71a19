/*
 * Holds the table of places and answers, from the run state, whether a place or an action is open
 * and, if not, why. An empty reason text means open, and callers test for that. change_location is
 * the way in for a move: it checks the locks, stores the new place, then has show_location set up
 * one button per action and refresh_map_buttons redraw the map. fill_action_buttons only relabels
 * buttons that show_location has already sized and given their presses, so that order matters.
 * show_action_preview asks before an action and leaves the run alone until the player confirms.
 */
#include "actions/locations.h"

#include <functional>

#include "actions/shops.h"
#include "companions/standing.h"
#include "days/daily_situations.h"
#include "game_controller.h"

namespace greylamp {

// Built on the first call and constant from then on, so pointers into it, such as those
// find_location returns, stay valid. ActionRows also relies on the rows lying in one unbroken
// array.
const std::vector<Location>& locations() {
  // Only the last place has an unlock flag, with the text that explains it; the others can be
  // closed only by a temporary seal. The number after the symbol picks the picture's cell in the
  // atlas.
  static const std::vector<Location> LOCATIONS{
      {tx::locations::dorm::key, tx::locations::dorm::symbol, 0, std::nullopt, std::nullopt, tx::locations::dorm::hint,
       tx::locations::dorm::scene,
       {"rest", "talk", "bed", "pipe"}},
      {tx::locations::workshop::key, tx::locations::workshop::symbol, 1, std::nullopt, std::nullopt,
       tx::locations::workshop::hint,
       tx::locations::workshop::scene,
       {"work", "roster", "practice", "swap_material"}},
      {tx::locations::canteen::key, tx::locations::canteen::symbol, 2, std::nullopt, std::nullopt,
       tx::locations::canteen::hint,
       tx::locations::canteen::scene,
       {"food_shop", "kitchen", "talk_ayu", "listen"}},
      {tx::locations::warehouse::key, tx::locations::warehouse::symbol, 3, std::nullopt, std::nullopt,
       tx::locations::warehouse::hint,
       tx::locations::warehouse::scene,
       {"warehouse", "locker", "archive"}},
      {tx::locations::clinic::key, tx::locations::clinic::symbol, 4, std::nullopt, std::nullopt,
       tx::locations::clinic::hint,
       tx::locations::clinic::scene,
       {"medicine_shop", "heal", "diagnose"}},
      {tx::locations::hill::key, tx::locations::hill::symbol, 5, std::nullopt, std::nullopt, tx::locations::hill::hint,
       tx::locations::hill::scene,
       {"hill", "worship", "gather"}},
      {tx::locations::gate::key, tx::locations::gate::symbol, 6, std::nullopt, std::nullopt, tx::locations::gate::hint,
       tx::locations::gate::scene,
       {"watch", "talk_laochen", "bribe", "escape"}},
      {tx::locations::guard_room::key, tx::locations::guard_room::symbol, 7, flag::old_guard_room,
       tx::locations::guard_room::locked, tx::locations::guard_room::hint,
       tx::locations::guard_room::scene,
       {"guard_log", "monitors", "radio", "guard_locker"}},
  };
  return LOCATIONS;
}

// Returns a pointer into the shared table, or null for an unknown key. Callers must test it before
// use.
const Location* find_location(std::string_view key) {
  for (const auto& l : locations())
    if (l.key == key) return &l;
  return nullptr;
}

namespace {

// The rows of a place's actions, in its order. Every refresh labels the place's buttons, so
// the rows of the places in the table are looked up once.
class ActionRows {
 public:
  // Keeps a reference to the place, so the place must outlive this object.
  explicit ActionRows(const Location& l) : place_(l) {
    // Filled once, on the first construction, in step with the table: ROWS[i][j] is the row for
    // action j of place i. Every id in a place's list must name a row of the action table, because
    // operator[] dereferences the result without a test.
    static const std::vector<std::vector<const ActionInfo*>> ROWS = [] {
      std::vector<std::vector<const ActionInfo*>> rows;
      for (const auto& place : locations()) {
        auto& row = rows.emplace_back();
        for (const auto id : place.actions) row.push_back(find_action(id));
      }
      return rows;
    }();
    const auto& all = locations();
    // std::less orders any two pointers, even into unrelated objects, where a plain < gives no
    // dependable answer. Only when the place proves to lie inside the table is the subtraction
    // made; for the third place it yields 2, and so ROWS[2].
    const std::less<const Location*> before;
    if (!before(&l, all.data()) && before(&l, all.data() + all.size())) rows_ = &ROWS[std::size_t(&l - all.data())];
  }
  // A place outside the table still works, but each access then searches for the action by its id.
  const ActionInfo& operator[](std::size_t i) const { return rows_ ? *(*rows_)[i] : *find_action(place_.actions[i]); }

 private:
  const Location& place_;
  const std::vector<const ActionInfo*>* rows_ = nullptr;  // none for a place not in the table
};

}  // namespace

// --- availability -----------------------------------------------------------------

bool is_guided_first_run(const RunState& run, const MetaProgress& meta) {
  // Both conditions are needed: one unlocked ending is enough to end the guidance, even on the
  // same difficulty.
  return run.difficulty == tx::difficulties::survival::key && meta.unlocked_endings.empty();
}

// The day counts from its start: in a guided run a feature set for day 3 is closed on day 2 and
// open on day 3. In other runs the day plays no part.
bool feature_unlocked_on_day(const RunState& run, const MetaProgress& meta, int day) {
  return !is_guided_first_run(run, meta) || run.day >= day;
}

// The flag holds a single id that is compared whole, so one action at most is banned at a time.
bool is_action_banned(const RunState& run, std::string_view id) {
  // Asked of every button at every refresh: the test that is mostly false comes first.
  return run.flag_view(flag::banned_action) == id && run.difficulty == tx::difficulties::despair::key &&
         run.flag_today(flag::ban_day);
}

// Gives the text to show while the place is sealed, and an empty string otherwise, which callers
// read as not sealed.
std::string temporary_lock_reason(const RunState& run, std::string_view key) {
  // Without a stored end day this is -1, which any day from 0 on has already passed.
  const int until = int(run.flag_int(flag::sealed_until_day, -1));
  // The last sealed day is included, hence the + 1 in the count. Sealed until day 5, the place
  // shows 3 days on day 3 and 1 day on day 5, and opens on day 6.
  if (run.flag_view(flag::sealed_location) == key && run.day <= until)
    return content::fill(tx::actions::place::sealed, {{"days", until - run.day + 1}});
  return {};
}

// Weather is tested before the hour, so a closed hill gives the rain text even outside the
// action's hours.
std::string action_time_reason(const RunState& run, const ActionInfo& a) {
  if (a.on_the_hill && situation_modifier(run, "hill_closed", 0.0) > 0)
    return std::string(content::text(tx::actions::closed::rain));
  // The opening hour is included and the closing hour is not: from 8 until 18 means open at 8 and
  // at 17, closed at 18. A span across midnight can't be written this way, since from 22 until 4
  // would be closed at every hour.
  if (run.hour < a.from_hour || run.hour >= a.until_hour) {
    // The row's own text wins. The general one names the opening hour only, also when the player
    // comes too late in the day.
    if (a.closed_text) return std::string(content::text(*a.closed_text));
    return content::fill(tx::actions::closed::opens_at, {{"hour", a.from_hour}});
  }
  return {};
}

namespace {

// Finished for the whole run: nothing more will come of it.
bool is_exhausted(const RunState& run, const ActionInfo& a) {
  // The flag named by the row settles it first; the switch covers actions that end when a value of
  // the run reaches its ceiling.
  if (a.once && run.flag_bool(*a.once)) return true;
  switch (a.exhausted) {
    case Exhausted::XiaomanTrust:
      return run.trust_of(Companion::Xiaoman) >= companion(Companion::Xiaoman).trust_max;
    case Exhausted::SkillMax: return run.stat(Stat::Skill) >= 100;
    case Exhausted::Never: break;
  }
  return false;
}

}  // namespace

// True for both kinds of done. is_daily_action_done tells them apart.
bool is_action_completed(const RunState& run, const ActionInfo& a) {
  return is_exhausted(run, a) || (a.today && run.flag_today(*a.today));
}

// Being finished for the run outranks being done today. If an action ends at full skill and
// today's use brought the skill to 100, this is false although today's flag is set, and the button
// reads as done for the run.
bool is_daily_action_done(const RunState& run, const ActionInfo& a) {
  return !is_exhausted(run, a) && a.today && run.flag_today(*a.today);
}

// For callers that want a string of their own; append_action_hint does the work and can write into
// a buffer already in use.
std::string action_hint(const RunState& run, const MetaProgress& meta, const ActionInfo& a) {
  std::string out;
  append_action_hint(out, run, meta, a);
  return out;
}

void append_action_hint(std::string& out, const RunState& run, const MetaProgress& meta, const ActionInfo& a) {
  // A price is shown where the row has its note.
  std::string note;
  // Treatment and bribe prices are worked out at each call, so the label follows the current
  // discounts and surcharges. For these two the price replaces any note in the row.
  if (a.refusal == Refusal::Treatment)
    note = content::fill(tx::actions::hint::price, {{"price", price(run, meta, treatment())}});
  else if (a.refusal == Refusal::Bribe)
    note = content::fill(tx::actions::hint::price, {{"price", bribe_price(run, meta)}});
  else if (a.note)
    note = content::text(*a.note);
  // An action that takes no time shows the note alone, and nothing at all if there is no note. One
  // with 2 hours and a price shows both through the combined text.
  if (a.hours == 0) out += note;
  else if (note.empty()) out += content::fill(tx::actions::hint::hours, {{"hours", a.hours}});
  else out += content::fill(tx::actions::hint::hours_and, {{"hours", a.hours}, {"hint", note}});
}

// The two locks are independent: setting the unlock flag does not lift a seal.
bool is_location_locked(const RunState& run, const Location& l) {
  return (l.unlock_flag && !run.flag_bool(*l.unlock_flag)) || !temporary_lock_reason(run, l.key).empty();
}

// Phones get an event with a single choice that just closes it; elsewhere a toast is enough.
void GameController::show_action_blocked(const std::string& message) {
  if (mobile_)
    show_event(std::string(content::text(tx::actions::blocked::title)), message,
               {{std::string(content::text(tx::actions::blocked::choices::ok::label)), false, {}, CancelEvent{}}});
  else
    toast(message);
}

// --- the map and the location view ------------------------------------------------

void GameController::change_location(const std::string& key, bool announce) {
  // All refusals come before the first change, so a move that is turned down leaves the run as it
  // was. An unknown key is ignored without a message.
  const Location* l = find_location(key);
  if (!l) return;
  // Tested before the seal, so a place that is both locked and sealed gives the locked message.
  if (l->unlock_flag && !run_.flag_bool(*l->unlock_flag)) {
    show_action_blocked(std::string(content::text(tx::actions::place::locked)));
    return;
  }
  if (const std::string reason = temporary_lock_reason(run_, key); !reason.empty()) {
    show_action_blocked(reason);
    return;
  }
  // Must be set before the refresh below, which reads it to mark where the player stands.
  run_.current_location = key;
  // If several companions share the place, the last in the table is chosen. If none is there, the
  // former current_npc stays.
  for (const auto& c : COMPANIONS)
    if (c.location == key) run_.current_npc = std::string(c.key);
  show_location(*l);
  refresh_map_buttons();
  update_npc_panel();
  if (announce) log(content::fill(tx::actions::place::arrive, {{"place", l->key}, {"hint", content::text(l->hint)}}));
}

void GameController::show_location(const Location& l) {
  GameLayer& g = screen_.game;
  g.location_title.assign(content::shown(l.key));
  g.location_hint.assign(content::text(l.hint));
  g.location_scene_caption = content::fill(tx::actions::place::scene_caption, {{"scene", content::text(l.scene)}});
  // The atlas has four cells to a row. Index 6 gives column 2 and row 1, so the cell starts at x
  // 888, y 444.
  g.location_picture = PictureRegion{std::string(LOCATION_SHEET),
                                     ATLAS_CELL * (l.scene_index % 4),
                                     ATLAS_CELL * (l.scene_index / 4), ATLAS_CELL, ATLAS_CELL};
  // New presses in the buttons already there, keeping their buffers; the labels follow.
  g.action_buttons.resize(l.actions.size());
  const ActionRows rows(l);
  for (std::size_t i = 0; i < l.actions.size(); ++i) {
    Button& b = g.action_buttons[i];
    // A reused button may still carry the lock or tone of its former use, so both are reset.
    b.locked = false;
    b.tone = Tone::Plain;
    b.press = ActionPress{std::string(rows[i].id)};
  }
  // Comes after the loop because it labels only as many buttons as exist.
  fill_action_buttons(l);
  bump(LayerId::Game);
}

void GameController::refresh_map_buttons() {
  GameLayer& g = screen_.game;
  if (mobile_) {
    g.map_buttons.clear();  // phones have no map panel
    return;
  }
  // Refreshed after every step. A button comes down to whether the player stands there,
  // whether the place is locked and why it is sealed off: a move rewrites two of them.
  const auto& all = locations();
  // Rewrites every button when a full refresh is asked for or when the buttons or their memo don't
  // yet match the table in number.
  const bool fresh = full_refresh_ || g.map_buttons.size() != all.size() || memo_.map.size() != all.size();
  g.map_buttons.resize(all.size());
  memo_.map.resize(all.size());
  bool found = false;
  // Read once, so that the seal text is built only for the place it names.
  const std::string_view sealed_key = run_.flag_view(flag::sealed_location);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Location& l = all[i];
    // Only the first match is marked, which ends the string comparisons once the player's place is
    // found.
    const bool here = !found && run_.current_location == l.key;
    found = found || here;
    std::string seal = l.key == sealed_key ? temporary_lock_reason(run_, l.key) : std::string();
    // The same rule as is_location_locked, written out here because the seal text itself is needed
    // for the tooltip.
    const bool lock = (l.unlock_flag && !run_.flag_bool(*l.unlock_flag)) || !seal.empty();
    // The three values are all that the lambda takes from the run. Anything else that should alter
    // a map button has to join them, or a change in it would not be noticed.
    memo_.map[i].update(fresh, {here, lock, std::move(seal)}, [&](bool here, bool lock, const std::string& seal) {
      Button& b = g.map_buttons[i];
      // "› 舍  员工宿舍 · 锁": where the player stands, the symbol, the name, the lock.
      b.text.assign(here ? "›" : " ");
      b.text += ' ';
      b.text += content::text(l.symbol);
      b.text += "  ";
      b.text += content::shown(l.key);
      if (lock) b.text += content::text(tx::actions::place::lock_mark);
      b.enabled = !lock;
      if (!seal.empty()) b.tooltip = seal;
      else if (lock && l.locked) b.tooltip.assign(content::text(*l.locked));
      else b.tooltip.assign(content::text(l.scene));
      // The press is replaced only if it leads elsewhere, which spares building a new key string.
      const auto* press = std::get_if<LocationPress>(&b.press);
      if (!press || press->key != l.key) b.press = LocationPress{std::string(l.key)};
    });
  }
  bump(LayerId::Game);
}

// Relabels for the current place without touching the presses. If the stored key names no place,
// the buttons stay as they are.
void GameController::refresh_action_buttons() {
  if (const Location* l = find_location(run_.current_location)) fill_action_buttons(*l);
}

void GameController::fill_action_buttons(const Location& l) {
  auto& buttons = screen_.game.action_buttons;
  const ActionRows rows(l);
  // Bounded by both lists, so a mismatch in number can't run past either end.
  for (std::size_t i = 0; i < buttons.size() && i < l.actions.size(); ++i) {
    const ActionInfo& a = rows[i];
    Button& b = buttons[i];
    // An open action sets no tooltip, so one left from an earlier state has to go.
    b.tooltip.clear();
    b.enabled = true;
    bool unavailable = true;
    b.text.assign(content::text(a.label));
    b.text += '\n';
    // The first reason that holds is the one shown: the ban, then weather or hour, then done. Only
    // an action that passes all three gets its hours and price.
    if (is_action_banned(run_, a.id)) {
      b.text += content::text(tx::actions::button::banned);
      b.tooltip.assign(content::text(tx::actions::button::banned_tooltip));
    } else if (const std::string reason = action_time_reason(run_, a); !reason.empty()) {
      b.text += reason;
      b.tooltip.assign(content::text(tx::actions::button::hours_tooltip));
    } else if (is_action_completed(run_, a)) {
      const bool daily = is_daily_action_done(run_, a);
      b.text += content::text(daily ? tx::actions::button::done_today : tx::actions::button::done_for_run);
      b.tooltip.assign(
          content::text(daily ? tx::actions::button::done_today_tooltip : tx::actions::button::done_for_run_tooltip));
    } else {
      append_action_hint(b.text, run_, meta_, a);
      unavailable = false;
    }
    // On phones the tap still reaches the action, which then explains itself.
    if (unavailable && !mobile_) b.enabled = false;
  }
  bump(LayerId::Game);
}

void GameController::show_action_preview(const std::string& id) {
  const ActionInfo* a = find_action(id);
  // An unknown id opens no preview.
  if (!a) return;
  const std::string time_text = a->hours == 0 ? std::string(content::text(tx::actions::preview::no_time))
                                              : content::fill(tx::actions::hint::hours, {{"hours", a->hours}});
  const content::TextId risk = a->risk == Risk::Alarm     ? tx::actions::preview::risk_alarm
                               : a->risk == Risk::Anomaly ? tx::actions::preview::risk_anomaly
                                                          : tx::actions::preview::risk_low;
  const std::string_view identity = identity_name(run_);
  // The warning needs both the dangerous identity and an action marked for it. In every other case
  // the identity's name and description are shown.
  const bool checked = identity == DANGEROUS_IDENTITY && a->dangerous;
  std::string hint;
  append_action_hint(hint, run_, meta_, *a);
  const std::string identity_text =
      checked ? std::string(content::text(tx::actions::preview::identity_checked))
              : content::fill(tx::actions::preview::identity,
                              {{"name", identity}, {"description", identity_description(identity)}});
  // Shown before every action: written whole, in one go.
  const std::string text = content::fill(tx::actions::preview::text, {{"label", content::text(a->label)},
                                                                       {"time", time_text},
                                                                       {"risk", content::text(risk)},
                                                                       {"identity", identity_text},
                                                                       {"hint", hint}});
  // The two choices are made where they go, not copied there.
  std::vector<EventChoice> choices;
  choices.reserve(2);
  // The id travels with the choice, so confirming performs exactly the action that was previewed.
  choices.emplace_back(std::string(content::text(tx::actions::preview::choices::go::label)), false, std::string(),
                       PerformAction{id});
  choices.emplace_back(std::string(content::text(tx::actions::preview::choices::wait::label)), false, std::string(),
                       CancelEvent{});
  show_event(std::string(content::text(tx::actions::preview::title)), text, std::move(choices));
}

}  // namespace greylamp
