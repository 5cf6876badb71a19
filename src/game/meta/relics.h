#pragma once

#include <string_view>

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

// A relic is unlocked by reaching its ending once.
bool is_relic_unlocked(const MetaProgress& meta, std::string_view relic);
// Active in this run: equipped when it started, within the difficulty's slots.
bool has_relic(const RunState& run, std::string_view relic);
int relic_level(const MetaProgress& meta, std::string_view relic);  // 1..3

}  // namespace greylamp
