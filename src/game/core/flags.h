#pragma once
// Every key of the run's blackboard is named once, in core/flag_keys.def, and code reaches
// the blackboard only through these names, so a typo fails to compile and an unbuilt
// feature's key is still a known key. Keys made from an id (an event, a rule, a plan) go
// through the pattern functions below and are checked when they are made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace greylamp {

enum class FlagKind { Once, Bool, Day, Int, Text, List };

// Each named key's row in the registry, in the order of core/flag_keys.def: the blackboard
// finds a named key by it without searching.
enum class FlagSlot : std::uint16_t {
#define X(name, kind, owner) name,
#define P(prefix, suffix, kind, owner)
#include "core/flag_keys.def"
#undef X
#undef P
  None  // a key made from an id
};
inline constexpr std::size_t FLAG_SLOTS = std::size_t(FlagSlot::None);

class FlagKey {
 public:
  constexpr std::string_view name() const { return name_; }
  constexpr FlagSlot slot() const { return slot_; }
  friend constexpr bool operator==(FlagKey a, FlagKey b) { return a.name_ == b.name_; }

 private:
  constexpr FlagKey(std::string_view name, FlagSlot slot) : name_(name), slot_(slot) {}
  std::string_view name_;
  FlagSlot slot_;
  friend struct FlagKeys;
  friend class FlagName;
};

struct FlagInfo {
  FlagKey key;
  FlagKind kind;
  std::string_view owner;  // the subsystem folder that writes it
};

struct FlagPattern {
  std::string_view prefix, suffix;
  FlagKind kind;
  std::string_view owner;
};

// The names, as members so that `flag::worked_day` reads like the key it is.
struct FlagKeys {
#define X(name, kind, owner) static constexpr FlagKey name{#name, FlagSlot::name};
#define P(prefix, suffix, kind, owner)
#include "core/flag_keys.def"
#undef X
#undef P
};
using flag = FlagKeys;

inline constexpr FlagInfo FLAG_REGISTRY[] = {
#define X(name, kind, owner) {FlagKeys::name, FlagKind::kind, owner},
#define P(prefix, suffix, kind, owner)
#include "core/flag_keys.def"
#undef X
#undef P
};

static_assert(std::size(FLAG_REGISTRY) == FLAG_SLOTS);
static_assert([] {
  for (std::size_t i = 0; i < FLAG_SLOTS; ++i)
    if (std::size_t(FLAG_REGISTRY[i].key.slot()) != i) return false;
  return true;
}());

inline constexpr FlagPattern FLAG_PATTERNS[] = {
#define X(name, kind, owner)
#define P(prefix, suffix, kind, owner) {prefix, suffix, FlagKind::kind, owner},
#include "core/flag_keys.def"
#undef X
#undef P
};

// A key built from an id; it owns its text and is used where a FlagKey is, for the length
// of the call it is made for.
class FlagName {
 public:
  operator FlagKey() const { return FlagKey(text_, slot_); }
  const std::string& text() const { return text_; }

 private:
  explicit FlagName(std::string text);
  std::string text_;
  FlagSlot slot_ = FlagSlot::None;
  friend FlagName flag_random_event(std::string_view id);
  friend FlagName flag_rule_verified(std::string_view id);
  friend FlagName flag_rule_false(std::string_view id);
  friend FlagName flag_drill(std::string_view plan);
  friend FlagName flag_drill_quality(std::string_view plan);
  friend FlagName flag_npc_visit_day(int day);
  friend FlagName flag_named(std::string_view key);
};

FlagName flag_random_event(std::string_view id);   // "random_" + id
FlagName flag_rule_verified(std::string_view id);  // "rule_" + id + "_verified"
FlagName flag_rule_false(std::string_view id);     // "rule_" + id + "_false"
FlagName flag_drill(std::string_view plan);        // "drill_" + plan
FlagName flag_drill_quality(std::string_view plan);
FlagName flag_npc_visit_day(int day);
// A key given as text by outside set-up (a test, the driver); checked like the rest.
FlagName flag_named(std::string_view key);

const FlagInfo* find_flag(std::string_view key);
// The slot of a named key; None for any other text.
FlagSlot flag_slot(std::string_view key);
const FlagPattern* find_flag_pattern(std::string_view key);
bool is_registered_flag(std::string_view key);

// Strict checking makes a key outside the registry fail loudly. It is on in debug builds
// and in the tests; a release game only warns, since a player should never lose a run
// to a name.
void set_strict_flag_checks(bool on);
bool strict_flag_checks();

}  // namespace greylamp
