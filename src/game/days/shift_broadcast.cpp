/*
 * Offers one random shift broadcast a day, from the second day on, and applies the chosen
 * reaction. The choice travels as the broadcast's id plus a suffix for help, ignore or exploit,
 * which the resolver takes apart again, so both methods must keep the same suffixes.
 */
#include <fmt/format.h>

#include "content/content.h"
#include "days/daily_rolls.h"
#include "game_controller.h"

namespace greylamp {

void GameController::trigger_shift_broadcast() {
  if (run_.flag_int(flag::shift_broadcast_day, -1) == run_.day || run_.day == 1) return;
  const auto& all = shift_broadcasts();
  const ShiftBroadcastInfo& b = platform_.pick(all);
  // Set on showing, not on answering, so a second trigger on the same day does nothing.
  run_.set_flag(flag::shift_broadcast_day, run_.day);
  const std::string id(b.id);
  show_event(content::fill(tx::broadcast::title, {{"title", fmt::format("{}", b.title)}}), fmt::format("{}", b.text),
             choice_list(EventChoice(fmt::format("{}", b.help), false, {}, ShiftBroadcast{id + "_help"}),
                         EventChoice(fmt::format("{}", b.ignore), false, {}, ShiftBroadcast{id + "_ignore"}),
                         EventChoice(fmt::format("{}", b.exploit), false, {}, ShiftBroadcast{id + "_exploit"})));
}

void GameController::resolve_shift_broadcast(const std::string& value) {
  close_modal();
  const auto ends_with = [&](std::string_view suffix) {
    return value.size() >= suffix.size() && value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  const bool help = ends_with("_help");
  const bool ignore = !help && ends_with("_ignore");
  // Cuts at the last underscore because the ids hold some themselves: missing_hands_exploit gives
  // missing_hands.
  const std::string id = value.substr(0, value.rfind('_'));
  // Null for an id the table lacks; helping still earns its trust then, but no line is logged.
  const ShiftBroadcastInfo* lines = find_shift_broadcast(id);
  if (help) {
    // Whatever its label says, helping always earns the same trust.
    change_district_value(flag::worker_trust, 6);
    if (id == "missing_hands") effect({{Stat::Stamina, -8}});
    if (id == "night_roll") change_district_value(flag::park_alert, 3);
    if (lines) log(fmt::format("[color=#65785f]{}[/color]", lines->help_line));
  } else if (ignore) {
    if (id == "sealed_pay") change_identity(-2, std::string(content::text(tx::broadcast::sealed_pay_ignore)));
    if (lines) log(fmt::format("[color=#796b70]{}[/color]", lines->ignore_line));
  } else {
    // Reached by the exploit suffix and by any other value, which changes nothing here unless its
    // id is one of these three.
    if (id == "missing_hands") {
      change_district_value(flag::park_alert, -7);
      change_district_value(flag::worker_trust, -7);
    } else if (id == "sealed_pay") {
      gain_coins(90);
      change_district_value(flag::anomaly_gaze, 8);
    } else if (id == "night_roll") {
      change_identity(5, std::string(content::text(tx::broadcast::night_roll_exploit)));
      change_district_value(flag::anomaly_gaze, 6);
    }
    if (lines) log(fmt::format("[color=#9d3e43]{}[/color]", lines->exploit_line));
  }
  end_step({});
}

}  // namespace greylamp
