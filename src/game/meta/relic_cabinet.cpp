#include <fmt/format.h>

#include <algorithm>

#include "core/lists.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "meta/relics.h"

namespace greylamp {

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : "、") + n;
  return out;
}

}  // namespace

void GameController::show_relic_cabinet() {
  std::string text = fmt::format("重复达成对应结局可获得遗物回响。回响与残忆可将遗物强化至3级。\n\n残忆：{}\u3000当前装备：{}",
                                 meta_.residual_memories,
                                 meta_.equipped_relics.empty() ? "无" : joined(meta_.equipped_relics));
  std::vector<EventChoice> choices;
  for (const auto& e : ALL_ENDINGS) {
    if (!contains(meta_.unlocked_endings, e.title)) continue;
    const bool equipped = contains(meta_.equipped_relics, e.relic);
    choices.push_back({fmt::format("{}  {} · Lv.{}\u3000回响{}\n{}", equipped ? "✓" : "◇", e.relic,
                                   relic_level(meta_, e.relic), relic_echoes(meta_, e.relic),
                                   relic_effect_text(meta_, e.relic)),
                       false, {}, RelicDetail{std::string(e.title)}});
  }
  if (choices.empty()) text += "\n\n尚未解锁遗物，先完成一个结局。";
  choices.push_back({"关闭遗物柜", false, {}, CancelMenu{}});
  show_event("遗 物 柜", text, std::move(choices));
}

void GameController::show_relic_detail(const std::string& ending) {
  const EndingInfo* e = find_ending(ending);
  if (!e || !contains(meta_.unlocked_endings, e->title)) return show_relic_cabinet();
  const std::string relic(e->relic);
  const int level = relic_level(meta_, relic);
  std::string text = fmt::format("来源结局：{}\n等级：Lv.{} / 3\u3000回响：{}\u3000残忆：{}\n\n{}", e->title, level,
                                 relic_echoes(meta_, relic), meta_.residual_memories, relic_effect_text(meta_, relic));
  std::vector<EventChoice> choices;
  choices.push_back({contains(meta_.equipped_relics, relic) ? "卸下遗物" : "装备遗物", false, {}, ToggleRelic{relic}});
  if (level < RELIC_MAX_LEVEL) {
    const RelicUpgradeCost cost = relic_upgrade_cost(level);
    const bool affordable = can_upgrade_relic(meta_, relic);
    choices.push_back({fmt::format("强化至 Lv.{} · {}残忆＋{}回响", level + 1, cost.memories, cost.echoes), !affordable,
                       affordable ? "" : "残忆或遗物回响不足", UpgradeRelic{std::string(e->title)}});
  } else {
    text += "\n\n[color=#65785f]该遗物已经强化至最高等级。[/color]";
  }
  choices.push_back({"返回遗物柜", false, {}, RelicCabinet{}});
  show_event(relic, text, std::move(choices));
}

void GameController::toggle_relic(const std::string& relic) {
  auto& equipped = meta_.equipped_relics;
  if (const auto it = std::find(equipped.begin(), equipped.end(), relic); it != equipped.end()) {
    equipped.erase(it);
  } else if (!is_relic_unlocked(meta_, relic)) {
    return;
  } else if (equipped.size() >= MAX_EQUIPPED_RELICS) {
    toast("最多装备2件遗物");
    return;
  } else {
    equipped.push_back(relic);
  }
  save_meta();
  refresh_menu_counters();
  show_relic_cabinet();
}

void GameController::upgrade_relic(const std::string& ending) {
  const EndingInfo* e = find_ending(ending);
  if (!e || !contains(meta_.unlocked_endings, e->title)) return;
  const std::string relic(e->relic);
  const int level = relic_level(meta_, relic);
  if (level >= RELIC_MAX_LEVEL) return;
  if (!can_upgrade_relic(meta_, relic)) {
    toast("残忆或遗物回响不足");
    return;
  }
  const RelicUpgradeCost cost = relic_upgrade_cost(level);
  meta_.residual_memories -= cost.memories;
  meta_.relic_echoes.set(relic, relic_echoes(meta_, relic) - cost.echoes);
  meta_.relic_levels.set(relic, level + 1);
  save_meta();
  refresh_meta_labels();
  toast(fmt::format("{}已强化至Lv.{}", relic, level + 1));
  show_relic_detail(ending);
}

}  // namespace greylamp
