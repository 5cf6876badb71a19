#pragma once

#include <string_view>
#include <vector>

namespace greylamp {

struct LocationAction {
  std::string_view label;
  std::string_view id;
  std::string_view hint;
};

struct Location {
  std::string_view key;
  std::string_view symbol;
  int scene_index;
  std::string_view unlock_flag;  // empty: always open
  std::string_view hint;
  std::string_view scene;
  std::vector<LocationAction> actions;
};

// In map order.
const std::vector<Location>& locations();
const Location* find_location(std::string_view key);

// Hours an action takes; 0 for an id the table does not know.
int action_hours(std::string_view id);
bool is_dangerous_investigation(std::string_view id);

inline constexpr int ATLAS_CELL = 444;

}  // namespace greylamp
