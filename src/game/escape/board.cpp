#include <fmt/format.h>

#include "escape/plans.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

std::string plan_name(const std::string& id, const char* none) {
  const EscapePlan* p = find_plan(id);
  return p ? std::string(p->name) : std::string(none);
}

}  // namespace

void GameController::show_escape_board() {
  if (run_ended_ || story_open_) return;
  const std::string main = run_.flag_text(flag::escape_plan);
  const std::string backup = run_.flag_text(flag::backup_plan);
  const bool both = find_plan(main) && find_plan(backup);
  std::vector<EventChoice> choices;
  choices.reserve(escape_plans().size() + 1);
  for (const auto& p : escape_plans()) {
    const std::string id(p.id);
    const PlanProgress progress = escape_plan_progress(run_, id);
    const char* marker = id == main ? "✓ " : id == backup ? "△ " : "◇ ";
    const bool locked = both && id != main && id != backup;
    choices.push_back({format_text(FMT_COMPILE("{}{} · 风险{}\u3000{}/{}\n{}"), marker, p.name, p.risk, progress.met,
                                   progress.total, p.desc),
                       locked, locked ? "主计划与备用计划都已定下，本轮回不会再换路线。" : "",
                       EscapePlanDetail{id}});
  }
  choices.push_back({"收起计划板", false, {}, CancelEvent{}});
  show_event("逃 生 计 划 板",
             format_text(FMT_COMPILE("选择一条主计划，并可保留一条准备度较低的备用计划。主计划获得专属事件；主计划暴露时，"
                         "备用计划可能成为最后机会。\n\n主计划：{}\n备用计划：{}"),
                         plan_name(main, "尚未锁定"), plan_name(backup, "尚未准备")),
             std::move(choices));
}

void GameController::show_escape_plan_detail(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  if (!p) {
    show_escape_board();
    return;
  }
  std::string text = fmt::format("{}\n", p->desc);
  const auto states = escape_plan_states(run_, id);
  for (std::size_t i = 0; i < states.size() && i < p->requirements.size(); ++i)
    text += fmt::format("\n{}{}", states[i] ? "◆ " : "◇ ", p->requirements[i]);
  const std::string main = run_.flag_text(flag::escape_plan);
  std::vector<EventChoice> choices;
  if (!find_plan(main)) {
    choices.push_back({"锁定这条逃生计划", false, {}, ConfirmEscapePlan{id}});
  } else if (main == id) {
    const bool drilled = run_.flag_bool(flag_drill(id));
    choices.push_back({drilled ? "已完成撤离演练" : "进行撤离演练 · 2小时", drilled,
                       drilled ? "每条主计划只能演练一次。" : "", EscapeDrill{id}});
  } else if (!find_plan(run_.flag_text(flag::backup_plan))) {
    choices.push_back({"设为备用计划", false, {}, ConfirmBackupPlan{id}});
  }
  choices.push_back({"返回计划板", false, {}, EscapeBoard{true}});
  show_event(std::string(p->name), text, std::move(choices));
}

void GameController::confirm_escape_plan(const std::string& id) {
  show_event(fmt::format("确认锁定{}？", plan_name(id, "这条路线")),
             "锁定后本轮回不能更换其他逃生路线。你仍可以收集其他线索，但只能通过该计划完成最终逃离。",
             {{"再想想", false, {}, EscapeBoard{true}}, {"确认锁定", false, {}, SelectEscapePlan{id}}});
}

void GameController::confirm_backup_plan(const std::string& id) {
  show_event("设为备用计划？", "备用计划不会获得专属准备事件；主计划暴露时，它会成为你的退路。",
             {{"返回", false, {}, EscapeBoard{true}}, {"确认备用", false, {}, SelectBackupPlan{id}}});
}

// A main plan is for the whole run: a second one, or one the board does not know, is
// turned away without a word and the board comes back.
void GameController::select_escape_plan(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  if (p && !find_plan(run_.flag_text(flag::escape_plan))) {
    run_.set_flag(flag::escape_plan, id);
    run_.set_flag(flag::route_locked_day, run_.day);
    run_.set_flag(flag::route_event_stage, 0);
    log(fmt::format("你正式锁定了逃生计划：{}。其他出口从此只作为备用线索。", p->name));
    archive_add("路线", std::string(p->name), std::string(p->desc));
    update_ui();
    save_game();
    toast(fmt::format("已锁定{}", p->name));
  }
  show_escape_board();
}

void GameController::select_backup_plan(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  const std::string main = run_.flag_text(flag::escape_plan);
  if (p && find_plan(main) && main != id && !find_plan(run_.flag_text(flag::backup_plan))) {
    run_.set_flag(flag::backup_plan, id);
    log(fmt::format("你把{}保留为备用逃生计划。", p->name));
    archive_add("路线", fmt::format("备用 · {}", p->name), "这条路线没有获得专属准备，但会在主计划失效时成为退路。");
    update_ui();
    save_game();
    toast("已设为备用计划");
  }
  show_escape_board();
}

// Not an action: no gate of the day holds it back but the clock.
void GameController::start_escape_drill(const std::string& id) {
  const EscapePlan* p = find_plan(id);
  if (!p || run_.flag_text(flag::escape_plan) != id) return;
  if (run_.flag_bool(flag_drill(id))) {
    toast("这条路线已经演练过");
    return;
  }
  if (run_.hour + 2 > 22) {
    toast("时间不足，无法完成撤离演练");
    return;
  }
  std::optional<ResultSnapshot> before = snapshot();
  time(2);
  run_.set_flag(flag_drill(id), true);
  const int quality = 1 + int(run_.flag_bool(flag::timing)) + int(run_.stat(Stat::Skill) >= 35) +
                      int(run_.flag_bool(flag::route_ready_bonus));
  run_.set_flag(flag_drill_quality(id), quality);
  run_.set_flag(flag::route_ready_bonus, true);
  effect({{Stat::Stamina, -8}, {Stat::Suspicion, 3}});
  log(fmt::format("你完成了{}的撤离演练，预案质量达到{}。", p->name, quality));
  EventChoice note("记下修正方案");
  note.effects = {{Stat::Sanity, 3}};
  note.log = "你把演练里走错的每一步都记进旧手机：哪里该停，哪里该蹲下，哪里千万不能回头。";
  show_event("撤离演练完成",
             fmt::format("你把{}从头到尾走了一遍，找到了整条路线上最危险的一环。\n\n"
                         "预案越周全，真正出发时的风险越低；这次演练的每一处修正，也会留在你离开后的记忆里。",
                         p->name),
             choice_list(std::move(note)));
  end_step({std::move(before), Feedback::None, {}, nullptr, true});
}

}  // namespace greylamp
