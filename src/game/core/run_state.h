#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/json_read.h"

namespace greylamp {

// The seven stats, keyed by their Chinese names, in display order.
inline constexpr std::array<std::string_view, 7> STAT_KEYS{"体力", "饱腹", "阳气", "理智",
                                                           "污染", "技巧", "怀疑"};
inline constexpr std::array<int, 7> DEFAULT_STATS{82, 74, 86, 90, 0, 10, 10};

struct DialogueRecord {
  int day = 1;
  std::string speaker;
  std::string text;
};

// Everything that belongs to one run.
struct RunState {
  int day = 1;
  int hour = 7;
  int coins = 80;
  std::string current_location = "员工宿舍";
  std::array<int, 7> stats = DEFAULT_STATS;  // by STAT_KEYS
  int affection = 0;
  int laochen_affection = 0;
  int ayu_affection = 0;
  int rest_uses_today = 0;
  std::string current_npc = "小满";
  std::vector<std::string> items{"旧手机", "半瓶清水"};
  json flags = json::object();
  std::string run_id;
  std::string difficulty = "生存";
  std::vector<std::string> active_relics;
  std::vector<DialogueRecord> dialogue_history;

  int stat(std::string_view key) const;
  void set_stat(std::string_view key, int value);  // clamped to 0..100

  // The blackboard's typed accessors; numbers go through the one safe conversion.
  bool flag_bool(const std::string& key) const;
  std::int64_t flag_int(const std::string& key, std::int64_t fallback = 0) const;
  std::string flag_text(const std::string& key) const;
  std::vector<std::string> flag_list(const std::string& key) const;
  void set_flag(const std::string& key, json value);
  void erase_flag(const std::string& key);
};

int stat_index(std::string_view key);  // -1 for a name that is no stat

}  // namespace greylamp
