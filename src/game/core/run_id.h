#pragma once
// A run's id, which the cross-run record keeps for every run it has paid for.

#include <string>
#include <string_view>

#include "platform.h"

namespace greylamp {

// When the run began, and a part from the platform's entropy: the clocks alone repeat
// between processes (each driver's clock starts at the same moment) and machines. Ids of
// the older forms ("1767225601-1000000", "legacy-…") are read back as they are: an id is
// only ever compared whole.
std::string new_run_id(Platform& platform, std::string_view prefix = {});

}  // namespace greylamp
