#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "actions/locations.h"
#include "core/difficulty.h"
#include "core/lists.h"
#include "game_controller.h"

namespace greylamp {

void GameController::act(const std::string& id) {
  clear_pending_action_result();
  const bool dangerous = is_dangerous_investigation(id);
  if (identity_name() == "可疑员工" && dangerous &&
      run_.flag_int("identity_check_cleared_day", -1) != run_.day) {
    show_identity_check(id);
    return;
  }
  if (const std::string reason = action_time_reason(id); !reason.empty()) {
    show_action_blocked(fmt::format("当前时段无法进行：{}。你可以先完成其他行动，稍后再来。", reason));
    return;
  }
  if (run_.stat("怀疑") >= 75 && dangerous) {
    show_action_blocked("主管正在严密监视你，暂时无法进行这个危险行动。先降低怀疑再回来。");
    return;
  }
  if (is_action_banned(id)) {
    show_action_blocked("主管今日明令禁止这个行动。禁令会在明天重新变化。");
    return;
  }
  if (is_action_completed(id)) {
    show_action_blocked(is_daily_action_done(id) ? "今天已经做过这个行动，明天可以再次进行。"
                                                 : "这项调查已经完成，这里暂时没有新的线索。");
    return;
  }
  const int hours = action_hours(id);
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (hours >= 2 && run_.stat("饱腹") < d.hunger_limit && id != "rest") {
    show_action_blocked("你饿得发抖，必须先补充饱腹，才能进行重体力行动。");
    return;
  }
  if (hours > 0 && run_.hour + hours > 22) {
    show_action_blocked("时间太晚，无法在22:00前完成这个行动。请结束今天，或选择耗时更短的行动。");
    return;
  }
  const json before = capture_result_state();

  // Refusals that end the action before anything happens.
  if (id == "rest" && run_.rest_uses_today >= d.rest_limit) {
    show_action_blocked("今天的休息次数已经用完，继续休息也无法恢复体力。");
    return;
  }
  if (id == "practice" && run_.stat("体力") < 13) {
    show_action_blocked("体力不足，无法继续练习。请先休息或使用恢复道具。");
    return;
  }
  if (id == "heal" && run_.coins < price(90, false, true)) {
    const int p = price(90, false, true);
    show_action_blocked(fmt::format("治疗需要 {} 冥币，你还差 {} 冥币。", p, p - run_.coins));
    return;
  }
  if (id == "swap_material" && run_.stat("体力") < 15) {
    show_action_blocked("体力不足，无法搬动整捆纸料。请先休息或使用恢复道具。");
    return;
  }
  if (id == "bribe" && run_.coins < bribe_price()) {
    const int p = bribe_price();
    show_action_blocked(fmt::format("贿赂守卫需要 {} 冥币，你还差 {} 冥币。", p, p - run_.coins));
    return;
  }

  static const std::map<std::string, void (GameController::*)()> HANDLERS{
      {"rest", &GameController::rest},           {"practice", &GameController::practice},
      {"kitchen", &GameController::kitchen},     {"listen", &GameController::listen},
      {"watch", &GameController::watch},         {"heal", &GameController::heal},
      {"work", &GameController::work},           {"food_shop", &GameController::food_shop},
      {"medicine_shop", &GameController::medicine_shop},
      {"swap_material", &GameController::swap_material}, {"bribe", &GameController::bribe},
      {"bed", &GameController::bed},             {"roster", &GameController::roster},
      {"warehouse", &GameController::warehouse}, {"locker", &GameController::locker},
      {"hill", &GameController::hill},           {"worship", &GameController::worship},
      {"pipe", &GameController::pipe},           {"archive", &GameController::archive},
      {"diagnose", &GameController::diagnose},   {"gather", &GameController::gather},
      {"guard_log", &GameController::guard_log}, {"monitors", &GameController::monitors},
      {"radio", &GameController::radio},         {"guard_locker", &GameController::guard_locker},
  };
  if (auto it = HANDLERS.find(id); it != HANDLERS.end()) {
    (this->*(it->second))();
  } else if (id == "talk" || id == "talk_laochen" || id == "talk_ayu" || id == "escape") {
    // Companion talks and the escape belong to systems the game does not have yet.
    platform_.warn(fmt::format("greylamp: the action \"{}\" is not available in this build", id));
    toast("这件事现在还做不到");
    return;
  } else {
    platform_.warn(fmt::format("greylamp: unknown action \"{}\"", id));
    return;
  }

  if (id != "work") check_daily_opportunity(id);
  if (dangerous) change_identity(-4, "进行危险调查");
  maybe_random_event(id);
  maybe_rule_clue(id);
  update_ui();
  check_fail();
  if (screen_.modal.visible && !screen_.dialogue.visible && !screen_.ending.visible) {
    pending_action_result_before_ = before;
    return;  // saved once the open event is resolved
  }
  show_mobile_action_result(id, before);
  save_game();
}

json GameController::capture_result_state() const {
  json stats = json::object();
  for (std::size_t i = 0; i < STAT_KEYS.size(); ++i) stats[std::string(STAT_KEYS[i])] = run_.stats[i];
  return json{{"hour", run_.hour},
              {"coins", run_.coins},
              {"stats", stats},
              {"items", run_.items},
              {"affection", run_.affection},
              {"laochen_affection", run_.laochen_affection},
              {"ayu_affection", run_.ayu_affection},
              {"feedback_count", screen_.feedback_messages.size()}};
}

std::vector<std::string> GameController::result_change_lines(const json& before) const {
  std::vector<std::string> lines;
  const auto signed_text = [](int d) { return fmt::format("{}{}", d > 0 ? "＋" : "－", std::abs(d)); };
  const auto whole = [](const json& v) { return whole_int(v, -1'000'000'000, 1'000'000'000, 0); };
  const int hours = run_.hour - whole(member(before, "hour"));
  if (hours > 0) lines.push_back(fmt::format("耗时 {} 小时", hours));
  if (const int d = run_.coins - whole(member(before, "coins")); d != 0)
    lines.push_back(fmt::format("冥币 {}", signed_text(d)));
  for (std::size_t i = 0; i < STAT_KEYS.size(); ++i) {
    const std::string key(STAT_KEYS[i]);
    const int d = run_.stats[i] - whole_int(member(member(before, "stats"), key.c_str()), 0, 100, run_.stats[i]);
    if (d != 0) lines.push_back(fmt::format("{} {}", key, signed_text(d)));
  }
  const std::pair<const char*, int> trust[] = {{"小满信任", run_.affection - whole(member(before, "affection"))},
                                               {"老陈信任", run_.laochen_affection - whole(member(before, "laochen_affection"))},
                                               {"阿玉信任", run_.ayu_affection - whole(member(before, "ayu_affection"))}};
  for (const auto& [name, d] : trust)
    if (d != 0) lines.push_back(fmt::format("{} {}", name, signed_text(d)));
  std::map<std::string, int> counts;  // sorted by character code
  for (const auto& item : string_list(member(before, "items"))) --counts[item];
  for (const auto& item : run_.items) ++counts[item];
  for (const auto& [name, d] : counts)
    if (d != 0) lines.push_back(fmt::format("{} {}", name, signed_text(d)));
  return lines;
}

std::string GameController::result_feedback_text(const json& before, const std::string& fallback) const {
  const auto& all = screen_.feedback_messages;
  const std::size_t from =
      std::min<std::size_t>(all.size(), std::size_t(whole_number(member(before, "feedback_count"), 0, 1'000'000'000, 0)));
  std::string logged;
  for (std::size_t i = from; i < all.size(); ++i) logged += (logged.empty() ? "" : "\n") + all[i];
  const auto first = logged.find_first_not_of(" \n");
  logged = first == std::string::npos ? "" : logged.substr(first, logged.find_last_not_of(" \n") - first + 1);
  if (logged.empty()) logged = fallback;
  const auto lines = result_change_lines(before);
  if (lines.empty()) return logged;
  std::string joined;
  for (const auto& l : lines) joined += (joined.empty() ? "" : " ｜ ") + l;
  return fmt::format("{}\n\n[color=#8a6028][b]本次变化[/b][/color]\n{}", logged, joined);
}

std::string GameController::action_title(const std::string& id) const {
  for (const auto& l : locations())
    for (const auto& a : l.actions)
      if (a.id == id) return std::string(a.label);
  return "行动";
}

void GameController::show_mobile_action_result(const std::string& id, const json& before) {
  if (!mobile_ || screen_.modal.visible || screen_.dialogue.visible || screen_.ending.visible ||
      screen_.story.visible)
    return;
  show_event(fmt::format("{} · 行动结果", action_title(id)), result_feedback_text(before, "你完成了这次行动。"),
             {{"继续", false, {}, CancelEvent{}}});
}

void GameController::show_mobile_choice_result(const EventChoice& choice, const json& before) {
  if (!mobile_ || screen_.dialogue.visible || screen_.ending.visible || screen_.story.visible) return;
  const std::string name = choice.text.empty() ? "这次选择" : first_line(choice.text);
  show_event("选择结果", result_feedback_text(before, fmt::format("你选择了：{}。", name)),
             {{"继续", false, {}, CancelEvent{}}});
}

}  // namespace greylamp
