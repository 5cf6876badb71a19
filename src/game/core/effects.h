#pragma once
// How a stat change lands: gains of suspicion and pollution scale with the day, the trait
// and the spirit route, each step rounded up (the damping rounds down); losses never scale.

#include "core/run_state.h"
#include "core/stats.h"
#include "meta/meta_progress.h"

namespace greylamp {

int scaled_change(const RunState& run, const MetaProgress& meta, Stat stat, int delta);

}  // namespace greylamp
