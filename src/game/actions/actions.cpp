/*
 * Keeps the game's actions as one static table and answers lookups in it by id. The dispatcher
 * finds a row with find_action(), tests its hours, flags and refusal, and calls the member
 * function the row points to. Handlers then read their hours and stamina back through
 * action_hours() and action_stamina(), so one row supplies both what is checked and what is
 * charged. The id ties these together: renaming one means changing each place that repeats the
 * string.
 */
#include "actions/actions.h"

#include "game_controller.h"

namespace greylamp {

namespace {

using G = GameController;
// In the rows below ALARM goes with dangerous set to true, LOW and ANOMALY with false. The gates
// read the dangerous column; the risk is there for the preview.
constexpr auto ALARM = Risk::Alarm;
constexpr auto ANOMALY = Risk::Anomaly;
constexpr auto LOW = Risk::Low;
constexpr auto NONE = Refusal::None;
constexpr auto NEVER = Exhausted::Never;
// Empty in the once column, the action is not finished for the run by a flag; empty in the today
// column, it has no daily limit.
constexpr std::optional<FlagKey> NO_FLAG;
constexpr std::optional<content::TextId> NO_TEXT;
// The evening searches name their hour; the dusk ones say dusk.
constexpr std::optional<content::TextId> EVENING;
// The rows with this text open at 16. The EVENING rows open at 17 and leave the text empty, so the
// opening hour is named instead.
constexpr std::optional<content::TextId> DUSK = tx::actions::closed::dusk;

}  // namespace

// Built on the first call and kept until the program ends, so pointers into it stay valid. Rows
// are filled by position: a field added in the middle of ActionInfo shifts the values after it,
// and once and today share a type, so swapping them still compiles. The until hour limits the
// start, not the end, and the late gate can cut it further: archive is open from 17 to 24 but
// takes 2 hours, so with LAST_HOUR at 22 its last start is 20.
const std::vector<ActionInfo>& actions() {
  // id, label, note, hours, stamina, dangerous, risk, from, until, closed text, hill,
  // once, today, exhausted, refusal, min stamina, needed item, refusal text, handler
  static const std::vector<ActionInfo> ACTIONS{
      // 员工宿舍
      {"rest", tx::dorm::rest::label, tx::dorm::rest::hint, 2, 0, false, LOW, 0, 24, NO_TEXT, false, NO_FLAG, NO_FLAG,
       NEVER, Refusal::RestLimit, 0, "", tx::dorm::rest::refusal, &G::rest},
      {"talk", tx::dorm::talk::label, NO_TEXT, 1, 4, false, LOW, 0, 24, NO_TEXT, false, NO_FLAG, flag::talk_xiaoman_day,
       Exhausted::XiaomanTrust, NONE, 0, "", NO_TEXT, &G::talk},
      {"bed", tx::dorm::bed::label, NO_TEXT, 1, 5, false, LOW, 0, 24, NO_TEXT, false, flag::key, NO_FLAG, NEVER, NONE, 0,
       "", NO_TEXT, &G::bed},
      {"pipe", tx::dorm::pipe::label, NO_TEXT, 1, 5, false, ANOMALY, 0, 24, NO_TEXT, false, flag::pipe_examined, NO_FLAG,
       NEVER, NONE, 0, "", NO_TEXT, &G::pipe},
      // 纸人工坊
      {"work", tx::workshop::work::label, tx::workshop::work::hint, 4, 0, false, LOW, 0, 24, NO_TEXT, false, NO_FLAG,
       flag::worked_day, NEVER, NONE, 0, "", NO_TEXT, &G::work},
      {"roster", tx::workshop::roster::label, NO_TEXT, 2, 12, true, ALARM, 0, 24, NO_TEXT, false, flag::roster_checked,
       NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::roster},
      {"practice", tx::workshop::practice::label, tx::workshop::practice::hint, 2, 12, false, LOW, 0, 24, NO_TEXT, false,
       NO_FLAG, flag::practice_day, Exhausted::SkillMax, Refusal::LowStamina, 13, "",
       tx::workshop::practice::refusal, &G::practice},
      {"swap_material", tx::workshop::swap_material::label, tx::workshop::swap_material::hint, 2, 16, true, ALARM, 0, 24,
       NO_TEXT, false, NO_FLAG, NO_FLAG, NEVER, Refusal::LowStamina, 15, "", tx::workshop::swap_material::refusal,
       &G::swap_material},
      // 园区食堂
      {"food_shop", tx::canteen::food_shop::label, tx::canteen::food_shop::hint, 0, 0, false, LOW, 0, 24, NO_TEXT, false,
       NO_FLAG, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::food_shop},
      {"kitchen", tx::canteen::kitchen::label, NO_TEXT, 2, 13, false, LOW, 0, 19, tx::canteen::kitchen::closed, false,
       NO_FLAG, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::kitchen},
      {"talk_ayu", tx::canteen::talk_ayu::label, NO_TEXT, 1, 3, false, LOW, 0, 24, NO_TEXT, false, flag::ayu_ready,
       flag::talk_ayu_day, NEVER, NONE, 0, "", NO_TEXT, &G::talk_ayu},
      {"listen", tx::canteen::listen::label, NO_TEXT, 1, 4, false, LOW, 17, 24, EVENING, false, flag::guard_listened,
       NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::listen},
      // 废品仓库
      {"warehouse", tx::warehouse::warehouse::label, tx::warehouse::warehouse::hint, 2, 14, false, ANOMALY, 0, 24, NO_TEXT,
       false, NO_FLAG, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::warehouse},
      {"locker", tx::warehouse::locker::label, tx::warehouse::locker::hint, 2, 0, false, LOW, 0, 24, NO_TEXT, false,
       flag::locker, NO_FLAG, NEVER, Refusal::NeedsItem, 0, tx::items::rusty_key::key, tx::warehouse::locker::refusal,
       &G::locker},
      {"archive", tx::warehouse::archive::label, NO_TEXT, 2, 10, true, ALARM, 17, 24, EVENING, false, NO_FLAG, NO_FLAG,
       NEVER, NONE, 0, "", NO_TEXT, &G::archive},
      // 镇上医馆
      {"medicine_shop", tx::clinic::medicine_shop::label, tx::clinic::medicine_shop::hint, 0, 0, false, LOW, 0, 24,
       NO_TEXT, false, NO_FLAG, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::medicine_shop},
      {"heal", tx::clinic::heal::label, NO_TEXT, 3, 0, false, LOW, 0, 24, NO_TEXT, false, NO_FLAG, NO_FLAG, NEVER,
       Refusal::Treatment, 0, "", NO_TEXT, &G::heal},
      {"diagnose", tx::clinic::diagnose::label, NO_TEXT, 1, 0, false, LOW, 0, 24, NO_TEXT, false, flag::soul_diagnosed,
       NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::diagnose},
      // 后山乱葬岗
      // The climb is refused below its full cost even when the tunnel plan makes it cheaper.
      {"hill", tx::hill::hill::label, NO_TEXT, 3, 22, false, ANOMALY, 16, 24, DUSK, true, flag::tunnel, NO_FLAG, NEVER,
       Refusal::LowStamina, 22, "", tx::hill::hill::refusal, &G::hill},
      {"worship", tx::hill::worship::label, tx::hill::worship::hint, 1, 0, false, LOW, 16, 24, DUSK, true, NO_FLAG,
       NO_FLAG, NEVER, Refusal::NeedsItem, 0, tx::items::incense::key, tx::hill::worship::refusal, &G::worship},
      {"gather", tx::hill::gather::label, NO_TEXT, 2, 9, false, LOW, 0, 24, NO_TEXT, true, NO_FLAG, NO_FLAG, NEVER, NONE,
       0, "", NO_TEXT, &G::gather},
      // 园区大门
      {"watch", tx::gate::watch::label, NO_TEXT, 2, 8, false, LOW, 0, 24, NO_TEXT, false, flag::guard_watched, NO_FLAG,
       NEVER, NONE, 0, "", NO_TEXT, &G::watch},
      {"talk_laochen", tx::gate::talk_laochen::label, NO_TEXT, 1, 4, false, LOW, 0, 24, NO_TEXT, false,
       flag::laochen_ready, flag::talk_laochen_day, NEVER, NONE, 0, "", NO_TEXT, &G::talk_laochen},
      {"bribe", tx::gate::bribe::label, NO_TEXT, 1, 0, false, LOW, 0, 24, NO_TEXT, false, flag::guard_bribed, NO_FLAG,
       NEVER, Refusal::Bribe, 0, "", NO_TEXT, &G::bribe},
      {"escape", tx::gate::escape::label, tx::gate::escape::hint, 0, 0, false, LOW, 0, 24, NO_TEXT, false, NO_FLAG,
       NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::escape},
      // 废弃值班室
      {"guard_log", tx::guard_room::guard_log::label, NO_TEXT, 2, 8, true, ALARM, 17, 24, EVENING, false,
       flag::guard_log_read, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::guard_log},
      {"monitors", tx::guard_room::monitors::label, NO_TEXT, 2, 7, true, ALARM, 17, 24, EVENING, false,
       flag::monitor_replayed, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::monitors},
      {"radio", tx::guard_room::radio::label, NO_TEXT, 1, 0, true, ALARM, 16, 24, DUSK, false, flag::radio_answered,
       NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::radio},
      {"guard_locker", tx::guard_room::guard_locker::label, NO_TEXT, 2, 10, false, LOW, 0, 24, NO_TEXT, false,
       flag::guard_locker_open, NO_FLAG, NEVER, NONE, 0, "", NO_TEXT, &G::guard_locker},
  };
  return ACTIONS;
}

// Compares ids by content in table order and returns the first match, so a duplicate id would hide
// the later row. The result points into the static table, is not the caller's to free, and is null
// for an unknown id.
const ActionInfo* find_action(std::string_view id) {
  for (const auto& a : actions())
    if (a.id == id) return &a;
  return nullptr;
}

// Zero is also a real value, as for food_shop and escape, so it does not tell an unknown id from
// an action that takes no time. A misspelt id in a handler would pass without any time being
// charged.
int action_hours(std::string_view id) {
  const ActionInfo* a = find_action(id);
  return a ? a->hours : 0;
}

// Gives the row's full figure before any relief: hill answers 22 even when the tunnel plan lowers
// the actual charge to 18.
int action_stamina(std::string_view id) {
  const ActionInfo* a = find_action(id);
  return a ? a->stamina : 0;
}

}  // namespace greylamp
