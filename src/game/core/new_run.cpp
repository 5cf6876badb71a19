/*
 * Builds a fresh run from the chosen difficulty and the lasting progress, then opens it in the
 * dormitory. The order matters: base stats come first, growth and relic bonuses are added on top,
 * and the daily cards are rolled once the run's flags and relics are in place. The day's intro is
 * deferred, so it appears only after the first step has ended.
 */
#include <fmt/format.h>

#include "content/content.h"
#include "core/difficulty.h"
#include "core/run_id.h"
#include "core/traits.h"
#include "fake_platform.h"
#include "game_controller.h"

namespace greylamp {

void GameController::start_game() {
  set_music_level(MUSIC_DB);
  const Difficulty& d = difficulty_data(run_.difficulty);
  const int p = d.start_penalty;
  // Copied out because the reset below clears it; d stays valid, as it refers to the constant
  // table.
  const std::string difficulty = run_.difficulty;
  run_ = RunState{};
  run_ended_ = false;
  run_.difficulty = difficulty;
  run_.run_id = new_run_id(platform_);
  // In enum order: stamina, satiety, yang, sanity, pollution, skill, suspicion. A penalty of 12
  // starts them at 70, 62, 74, 78, 0, 10 and 22.
  run_.stats = {82 - p, 74 - p, 86 - p, 90 - p, 0, 10, 10 + p};

  const auto S = [&](int v) { return scaled_growth_value(run_, v); };
  const auto points = [](std::string_view route, int level) { return growth_number(route, level, "points"); };
  if (growth_level(meta_, "survival") >= 1) effect({{Stat::Stamina, S(points("survival", 1))}});
  if (growth_level(meta_, "survival") >= 3)
    effect({{Stat::Satiety, S(points("survival", 3))}, {Stat::Yang, S(points("survival", 3))}});
  if (growth_level(meta_, "craft") >= 1) effect({{Stat::Skill, S(points("craft", 1))}});
  if (growth_level(meta_, "spirit") >= 1) effect({{Stat::Yang, S(points("spirit", 1))}});

  run_.items = {std::string(tx::items::old_phone::key), std::string(tx::items::water_bottle::key)};
  // Empties the blackboard, so every starting flag has to be set below this line.
  run_.flags = json::object();
  run_.set_flag(flag::run_trait, std::string(RUN_TRAITS[std::size_t(platform_.uniform_int(0, 3))].id));
  run_.set_flag(flag::park_alert, 10);
  run_.set_flag(flag::worker_trust, 10);
  run_.set_flag(flag::anomaly_gaze, 5);
  run_.set_flag(flag::identity_score, 0);

  run_.dialogue_history.clear();
  run_.active_relics.clear();
  for (const auto& relic : meta_.equipped_relics) {
    // Relics past the limit sit this run out but stay equipped in meta_; with one slot only the
    // first is active.
    if (int(run_.active_relics.size()) >= d.relic_slots) break;
    run_.active_relics.push_back(relic);
  }
  for (const auto& relic : run_.active_relics) {
    const int level = relic_level(meta_, relic);
    if (relic == BLANK_TAG.relic)
      effect({{Stat::Skill, BLANK_TAG.gain_at(level)}, {Stat::Yang, BLANK_TAG.loss_at(level)}});
    else if (relic == MOTHER_AMULET.relic)
      effect({{Stat::Yang, MOTHER_AMULET.gain_at(level)}});
    else if (relic == tx::relics::black_key::key)
      run_.set_flag(flag::old_guard_room, true);
  }

  roll_daily_cards();

  // The rolls have logged; the run opens on a clean log.
  clear_log();
  set_visible(LayerId::Menu, false);
  set_visible(LayerId::Ending, false);
  set_visible(LayerId::Game, true);
  run_on_table_ = true;
  change_location(std::string(tx::locations::dorm::key));
  log(content::fill(tx::run_start::waking,
                    {{"time", fmt::format("{:02d}:00", run_.hour)}, {"difficulty", run_.difficulty}}));
  log(content::fill(tx::run_start::trait, {{"trait", run_trait_text(run_)}}));
  end_step({});
  defer([this] { show_daily_intro(); });
}

// Plays a real start on a fake platform and returns the screen by value, since the game is local.
// The platform is declared first so that it outlives the game using it.
ScreenModel first_morning_screen(bool mobile) {
  FakePlatform platform({}, mobile);
  GameController game(platform);
  game.startup();
  game.start_game();
  game.tick(0.0);  // the chapter opens on the step after the run begins
  return game.screen();
}

}  // namespace greylamp
