#include <fmt/format.h>

#include <cmath>

#include "core/difficulty.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "persistence/save_file.h"

namespace greylamp {

void GameController::start_game() {
  platform_.set_music_volume_db(0.0);
  const Difficulty& d = difficulty_data(run_.difficulty);
  const int p = d.start_penalty;
  const std::string difficulty = run_.difficulty;
  run_ = RunState{};
  run_.difficulty = difficulty;
  run_.run_id = fmt::format("{}-{}", platform_.unix_seconds(), platform_.monotonic_usec());
  run_.stats = {82 - p, 74 - p, 86 - p, 90 - p, 0, 10, 10 + p};
  run_.active_relics.clear();
  for (const auto& relic : meta_.equipped_relics) {
    if (int(run_.active_relics.size()) >= d.relic_slots) break;
    run_.active_relics.push_back(relic);
  }
  clear_log();
  set_visible(LayerId::Menu, false);
  set_visible(LayerId::Ending, false);
  set_visible(LayerId::Game, true);
  save_game();
}

}  // namespace greylamp
