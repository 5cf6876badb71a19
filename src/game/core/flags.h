#pragma once
// Every key of the run's blackboard is named once, in core/flag_keys.def, and code reaches
// the blackboard only through these names, so a typo fails to compile and an unbuilt
// feature's key is still a known key. Keys made from an id (an event, a rule, a plan) go
// through the pattern functions below and are checked when they are made.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace greylamp {

enum class FlagKind { Once, Bool, Day, Int, Text, List };

class FlagKey {
 public:
  constexpr std::string_view name() const { return name_; }
  friend constexpr bool operator==(FlagKey a, FlagKey b) { return a.name_ == b.name_; }

 private:
  explicit constexpr FlagKey(std::string_view name) : name_(name) {}
  std::string_view name_;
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
#define X(name, kind, owner) static constexpr FlagKey name{#name};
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
  operator FlagKey() const { return FlagKey(text_); }
  const std::string& text() const { return text_; }

 private:
  explicit FlagName(std::string text);
  std::string text_;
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
const FlagPattern* find_flag_pattern(std::string_view key);
bool is_registered_flag(std::string_view key);

// Strict checking makes a key outside the registry fail loudly. It is on in debug builds
// and in the tests; a release game only warns, since a player should never lose a run
// to a name.
void set_strict_flag_checks(bool on);
bool strict_flag_checks();

}  // namespace greylamp
