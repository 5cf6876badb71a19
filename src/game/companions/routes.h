#pragma once
// The companions' routes as rows: the scene a talk plays at each trust value, the two-way
// choices that hand over the route items, and the unprompted morning visits. The talks
// themselves (companions/talks.cpp) only read these tables; their words are in
// content/people/.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/companions.h"
#include "content/content.h"
#include "core/flags.h"
#include "core/run_state.h"
#include "core/stats.h"
#include "events/event_choice.h"
#include "meta/meta_progress.h"

namespace greylamp {

enum class RouteChoiceId : std::uint8_t {
  XiaomanLetter,
  LaochenKey,
  LaochenTruth,
  LaochenFinal,
  AyuPipe,
  AyuName,
  AyuFinal,
};

struct RouteOption {
  content::TextId label;
  StatChanges effects;
  int trust = 0;  // for the route's companion, capped at their maximum
  content::TextId log;
  content::TextId reply;  // the companion's one line after it
  std::string_view mood;  // the reply's
  std::optional<FlagKey> flag = std::nullopt;  // set true by this option alone, for what comes later
};

struct RouteChoice {
  RouteChoiceId id;
  Companion who;
  content::TextId title;
  content::ListId text;  // the page: its first variant that holds for the run
  std::vector<std::string_view> items;  // given by both options, never a second copy
  std::vector<FlagKey> flags;           // set true by both options
  std::array<RouteOption, 2> options;
};

const RouteChoice& route_choice(RouteChoiceId id);
// The option as the event modal takes it.
EventChoice route_event_choice(const RouteChoice& choice, std::size_t option);

// What a talk plays once trust has moved.
enum class SceneFinish : std::uint8_t { None, Item, Choice };

struct TalkScene {
  Companion who;
  int trust;  // the value that plays it; 0 for "any other value"
  // Matched against the value after a relic's extra trust instead of the talk's own step.
  bool after_relic;
  std::string_view id;  // the dialogue id; "%d" takes the day
  content::ListId lines;
  // Plays only while this flag is unset, and sets it (a flag that is only set has `gate` false).
  std::optional<FlagKey> flag;
  bool gate;
  StatChanges effects;  // applied before the scene
  SceneFinish finish;
  std::string_view item;          // with SceneFinish::Item
  RouteChoiceId choice{};         // with SceneFinish::Choice
};

// The scene a talk plays: `stage` is trust after the talk's own step, `raised` after the
// relic's. Null when the route has nothing for that value.
const TalkScene* talk_scene(Companion who, int stage, int raised, const RunState& run);
// The scene's lines whose condition holds, with the run's facts filled in (the repeat scene
// names the locked plan as {plan}).
std::vector<DialogueLine> scene_lines(const TalkScene& scene, const RunState& run);
// Spoken lines of content/ as the dialogue takes them, those whose condition holds.
std::vector<DialogueLine> spoken_lines(content::ListId lines, const RunState& run);
std::string scene_dialogue_id(const TalkScene& scene, const RunState& run);
// An id of the tables with its "%d" filled in by the day.
std::string dialogue_id_of_day(std::string_view id, int day);

// A talk's closing log line, and the relic's when it spends its bonus.
std::string_view talk_log(Companion who);

struct TrustRelic {
  Companion who;
  std::string_view relic;
  FlagKey used;
  Stat stat;
  std::array<int, 3> by_level;  // the stat's gain at relic levels 1, 2, 3
  content::TextId log;
};
const TrustRelic* trust_relic(Companion who);

struct MorningVisit {
  std::string_view id;  // "%d" takes the day
  content::ListId lines;
  bool (*when)(const RunState&);
};
// The first visit whose condition holds today, or null (never on day 1, once a day).
const MorningVisit* morning_visit(const RunState& run);

// The secret trades the player could make now, in menu order (companions/support.cpp).
std::vector<std::string_view> possible_secret_trades(const RunState& run);

// The route carried to its end: trust at its maximum and the route's own milestone.
bool route_finished(const RunState& run, Companion who);
// The companion panel's goal line.
std::string_view companion_goal(const RunState& run, Companion who);

}  // namespace greylamp
