#pragma once

#include <array>
#include <cstdint>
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

// Everything that belongs to one run.
struct RunState {
  int day = 1;
  int hour = 7;
  int coins = 80;
  std::string current_location = "员工宿舍";
  std::array<int, 7> stats = DEFAULT_STATS;  // by Stat
  Trust trust{};                             // by Companion
  int rest_uses_today = 0;
  std::string current_npc = "小满";
  std::vector<std::string> items{"旧手机", "半瓶清水"};
  json flags = json::object();
  std::string run_id;
  std::string difficulty = "生存";
  std::vector<std::string> active_relics;
  std::vector<DialogueRecord> dialogue_history;

  int stat(Stat s) const { return stats[stat_slot(s)]; }
  void set_stat(Stat s, int value);  // clamped to 0..100
  int& trust_of(Companion c) { return trust[std::size_t(c)]; }
  int trust_of(Companion c) const { return trust[std::size_t(c)]; }

  // The blackboard's typed accessors; numbers go through the one safe conversion.
  bool flag_bool(FlagKey key) const;
  std::int64_t flag_int(FlagKey key, std::int64_t fallback = 0) const;
  std::string flag_text(FlagKey key) const;
  std::vector<std::string> flag_list(FlagKey key) const;
  // A per-day flag holds today's day number.
  bool flag_today(FlagKey key) const { return flag_int(key, -1) == day; }
  void set_flag(FlagKey key, json value);
  void erase_flag(FlagKey key);

  bool operator==(const RunState&) const = default;
};


}  // namespace greylamp
