#pragma once
// Two small questions the game asks everywhere: is a name on a list, and what is the
// first line of a label.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace greylamp {

inline bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A label up to its first line break (a button's title over its hint).
inline std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace greylamp
