#pragma once
// The handles code holds for content: a text, a list (pages, lines, variants) or a group of
// entries. Made constant by scripts/content.py into content/content_ids.h as tx::… names, so a
// misspelt name is a compile error, not a blank on screen.

#include <cstddef>
#include <cstdint>

namespace greylamp::content {

struct TextId {
  std::uint16_t index;
  friend constexpr bool operator==(TextId a, TextId b) { return a.index == b.index; }
};
struct ListId {
  std::uint16_t index;
  friend constexpr bool operator==(ListId a, ListId b) { return a.index == b.index; }
};
struct GroupId {
  std::uint16_t index;
  friend constexpr bool operator==(GroupId a, GroupId b) { return a.index == b.index; }
};

}  // namespace greylamp::content
