#include <algorithm>

#include "game_controller.h"
#include "meta/endings.h"

namespace greylamp {

bool GameController::is_relic_unlocked(std::string_view relic) const {
  const EndingInfo* e = ending_of_relic(relic);
  return e && std::find(meta_.unlocked_endings.begin(), meta_.unlocked_endings.end(), e->title) !=
                  meta_.unlocked_endings.end();
}

bool GameController::has_relic(std::string_view relic) const {
  return std::find(run_.active_relics.begin(), run_.active_relics.end(), relic) !=
         run_.active_relics.end();
}

int GameController::relic_level(std::string_view relic) const {
  return int(std::clamp<std::int64_t>(meta_.relic_levels.get(std::string(relic), 1), 1, 3));
}

}  // namespace greylamp
