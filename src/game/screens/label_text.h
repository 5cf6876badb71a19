#pragma once
// The game screen's labels are refilled after every step: each is formatted into the
// string it already is, keeping its buffer, by a format parsed when the game is built. A
// new text is made the same way: measured, then written, in one allocation.

#include <fmt/compile.h>

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

#include "content/content.h"

namespace greylamp {

// A text of content/ as a string of its own: a label or a button's caption, which keeps it.
inline std::string copy_text(content::TextId id) { return std::string(content::text(id)); }

// A stat's change with its sign, as hints and labels write it: ＋12, －3.
inline std::string signed_change(int delta) {
  std::string out(content::text(delta < 0 ? tx::signs::minus : tx::signs::plus));
  out += std::to_string(delta < 0 ? -static_cast<long long>(delta) : delta);
  return out;
}

// A whole number written as "{}" writes it.
inline void append_number(std::string& out, std::int64_t n) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

template <class Format, class... Args>
void format_append(std::string& out, const Format& format, const Args&... args) {
  // Measured first, then written in place: no buffer between, no growing as it goes.
  const std::size_t at = out.size();
  out.resize(at + fmt::formatted_size(format, args...));
  fmt::format_to(out.data() + at, format, args...);
}

template <class Format, class... Args>
void format_into(std::string& out, const Format& format, const Args&... args) {
  out.clear();
  format_append(out, format, args...);
}

template <class Format, class... Args>
std::string format_text(const Format& format, const Args&... args) {
  std::string out;
  format_append(out, format, args...);
  return out;
}

}  // namespace greylamp
