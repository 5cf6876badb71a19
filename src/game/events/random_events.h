#pragma once

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

// The chance that an action calls up a random event, at most 0.65.
double random_event_chance(const RunState& run);

}  // namespace greylamp
