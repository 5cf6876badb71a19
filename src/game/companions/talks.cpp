#include <fmt/format.h>

#include <algorithm>

#include "actions/actions.h"
#include "companions/routes.h"
#include "game_controller.h"
#include "meta/relics.h"

namespace greylamp {

namespace {

// The action row each talk is (its hours and stamina) and the day it marks.
struct Talk {
  Companion who;
  const char* action;
  FlagKey day;
};

constexpr Talk TALKS[] = {
    {Companion::Xiaoman, "talk", flag::talk_xiaoman_day},
    {Companion::Laochen, "talk_laochen", flag::talk_laochen_day},
    {Companion::Ayu, "talk_ayu", flag::talk_ayu_day},
};

}  // namespace

// One talk: an hour, some stamina, trust +1 (and a relic's own once a run), then the
// scene of the value reached. A scene's flag is set before it plays, so a choice closed
// without choosing leaves the route where the talk put it.
void GameController::talk() { talk_with(Companion::Xiaoman); }
void GameController::talk_laochen() { talk_with(Companion::Laochen); }
void GameController::talk_ayu() { talk_with(Companion::Ayu); }

void GameController::talk_with(Companion who) {
  const CompanionInfo& info = companion(who);
  const Talk& talk = TALKS[std::size_t(who)];
  time(1);
  effect({{Stat::Stamina, -action_stamina(talk.action)}});
  run_.set_flag(talk.day, run_.day);
  int& trust = run_.trust_of(who);
  trust = std::min(info.trust_max, trust + 1);
  const int stage = trust;
  if (const TrustRelic* relic = trust_relic(who); relic && has_relic(run_, relic->relic) && !run_.flag_bool(relic->used)) {
    run_.set_flag(relic->used, true);
    trust = std::min(info.trust_max, trust + RELIC_FIRST_TALK_TRUST);
    if (const int gain = relic->by_level[std::size_t(relic_level(meta_, relic->relic) - 1)]) effect({{relic->stat, gain}});
    log(std::string(content::text(relic->log)));
  }
  if (who != Companion::Xiaoman) run_.current_npc = std::string(info.key);
  const TalkScene* scene = talk_scene(who, stage, trust, run_);
  log(std::string(talk_log(who)));
  update_npc_panel();
  if (!scene) return;
  if (scene->flag) run_.set_flag(*scene->flag, true);
  if (!scene->effects.empty()) effect(scene->effects);
  std::function<void()> finish;
  if (scene->finish == SceneFinish::Item) {
    finish = [this, item = std::string(scene->item)] { finish_dialogue_item(item); };
  } else if (scene->finish == SceneFinish::Choice) {
    finish = [this, id = scene->choice] { show_route_choice(id); };
  }
  show_dialogue(scene_dialogue_id(*scene, run_), scene_lines(*scene, run_), std::move(finish));
}

void GameController::show_route_choice(RouteChoiceId id) {
  if (run_ended_) return;
  const RouteChoice& c = route_choice(id);
  show_event(std::string(content::text(c.title)), content::pick(c.text, run_),
             choice_list(route_event_choice(c, 0), route_event_choice(c, 1)));
}

void GameController::finish_dialogue_item(const std::string& item) {
  if (run_ended_) return;
  if (!has_item(run_, item)) add_item(item);
  end_step({});
}

void GameController::trigger_active_npc_dialogue() {
  const MorningVisit* v = morning_visit(run_);
  if (!v) return;
  run_.set_flag(flag_npc_visit_day(run_.day), true);
  show_dialogue(dialogue_id_of_day(v->id, run_.day), spoken_lines(v->lines, run_));
}

}  // namespace greylamp
