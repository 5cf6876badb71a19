#include <fmt/format.h>

#include "game_controller.h"
#include "meta/growth.h"

namespace greylamp {

void GameController::show_growth_tree() {
  const int total = growth_total_level(meta_);
  std::vector<EventChoice> choices;
  for (const auto& r : GROWTH_DATA) {
    const int level = growth_level(meta_, r.id);
    const std::string next = level >= GROWTH_MAX_LEVEL ? std::string("已满级")
                                                       : fmt::format("下一级：{}", r.levels[std::size_t(level)]);
    choices.push_back(
        {fmt::format("{}路线 · Lv.{} / 5\n{}", r.name, level, next), false, {}, GrowthDetail{std::string(r.id)}});
  }
  choices.push_back({"重置全部成长（返还80%残忆）", total == 0, total == 0 ? "还没有可以重置的成长。" : "",
                     GrowthResetConfirm{}});
  choices.push_back({"返回主界面", false, {}, CancelMenu{}});
  show_event("残 忆 养 成",
             fmt::format("将轮回残忆投入永久成长。三条路线各5级，数值效果在梦魇生效80%、绝望生效60%。\n\n"
                         "当前残忆：{}\u3000总成长：{} / 15",
                         meta_.residual_memories, total),
             std::move(choices));
}

void GameController::show_growth_detail(const std::string& route) {
  const GrowthRoute* r = find_growth_route(route);
  if (!r) return show_growth_tree();
  const int level = growth_level(meta_, r->id);
  std::string text = fmt::format("当前残忆：{}\n", meta_.residual_memories);
  for (int i = 0; i < GROWTH_MAX_LEVEL; ++i)
    text += fmt::format("\n{} {}级\u3000{}", i < level ? "◆" : "◇", i + 1, r->levels[std::size_t(i)]);
  std::vector<EventChoice> choices;
  if (level < GROWTH_MAX_LEVEL) {
    const int cost = GROWTH_COSTS[std::size_t(level)];
    const bool short_of = meta_.residual_memories < cost;
    choices.push_back({fmt::format("提升至Lv.{} · 消耗{}残忆", level + 1, cost), short_of,
                       short_of ? fmt::format("残忆不足，还差{}", cost - meta_.residual_memories) : std::string(),
                       UpgradeGrowth{std::string(r->id)}});
  }
  choices.push_back({"返回成长路线", false, {}, GrowthMenu{}});
  show_event(fmt::format("{}路线 · Lv.{}", r->name, level), text, std::move(choices));
}

void GameController::upgrade_growth(const std::string& route) {
  const GrowthRoute* r = find_growth_route(route);
  if (!r) return;
  const std::size_t slot = std::size_t(r - GROWTH_DATA.data());
  const int level = growth_level(meta_, r->id);
  if (level >= GROWTH_MAX_LEVEL) return;
  const int cost = GROWTH_COSTS[std::size_t(level)];
  if (meta_.residual_memories < cost) {
    toast(fmt::format("残忆不足，还差{}", cost - meta_.residual_memories));
    return;
  }
  meta_.residual_memories -= cost;
  meta_.growth_levels[slot] = level + 1;
  save_meta();
  refresh_meta_labels();
  toast(fmt::format("{}路线已提升至Lv.{}", r->name, level + 1));
  show_growth_detail(route);
}

void GameController::confirm_growth_reset() {
  show_event("重置残忆养成？",
             fmt::format("全部三条路线将归零，并返还{}残忆（已投入残忆的80%）。遗物等级不会重置。", growth_refund(meta_)),
             {{"取消", false, {}, GrowthMenu{}}, {"确认重置", false, {}, GrowthReset{}}});
}

void GameController::reset_growth() {
  const int refund = growth_refund(meta_);
  meta_.residual_memories = std::min<std::int64_t>(meta_.residual_memories + refund, 999'999'999);
  meta_.growth_levels = {0, 0, 0};
  save_meta();
  refresh_meta_labels();
  toast("残忆养成已重置");
  show_growth_tree();
}

}  // namespace greylamp
