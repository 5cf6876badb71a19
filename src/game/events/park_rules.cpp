#include "events/park_rules.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "game_controller.h"

namespace greylamp {

const std::vector<ParkRule>& park_rules() {
  // The texts are read once, here: the task record and the archive keep views of them. What
  // testing a rule shows is its true text when it holds, its false text when it does not.
  const auto rule = [](std::string_view id, content::TextId title, content::TextId text, content::TextId on_test,
                       bool is_true) {
    const std::string_view shown = content::text(on_test);
    return ParkRule{id, content::text(title), content::text(text), is_true ? shown : std::string_view{},
                    is_true ? std::string_view{} : shown, is_true};
  };
  static const std::vector<ParkRule> PARK_RULES{
      rule("no_name", tx::park_rules::no_name::title, tx::park_rules::no_name::text, tx::park_rules::no_name::on_test,
           true),
      rule("bed_count", tx::park_rules::bed_count::title, tx::park_rules::bed_count::text,
           tx::park_rules::bed_count::on_test, true),
      rule("lamp_shadow", tx::park_rules::lamp_shadow::title, tx::park_rules::lamp_shadow::text,
           tx::park_rules::lamp_shadow::on_test, true),
      rule("strange_food", tx::park_rules::strange_food::title, tx::park_rules::strange_food::text,
           tx::park_rules::strange_food::on_test, true),
      rule("blind_paper", tx::park_rules::blind_paper::title, tx::park_rules::blind_paper::text,
           tx::park_rules::blind_paper::on_test, false),
  };
  return PARK_RULES;
}

const ParkRule* find_rule(std::string_view id) {
  for (const auto& r : park_rules())
    if (r.id == id) return &r;
  return nullptr;
}

const ParkRule* rule_clue_for_action(std::string_view action) {
  static constexpr std::pair<std::string_view, std::string_view> CLUES[] = {
      {"bed", "bed_count"}, {"radio", "no_name"}, {"watch", "lamp_shadow"},
      {"kitchen", "strange_food"}, {"pipe", "blind_paper"}};
  for (const auto& [a, r] : CLUES)
    if (a == action) return find_rule(r);
  return nullptr;
}

void GameController::discover_rule(const std::string& id) {
  const ParkRule* rule = find_rule(id);
  if (!rule) return;
  if (run_.flag_list_has(flag::known_rules, id)) return;
  auto known = run_.flag_list(flag::known_rules);
  known.push_back(id);
  run_.set_flag(flag::known_rules, known);
  log(content::fill(tx::park_rules::log::discovered, {{"title", rule->title}}));
  archive_add(std::string(tx::park_rules::archive::key), std::string(rule->title), std::string(rule->text));
}

void GameController::verify_rule(const std::string& id) {
  const ParkRule* rule = find_rule(id);
  if (!rule) return;
  if (rule->is_true) {
    run_.set_flag(flag_rule_verified(id), true);
    effect({{Stat::Sanity, 3}});
    log(content::fill(tx::park_rules::log::verified, {{"title", rule->title}, {"text", rule->true_text}}));
  } else {
    run_.set_flag(flag_rule_false(id), true);
    effect({{Stat::Sanity, -5}, {Stat::Pollution, 4}});
    log(content::fill(tx::park_rules::log::disproved, {{"title", rule->title}, {"text", rule->false_text}}));
  }
}

int verified_rule_count(const RunState& run) {
  int n = 0;
  for (const auto& id : run.flag_list(flag::known_rules))
    if (run.flag_bool(flag_rule_verified(id))) ++n;
  return n;
}

void GameController::maybe_rule_clue(const std::string& action) {
  if (choice_open_ || dialogue_open_ || run_ended_) return;
  if (const ParkRule* rule = rule_clue_for_action(action)) {
    show_rule_clue(std::string(rule->id));
    return;
  }
  // The pipe and the radio open their own events the first time and are done after it, so
  // their clues would never come. The wet writing is by the dormitory pipes, and it waits
  // for a rest once they have been looked at; the name rule comes at the workbench, among
  // the dolls that turn at a name, once the first count has called yours.
  if (action == "rest" && run_.flag_bool(flag::pipe_examined)) show_rule_clue("blind_paper");
  else if (action == "practice" && run_.flag_bool(flag::day3_inspection)) show_rule_clue("no_name");
}

void GameController::show_rule_clue(const std::string& id) {
  const ParkRule* rule = find_rule(id);
  if (!rule) return;
  if (run_.flag_list_has(flag::known_rules, id)) return;
  EventChoice note(std::string(content::text(tx::park_rules::clue::choices::write_down::label)));
  note.discover_rule = id;
  note.effects = {{Stat::Sanity, 2}};
  note.log = content::text(tx::park_rules::clue::choices::write_down::log);
  EventChoice test(std::string(content::text(tx::park_rules::clue::choices::test::label)));
  test.discover_rule = id;
  test.verify_rule = id;
  test.effects = {{Stat::Sanity, -2}};
  test.log = content::text(tx::park_rules::clue::choices::test::log);
  show_event(content::fill(tx::park_rules::clue::title, {{"title", rule->title}}), std::string(rule->text),
             choice_list(std::move(note), std::move(test)));
}

}  // namespace greylamp
