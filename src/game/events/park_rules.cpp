#include "events/park_rules.h"

#include <fmt/format.h>

#include <algorithm>

#include "game_controller.h"

namespace greylamp {

const std::vector<ParkRule>& park_rules() {
  static const std::vector<ParkRule> PARK_RULES{
      {"no_name", "不要说出真名",
       "广播念到你的名字时，不要答应。谁答应了，谁就会被写进名册。",
       "广播又念了一遍你的名字。你咬住舌尖，一声不吭。名册上正在洇开的墨迹，慢慢停住了。", "", true},
      {"bed_count", "熄灯后不要数床位",
       "熄灯以后，永远不要确认宿舍里有几张床。多出来的那张床，会记住看过它的人。",
       "你闭着眼睛一直熬到天亮。从那以后，第十六张床再也没有出现在你的梦里。", "", true},
      {"lamp_shadow", "避开探照灯",
       "探照灯找的是影子，不是脸。影子被完整照亮十秒，就会被带走。",
       "你贴着墙根，把影子收进暗处。光从你的脚边滑了过去。", "", true},
      {"strange_food", "陌生食物不能带走",
       "食堂里凭空出现的饭，必须当场吃完。谁把它带出门，谁就会和那份饥饿一起被记住。",
       "你把那碗饭留在了桌上。一个纸人走过来，头也不抬地把碗端走了。", "", true},
      {"blind_paper", "没画眼睛的纸人看不见你",
       "墙上有人写着：没画眼睛的纸人看不见你。那行字的墨看上去还是湿的。", "",
       "你在那个没画眼睛的纸人面前站定。它慢慢抬起脸，叫出了你的名字。", false},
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
  log(fmt::format("[color=#765f72]发现园区规则：{}。[/color]", rule->title));
  archive_add("规则", std::string(rule->title), std::string(rule->text));
}

void GameController::verify_rule(const std::string& id) {
  const ParkRule* rule = find_rule(id);
  if (!rule) return;
  if (rule->is_true) {
    run_.set_flag(flag_rule_verified(id), true);
    effect({{Stat::Sanity, 3}});
    log(fmt::format("[color=#65785f]规则已验证：{}[/color] {}", rule->title, rule->true_text));
  } else {
    run_.set_flag(flag_rule_false(id), true);
    effect({{Stat::Sanity, -5}, {Stat::Pollution, 4}});
    log(fmt::format("[color=#9d3e43]规则已证伪：{}[/color] {}", rule->title, rule->false_text));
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
  EventChoice note("记进旧手机");
  note.discover_rule = id;
  note.effects = {{Stat::Sanity, 2}};
  note.log = "你把这条规则一字一句记进旧手机。在弄清楚之前，先照着它做。";
  EventChoice test("当场验证规则");
  test.discover_rule = id;
  test.verify_rule = id;
  test.effects = {{Stat::Sanity, -2}};
  test.log = "你决定现在就试一试。拿来验证的，是你自己的安危。";
  show_event(fmt::format("园区规则 · {}", rule->title), std::string(rule->text), choice_list(std::move(note), std::move(test)));
}

}  // namespace greylamp
