#pragma once

#include <string_view>
#include <vector>

#include "days/daily_situations.h"

namespace greylamp {

struct DailyOpportunity {
  std::string_view id, name, text, action, reward;
  int coins;
  std::vector<StatDelta> effects;
  int worker_trust;
  int park_alert;
  bool patrol_cover;
};

struct DailyBan {
  std::string_view action, name;
};

struct ShiftBroadcastInfo {
  std::string_view id, title, text, help, ignore, exploit;
};

const std::vector<DailyOpportunity>& daily_opportunities();
const std::vector<DailyBan>& daily_bans();
const std::vector<ShiftBroadcastInfo>& shift_broadcasts();
const DailyOpportunity* find_opportunity(std::string_view id);

}  // namespace greylamp
