/*
 * Builds and checks blackboard keys. A key's text is looked up in a name-sorted index of the
 * registry to get its slot; text without a slot must match one of the id patterns, or the check
 * throws or warns, depending on the strict switch. The switch is one global, shared by every key
 * made.
 */
#include "core/flags.h"

#include <algorithm>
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

// text_ is declared before slot_, so it is already filled when flag_slot reads it. A built name
// that equals a named key takes that key's slot and reaches the same entry.
FlagName::FlagName(std::string text) : text_(std::move(text)), slot_(flag_slot(text_)) {
  if (slot_ == FlagSlot::None) check(text_);
}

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

FlagSlot flag_slot(std::string_view key) {
  // The names sorted once; a key from a save or a set-up is found in a few steps.
  static const std::array<FlagSlot, FLAG_SLOTS> BY_NAME = [] {
    std::array<FlagSlot, FLAG_SLOTS> order;
    // Slot and registry row share one number, which the header asserts, so sorting slots is enough
    // to sort rows.
    for (std::size_t i = 0; i < FLAG_SLOTS; ++i) order[i] = FlagSlot(i);
    std::sort(order.begin(), order.end(), [](FlagSlot a, FlagSlot b) {
      return FLAG_REGISTRY[std::size_t(a)].key.name() < FLAG_REGISTRY[std::size_t(b)].key.name();
    });
    return order;
  }();
  const auto it = std::lower_bound(BY_NAME.begin(), BY_NAME.end(), key, [](FlagSlot s, std::string_view k) {
    return FLAG_REGISTRY[std::size_t(s)].key.name() < k;
  });
  // The search stops at the first name not below the key, which may be a different name or the
  // end, so equality is tested before the slot is trusted.
  return it != BY_NAME.end() && FLAG_REGISTRY[std::size_t(*it)].key.name() == key ? *it : FlagSlot::None;
}

const FlagInfo* find_flag(std::string_view key) {
  const FlagSlot s = flag_slot(key);
  return s == FlagSlot::None ? nullptr : &FLAG_REGISTRY[std::size_t(s)];
}

// The first matching pattern wins. The key must be longer than prefix and suffix together, so a
// key made from an empty id does not match its own pattern.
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
