#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/difficulty.h"
#include "core/lists.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "meta/endings.h"

namespace greylamp {

namespace {

double success_multiplier(std::string_view difficulty) {
  return difficulty == "绝望" ? 2.0 : difficulty == "梦魇" ? 1.4 : 1.0;
}
double failure_multiplier(std::string_view difficulty) {
  return difficulty == "绝望" ? 1.5 : difficulty == "梦魇" ? 1.25 : 1.0;
}
int first_clear_bonus(std::string_view difficulty) {
  return difficulty == "绝望" ? 300 : difficulty == "梦魇" ? 180 : 100;
}

}  // namespace

EndingReward ending_reward(const RunState& run, const MetaProgress& meta, const EndingInfo* info, bool is_new,
                           int days) {
  EndingReward r;
  const bool success = info && info->success;
  r.early = info && !info->success && days <= 5;
  r.first_clear = success && !contains(meta.completed_difficulties, run.difficulty);
  if (r.early) {
    r.gain = 5;
    r.note = "生存不足5天，本轮仅获得5点保底残忆，且没有遗物回响。";
  } else if (success) {
    r.gain = int(std::trunc((120 + 8 * days + (is_new ? 80 : 0)) * success_multiplier(run.difficulty)));
    if (run.flag_int(flag::orders_completed, 0) >= std::max(1, days - 1)) r.gain += 30;
    for (const auto& who : COMPANIONS)
      if (run.trust_of(who.who) >= who.trust_max) r.gain += 40;
    if (r.first_clear) r.gain += first_clear_bonus(run.difficulty);
  } else if (info) {
    r.gain = int(std::trunc(4 * days * failure_multiplier(run.difficulty))) + (is_new ? 20 : 0);
  }
  if (info && !is_new && !r.early) r.echoes = run.difficulty == "绝望" ? 2 : 1;
  return r;
}

std::string GameController::final_plan_name(const char* none) const {
  std::string id = run_.flag_text(flag::final_escape_plan);
  if (id.empty()) id = run_.flag_text(flag::escape_plan);
  const EscapePlan* p = find_plan(id);
  return p ? std::string(p->name) : std::string(none);
}

std::string ending_epilogue(const RunState& run, const std::string& title) {
  const EndingInfo* e = find_ending(title);
  if (!e || !e->success) return {};
  std::vector<std::string> parts;
  if (has_item(run, "转卖记录"))
    parts.push_back("【带出的真相】\n那叠转卖记录被你带到了外面。很多年后，有人按照上面的名字，把那片地一寸一寸挖开。");
  if (has_item(run, "小满的家书"))
    parts.push_back("【未寄出的信】\n那封没有地址的家书一直在你身边。每逢下雨的夜里，它都会变轻一点，像有人正在读它。");
  if (has_item(run, "阿玉的纸心"))
    parts.push_back("【纸心余温】\n阿玉的纸心还留着一点温度。每当你要做决定，它总会先暖一下。");
  if (const int rules = verified_rule_count(run); rules >= 3) {
    static constexpr const char* COUNT[] = {"三", "四", "五"};
    parts.push_back(fmt::format("【规则之外】\n你带走了{}条验证过的园区规则。它们在外面不再管用，你却始终记得。",
                                COUNT[std::min(rules, 5) - 3]));
  }
  const std::string plan = run.flag_text(flag::escape_plan);
  if (const auto quality = run.flag_int(flag_drill_quality(plan), 0); !plan.empty() && quality > 0)
    parts.push_back(fmt::format(
        "【演练过的路】\n演练时记下的{}处修正，让你在黑暗里没有拐进错误的岔路。", quality));
  if (district_value(run, flag::worker_trust) >= 45)
    parts.push_back("【有人记得你】\n你离开的那天夜里，有人悄悄擦掉了门上你的工号。");
  if (district_value(run, flag::park_alert) >= 65)
    parts.push_back("【警报余响】\n直到现在，你还会在半夜被一阵并不存在的警报惊醒。");
  if (district_value(run, flag::anomaly_gaze) >= 55)
    parts.push_back("【雾中的目光】\n每次你要做选择之前，雾里好像都有什么东西眨了一下眼。");
  if (parts.empty()) return {};
  std::string out;
  for (const auto& p : parts) out += "\n\n" + p;
  return out;
}

void GameController::ending(const std::string& title, const std::string& description) {
  ending(title, 0, description);
}

void GameController::ending(const std::string& title, int day_survived, const std::string& description) {
  const int days = day_survived > 0 ? day_survived : run_.day;
  close_game_overlays();
  run_ended_ = true;
  std::string text = description + ending_epilogue(run_, title);
  archive_add("结局", title,
              fmt::format("第{}天以{}路线结束本轮回。", days, final_plan_name("未定")));
  platform_.set_music_volume_db(ENDING_MUSIC_DB);

  const EndingInfo* info = find_ending(title);
  const bool settled = contains(meta_.settled_runs, run_.run_id);
  EndingReward reward;
  bool is_new = false;
  if (!settled) {
    is_new = unlock_ending(title);
    reward = ending_reward(run_, meta_, info, is_new, days);
    meta_.residual_memories = std::min<std::int64_t>(meta_.residual_memories + reward.gain, 999'999'999);
    if (reward.echoes > 0) {
      const std::string relic(info->relic);
      meta_.relic_echoes.set(relic, meta_.relic_echoes.get(relic, 0) + reward.echoes);
    }
    if (reward.first_clear) meta_.completed_difficulties.push_back(run_.difficulty);
    meta_.settled_runs.push_back(run_.run_id);
    if (meta_.settled_runs.size() > MetaProgress::MAX_SETTLED_RUNS)
      meta_.settled_runs.erase(meta_.settled_runs.begin());
    save_meta();
  }
  const int gain = reward.gain, echoes = reward.echoes;
  const std::string& note = reward.note;
  refresh_meta_labels();

  if (is_new && info)
    text += fmt::format("\n\n【局外解锁】遗物：{}\n{}", info->relic, info->relic_description);
  if (settled) {
    text += "\n\n【本轮回奖励已经结算】";
  } else {
    text += fmt::format("\n\n获得残忆：{}", gain);
    if (!note.empty()) text += "\n" + note;
    if (echoes > 0 && info) text += fmt::format("\n获得{}回响：{}", info->relic, echoes);
  }

  EndingLayer& l = screen_.ending;
  l.heading = fmt::format("终 · {}", title);
  l.picture = info ? fmt::format("endings/{}", info->picture) : std::string();
  l.text = text;
  pending_summary_ = {title, gain, note, echoes, days};
  l.button = Button{"继续查看本轮回顾", true, {}, Command::ShowRunSummary};
  l.visible = true;
  bump(LayerId::Ending);
}

void GameController::show_run_summary(const RunSummary& summary) {
  const auto& [title, gain, note, echoes, days] = summary;
  set_visible(LayerId::Ending, false);
  const int alert = district_value(run_, flag::park_alert);
  const int trust = district_value(run_, flag::worker_trust);
  const int gaze = district_value(run_, flag::anomaly_gaze);
  std::string page1 = fmt::format(
      "[center][font_size=28][color=#6c252c]本 轮 回 顾 · 离 厂 记 录[/color][/font_size][/center]\n\n"
      "结局：{}\n难度：{}\n生存至第 {} 天\n最终路线：{}\n结算时携带冥币：{}\n\n"
      "每日指标完成：{} 次\n今日机遇完成：{} 次\n园区警报：{}\u3000员工信任：{}\u3000异常注视：{}\n最终身份：{}\n\n"
      "小满信任 {} / 3\u3000老陈信任 {} / 4\u3000阿玉信任 {} / 4",
      title, run_.difficulty, days, final_plan_name("未能成形的路线"), run_.coins,
      run_.flag_int(flag::orders_completed, 0), run_.flag_int(flag::opportunities_completed, 0), alert, trust,
      gaze, identity_name(run_), run_.trust_of(Companion::Xiaoman), run_.trust_of(Companion::Laochen), run_.trust_of(Companion::Ayu));
  const char* tone = trust >= 40  ? "有人替你挡过夜巡，也有人记得你没有丢下他们。"
                     : alert >= 60 ? "你在园区里留下了太多痕迹，主管的名册上，你的名字被圈了不止一次。"
                     : gaze >= 50  ? "雾里的东西比任何人都先知道你要走。它们一路看着你。"
                                   : "你把每一步都藏得很好，没有人看见你是怎么走过来的。";
  std::string page2 = fmt::format(
      "[center][font_size=28][color=#6c252c]你 留 下 的 痕 迹[/color][/font_size][/center]\n\n{}\n\n"
      "你验证了 {} 条园区规则，园区档案收录 {} 条记录。\n{}\n\n获得残忆：{}",
      tone, verified_rule_count(run_), meta_.archive_entries.size(),
      run_.flag_text(flag::backup_plan).empty() ? "这一次，你没有为自己留下备用计划。" : "你还保留了备用计划。",
      gain);
  if (!note.empty()) page2 += "\n" + note;
  if (echoes > 0) page2 += fmt::format("\n获得遗物回响：{}", echoes);
  std::vector<std::string> short_of;
  for (const auto& who : COMPANIONS)
    if (run_.trust_of(who.who) < who.trust_max) short_of.emplace_back(who.key);
  std::string advice = "你已经看见了离开的路。";
  if (!short_of.empty()) {
    std::string names;
    for (const auto& n : short_of) names += (names.empty() ? "" : "、") + n;
    advice = fmt::format("下一轮可以尝试更深入地取得{}的信任。", names);
  }
  page2 += fmt::format("\n\n[color=#8a6028]下一轮建议：{}[/color]", advice);
  show_story_pages("终 · 本轮回顾", {page1, page2}, "ending_summary");
}

void GameController::close_game_overlays() {
  close_modal();
  hide_bag();
  set_visible(LayerId::StoryPages, false);
  set_visible(LayerId::Dialogue, false);
  story_open_ = dialogue_open_ = false;
  clear_item_notices();
  pending_result_.reset();
}

}  // namespace greylamp
