#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content_types.h"
#include "core/run_state.h"
#include "days/daily_situations.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct DailyOpportunity {
  std::string_view id, name, text, action;
  int coins;
  std::vector<StatDelta> effects;
  int worker_trust;
  int park_alert;
  bool patrol_cover;
};

struct DailyBan {
  std::string_view action;
  content::TextId name;
};

struct ShiftBroadcastInfo {
  std::string_view id, title, text;
  std::string_view help, ignore, exploit;                 // the three answers
  std::string_view help_line, ignore_line, exploit_line;  // and what the log says of each
};

// The order's thresholds, settled at night and shown by the order's text.
inline constexpr int ORDER_SATIETY = 50;
inline constexpr int ORDER_YANG = 55;

const std::vector<DailyOpportunity>& daily_opportunities();
// What the opportunity gives, told from the row's own numbers: "获得60冥币，员工信任＋4".
std::string opportunity_reward(const DailyOpportunity& o);
const std::vector<DailyBan>& daily_bans();
const std::vector<ShiftBroadcastInfo>& shift_broadcasts();
const DailyOpportunity* find_opportunity(std::string_view id);
const ShiftBroadcastInfo* find_shift_broadcast(std::string_view id);

// Today's opportunity, or null before it has opened or after its day.
const DailyOpportunity* current_opportunity(const RunState& run, const MetaProgress& meta);
std::string_view daily_order_text(const RunState& run);
bool is_daily_order_complete(const RunState& run);
// Which night vignette the day earned.
std::string select_night_page(const RunState& run);

}  // namespace greylamp
