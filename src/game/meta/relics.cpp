#include "meta/relics.h"

#include <algorithm>

#include "core/lists.h"
#include "meta/endings.h"

namespace greylamp {

bool is_relic_unlocked(const MetaProgress& meta, std::string_view relic) {
  const EndingInfo* e = ending_of_relic(relic);
  return e && contains(meta.unlocked_endings, e->title);
}

bool has_relic(const RunState& run, std::string_view relic) { return contains(run.active_relics, relic); }

int relic_level(const MetaProgress& meta, std::string_view relic) {
  return int(std::clamp<std::int64_t>(meta.relic_levels.get(std::string(relic), 1), 1, 3));
}

}  // namespace greylamp
