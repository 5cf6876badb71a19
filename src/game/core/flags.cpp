#include "core/flags.h"

#include <cstdio>
#include <stdexcept>

namespace greylamp {

namespace {

#ifdef NDEBUG
bool g_strict = false;
#else
bool g_strict = true;
#endif

void check(std::string_view key) {
  if (is_registered_flag(key)) return;
  const std::string message = "greylamp: the flag key \"" + std::string(key) + "\" is not registered";
  if (g_strict) throw std::logic_error(message);
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

FlagName::FlagName(std::string text) : text_(std::move(text)) { check(text_); }

FlagName flag_random_event(std::string_view id) { return FlagName("random_" + std::string(id)); }
FlagName flag_rule_verified(std::string_view id) {
  return FlagName("rule_" + std::string(id) + "_verified");
}
FlagName flag_rule_false(std::string_view id) { return FlagName("rule_" + std::string(id) + "_false"); }
FlagName flag_drill(std::string_view plan) { return FlagName("drill_" + std::string(plan)); }
FlagName flag_drill_quality(std::string_view plan) {
  return FlagName("drill_quality_" + std::string(plan));
}
FlagName flag_npc_visit_day(int day) { return FlagName("npc_visit_day_" + std::to_string(day)); }
FlagName flag_named(std::string_view key) { return FlagName(std::string(key)); }

const FlagInfo* find_flag(std::string_view key) {
  for (const auto& f : FLAG_REGISTRY)
    if (f.key.name() == key) return &f;
  return nullptr;
}

const FlagPattern* find_flag_pattern(std::string_view key) {
  for (const auto& p : FLAG_PATTERNS)
    if (key.size() > p.prefix.size() + p.suffix.size() && key.substr(0, p.prefix.size()) == p.prefix &&
        key.substr(key.size() - p.suffix.size()) == p.suffix)
      return &p;
  return nullptr;
}

bool is_registered_flag(std::string_view key) { return find_flag(key) || find_flag_pattern(key); }

void set_strict_flag_checks(bool on) { g_strict = on; }
bool strict_flag_checks() { return g_strict; }

}  // namespace greylamp
