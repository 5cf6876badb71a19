#include "core/run_state.h"

#include <algorithm>

namespace greylamp {

void RunState::set_stat(Stat s, int value) { stats[stat_slot(s)] = std::clamp(value, 0, 100); }

namespace {

const json& flag_value(const json& flags, FlagKey key) {
  static const json NONE;
  if (!flags.is_object()) return NONE;
  const auto it = flags.find(key.name());
  return it == flags.end() ? NONE : *it;
}

}  // namespace

bool RunState::flag_bool(FlagKey key) const {
  const json& v = flag_value(flags, key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return whole_number(v, -1, 1, 0) != 0;
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  if (v.is_array()) return !v.empty();
  return false;
}

std::int64_t RunState::flag_int(FlagKey key, std::int64_t fallback) const {
  const json& v = flag_value(flags, key);
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return whole_number(v, -1'000'000'000, 1'000'000'000, fallback);
}

std::string RunState::flag_text(FlagKey key) const {
  const json& v = flag_value(flags, key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::vector<std::string> RunState::flag_list(FlagKey key) const {
  return string_list(flag_value(flags, key));
}

void RunState::set_flag(FlagKey key, json value) {
  if (!flags.is_object()) flags = json::object();
  flags[std::string(key.name())] = std::move(value);
}

void RunState::erase_flag(FlagKey key) {
  if (flags.is_object()) flags.erase(std::string(key.name()));
}

}  // namespace greylamp
