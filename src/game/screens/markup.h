#pragma once
// The game's four text tags: [b], [color=#rrggbb], [center], [font_size=N], each with its
// closing form. Anything else in brackets, or a closing tag with nothing open, is text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace greylamp {

struct Span {
  std::string text;  // UTF-8, visible characters only
  bool bold = false;
  bool center = false;
  std::optional<std::string> color;  // "#rrggbb"
  std::optional<int> font_size;      // pixels
  bool operator==(const Span&) const = default;
};

// Adjacent runs of the same style are merged.
std::vector<Span> parse_markup(std::string_view text);
// Visible characters (code points) of a marked-up text; tags never count.
std::size_t visible_count(std::string_view text);
// The text cut after its first n visible characters; the tags before the cut are kept.
std::string cut_visible(std::string_view text, std::size_t n);
// The visible characters alone.
std::string plain_text(std::string_view text);

std::size_t utf8_length(std::string_view s);

// Text from outside (a file) shown inside marked-up text: its brackets can never open a
// tag. A word joiner after each '[' keeps it invisible.
std::string markup_literal(std::string_view text);

}  // namespace greylamp
