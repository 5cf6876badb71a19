#pragma once

#include <array>
#include <string_view>

namespace greylamp {

struct CompanionInfo {
  std::string_view key;  // as in current_npc
  std::string_view id;
  std::string_view heading;
  std::string_view portrait;  // under characters/
  std::string_view tooltip;
  std::string_view quote;
  std::string_view name_color;
};

inline constexpr std::array<CompanionInfo, 3> COMPANIONS{{
    {"小满", "xiaoman", "小 满", "characters/xiaoman.png", "宿舍里照看新人的女孩，总在哼一首听不清词的童谣。",
     "“别在纸人面前说自己的真名。”", "#9d3e43"},
    {"老陈", "laochen", "老 陈", "characters/laochen.png", "守了十二年大门的老门卫，腰上的钥匙串从不离身。",
     "“探照灯十三秒转一圈。数清楚了，再走。”", "#8a6028"},
    {"阿玉", "ayu", "阿 玉", "characters/ayu.png", "在食堂悄悄照顾员工的女人，脸上有一层纸一样的光。",
     "“饭趁热吃。纸灰我已经替你挑干净了。”", "#765f72"},
}};

// The record of a companion by key, 小满's for any other value.
inline const CompanionInfo& companion_info(std::string_view key) {
  for (const auto& c : COMPANIONS)
    if (c.key == key) return c;
  return COMPANIONS[0];
}

}  // namespace greylamp
