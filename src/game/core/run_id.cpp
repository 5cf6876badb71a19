/*
 * Joins the prefix, both clock readings and the entropy, zero-padded to sixteen hex digits.
 */
#include "core/run_id.h"

#include <fmt/format.h>

namespace greylamp {

std::string new_run_id(Platform& platform, std::string_view prefix) {
  return fmt::format("{}{}-{}-{:016x}", prefix, platform.unix_seconds(), platform.monotonic_usec(),
                     platform.entropy());
}

}  // namespace greylamp
