#pragma once
// The run's fields as the save file and the driver's set-up know them: one row each, in
// the file's order, with how it is written, read back (defaults and clamps) and set.

#include <string>
#include <string_view>
#include <vector>

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

// The most items a loaded run keeps. A run lasts at most 15 days of 24 hours; a purchase takes
// an hour, and every other find comes with a step that takes time and brings at most a few
// (one stacked item, a supply, each story item once), so a real bag stays near a thousand
// at the very most. A longer list is a damaged or made-up file: its oldest entries go, as a
// bag far past this would only slow every look at it.
inline constexpr std::size_t MAX_RUN_ITEMS = 10'000;

struct RunFieldContext {
  const MetaProgress& meta;   // which relics a run may hold
  std::string legacy_run_id;  // for a save older than run ids
};

struct RunField {
  std::string_view key;
  json (*write)(const RunState& run);
  // From a whole save file: a missing or unusable value takes the documented default.
  void (*load)(RunState& run, const json& file, const RunFieldContext& context);
  // From set-up: merges or replaces as the field's kind says; null when set-up cannot set it.
  // Returns why the value was refused, or empty.
  std::string (*set)(RunState& run, const json& value);
};

const std::vector<RunField>& run_fields();

json run_to_json(const RunState& run);
// The save file's text: the same as run_to_json(run) dumped compact with invalid UTF-8
// replaced, but written straight out rather than built as a tree first (it is written
// after every step).
std::string run_to_text(const RunState& run);
RunState run_from_json(const json& file, const RunFieldContext& context);
// Applies a set-up object. Returns why it refused a key (one no field settable by set-up
// has, or a value its field refuses).
std::string apply_run_setup(RunState& run, const json& fields);

}  // namespace greylamp
