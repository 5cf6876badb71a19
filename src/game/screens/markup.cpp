#include "screens/markup.h"

#include <algorithm>
#include <cctype>

namespace greylamp {

namespace {

enum class TagKind { Bold, Color, Center, FontSize };

struct Tag {
  TagKind kind;
  bool closing;
  std::string color;
  int size = 0;
  std::size_t length;  // bytes of the tag text, brackets included
};

bool is_hex6(std::string_view s) {
  return s.size() == 7 && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit((unsigned char)c); });
}

// The longest tag, "[font_size=999]" or "[color=#rrggbb]", with room to spare. Looking no
// further for the closing bracket keeps a text of many lone '[' linear.
constexpr std::size_t LONGEST_TAG = 16;

// A tag starting at text[pos] == '[', or nullopt when it is not one of ours.
std::optional<Tag> read_tag(std::string_view text, std::size_t pos) {
  const auto end = text.substr(0, std::min(text.size(), pos + LONGEST_TAG)).find(']', pos + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  const std::size_t len = end - pos + 1;
  const bool closing = !body.empty() && body[0] == '/';
  if (closing) body.remove_prefix(1);
  if (body == "b") return Tag{TagKind::Bold, closing, {}, 0, len};
  if (body == "center") return Tag{TagKind::Center, closing, {}, 0, len};
  if (closing && body == "color") return Tag{TagKind::Color, true, {}, 0, len};
  if (closing && body == "font_size") return Tag{TagKind::FontSize, true, {}, 0, len};
  if (closing) return std::nullopt;
  if (body.starts_with("color=")) {
    auto value = body.substr(6);
    if (!is_hex6(value)) return std::nullopt;
    return Tag{TagKind::Color, false, std::string(value), 0, len};
  }
  if (body.starts_with("font_size=")) {
    auto value = body.substr(10);
    if (value.empty() || value.size() > 3 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit((unsigned char)c); }))
      return std::nullopt;
    const int size = std::stoi(std::string(value));
    if (size <= 0) return std::nullopt;
    return Tag{TagKind::FontSize, false, {}, size, len};
  }
  return std::nullopt;
}

std::size_t utf8_char_len(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // stray byte counts as one character
}

struct Style {
  int bold = 0, center = 0;
  std::vector<std::string> colors;
  std::vector<int> sizes;
};

// Walks the text, calling on_text for visible pieces and on_tag for recognised tags.
// Returns false from on_text to stop early.
template <class OnText, class OnTag>
void walk(std::string_view text, OnText on_text, OnTag on_tag) {
  Style style;
  std::size_t i = 0, start = 0;
  // Where the character under i ends, counted as utf8_length counts: a tag can begin only
  // where a character begins, so the pieces count as the whole text does.
  std::size_t char_end = 0;
  auto flush = [&](std::size_t upto) -> bool {
    if (upto > start) return on_text(text.substr(start, upto - start), style);
    return true;
  };
  while (i < text.size()) {
    const bool at_char_start = i >= char_end;
    if (at_char_start) char_end = i + utf8_char_len((unsigned char)text[i]);
    if (text[i] == '[' && at_char_start) {
      if (auto tag = read_tag(text, i)) {
        bool applies = true;
        if (tag->closing) {
          switch (tag->kind) {
            case TagKind::Bold: applies = style.bold > 0; break;
            case TagKind::Center: applies = style.center > 0; break;
            case TagKind::Color: applies = !style.colors.empty(); break;
            case TagKind::FontSize: applies = !style.sizes.empty(); break;
          }
        }
        if (applies) {
          if (!flush(i)) return;
          on_tag(text.substr(i, tag->length));
          switch (tag->kind) {
            case TagKind::Bold: style.bold += tag->closing ? -1 : 1; break;
            case TagKind::Center: style.center += tag->closing ? -1 : 1; break;
            case TagKind::Color:
              if (tag->closing) style.colors.pop_back(); else style.colors.push_back(tag->color);
              break;
            case TagKind::FontSize:
              if (tag->closing) style.sizes.pop_back(); else style.sizes.push_back(tag->size);
              break;
          }
          i += tag->length;
          start = char_end = i;
          continue;
        }
      }
    }
    ++i;
  }
  flush(text.size());
}

}  // namespace

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8_char_len((unsigned char)s[i])) ++n;
  return n;
}

std::vector<Span> parse_markup(std::string_view text) {
  std::vector<Span> spans;
  walk(
      text,
      [&](std::string_view piece, const Style& st) {
        Span s;
        s.text = std::string(piece);
        s.bold = st.bold > 0;
        s.center = st.center > 0;
        if (!st.colors.empty()) s.color = st.colors.back();
        if (!st.sizes.empty()) s.font_size = st.sizes.back();
        if (!spans.empty() && spans.back().bold == s.bold && spans.back().center == s.center &&
            spans.back().color == s.color && spans.back().font_size == s.font_size)
          spans.back().text += s.text;
        else
          spans.push_back(std::move(s));
        return true;
      },
      [](std::string_view) {});
  return spans;
}

std::size_t visible_count(std::string_view text) {
  std::size_t n = 0;
  walk(
      text, [&](std::string_view piece, const Style&) { n += utf8_length(piece); return true; },
      [](std::string_view) {});
  return n;
}

std::string cut_visible(std::string_view text, std::size_t n) {
  if (n >= visible_count(text)) return std::string(text);
  std::string out;
  std::size_t left = n;
  bool done = false;
  walk(
      text,
      [&](std::string_view piece, const Style&) {
        std::size_t i = 0;
        while (i < piece.size() && left > 0) {
          i += utf8_char_len((unsigned char)piece[i]);
          --left;
        }
        out.append(piece.substr(0, std::min(i, piece.size())));
        if (left == 0) {
          done = true;
          return false;
        }
        return true;
      },
      [&](std::string_view tag) {
        if (!done) out.append(tag);
      });
  return out;
}

std::string plain_text(std::string_view text) {
  std::string out;
  for (const auto& s : parse_markup(text)) out += s.text;
  return out;
}

std::string markup_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '[') out += "\u2060";
  }
  return out;
}

}  // namespace greylamp
