#pragma once
// The three companions, one row each.

#include <array>
#include <cstdint>
#include <string_view>
#include "content/content_ids.h"

namespace greylamp {

enum class Companion : std::uint8_t { Xiaoman, Laochen, Ayu };

struct CompanionInfo {
  Companion who;
  std::string_view key;  // the name, as in current_npc
  std::string_view id;
  int trust_max;
  std::string_view talk_action;
  std::string_view location;   // where the companion panel turns to them
  std::string_view save_key;   // their trust in the save file and in event choices
  std::string_view heading;
  std::string_view portrait;   // under characters/
  std::string_view tooltip;
  std::string_view quote;
  std::string_view name_color;
  std::string_view pulls_back;  // after a failed patrol costs their trust
};

inline constexpr std::array<CompanionInfo, 3> COMPANIONS{{
    {Companion::Xiaoman, tx::speakers::xiaoman::key, "xiaoman", 3, "talk", "员工宿舍", "affection", "小 满",
     "characters/xiaoman.png", "宿舍里照看新人的女孩，总在哼一首听不清词的童谣。",
     "“别在纸人面前说自己的真名。”", "#9d3e43", "小满整晚背对着你，没有再和你说话。她在怕什么，你心里清楚。"},
    {Companion::Laochen, tx::speakers::laochen::key, "laochen", 4, "talk_laochen", "园区大门", "laochen_affection",
     "老 陈", "characters/laochen.png", "守了十二年大门的老门卫，腰上的钥匙串从不离身。",
     "“探照灯十三秒转一圈。数清楚了，再走。”", "#8a6028",
     "老陈远远看见你，把岗亭的窗户拉上了。探照灯下，他不想被人看见和你说话。"},
    {Companion::Ayu, tx::speakers::ayu::key, "ayu", 4, "talk_ayu", "园区食堂", "ayu_affection", "阿 玉",
     "characters/ayu.png", "在食堂悄悄照顾员工的女人，脸上有一层纸一样的光。",
     "“饭趁热吃。纸灰我已经替你挑干净了。”", "#765f72", "阿玉打饭时没有抬头。你的碗里只有一勺粥，和别人的一样。"},
}};

constexpr const CompanionInfo& companion(Companion c) { return COMPANIONS[std::size_t(c)]; }

// The record of a companion by name, 小满's for any other value.
constexpr const CompanionInfo& companion_info(std::string_view key) {
  for (const auto& c : COMPANIONS)
    if (c.key == key) return c;
  return COMPANIONS[0];
}

// Trust by companion, in table order.
using Trust = std::array<int, 3>;

}  // namespace greylamp
