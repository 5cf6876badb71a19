/*
 * Stores a run's stats and its blackboard of flags. The flags live in a JSON object that keeps
 * insertion order, and at_ records where each named key sits in it, so such a key is found without
 * a search. Every change to the object must keep at_ in step; keys made from an id have no slot
 * and are searched for by name.
 */
#include "core/run_state.h"

#include <algorithm>

namespace greylamp {

void RunState::set_stat(Stat s, int value) { stats[stat_slot(s)] = std::clamp(value, 0, 100); }

Blackboard& Blackboard::operator=(json value) {
  value_ = std::move(value);
  reindex();
  return *this;
}

// Positions are stored from 1, so that 0 can mean "not set".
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
  // Reading an existing key leaves the size alone; growth by one means the key was just appended,
  // at position before + 1.
  const std::size_t before = was_object ? value_.size() : 0;
  json& slot = value_[key];  // a null becomes an object; anything else refuses, as the plain one does
  if (!was_object) reindex();
  else if (value_.size() != before)
    if (const FlagSlot s = flag_slot(key); s != FlagSlot::None) at_[std::size_t(s)] = std::uint32_t(before + 1);
  return slot;
}

// Counts from 0, with -1 for a missing key, so a stored 0 turns into -1 without a separate test.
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
  // Any value that is not an object is dropped here, and the reference below needs an object to
  // bind to.
  if (!value_.is_object()) *this = json::object();
  auto& object = value_.get_ref<json::object_t&>();
  if (const std::ptrdiff_t at = position(key); at >= 0) {
    (object.begin() + at)->second = std::move(value);
  } else if (key.slot() != FlagSlot::None) {
    // A named key that is not set is nowhere among the flags: it goes on the end, where the
    // object's own insert would put it after searching them all.
    object.emplace_back(std::string(key.name()), std::move(value));
    // Taken after the append, so the size is the new key's position counted from 1.
    at_[std::size_t(key.slot())] = std::uint32_t(object.size());
  } else {
    (*this)[std::string(key.name())] = std::move(value);
  }
}

void Blackboard::erase(FlagKey key) {
  const std::ptrdiff_t at = position(key);
  if (at < 0) return;
  auto& object = value_.get_ref<json::object_t&>();
  object.erase(object.begin() + at);
  // The keys after it move up by one.
  const auto gone = std::uint32_t(at + 1);
  // Erasing position 3 sets its own entry to 0 and turns a 5 into a 4; entries below 3 stay.
  for (auto& a : at_)
    if (a == gone) a = 0;
    else if (a > gone) --a;
}

namespace {

const json& flag_value(const Blackboard& flags, FlagKey key) {
  // Static, so the reference returned for a missing key stays valid after the call.
  static const json NONE;
  const json* v = flags.find(key);
  return v ? *v : NONE;
}

}  // namespace

std::string RunState::flag_text(FlagKey key) const { return std::string(flag_view(key)); }

std::vector<std::string> RunState::flag_list(FlagKey key) const {
  return string_list(flag_value(flags, key));
}

// Compares in place instead of copying the list as flag_list does; entries that are not strings
// are passed over.
bool RunState::flag_list_has(FlagKey key, std::string_view item) const {
  const json& v = flag_value(flags, key);
  if (!v.is_array()) return false;
  for (const auto& e : v)
    if (e.is_string() && e.get_ref<const std::string&>() == item) return true;
  return false;
}

void RunState::set_flag(FlagKey key, json value) { flags.set(key, std::move(value)); }

void RunState::erase_flag(FlagKey key) { flags.erase(key); }

}  // namespace greylamp
