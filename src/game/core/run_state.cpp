#include "core/run_state.h"

#include <algorithm>

namespace greylamp {

void RunState::set_stat(Stat s, int value) { stats[stat_slot(s)] = std::clamp(value, 0, 100); }

Blackboard& Blackboard::operator=(json value) {
  value_ = std::move(value);
  reindex();
  return *this;
}

void Blackboard::reindex() {
  at_.fill(0);
  if (!value_.is_object()) return;
  std::uint32_t at = 0;
  for (auto it = value_.cbegin(); it != value_.cend(); ++it) {
    ++at;
    if (const FlagSlot s = flag_slot(it.key()); s != FlagSlot::None) at_[std::size_t(s)] = at;
  }
}

json& Blackboard::operator[](const std::string& key) {
  const bool was_object = value_.is_object();
  const std::size_t before = was_object ? value_.size() : 0;
  json& slot = value_[key];  // a null becomes an object; anything else refuses, as the plain one does
  if (!was_object) reindex();
  else if (value_.size() != before)
    if (const FlagSlot s = flag_slot(key); s != FlagSlot::None) at_[std::size_t(s)] = std::uint32_t(before + 1);
  return slot;
}

std::ptrdiff_t Blackboard::position(FlagKey key) const {
  if (!value_.is_object()) return -1;
  if (key.slot() != FlagSlot::None) return std::ptrdiff_t(at_[std::size_t(key.slot())]) - 1;
  const auto it = value_.find(key.name());
  return it == value_.end() ? -1 : std::distance(value_.begin(), it);
}

const json* Blackboard::find_made(FlagKey key) const {
  if (!value_.is_object()) return nullptr;
  const auto it = value_.find(key.name());
  return it == value_.end() ? nullptr : &*it;
}

void Blackboard::set(FlagKey key, json value) {
  if (!value_.is_object()) *this = json::object();
  if (const std::ptrdiff_t at = position(key); at >= 0)
    (value_.get_ref<json::object_t&>().begin() + at)->second = std::move(value);
  else
    (*this)[std::string(key.name())] = std::move(value);
}

void Blackboard::erase(FlagKey key) {
  const std::ptrdiff_t at = position(key);
  if (at < 0) return;
  auto& object = value_.get_ref<json::object_t&>();
  object.erase(object.begin() + at);
  // The keys after it move up by one.
  const auto gone = std::uint32_t(at + 1);
  for (auto& a : at_)
    if (a == gone) a = 0;
    else if (a > gone) --a;
}

namespace {

const json& flag_value(const Blackboard& flags, FlagKey key) {
  static const json NONE;
  const json* v = flags.find(key);
  return v ? *v : NONE;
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
  constexpr std::int64_t LO = -1'000'000'000, HI = 1'000'000'000;
  const json& v = flag_value(flags, key);
  // Most numbers here were set by the game as signed ones: whole_number's case for them, inline.
  if (v.type() == json::value_t::number_integer) return std::clamp(v.get_ref<const json::number_integer_t&>(), LO, HI);
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return whole_number(v, LO, HI, fallback);
}

std::string RunState::flag_text(FlagKey key) const { return std::string(flag_view(key)); }

std::string_view RunState::flag_view(FlagKey key) const {
  const json* v = flags.find(key);
  return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

std::vector<std::string> RunState::flag_list(FlagKey key) const {
  return string_list(flag_value(flags, key));
}

void RunState::set_flag(FlagKey key, json value) { flags.set(key, std::move(value)); }

void RunState::erase_flag(FlagKey key) { flags.erase(key); }

}  // namespace greylamp
