#pragma once
// A table row's text filled with the row's own numbers, however many the row names: the table
// keeps the numbers, content/ keeps the words, and content::fill checks that the two agree (a
// text naming a number the row lacks, or the other way round, is a fault the tests catch).

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

namespace greylamp {

// A number a row holds under the name its text gives it; an empty name is no number.
struct RowNumber {
  std::string_view name;
  int value = 0;
};

inline std::string fill_row(content::TextId id, std::span<const content::Arg> args) {
  switch (args.size()) {
    case 0: return std::string(content::text(id));
    case 1: return content::fill(id, {args[0]});
    case 2: return content::fill(id, {args[0], args[1]});
    case 3: return content::fill(id, {args[0], args[1], args[2]});
    default: break;
  }
  throw std::length_error("fill_row: a row's text names at most three numbers");
}

template <std::size_t N>
std::string fill_row(content::TextId id, const std::array<RowNumber, N>& numbers) {
  std::vector<content::Arg> args;
  for (const RowNumber& n : numbers)
    if (!n.name.empty()) args.emplace_back(n.name, n.value);
  return fill_row(id, args);
}

}  // namespace greylamp
