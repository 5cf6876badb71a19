#include "core/run_state.h"

#include <algorithm>

namespace greylamp {

int stat_index(std::string_view key) {
  for (std::size_t i = 0; i < STAT_KEYS.size(); ++i)
    if (STAT_KEYS[i] == key) return int(i);
  return -1;
}

int RunState::stat(std::string_view key) const {
  const int i = stat_index(key);
  return i < 0 ? 0 : stats[std::size_t(i)];
}

void RunState::set_stat(std::string_view key, int value) {
  const int i = stat_index(key);
  if (i >= 0) stats[std::size_t(i)] = std::clamp(value, 0, 100);
}

bool RunState::flag_bool(const std::string& key) const {
  const json& v = member(flags, key.c_str());
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return whole_number(v, -1, 1, 0) != 0;
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  if (v.is_array()) return !v.empty();
  return false;
}

std::int64_t RunState::flag_int(const std::string& key, std::int64_t fallback) const {
  const json& v = member(flags, key.c_str());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return whole_number(v, -1'000'000'000, 1'000'000'000, fallback);
}

std::string RunState::flag_text(const std::string& key) const {
  const json& v = member(flags, key.c_str());
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::vector<std::string> RunState::flag_list(const std::string& key) const {
  return string_list(member(flags, key.c_str()));
}

void RunState::set_flag(const std::string& key, json value) {
  if (!flags.is_object()) flags = json::object();
  flags[key] = std::move(value);
}

void RunState::erase_flag(const std::string& key) {
  if (flags.is_object()) flags.erase(key);
}

}  // namespace greylamp
