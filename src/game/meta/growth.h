#pragma once

#include <array>
#include <string_view>

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct GrowthRoute {
  std::string_view id;
  std::string_view name;
  std::string_view color;
  std::array<std::string_view, 5> levels;
};

inline constexpr std::array<GrowthRoute, 3> GROWTH_DATA{{
    {"survival", "求生", "#65785f",
     {"初始体力＋5", "食物与药品恢复＋8%", "初始饱腹、阳气各＋5", "治疗与补给价格降低12%",
      "首次致命属性保留1点并增加怀疑"}},
    {"craft", "手艺", "#8a6028",
     {"初始技巧＋4", "工作收入＋4%", "练习技巧额外＋3", "私藏材料必得优质物资",
      "精细扎纸增收20%且少消耗5体力"}},
    {"spirit", "通灵", "#765f72",
     {"初始阳气＋5", "污染增长降低10%", "灵异事件额外获得物资", "低理智时标记危险选择",
      "每局抵消一次严重灵异负面效果"}},
}};

// Price of the next level, by the current level.
inline constexpr std::array<int, 5> GROWTH_COSTS{60, 140, 280, 520, 900};
inline constexpr int GROWTH_MAX_LEVEL = 5;

int growth_level(const MetaProgress& meta, std::string_view route);  // 0..5
int growth_total_level(const MetaProgress& meta);
// Numeric growth bonuses weaken on harder difficulties; rules do not.
double growth_numeric_scale(const RunState& run);
int scaled_growth_value(const RunState& run, int v);  // half away from zero
const GrowthRoute* find_growth_route(std::string_view route);
// Memories spent on every level owned, and the 80 % a reset gives back (rounded down).
int growth_spent(const MetaProgress& meta);
int growth_refund(const MetaProgress& meta);

}  // namespace greylamp
