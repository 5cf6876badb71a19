#include <fmt/format.h>

#include "core/difficulty.h"
#include "core/traits.h"
#include "fake_platform.h"
#include "game_controller.h"

namespace greylamp {

void GameController::start_game() {
  platform_.set_music_volume_db(MUSIC_DB);
  const Difficulty& d = difficulty_data(run_.difficulty);
  const int p = d.start_penalty;
  const std::string difficulty = run_.difficulty;
  run_ = RunState{};
  run_ended_ = false;
  run_.difficulty = difficulty;
  run_.run_id = fmt::format("{}-{}", platform_.unix_seconds(), platform_.monotonic_usec());
  run_.stats = {82 - p, 74 - p, 86 - p, 90 - p, 0, 10, 10 + p};

  const auto S = [&](int v) { return scaled_growth_value(run_, v); };
  if (growth_level(meta_, "survival") >= 1) effect({{Stat::Stamina, S(5)}});
  if (growth_level(meta_, "survival") >= 3) effect({{Stat::Satiety, S(5)}, {Stat::Yang, S(5)}});
  if (growth_level(meta_, "craft") >= 1) effect({{Stat::Skill, S(4)}});
  if (growth_level(meta_, "spirit") >= 1) effect({{Stat::Yang, S(5)}});

  run_.items = {"旧手机", "半瓶清水"};
  run_.flags = json::object();
  run_.set_flag(flag::run_trait, std::string(RUN_TRAITS[std::size_t(platform_.uniform_int(0, 3))].id));
  run_.set_flag(flag::park_alert, 10);
  run_.set_flag(flag::worker_trust, 10);
  run_.set_flag(flag::anomaly_gaze, 5);
  run_.set_flag(flag::identity_score, 0);

  run_.dialogue_history.clear();
  run_.active_relics.clear();
  for (const auto& relic : meta_.equipped_relics) {
    if (int(run_.active_relics.size()) >= d.relic_slots) break;
    run_.active_relics.push_back(relic);
  }
  static constexpr int BLANK_TAG_SKILL[] = {8, 12, 15}, BLANK_TAG_YANG[] = {-5, -3, 0},
                       AMULET_YANG[] = {12, 17, 22};
  for (const auto& relic : run_.active_relics) {
    const int level = relic_level(meta_, relic) - 1;
    if (relic == "空白名牌")
      effect({{Stat::Skill, BLANK_TAG_SKILL[level]}, {Stat::Yang, BLANK_TAG_YANG[level]}});
    else if (relic == "母亲的旧护符")
      effect({{Stat::Yang, AMULET_YANG[level]}});
    else if (relic == "发黑的总钥匙")
      run_.set_flag(flag::old_guard_room, true);
  }

  roll_daily_cards();

  // The rolls have logged; the run opens on a clean log.
  clear_log();
  set_visible(LayerId::Menu, false);
  set_visible(LayerId::Ending, false);
  set_visible(LayerId::Game, true);
  change_location("员工宿舍");
  log(fmt::format("[b]第一天，07:00 · {}模式[/b]\n你在一张铁床上醒来，床头压着一份劳动合同，"
                  "落款处已经按好了你的红手印。",
                  run_.difficulty));
  log(fmt::format("[color=#8a6028]本轮特质：{}[/color]", run_trait_text(run_)));
  end_step({});
  defer([this] { show_daily_intro(); });
}

ScreenModel first_morning_screen(bool mobile) {
  FakePlatform platform({}, mobile);
  GameController game(platform);
  game.startup();
  game.start_game();
  game.tick(0.0);  // the chapter opens on the step after the run begins
  return game.screen();
}

}  // namespace greylamp
