/*
 * Holds the companions' story tables and the lookups that read them against a run. A talk first
 * finds its scene by companion and trust, then takes the scene's lines and id; a scene that
 * finishes with a choice names a row of the choice table, whose options are turned into event
 * choices. Relic bonuses, morning visits, finished routes and goal lines are answered by the same
 * kind of lookup. Nothing here changes the run: the functions return rows, text or choices for the
 * caller to apply. In the scene and visit tables the order of the rows matters, since the first
 * match wins.
 */
#include "companions/routes.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/difficulty.h"
#include "escape/plans.h"
#include "meta/relics.h"

namespace greylamp {

namespace {

// Each companion keeps a voice: 小满 young and guarded, 老陈 short and worn out by waiting,
// 阿玉 careful and kind. None of them says what WORLD keeps open: her real name, his son's
// fate, what she is made of.
const std::vector<RouteChoice>& route_choices() {
  // Items and flags listed on a row come with both options, so neither answer can cost the player
  // a route item; only effects, trust, log and reply differ. The last option of AyuFinal also sets
  // a flag of its own, ayu_leads. XiaomanLetter lists no flags because its scene row below carries
  // flag::letter. The row for the letter stays first, as route_choice() falls back to it.
  static const std::vector<RouteChoice> CHOICES{
      {RouteChoiceId::XiaomanLetter, Companion::Xiaoman, tx::xiaoman::letter::title, tx::xiaoman::letter::text,
       {tx::items::xiaoman_letter::key},
       {},
       {{{tx::xiaoman::letter::choices::promise::label, {}, 1,
          tx::xiaoman::letter::choices::promise::log,
          tx::xiaoman::letter::choices::promise::reply, "warm"},
         {tx::xiaoman::letter::choices::ask_why::label, {{Stat::Sanity, -4}}, 0,
          tx::xiaoman::letter::choices::ask_why::log,
          tx::xiaoman::letter::choices::ask_why::reply, "abnormal"}}}},

      {RouteChoiceId::LaochenKey, Companion::Laochen, tx::laochen::guard_room::title, tx::laochen::guard_room::text,
       {tx::items::guard_key::key},
       {flag::old_guard_room},
       {{{tx::laochen::guard_room::choices::go_and_see::label, {}, 0,
          tx::laochen::guard_room::choices::go_and_see::log,
          tx::laochen::guard_room::choices::go_and_see::reply, "alert"},
         {tx::laochen::guard_room::choices::let_go::label, {{Stat::Sanity, -3}}, 0,
          tx::laochen::guard_room::choices::let_go::log,
          tx::laochen::guard_room::choices::let_go::reply, "uneasy"}}}},

      {RouteChoiceId::LaochenTruth, Companion::Laochen, tx::laochen::truth::title, tx::laochen::truth::text,
       {tx::items::transfer_record::key},
       {flag::son_signature},
       {{{tx::laochen::truth::choices::hand_over::label, {}, 1,
          tx::laochen::truth::choices::hand_over::log,
          tx::laochen::truth::choices::hand_over::reply, "uneasy"},
         {tx::laochen::truth::choices::forgery::label, {{Stat::Suspicion, 5}}, 0,
          tx::laochen::truth::choices::forgery::log,
          tx::laochen::truth::choices::forgery::reply, "alert"}}}},

      {RouteChoiceId::LaochenFinal, Companion::Laochen, tx::laochen::final::title, tx::laochen::final::text,
       {tx::items::master_key::key},
       {flag::laochen_ready},
       {{{tx::laochen::final::choices::come_along::label, {}, 0,
          tx::laochen::final::choices::come_along::log,
          tx::laochen::final::choices::come_along::reply, "warm"},
         {tx::laochen::final::choices::hold_them_off::label, {}, 0,
          tx::laochen::final::choices::hold_them_off::log,
          tx::laochen::final::choices::hold_them_off::reply, "calm"}}}},

      {RouteChoiceId::AyuPipe, Companion::Ayu, tx::ayu::pipe::title, tx::ayu::pipe::text,
       {tx::items::listening_blueprint::key},
       {flag::listen_pipe},
       {{{tx::ayu::pipe::choices::take_plan::label, {}, 0,
          tx::ayu::pipe::choices::take_plan::log,
          tx::ayu::pipe::choices::take_plan::reply, "warm"},
         {tx::ayu::pipe::choices::ask_why::label, {}, 1,
          tx::ayu::pipe::choices::ask_why::log,
          tx::ayu::pipe::choices::ask_why::reply, "warm"}}}},

      {RouteChoiceId::AyuName, Companion::Ayu, tx::ayu::name_paper::title, tx::ayu::name_paper::text,
       {tx::items::ayu_name_paper::key},
       {flag::ayu_name_paper},
       {{{tx::ayu::name_paper::choices::keep_it::label, {}, 0,
          tx::ayu::name_paper::choices::keep_it::log,
          tx::ayu::name_paper::choices::keep_it::reply, "warm"},
         {tx::ayu::name_paper::choices::not_an_order::label, {}, 1,
          tx::ayu::name_paper::choices::not_an_order::log,
          tx::ayu::name_paper::choices::not_an_order::reply, "alert"}}}},

      {RouteChoiceId::AyuFinal, Companion::Ayu, tx::ayu::final::title, tx::ayu::final::text,
       {tx::items::waste_channel_tag::key, tx::items::ayu_paper_heart::key},
       {flag::ayu_ready},
       {{{tx::ayu::final::choices::take_heart::label, {}, 0,
          tx::ayu::final::choices::take_heart::log,
          tx::ayu::final::choices::take_heart::reply, "warm"},
         {tx::ayu::final::choices::lead_the_way::label, {{Stat::Suspicion, 6}}, 0,
          tx::ayu::final::choices::lead_the_way::log,
          tx::ayu::final::choices::lead_the_way::reply, "alert", flag::ayu_leads}}}},
  };
  return CHOICES;
}

// The chain of each route by the trust a talk reaches.
const std::vector<TalkScene>& talk_scenes() {
  // Rows with an exact trust value must stand before a companion's row with trust 0, which matches
  // any value and would hide them. Only 小满 has such a row, so her talks always find a scene, while
  // the other two have none outside trust 1 to 4. Rows that do not finish with a choice still hold
  // a choice value, the enum's first, XiaomanLetter, so `finish` has to be checked before `choice`
  // is read.
  static const std::vector<TalkScene> SCENES{
      {Companion::Xiaoman, 1, false, "xiaoman_1", tx::xiaoman::first::scene, std::nullopt, false, {}, SceneFinish::None,
       "", {}},
      {Companion::Xiaoman, 2, true, "xiaoman_letter", tx::xiaoman::letter::scene, flag::letter, true, {},
       SceneFinish::Choice, "", RouteChoiceId::XiaomanLetter},
      {Companion::Xiaoman, 0, false, "xiaoman_repeat_%d", tx::xiaoman::repeat::scene, std::nullopt, false, {},
       SceneFinish::None, "", {}},

      {Companion::Laochen, 1, false, "laochen_1", tx::laochen::first::scene, std::nullopt, false, {}, SceneFinish::Item,
       tx::items::repair_map::key, {}},
      {Companion::Laochen, 2, false, "laochen_key", tx::laochen::guard_room::scene, std::nullopt, false, {},
       SceneFinish::Choice, "", RouteChoiceId::LaochenKey},
      {Companion::Laochen, 3, false, "laochen_truth", tx::laochen::truth::scene, flag::son_signature, false, {},
       SceneFinish::Choice, "", RouteChoiceId::LaochenTruth},
      {Companion::Laochen, 4, false, "laochen_final", tx::laochen::final::scene, flag::laochen_ready, true, {},
       SceneFinish::Choice, "", RouteChoiceId::LaochenFinal},

      {Companion::Ayu, 1, false, "ayu_1", tx::ayu::meal::scene, std::nullopt, false, {{Stat::Satiety, 18}},
       SceneFinish::None, "", {}},
      {Companion::Ayu, 2, false, "ayu_pipe", tx::ayu::pipe::scene, flag::listen_pipe, false, {}, SceneFinish::Choice,
       "", RouteChoiceId::AyuPipe},
      {Companion::Ayu, 3, false, "ayu_name", tx::ayu::name_paper::scene, flag::ayu_name_paper, false, {},
       SceneFinish::Choice, "", RouteChoiceId::AyuName},
      {Companion::Ayu, 4, false, "ayu_final", tx::ayu::final::scene, flag::ayu_ready, true, {}, SceneFinish::Choice, "",
       RouteChoiceId::AyuFinal},
  };
  return SCENES;
}

// 小满's first goal names the run's own number of days, in the difficulty's order.
std::string_view escape_goal(const Difficulty& difficulty) {
  // Sized and ordered by DIFFICULTIES; a change of order there has to be repeated here, or a run
  // is told another difficulty's goal.
  static constexpr std::array<content::TextId, DIFFICULTIES.size()> GOALS{
      tx::xiaoman::goals::escape::survival, tx::xiaoman::goals::escape::nightmare,
      tx::xiaoman::goals::escape::despair};
  // The index is the distance from the start of DIFFICULTIES, so the argument must be a reference
  // to an element of that array. A copy of a Difficulty would give a meaningless index.
  return content::text(GOALS[std::size_t(&difficulty - DIFFICULTIES.data())]);
}

// These four are plain functions so that the visit table can hold their addresses. The bounds
// differ in kind: Yang 30 is not yet low, while Suspicion 60 and Pollution 50 already count.
bool low_yang(const RunState& run) { return run.stat(Stat::Yang) < 30; }
bool watched(const RunState& run) { return run.stat(Stat::Suspicion) >= 60; }
bool polluted(const RunState& run) { return run.stat(Stat::Pollution) >= 50; }
// Covers the last three days: with a max_day of 10 it holds from day 8 on.
bool last_days(const RunState& run) { return run.day >= difficulty_data(run.difficulty).max_day - 2; }

}  // namespace

// Searches by id rather than using the enum as an index, so the rows need not follow the enum's
// order. An id without a row gets the first one, and the caller never has to test for a missing
// row.
const RouteChoice& route_choice(RouteChoiceId id) {
  for (const auto& c : route_choices())
    if (c.id == id) return c;
  return route_choices().front();
}

// Merges what the row gives in either case with what the chosen option adds. For LaochenTruth,
// option 0 carries the transfer record, the son_signature flag and 1 trust; option 1 carries the
// same record and flag but 5 suspicion in place of the trust.
EventChoice route_event_choice(const RouteChoice& choice, std::size_t option) {
  // There are two options, so any index above 1 is read as the second instead of running past the
  // array.
  const RouteOption& o = choice.options[std::min<std::size_t>(option, 1)];
  EventChoice c(std::string(content::text(o.label)));
  c.effects = o.effects;
  // Trust goes to the companion of the row, never to another one.
  c.trust_of(choice.who) = o.trust;
  for (auto item : choice.items) c.items.emplace_back(item);
  for (const FlagKey key : choice.flags) c.set_flags.emplace_back(key, true);
  if (o.flag) c.set_flags.emplace_back(*o.flag, true);
  c.log = std::string(content::text(o.log));
  c.dialogue_response =
      DialogueLine{std::string(companion(choice.who).key), std::string(content::text(o.reply)), std::string(o.mood)};
  return c;
}

// Walks the table in order and returns the first row that passes every test. For 小满 with both
// values at 2, the letter scene plays while flag::letter is unset; once it is set, that row is
// passed over and the repeat scene is found. The pointer leads into the static table, so it stays
// valid and must not be freed.
const TalkScene* talk_scene(Companion who, int stage, int raised, const RunState& run) {
  for (const auto& s : talk_scenes()) {
    if (s.who != who) continue;
    // Each row chooses which of the two trust values it is compared with; trust 0 skips the
    // comparison.
    if (s.trust != 0 && s.trust != (s.after_relic ? raised : stage)) continue;
    // Only gated rows are closed by their flag. A row such as laochen_truth names a flag with
    // `gate` false and can play again although the flag is set.
    if (s.gate && s.flag && run.flag_bool(*s.flag)) continue;
    return &s;
  }
  return nullptr;
}

// Keeps the order of the list and copies speaker, text and mood into strings of their own, so the
// result can be changed freely, as scene_lines() does.
std::vector<DialogueLine> spoken_lines(content::ListId lines, const RunState& run) {
  std::vector<DialogueLine> out;
  for (const content::ListItem* line : content::holding(lines, run))
    out.push_back({std::string(line->speaker), content::item_text(*line, run), std::string(line->mood)});
  return out;
}

// Filters the lines by their conditions first and fills in the plan name afterwards, on the
// copies, leaving the content tables untouched.
std::vector<DialogueLine> scene_lines(const TalkScene& scene, const RunState& run) {
  std::vector<DialogueLine> out = spoken_lines(scene.lines, run);
  // The line naming the locked plan is spoken while the plan flag is set (its condition); an id
  // no plan has, as a hand-edited save may hold, is named as it stands.
  const EscapePlan* plan = find_plan(run.flag_view(flag::escape_plan));
  const std::string plan_name = plan ? fmt::format("{}", plan->name) : run.flag_text(flag::escape_plan);
  for (DialogueLine& l : out) l.text = content::fill(l.text, {{"plan", plan_name}});
  return out;
}

// Turns "xiaoman_repeat_%d" on day 4 into "xiaoman_repeat_4", which gives a repeating scene a
// separate id for each day. Only the first "%d" is replaced, and an id without one comes back
// unchanged.
std::string dialogue_id_of_day(std::string_view id, int day) {
  std::string out(id);
  if (const auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(day));
  return out;
}

std::string scene_dialogue_id(const TalkScene& scene, const RunState& run) { return dialogue_id_of_day(scene.id, run.day); }

std::string_view talk_log(Companion who) {
  switch (who) {
    case Companion::Xiaoman: return content::text(tx::xiaoman::talk::log);
    case Companion::Laochen: return content::text(tx::laochen::talk::log);
    case Companion::Ayu: return content::text(tx::ayu::talk::log);
  }
  // Reached only by a value outside the enum, since each companion returns above. A new companion
  // needs a case of its own here, or its talks log an empty line.
  return {};
}

// 老陈 has no such relic, so the result is null for him and callers have to check it. The gains per
// level come from the relic's own definition, which keeps the two from drifting apart.
const TrustRelic* trust_relic(Companion who) {
  static const std::array<TrustRelic, 2> RELICS{{
      {Companion::Xiaoman, FADED_BUTTERFLY.relic, flag::paper_butterfly_used, Stat::Sanity, FADED_BUTTERFLY.gain,
       tx::xiaoman::relic::log},
      {Companion::Ayu, WARM_HEART.relic, flag::warm_heart_used, Stat::Yang, WARM_HEART.gain, tx::ayu::relic::log},
  }};
  for (const auto& r : RELICS)
    if (r.who == who) return &r;
  return nullptr;
}

const MorningVisit* morning_visit(const RunState& run) {
  // The order is the priority when several conditions hold: with Yang at 20 and Suspicion at 70,
  // the care visit is chosen and the warning is not.
  static const std::array<MorningVisit, 4> VISITS{{
      {"xiaoman_care_%d", tx::xiaoman::visits::care, &low_yang},
      {"laochen_warning_%d", tx::laochen::visits::watched, &watched},
      {"ayu_warning_%d", tx::ayu::visits::polluted, &polluted},
      {"final_warning_%d", tx::xiaoman::visits::last_days, &last_days},
  }};
  // The day's flag is only read here. Whoever plays the visit has to set it, otherwise the same
  // visit is offered again that day.
  if (run.day <= 1 || run.flag_bool(flag_npc_visit_day(run.day))) return nullptr;
  for (const auto& v : VISITS)
    if (v.when(run)) return &v;
  return nullptr;
}

// Trust alone is not enough, as the route's flag must be set too. The numbers 3, 4 and 4 repeat
// trust_max in COMPANIONS and have to change along with it. 小满's milestone is flag::truth, which
// none of the tables above names.
bool route_finished(const RunState& run, Companion who) {
  switch (who) {
    case Companion::Xiaoman: return run.trust_of(who) >= 3 && run.flag_bool(flag::truth);
    case Companion::Laochen: return run.trust_of(who) >= 4 && run.flag_bool(flag::laochen_ready);
    case Companion::Ayu: return run.trust_of(who) >= 4 && run.flag_bool(flag::ayu_ready);
  }
  return false;
}

// The goal changes at the trust value whose scene opens the next part: 2 for 老陈, where the guard
// room scene plays, and 3 for 阿玉, where the name paper scene plays. At trust 2 阿玉 still shows the
// goal about trust.
std::string_view companion_goal(const RunState& run, Companion who) {
  switch (who) {
    case Companion::Laochen:
      return content::text(run.trust_of(who) >= 2 ? tx::laochen::goals::son : tx::laochen::goals::trust);
    case Companion::Ayu:
      return content::text(run.trust_of(who) >= 3 ? tx::ayu::goals::name_paper : tx::ayu::goals::trust);
    case Companion::Xiaoman:
      // 小满's goal follows the letter's flag, not her trust, so it stays on the escape until that
      // flag is set.
      return run.flag_bool(flag::letter) ? content::text(tx::xiaoman::goals::letter)
                                         : escape_goal(difficulty_data(run.difficulty));
  }
  return {};
}

}  // namespace greylamp
