#include "meta/relics.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/lists.h"
#include "meta/endings.h"

namespace greylamp {

bool is_relic_unlocked(const MetaProgress& meta, std::string_view relic) {
  const EndingInfo* e = ending_of_relic(relic);
  return e && contains(meta.unlocked_endings, e->title);
}

bool has_relic(const RunState& run, std::string_view relic) { return contains(run.active_relics, relic); }

int relic_level(const MetaProgress& meta, std::string_view relic) {
  return int(std::clamp<std::int64_t>(meta.relic_levels.get(std::string(relic), 1), 1, RELIC_MAX_LEVEL));
}

int relic_echoes(const MetaProgress& meta, std::string_view relic) {
  return int(std::clamp<std::int64_t>(meta.relic_echoes.get(std::string(relic), 0), 0, 999'999'999));
}

RelicUpgradeCost relic_upgrade_cost(int level) { return level <= 1 ? RelicUpgradeCost{100, 1} : RelicUpgradeCost{250, 2}; }

bool can_upgrade_relic(const MetaProgress& meta, std::string_view relic) {
  const int level = relic_level(meta, relic);
  if (level >= RELIC_MAX_LEVEL) return false;
  const RelicUpgradeCost cost = relic_upgrade_cost(level);
  return meta.residual_memories >= cost.memories && relic_echoes(meta, relic) >= cost.echoes;
}

std::string relic_effect_text(const MetaProgress& meta, std::string_view relic) {
  const std::size_t i = std::size_t(relic_level(meta, relic) - 1);
  if (relic == "债清红章") return fmt::format("工作收入提高{}%。", std::array{10, 15, 20}[i]);
  if (relic == "假离厂证") return fmt::format("商店价格降低{}%。", std::array{8, 12, 16}[i]);
  if (relic == "空白名牌")
    return fmt::format("初始技巧+{}，初始阳气-{}。", std::array{8, 12, 15}[i], std::array{5, 3, 0}[i]);
  if (relic == "母亲的旧护符") return fmt::format("初始阳气提高{}点。", std::array{12, 17, 22}[i]);
  if (relic == "褪色纸蝶") return "首次接近小满时额外获得信任；Lv.2起恢复理智，Lv.3效果更强。";
  if (relic == "温热纸心") return "首次接近阿玉时额外获得信任；Lv.2起恢复阳气。";
  const EndingInfo* e = ending_of_relic(relic);
  return e ? std::string(e->relic_description) : std::string();
}

}  // namespace greylamp
