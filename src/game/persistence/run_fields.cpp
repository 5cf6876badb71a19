#include "persistence/run_fields.h"

#include <algorithm>

#include "core/difficulty.h"
#include "meta/relics.h"
#include "persistence/save_file.h"

namespace greylamp {

namespace {

constexpr int BIG = 1'000'000'000;

std::string text_or(const json& v, const std::string& fallback) {
  return v.is_string() ? v.get<std::string>() : fallback;
}

// A whole-number field with its range and default.
template <int RunState::*M, int LO, int HI, int DEFAULT>
struct Whole {
  static json write(const RunState& r) { return r.*M; }
  static void read(RunState& r, const json& v) { r.*M = whole_int(v, LO, HI, DEFAULT); }
  static std::string set(RunState& r, const json& v) {
    r.*M = whole_int(v, LO, HI, r.*M);
    return {};
  }
};

// A text field taken as it is, with its default.
template <std::string RunState::*M, const char* KEY, const char* DEFAULT>
struct Text {
  static json write(const RunState& r) { return r.*M; }
  static void load(RunState& r, const json& f, const RunFieldContext&) { r.*M = text_or(member(f, KEY), DEFAULT); }
  static std::string set(RunState& r, const json& v) {
    r.*M = text_or(v, r.*M);
    return {};
  }
};

template <std::size_t C>
struct TrustField {
  static constexpr const CompanionInfo& who() { return COMPANIONS[C]; }
  static json write(const RunState& r) { return r.trust[C]; }
  static void load(RunState& r, const json& f, const RunFieldContext&) {
    r.trust[C] = whole_int(member(f, std::string(who().save_key).c_str()), 0, who().trust_max, 0);
  }
  static std::string set(RunState& r, const json& v) {
    r.trust[C] = whole_int(v, 0, who().trust_max, r.trust[C]);
    return {};
  }
};

template <typename F, const char* KEY>
void load_whole(RunState& r, const json& f, const RunFieldContext&) {
  F::read(r, member(f, KEY));
}

constexpr char DAY[] = "day", HOUR[] = "hour", COINS[] = "coins", REST[] = "rest_uses_today";
constexpr char LOCATION[] = "current_location", NPC[] = "current_npc", DORMITORY[] = "员工宿舍", XIAOMAN[] = "小满";
using LocationField = Text<&RunState::current_location, LOCATION, DORMITORY>;
using NpcField = Text<&RunState::current_npc, NPC, XIAOMAN>;
using DayField = Whole<&RunState::day, 1, 1000, 1>;
using HourField = Whole<&RunState::hour, 0, 23, 7>;
using CoinsField = Whole<&RunState::coins, 0, BIG, 80>;
using RestField = Whole<&RunState::rest_uses_today, 0, 100, 0>;

json write_stats(const RunState& r) {
  json stats = json::object();
  for (const auto& s : STATS) stats[std::string(s.name)] = r.stat(s.stat);
  return stats;
}

void load_stats(RunState& r, const json& f, const RunFieldContext&) {
  const json& stats = member(f, "stats");
  for (const auto& s : STATS)
    r.stats[stat_slot(s.stat)] = whole_int(member(stats, std::string(s.name).c_str()), 0, 100, s.start);
  if (!member(stats, std::string(stat_name(Stat::Skill)).c_str()).is_number()) {
    // Saves from before skill was a stat kept practice as a counter.
    const int practiced = whole_int(member(member(f, "flags"), "skill"), 0, 100, 0);
    r.set_stat(Stat::Skill, std::clamp(10 + 8 * practiced, 10, 100));
  }
}

std::string set_stats(RunState& r, const json& v) {
  if (!v.is_object()) return "stats takes an object";
  for (auto s = v.begin(); s != v.end(); ++s)
    if (const auto stat = stat_from_name(s.key())) r.set_stat(*stat, whole_int(s.value(), -BIG, BIG, r.stat(*stat)));
  return {};
}

json write_relics(const RunState& r) { return r.active_relics; }
void load_relics(RunState& r, const json& f, const RunFieldContext& c) {
  r.active_relics.clear();
  // A save from before relics were recorded runs with what is equipped now.
  const auto names = member(f, "active_relics").is_array() ? string_list(f["active_relics"]) : c.meta.equipped_relics;
  for (const auto& name : names)
    if (is_relic_unlocked(c.meta, name)) r.active_relics.push_back(name);
}
std::string set_relics(RunState& r, const json& v) {
  r.active_relics = string_list(v);
  return {};
}

json write_items(const RunState& r) { return r.items; }
void load_items(RunState& r, const json& f, const RunFieldContext&) { r.items = text_entries(member(f, "items")); }
std::string set_items(RunState& r, const json& v) {
  r.items = string_list(v);
  return {};
}

json write_flags(const RunState& r) { return r.flags; }
// Only keys the game knows are read back: a damaged or hostile file with thousands of others
// would slow every later look at the blackboard. Keys made from an id are bounded too.
constexpr std::size_t MAX_PATTERN_FLAGS = 256;

void load_flags(RunState& r, const json& f, const RunFieldContext&) {
  r.flags = json::object();
  const json& flags = member(f, "flags");
  if (!flags.is_object()) return;
  std::size_t patterned = 0;
  for (auto it = flags.begin(); it != flags.end(); ++it) {
    const bool known = find_flag(it.key()) != nullptr;
    if (!known && (!find_flag_pattern(it.key()) || ++patterned > MAX_PATTERN_FLAGS)) continue;
    r.flags[it.key()] = it.value();
  }
}
std::string set_flags(RunState& r, const json& v) {
  if (!v.is_object()) return "flags takes an object";
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!is_registered_flag(it.key())) return "\"" + it.key() + "\" is no flag key of the game";
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.value().is_null()) r.erase_flag(flag_named(it.key()));
    else r.set_flag(flag_named(it.key()), it.value());
  }
  return {};
}

json write_history(const RunState& r) {
  json history = json::array();
  for (const auto& e : r.dialogue_history)
    history.push_back(json{{"day", e.day}, {"speaker", e.speaker}, {"text", e.text}});
  return history;
}
void load_history(RunState& r, const json& f, const RunFieldContext&) {
  r.dialogue_history.clear();
  if (member(f, "dialogue_history").is_array())
    for (const auto& e : f["dialogue_history"])
      if (e.is_object())
        r.dialogue_history.push_back({whole_int(member(e, "day"), 1, 1000, 1), text_or(member(e, "speaker"), ""),
                                      text_or(member(e, "text"), "")});
  // The game keeps the newest lines only; a longer file gives up its oldest.
  auto& h = r.dialogue_history;
  if (h.size() > DIALOGUE_HISTORY_LIMIT) h.erase(h.begin(), h.end() - std::ptrdiff_t(DIALOGUE_HISTORY_LIMIT));
}

}  // namespace

const std::vector<RunField>& run_fields() {
  static const std::vector<RunField> RUN_FIELDS{
      {"version", [](const RunState&) { return json(SAVE_VERSION); },
       [](RunState&, const json&, const RunFieldContext&) {}, nullptr},
      {"run_id", [](const RunState& r) { return json(r.run_id); },
       [](RunState& r, const json& f, const RunFieldContext& c) {
         r.run_id = text_or(member(f, "run_id"), c.legacy_run_id);
       },
       nullptr},
      {"difficulty", [](const RunState& r) { return json(r.difficulty); },
       [](RunState& r, const json& f, const RunFieldContext&) {
         const std::string d = text_or(member(f, "difficulty"), "生存");
         r.difficulty = is_difficulty(d) ? d : "生存";
       },
       [](RunState& r, const json& v) -> std::string {
         if (!v.is_string() || !is_difficulty(v.get<std::string>())) return "difficulty takes 生存, 梦魇 or 绝望";
         r.difficulty = v.get<std::string>();
         return {};
       }},
      {"active_relics", write_relics, load_relics, set_relics},
      {"day", DayField::write, load_whole<DayField, DAY>, DayField::set},
      {"hour", HourField::write, load_whole<HourField, HOUR>, HourField::set},
      {"coins", CoinsField::write, load_whole<CoinsField, COINS>, CoinsField::set},
      {"current_location", LocationField::write, LocationField::load, LocationField::set},
      {"stats", write_stats, load_stats, set_stats},
      {"affection", TrustField<0>::write, TrustField<0>::load, TrustField<0>::set},
      {"laochen_affection", TrustField<1>::write, TrustField<1>::load, TrustField<1>::set},
      {"ayu_affection", TrustField<2>::write, TrustField<2>::load, TrustField<2>::set},
      {"rest_uses_today", RestField::write, load_whole<RestField, REST>, RestField::set},
      {"current_npc", NpcField::write, NpcField::load, NpcField::set},
      {"items", write_items, load_items, set_items},
      {"flags", write_flags, load_flags, set_flags},
      {"dialogue_history", write_history, load_history, nullptr},
  };
  return RUN_FIELDS;
}

json run_to_json(const RunState& run) {
  json out = json::object();
  for (const auto& f : run_fields()) out[std::string(f.key)] = f.write(run);
  return out;
}

RunState run_from_json(const json& file, const RunFieldContext& context) {
  RunState r;
  for (const auto& f : run_fields()) f.load(r, file, context);
  return r;
}

std::string apply_run_setup(RunState& run, const json& fields) {
  for (auto it = fields.begin(); it != fields.end(); ++it)
    for (const auto& f : run_fields())
      if (f.key == it.key() && f.set)
        if (std::string why = f.set(run, it.value()); !why.empty()) return it.key() + ": " + why;
  return {};
}

}  // namespace greylamp
