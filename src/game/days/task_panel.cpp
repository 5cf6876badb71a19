#include "days/task_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "actions/locations.h"
#include "companions/standing.h"
#include "core/difficulty.h"
#include "core/items.h"
#include "core/lists.h"
#include "core/traits.h"
#include "days/daily_rolls.h"
#include "days/daily_situations.h"
#include "escape/plans.h"
#include "events/park_rules.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

namespace {

constexpr std::int64_t TASK_PANEL_LOCK_MS = 180;

constexpr std::string_view RED = "#9d3e43";
constexpr std::string_view GREEN = "#65785f";
constexpr std::string_view PURPLE = "#765f72";

// The evidence and intelligence the secret trades can spend.
constexpr std::array<std::string_view, 4> TRADABLE_SECRETS{"转卖记录", "寻人启事抄本", "监听管道图", "换班时刻表"};

std::string colored(std::string_view color, std::string_view text) {
  return fmt::format("[color={}]{}[/color]", color, text);
}

std::string heading(std::string_view text) { return fmt::format("[b]{}[/b]", text); }

std::string main_text(const RunState& run) {
  const Difficulty& d = difficulty_data(run.difficulty);
  const std::string trait = run_trait_text(run);
  return fmt::format(
      "{}\n\n剩余天数：{}\n当前冥币：{} / {}\n已发现逃生线索：{} 项\n本轮特质：{}\n\n{}\n{}\n{}\n\n"
      "调查园区、维持状态，并决定要独自离开还是帮助其他人。",
      heading("在封厂前活着离开灰灯园"), std::max(0, d.max_day - run.day + 1), run.coins, d.ransom,
      escape_clue_count(run), trait.empty() ? "无" : trait,
      colored(RED, fmt::format("园区警报：{}", district_value(run, flag::park_alert))),
      colored(GREEN, fmt::format("员工信任：{}", district_value(run, flag::worker_trust))),
      colored(PURPLE, fmt::format("异常注视：{}", district_value(run, flag::anomaly_gaze))));
}

// How far today's order has come, in the terms it is settled by at night.
std::string order_progress_text(const RunState& run) {
  const bool forced = run.flag_today(flag::forced_work_day);
  const std::string kind = run.flag_text(flag::daily_order);
  if (!forced && kind == "hunger") return fmt::format("当前饱腹：{}，夜里结算时要不低于50。", run.stat(Stat::Satiety));
  if (!forced && kind == "yang") return fmt::format("当前阳气：{}，夜里结算时要不低于55。", run.stat(Stat::Yang));
  return run.flag_today(flag::worked_day) ? "今天的纸人工作已经交上去了。" : "今天的纸人工作还没有交上去。";
}

std::string today_text(const RunState& run, const MetaProgress& meta) {
  std::string text = fmt::format("{}\n\n{}\n完成状态：{}", heading(daily_order_text(run)), order_progress_text(run),
                                 is_daily_order_complete(run) ? colored(GREEN, "已完成") : colored(RED, "未完成"));
  if (run.difficulty == "绝望" && run.flag_today(flag::ban_day)) {
    // The name comes back from the save file: it is shown as text, never as markup.
    const std::string ban = run.flag_text(flag::ban_name);
    if (!ban.empty()) text += fmt::format("\n{}", colored(RED, fmt::format("今日禁令：{}", markup_literal(ban))));
  }
  if (const DailySituation* s = current_situation(run))
    text += fmt::format("\n\n今日局势：{}\n{}", s->name, s->text);
  if (const DailyOpportunity* o = current_opportunity(run, meta))
    text += fmt::format("\n\n今日机遇：{}\n{}\n奖励：{}\n状态：{}", o->name, o->text, o->reward,
                        run.flag_bool(flag::opportunity_done) ? "已完成" : "可选");
  if (run.flag_today(flag::shift_broadcast_day)) text += "\n\n班组广播\n今天你已经对班组广播作出回应。";
  text += "\n\n完成可获得冥币并降低怀疑；失败会损失状态并提高怀疑。";
  return text;
}

struct PersonBlock {
  Companion who;
  std::string_view item_state;
  std::string_view next_step;
};

PersonBlock person_block(const RunState& run, Companion who) {
  const int trust = run.trust_of(who);
  switch (who) {
    case Companion::Xiaoman:
      return {who, run.flag_bool(flag::letter) ? "家书已取得" : "家书未取得",
              trust >= 3 && run.flag_bool(flag::truth) ? "路线完成，可以在终局中提供帮助"
              : trust >= 3                             ? "信任已足，继续调查寻人启事"
                                                       : "在员工宿舍与她交谈，了解真实身份"};
    case Companion::Laochen:
      return {who, has_item(run, "大门总钥匙") ? "总钥匙已取得" : "总钥匙未取得",
              run.flag_bool(flag::laochen_ready) ? "路线完成，老陈已经准备离开"
              : trust >= 4                       ? "信任已足，继续调查旧值班室"
                                                 : "在园区大门与他交谈，追查旧值班室"};
    case Companion::Ayu:
      break;
  }
  return {who, has_item(run, "阿玉的纸心") ? "纸心已取得" : "纸心未取得",
          run.flag_bool(flag::ayu_ready) ? "路线完成，阿玉已经挣脱姓名纸"
          : trust >= 4                   ? "信任已足，继续寻找她的姓名纸"
                                         : "在食堂与她交谈，帮助她理解愿望"};
}

std::string people_text(const RunState& run) {
  std::string text;
  for (const auto& c : COMPANIONS) {
    const PersonBlock b = person_block(run, c.who);
    text += fmt::format("{}\n{}\n下一步：{}\n\n",
                        heading(fmt::format("{}\u3000信任 {} / {}", c.key,
                                            std::clamp(run.trust_of(c.who), 0, c.trust_max), c.trust_max)),
                        b.item_state, b.next_step);
  }
  text += fmt::format("已完成人物路线：{} / 3\n联合逃亡至少需要完成2条", completed_character_routes(run));
  return text;
}

std::string secrets_text(const RunState& run) {
  return fmt::format("{}\n\n你携带着 {} 份可交易的秘密。\n\n{}", heading("秘密交易"), held_secret_count(run),
                     "秘密能换来冥币、信任或一时的安全，也可能让你丢掉一条逃生线索，或者把你自己暴露给主管。");
}

std::string identity_text(const RunState& run) {
  const std::string_view name = identity_name(run);
  // What really moves the score: the work's record and the checks, against shortcuts,
  // stashing, dangerous searches and a patrol that caught you.
  return fmt::format("{}\n\n当前身份：{}\n身份分：{}\n{}\n\n{}", heading("员工身份记录"), name, identity_score(run),
                     identity_description(name),
                     "按规矩做完纸人工作、配合身份检查，身份分会上升；偷工、私藏纸料、危险调查、夜巡被抓，身份分会下降。");
}

std::string escape_text(const RunState& run) {
  const EscapePlan* plan = find_plan(run.flag_text(flag::escape_plan));
  if (!plan) {
    std::string text = fmt::format("{}\n\n{}\n", heading("逃生条件"), colored(RED, "尚未锁定主计划。"));
    for (const auto& p : escape_plans()) text += fmt::format("\n◇ {}", p.name);
    text += "\n\n打开逃生计划板，选定一条主路线。条件凑齐也不会自动通关，最后那一步要你自己迈出去。";
    return text;
  }
  const std::string id(plan->id);
  const auto states = escape_plan_states(run, id);
  const int met = int(std::count(states.begin(), states.end(), true));
  const bool all_met = escape_requirements_met(run, id);
  const bool window = escape_window_open(run, id);
  const Difficulty& d = difficulty_data(run.difficulty);
  const std::string status = all_met && window ? colored(GREEN, "逃生已就绪，可以立即执行。")
                             : all_met         ? fmt::format("条件已齐，等待第{}天逃生窗口。", d.blackout_day)
                                               : colored(RED, "仍有条件未完成。");
  const EscapePlan* backup = find_plan(run.flag_text(flag::backup_plan));
  const int stage = int(std::clamp<std::int64_t>(run.flag_int(flag::route_event_stage, 0), 0, 3));
  std::string text = fmt::format(
      "{}\n\n真实条件：{} / {}\n{}\n备用计划：{}\n路线准备事件：{} / 3（只影响风险，不是通关条件）\n", heading(plan->name),
      met, states.size(), status, backup ? backup->name : "无", stage);
  for (std::size_t i = 0; i < states.size() && i < plan->requirements.size(); ++i) {
    text += fmt::format("\n{}\u3000{}", states[i] ? colored(GREEN, "✓ 已完成") : colored(RED, "○ 未完成"),
                        plan->requirements[i]);
    if (id == "ransom") text += fmt::format("\n赎身进度：{} / {} 冥币", run.coins, d.ransom);
  }
  text += "\n\n注意：条件完成不会自动通关。请点击下方“立即执行”，或前往园区大门选择“尝试逃离”。";
  return text;
}

std::string rules_text(const RunState& run) {
  // Ids the table does not know, and repeats, come only from a damaged save: skip them.
  std::vector<const ParkRule*> known;
  for (const auto& id : run.flag_list(flag::known_rules))
    if (const ParkRule* r = find_rule(id); r && std::find(known.begin(), known.end(), r) == known.end())
      known.push_back(r);
  if (known.empty())
    return fmt::format("{}\n\n还没有记下任何规则。留意广播、墙上的字条、宿舍里的动静和守卫的闲话。", heading("园区规则"));
  int verified = 0;
  std::string list;
  for (const ParkRule* r : known) {
    const bool disproved = run.flag_bool(flag_rule_false(r->id));
    const bool confirmed = !disproved && run.flag_bool(flag_rule_verified(r->id));
    if (confirmed) ++verified;
    list += fmt::format("\n\n• {}\u3000{}\n{}", r->title, disproved ? "[已证伪]" : confirmed ? "[已验证]" : "[待验证]",
                        r->text);
  }
  return fmt::format("{}\n\n已验证 {} / {} 条{}", heading("园区规则"), verified, known.size(), list);
}

}  // namespace

const TaskSectionInfo* find_task_section(std::string_view id) {
  for (const auto& s : TASK_SECTIONS)
    if (s.id == id) return &s;
  return nullptr;
}

std::vector<const TaskSectionInfo*> shown_task_sections(const RunState& run, const MetaProgress& meta) {
  std::vector<const TaskSectionInfo*> shown;
  for (const auto& s : TASK_SECTIONS)
    if (feature_unlocked_on_day(run, meta, s.from_day)) shown.push_back(&s);
  return shown;
}

std::string_view task_section_title(std::string_view id) {
  const TaskSectionInfo* s = find_task_section(id);
  return s ? s->title : "任务记录";
}

std::string task_section_text(const RunState& run, const MetaProgress& meta, std::string_view id) {
  if (id == "main") return main_text(run);
  if (id == "people") return people_text(run);
  if (id == "rules") return rules_text(run);
  if (id == "identity") return identity_text(run);
  if (id == "secrets") return secrets_text(run);
  if (id == "escape") return escape_text(run);
  return today_text(run, meta);
}

int held_secret_count(const RunState& run) {
  return int(std::count_if(TRADABLE_SECRETS.begin(), TRADABLE_SECRETS.end(),
                           [&](std::string_view name) { return has_item(run, name); }));
}

int escape_clue_count(const RunState& run) {
  return int(run.flag_bool(flag::tunnel)) + int(has_item(run, "断线钳")) + int(run.flag_bool(flag::timing)) +
         int(has_item(run, "大门总钥匙"));
}

void GameController::show_task_panel(const std::string& section) {
  if (run_ended_ || story_open_) return;
  const TaskSectionInfo* current = find_task_section(section);
  const auto shown = shown_task_sections(run_, meta_);

  std::vector<EventChoice> choices;
  choices.reserve(shown.size() + 3);  // the tabs, at most two ways on, the way back
  for (const TaskSectionInfo* s : shown) {
    EventChoice tab(std::string(s->tab), false, {}, TaskSection{std::string(s->id)});
    if (s == current) tab.tone = Tone::Current;
    choices.push_back(std::move(tab));
  }
  const std::size_t tab_count = choices.size();
  const auto go = [&](std::string label, EventRoute route, Tone tone = Tone::Go) {
    EventChoice c(std::move(label), false, {}, std::move(route));
    c.tone = tone;
    choices.push_back(std::move(c));
  };
  if (section == "people" && feature_unlocked_on_day(run_, meta_, TASK_SUPPORT_DAY))
    // Asked again after use, the support menu says why it cannot help twice.
    go(run_.flag_today(flag::npc_support_day) ? "今日已请求协助" : "请求同伴协助", NpcSupportMenu{});
  if (section == "secrets" && feature_unlocked_on_day(run_, meta_, TASK_SECRETS_DAY))
    go("处理手中的秘密", SecretTradeMenu{});
  if (section == "escape" && feature_unlocked_on_day(run_, meta_, TASK_ESCAPE_DAY)) {
    go("打开逃生计划板", EscapeBoard{});
    const std::string plan = run_.flag_text(flag::escape_plan);
    if (const EscapePlan* p = find_plan(plan); p && escape_requirements_met(run_) && escape_window_open(run_))
      go(fmt::format("立即执行：{}", p->name), EscapePlanChoice{plan}, Tone::Danger);
  }
  go("返回游戏", CancelEvent{});
  const std::size_t action_count = choices.size() - tab_count;

  show_event(std::string(task_section_title(section)), task_section_text(run_, meta_, section), std::move(choices));
  ModalLayer& m = screen_.modal;
  m.choice_groups = {{tab_count, mobile_ ? 4 : 3}, {action_count, action_count > 1 ? 2 : 1}};
  m.unlock_at_ms = now_ms() + TASK_PANEL_LOCK_MS;
}

}  // namespace greylamp
