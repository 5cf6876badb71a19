#include "persistence/run_fields.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "core/difficulty.h"
#include "core/lists.h"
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

// A text field taken as it is, with its default (a name of content/'s vocabulary).
template <std::string RunState::*M, const char* KEY, const std::string_view* DEFAULT>
struct Text {
  static json write(const RunState& r) { return r.*M; }
  static void load(RunState& r, const json& f, const RunFieldContext&) {
    r.*M = text_or(member(f, KEY), std::string(*DEFAULT));
  }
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
constexpr char LOCATION[] = "current_location", NPC[] = "current_npc";
using LocationField = Text<&RunState::current_location, LOCATION, &tx::locations::dorm::key>;
using NpcField = Text<&RunState::current_npc, NPC, &tx::speakers::xiaoman::key>;
using DayField = Whole<&RunState::day, 1, 1000, 1>;
using HourField = Whole<&RunState::hour, 0, 23, 7>;
using CoinsField = Whole<&RunState::coins, 0, BIG, 80>;
using RestField = Whole<&RunState::rest_uses_today, 0, 100, 0>;

// A run never passes its last day, so a stored day past its difficulty's length is damage; the
// difficulty is read before the day, so its length is known here.
void load_day(RunState& r, const json& f, const RunFieldContext&) {
  r.day = whole_int(member(f, DAY), 1, difficulty_data(r.difficulty).max_day, 1);
}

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
  // A run is given each equipped relic once, so a name held twice is damage; keeping each once
  // also bounds the list by the relics the game has, however long the file's list is.
  for (const auto& name : names)
    if (is_relic_unlocked(c.meta, name) && !contains(r.active_relics, name)) r.active_relics.push_back(name);
}
std::string set_relics(RunState& r, const json& v) {
  r.active_relics = string_list(v);
  return {};
}

json write_items(const RunState& r) { return r.items; }
void load_items(RunState& r, const json& f, const RunFieldContext&) {
  r.items = text_entries(member(f, "items"), MAX_RUN_ITEMS);
}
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
         const std::string fallback(DIFFICULTIES[0].key);
         const std::string d = text_or(member(f, "difficulty"), fallback);
         r.difficulty = is_difficulty(d) ? d : fallback;
       },
       [](RunState& r, const json& v) -> std::string {
         if (!v.is_string() || !is_difficulty(v.get<std::string>()))
           return fmt::format("difficulty takes {}, {} or {}", DIFFICULTIES[0].key, DIFFICULTIES[1].key,
                              DIFFICULTIES[2].key);
         r.difficulty = v.get<std::string>();
         return {};
       }},
      {"active_relics", write_relics, load_relics, set_relics},
      {"day", DayField::write, load_day, DayField::set},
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

namespace {

constexpr auto DUMP_HANDLER = json::error_handler_t::replace;

std::string dumped(const json& v) { return v.dump(-1, ' ', false, DUMP_HANDLER); }

// A JSON string as the writer puts it: well-formed UTF-8 copied as it is, the quote, the
// backslash and control characters escaped. Anything not well-formed (an overlong form, a
// surrogate, a code point past U+10FFFF, a cut sequence) is left to the writer itself.
void append_string(std::string& out, const std::string& s) {
  static constexpr char HEX[] = "0123456789abcdef";
  const std::size_t mark = out.size();
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t from = 0, i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      // Plain ASCII (keys, numbers, markup) eight bytes at a time: no high bit, nothing
      // below a space, no quote, no backslash.
      if (n - i >= 8) {
        constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGHS = 0x8080808080808080ULL;
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        const std::uint64_t q = w ^ (ONES * '"'), b = w ^ (ONES * '\\');
        const std::uint64_t odd = w | ((w - ONES * 0x20) & ~w) | ((q - ONES) & ~q) | ((b - ONES) & ~b);
        if (!(odd & HIGHS)) {
          i += 8;
          continue;
        }
      }
      if (c >= 0x20 && c != '"' && c != '\\') {
        ++i;
        continue;
      }
      out.append(s, from, i - from);
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: {
          const char esc[6] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xF]};
          out.append(esc, 6);
        }
      }
      from = ++i;
      continue;
    }
    // Most of the text is the common three-byte form.
    if (c >= 0xE1 && c <= 0xEF && c != 0xED && n - i > 2 && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
      i += 3;
      continue;
    }
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE1 && c <= 0xEF && c != 0xED) more = 2;
    else if (c == 0xE0) more = 2, lo = 0xA0;
    else if (c == 0xED) more = 2, hi = 0x9F;
    else if (c == 0xF0) more = 3, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) more = 3;
    else if (c == 0xF4) more = 3, hi = 0x8F;
    bool ok = more > 0 && n - i > std::size_t(more) && p[i + 1] >= lo && p[i + 1] <= hi;
    for (int k = 2; ok && k <= more; ++k) ok = (p[i + std::size_t(k)] & 0xC0) == 0x80;
    if (!ok) {
      out.resize(mark);
      out += dumped(json(s));
      return;
    }
    i += std::size_t(more) + 1;
  }
  out.append(s, from, std::string::npos);
  out += '"';
}

template <class N>
void append_number(std::string& out, N n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// A value as the writer puts it: the usual kinds written here, any other by the writer.
void append_value(std::string& out, const json& v) {
  switch (v.type()) {
    case json::value_t::string: append_string(out, v.get_ref<const std::string&>()); return;
    case json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case json::value_t::number_integer: append_number(out, v.get<std::int64_t>()); return;
    case json::value_t::number_unsigned: append_number(out, v.get<std::uint64_t>()); return;
    case json::value_t::null: out += "null"; return;
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        append_value(out, e);
      }
      out += ']';
      return;
    }
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        append_string(out, it.key());
        out += ':';
        append_value(out, it.value());
      }
      out += '}';
      return;
    }
    default: out += dumped(v); return;
  }
}

void append_list(std::string& out, const std::vector<std::string>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    append_string(out, list[i]);
  }
  out += ']';
}

void append_stats(std::string& out, const RunState& r) {
  out += '{';
  for (const auto& s : STATS) {
    if (s.stat != STATS.front().stat) out += ',';
    out += '"';
    out += s.name;
    out += "\":";
    append_number(out, r.stat(s.stat));
  }
  out += '}';
}

void append_history(std::string& out, const RunState& r) {
  out += '[';
  bool first = true;
  for (const auto& e : r.dialogue_history) {
    if (!first) out += ',';
    first = false;
    out += "{\"day\":";
    append_number(out, e.day);
    out += ",\"speaker\":";
    append_string(out, e.speaker);
    out += ",\"text\":";
    append_string(out, e.text);
    out += '}';
  }
  out += ']';
}

}  // namespace

std::string run_to_text(const RunState& run) {
  std::string out;
  out.reserve(4096 + 160 * run.dialogue_history.size());
  out += '{';
  bool first = true;
  for (const auto& f : run_fields()) {
    if (!first) out += ',';
    first = false;
    append_string(out, std::string(f.key));
    out += ':';
    // The blackboard and the dialogue history are most of the file: both are written where
    // they lie, as are the lists and the stats; the few small fields left go through a tree.
    if (f.write == write_flags) append_value(out, run.flags);
    else if (f.write == write_history) append_history(out, run);
    else if (f.write == write_items) append_list(out, run.items);
    else if (f.write == write_relics) append_list(out, run.active_relics);
    else if (f.write == write_stats) append_stats(out, run);
    else append_value(out, f.write(run));
  }
  out += '}';
  return out;
}

RunState run_from_json(const json& file, const RunFieldContext& context) {
  RunState r;
  for (const auto& f : run_fields()) f.load(r, file, context);
  return r;
}

std::string apply_run_setup(RunState& run, const json& fields) {
  // The keys are checked before any value is set, so a misspelt key changes nothing.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const auto& all = run_fields();
    const auto f = std::find_if(all.begin(), all.end(), [&](const RunField& r) { return r.key == it.key(); });
    if (f == all.end() || !f->set) return fmt::format("no run field \"{}\" can be set", it.key());
  }
  for (auto it = fields.begin(); it != fields.end(); ++it)
    for (const auto& f : run_fields())
      if (f.key == it.key())
        if (std::string why = f.set(run, it.value()); !why.empty()) return it.key() + ": " + why;
  return {};
}

}  // namespace greylamp
