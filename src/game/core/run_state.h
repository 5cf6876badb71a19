#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "companions/companions.h"
#include "core/flags.h"
#include "core/stats.h"
#include "persistence/json_read.h"

namespace greylamp {

inline constexpr std::array<int, 7> DEFAULT_STATS{STATS[0].start, STATS[1].start, STATS[2].start,
                                                  STATS[3].start, STATS[4].start, STATS[5].start,
                                                  STATS[6].start};

// Lines of dialogue a run remembers, newest last.
inline constexpr std::size_t DIALOGUE_HISTORY_LIMIT = 120;

struct DialogueRecord {
  int day = 1;
  std::string speaker;
  std::string text;
  bool operator==(const DialogueRecord&) const = default;
};

// The run's blackboard: the flags as the save file holds them, in the order each was first
// set, and where each named key stands among them, so that looking one up (thousands of
// times a run) is one step rather than a search. Keys made from an id are searched for.
// Reading it as JSON, and writing into it by name, work as on the plain object.
class Blackboard {
 public:
  Blackboard() = default;
  Blackboard& operator=(json value);  // anything, as a damaged file may hold; only an object holds flags
  operator const json&() const { return value_; }
  const json& value() const { return value_; }

  bool is_object() const { return value_.is_object(); }
  std::size_t size() const { return value_.size(); }
  bool contains(std::string_view key) const { return value_.contains(key); }
  json::const_iterator begin() const { return value_.cbegin(); }
  json::const_iterator end() const { return value_.cend(); }
  // The value under `key`, made null first when missing.
  json& operator[](const std::string& key);

  // Null when not set. A named key's position is kept only while the flags are an object.
  const json* find(FlagKey key) const {
    if (key.slot() == FlagSlot::None) return find_made(key);
    const std::uint32_t at = at_[std::size_t(key.slot())];
    return at ? &(value_.get_ref<const json::object_t&>().begin() + std::ptrdiff_t(at - 1))->second : nullptr;
  }
  void set(FlagKey key, json value);
  void erase(FlagKey key);

  friend bool operator==(const Blackboard& a, const Blackboard& b) { return a.value_ == b.value_; }
  friend std::ostream& operator<<(std::ostream& out, const Blackboard& b) { return out << b.value_; }

 private:
  void reindex();
  std::ptrdiff_t position(FlagKey key) const;  // among the flags; -1 when not set
  const json* find_made(FlagKey key) const;     // a key made from an id, searched for
  json value_ = json::object();
  // One more than the position of each named key among the flags; 0 while it is not set.
  std::array<std::uint32_t, FLAG_SLOTS> at_{};
};

// Everything that belongs to one run.
struct RunState {
  int day = 1;
  int hour = 7;
  int coins = 80;
  std::string current_location{tx::locations::dorm::key};
  std::array<int, 7> stats = DEFAULT_STATS;  // by Stat
  Trust trust{};                             // by Companion
  int rest_uses_today = 0;
  std::string current_npc{tx::speakers::xiaoman::key};
  std::vector<std::string> items{std::string(tx::items::old_phone::key), std::string(tx::items::water_bottle::key)};
  Blackboard flags;
  std::string run_id;
  std::string difficulty{tx::difficulties::survival::key};
  std::vector<std::string> active_relics;
  std::vector<DialogueRecord> dialogue_history;

  int stat(Stat s) const { return stats[stat_slot(s)]; }
  void set_stat(Stat s, int value);  // clamped to 0..100
  int& trust_of(Companion c) { return trust[std::size_t(c)]; }
  int trust_of(Companion c) const { return trust[std::size_t(c)]; }

  // The blackboard's typed accessors; numbers go through the one safe conversion. The
  // rules look flags up thousands of times a run: the three most used are defined below.
  bool flag_bool(FlagKey key) const;
  std::int64_t flag_int(FlagKey key, std::int64_t fallback = 0) const;
  std::string flag_text(FlagKey key) const;
  // The same text where it lies, for a look that keeps no copy: good until the flag changes.
  std::string_view flag_view(FlagKey key) const;
  std::vector<std::string> flag_list(FlagKey key) const;
  // Whether the list holds the text, as flag_list would have it, without copying the list.
  bool flag_list_has(FlagKey key, std::string_view item) const;
  // A per-day flag holds today's day number.
  bool flag_today(FlagKey key) const { return flag_int(key, -1) == day; }
  void set_flag(FlagKey key, json value);
  void erase_flag(FlagKey key);

  bool operator==(const RunState&) const = default;
};

inline bool RunState::flag_bool(FlagKey key) const {
  const json* v = flags.find(key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return whole_number(*v, -1, 1, 0) != 0;
  if (v->is_string()) return !v->get_ref<const std::string&>().empty();
  if (v->is_array()) return !v->empty();
  return false;
}

inline std::int64_t RunState::flag_int(FlagKey key, std::int64_t fallback) const {
  constexpr std::int64_t LO = -1'000'000'000, HI = 1'000'000'000;
  const json* v = flags.find(key);
  if (!v) return fallback;
  // Most numbers here were set by the game as signed ones: whole_number's case for them, inline.
  if (v->type() == json::value_t::number_integer)
    return std::clamp(v->get_ref<const json::number_integer_t&>(), LO, HI);
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  return whole_number(*v, LO, HI, fallback);
}

inline std::string_view RunState::flag_view(FlagKey key) const {
  const json* v = flags.find(key);
  return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}


}  // namespace greylamp
