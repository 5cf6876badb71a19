#pragma once

#include <string_view>
#include <vector>

namespace greylamp {

struct EscapePlan {
  std::string_view id;
  std::string_view name;
  std::string_view risk;
  std::string_view desc;
  std::vector<std::string_view> requirements;
};

// In board order.
const std::vector<EscapePlan>& escape_plans();
const EscapePlan* find_plan(std::string_view id);

}  // namespace greylamp
