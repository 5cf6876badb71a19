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
  content::TextId heading;
  std::string_view portrait;   // under characters/
  content::TextId tooltip;
  content::TextId quote;
  std::string_view name_color;
  content::TextId pulls_back;  // after a failed patrol costs their trust
};

inline constexpr std::array<CompanionInfo, 3> COMPANIONS{{
    {Companion::Xiaoman, tx::speakers::xiaoman::key, "xiaoman", 3, "talk", tx::locations::dorm::key, "affection",
     tx::xiaoman::panel::heading, "characters/xiaoman.png", tx::xiaoman::panel::tooltip, tx::xiaoman::panel::quote,
     "#9d3e43", tx::xiaoman::night::pulls_back},
    {Companion::Laochen, tx::speakers::laochen::key, "laochen", 4, "talk_laochen", tx::locations::gate::key,
     "laochen_affection", tx::laochen::panel::heading, "characters/laochen.png", tx::laochen::panel::tooltip,
     tx::laochen::panel::quote, "#8a6028", tx::laochen::night::pulls_back},
    {Companion::Ayu, tx::speakers::ayu::key, "ayu", 4, "talk_ayu", tx::locations::canteen::key, "ayu_affection",
     tx::ayu::panel::heading, "characters/ayu.png", tx::ayu::panel::tooltip, tx::ayu::panel::quote, "#765f72",
     tx::ayu::night::pulls_back},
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
