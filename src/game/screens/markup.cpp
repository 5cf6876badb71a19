#include "screens/markup.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace greylamp {

namespace {

enum class TagKind : std::uint8_t { Bold, Color, Center, FontSize };

// Small enough to come back in a register: the walk reads one at every '['.
struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  std::uint8_t length = 0;  // bytes of the tag text, brackets included; 0 when it is none
  std::uint16_t size = 0;   // pixels, of an opening font_size tag
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The longest tag, "[font_size=999]" or "[color=#rrggbb]", with room to spare. Looking no
// further keeps a text of many lone '[' linear.
constexpr std::size_t LONGEST_TAG = 16;

// Whether the n bytes at p begin with word. The words are a few bytes long and this runs at
// every '[': a loop is cheaper than a call.
template <std::size_t N>
[[gnu::always_inline]] constexpr bool starts(const char* p, std::size_t n, const char (&word)[N]) {
  if (n < N - 1) return false;
  for (std::size_t i = 0; i + 1 < N; ++i)
    if (p[i] != word[i]) return false;
  return true;
}

// The tag at a '[' with `left` bytes from it to the end, with length 0 when it is not one
// of ours. No tag has a ']' inside, so matching a whole tag up to its ']' is reading up to
// the first ']'; the character after the '[' tells which tag it could be, so most brackets
// cost one look.
Tag read_tag(const char* bracket, std::size_t left) {
  const char* p = bracket + 1;
  std::size_t n = left - 1 < LONGEST_TAG - 1 ? left - 1 : LONGEST_TAG - 1;
  Tag tag;
  tag.closing = starts(p, n, "/");
  if (tag.closing) {
    ++p;
    --n;
  }
  std::size_t body = 0;  // bytes after the '[' and any '/', the ']' included
  switch (n == 0 ? '\0' : p[0]) {
    case 'b':
      tag.kind = TagKind::Bold;
      if (starts(p, n, "b]")) body = 2;
      break;
    case 'c':
      if (starts(p, n, "center]")) {
        tag.kind = TagKind::Center;
        body = 7;
      } else if (tag.closing) {
        tag.kind = TagKind::Color;
        if (starts(p, n, "color]")) body = 6;
      } else if (starts(p, n, "color=#") && n > 13 && p[13] == ']') {
        tag.kind = TagKind::Color;
        body = 14;
        for (std::size_t i = 7; i < 13; ++i)
          if (!is_hex(p[i])) body = 0;
      }
      break;
    case 'f':
      tag.kind = TagKind::FontSize;
      if (tag.closing) {
        if (starts(p, n, "font_size]")) body = 10;
      } else if (starts(p, n, "font_size=")) {
        std::size_t end = 10;  // up to three digits
        for (; end < n && end < 13 && is_digit(p[end]); ++end)
          tag.size = static_cast<std::uint16_t>(tag.size * 10 + (p[end] - '0'));
        if (end > 10 && end < n && p[end] == ']' && tag.size > 0) body = end + 1;
      }
      break;
    default: break;
  }
  if (body > 0) tag.length = static_cast<std::uint8_t>(1 + tag.closing + body);
  return tag;
}

// An opening colour tag's "#rrggbb", after its "[color=".
std::string_view color_of(std::string_view tag_text) { return tag_text.substr(7, 7); }

// Bytes a character takes by its first byte; a stray byte counts as one character.
constexpr std::size_t utf8_char_len(char c) {
  const unsigned lead = static_cast<unsigned char>(c);
  return 1 + (lead >= 0xC0) + (lead >= 0xE0) + (lead >= 0xF0) - 3 * (lead >= 0xF8);
}

// The offset after the first n characters of s, or its end.
std::size_t advance(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (; n > 0 && i < s.size(); --n) i += utf8_char_len(s[i]);
  return std::min(i, s.size());
}

// Eight bytes of well-formed UTF-8 at a time, read as one word, little end first: each
// byte's top bit says what the byte is.
class Block {
 public:
  static constexpr std::uint64_t TOP = 0x8080808080808080;

  explicit Block(std::uint64_t w) : w_(w) {}
  bool has_bracket() const {
    const std::uint64_t x = w_ ^ 0x5B5B5B5B5B5B5B5B;  // 0 where a byte is '['
    return ((x - 0x0101010101010101) & ~x & TOP) != 0;
  }
  std::uint64_t continuations() const { return w_ & ~(w_ << 1) & TOP; }
  // The bytes marked in a word of top bits only, as continuations() gives: one multiply adds
  // the eight bits up into the top byte, where a population count may be a call.
  static std::size_t marked(std::uint64_t top) {
    return static_cast<std::size_t>(((top >> 7) * 0x0101010101010101) >> 56);
  }
  // Leads of two bytes or more, three or more, four: 0xC0, 0xE0, 0xF0 up, below 0xF8.
  std::uint64_t leads(int bytes) const {
    std::uint64_t top = w_ & TOP;
    for (int i = 1; i < bytes; ++i) top &= w_ << i;
    return top & ~(w_ & (w_ << 1) & (w_ << 2) & (w_ << 3) & (w_ << 4));
  }

 private:
  std::uint64_t w_;
};

#if defined(__SSE2__)
// Sixteen bytes at once, as a bit a byte in byte order: the same reading as Block's.
class WideBlock {
 public:
  explicit WideBlock(const char* p) : v_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) {}
  bool has_bracket() const { return _mm_movemask_epi8(_mm_cmpeq_epi8(v_, _mm_set1_epi8('['))) != 0; }
  // As signed bytes, continuations are those below -64 (0x80 to 0xBF).
  unsigned continuations() const { return unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(v_, _mm_set1_epi8(-64)))); }
  // Leads of two bytes or more, three or more, four: from -64, -32, -16 (0xC0, 0xE0, 0xF0),
  // each below -8 (0xF8).
  unsigned leads(int bytes) const {
    const char from = bytes == 2 ? -64 : bytes == 3 ? -32 : -16;
    const __m128i at_least = _mm_cmpgt_epi8(v_, _mm_set1_epi8(char(from - 1)));
    return unsigned(_mm_movemask_epi8(_mm_and_si128(at_least, _mm_cmplt_epi8(v_, _mm_set1_epi8(-8)))));
  }
  static std::size_t marked(unsigned m) {
    m = m - ((m >> 1) & 0x5555u);
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0F0Fu;
    return (m + (m >> 8)) & 0x1Fu;
  }

 private:
  __m128i v_;
};
#endif

// From `at`, where a character begins, to the next '[' where a character begins, or the
// end: that position, with the characters before it added to `chars`. Characters are
// stepped as utf8_length steps them, so the runs count as the whole text does.
std::size_t to_bracket(const char* s, std::size_t size, std::size_t at, std::size_t& chars) {
  for (;;) {
    // Stepping waits on each byte before it can read the next. Well-formed UTF-8 needs no
    // stepping: there a character begins at each byte that is not a continuation byte, and
    // the bytes can be looked at on their own.
    std::size_t end = at, begins = 0;
    unsigned expect = 0;  // bit k: the byte k ahead should be a continuation byte
    bool well_formed = true;
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t carried = 0;  // continuations the last block's leads ask of this one
#if defined(__SSE2__)
      unsigned asked_on = 0;  // bit k: byte k of the next sixteen
      for (; end + 16 <= size; end += 16) {
        const WideBlock block(s + end);
        if (block.has_bracket()) break;
        const unsigned asked = asked_on | (block.leads(2) << 1) | (block.leads(3) << 2) | (block.leads(4) << 3);
        const unsigned continuations = block.continuations();
        well_formed &= (asked & 0xFFFFu) == continuations;
        begins += 16 - WideBlock::marked(continuations);
        asked_on = asked >> 16;
      }
      // Into the eight-byte blocks' form: the top bits of bytes 0, 1 and 2.
      carried = std::uint64_t(asked_on & 1) << 7 | std::uint64_t(asked_on & 2) << 14 | std::uint64_t(asked_on & 4) << 21;
#endif
      for (; end + 8 <= size; end += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + end, 8);
        const Block block(w);
        if (block.has_bracket()) break;
        const std::uint64_t l2 = block.leads(2), l3 = block.leads(3), l4 = block.leads(4);
        const std::uint64_t asked = carried | (l2 << 8) | (l3 << 16) | (l4 << 24);
        const std::uint64_t continuations = block.continuations();
        well_formed &= asked == continuations;
        begins += 8 - Block::marked(continuations);
        carried = (l2 >> 56) | (l3 >> 48) | (l4 >> 40);
      }
      expect = static_cast<unsigned>(((carried >> 7) & 1) | ((carried >> 14) & 2) | ((carried >> 21) & 4));
    }
    for (; end < size && s[end] != '['; ++end) {
      const bool continuation = (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80;
      well_formed &= continuation == ((expect & 1) != 0);
      const unsigned claims = ((1u << (utf8_char_len(s[end]) - 1)) - 1) & (continuation - 1u);
      expect = (expect >> 1) | claims;
      begins += !continuation;
    }
    // A character cut short by the end still counts as one.
    if (well_formed && (end == size || (expect & 1) == 0)) {
      chars += begins;
      return end;
    }
    for (; at < end; ++chars) at += utf8_char_len(s[at]);
    if (at == end || end == size) return end;
    // That '[' was inside a character; go on after it.
  }
}

// Tags open, by kind: a closing tag with none open is text.
using Open = std::size_t[4];

std::size_t& depth(Open& open, Tag tag) { return open[static_cast<std::size_t>(tag.kind)]; }

// The run of visible characters from `at` up to the next tag that takes effect, or the end:
// where the run ends, its characters, and that tag (length 0 at the end). Every function
// here reads through this one loop, so they all agree on what is a tag.
std::size_t read_run(std::string_view text, std::size_t at, Open& open, std::size_t& chars, Tag& tag) {
  const char* const s = text.data();
  const std::size_t size = text.size();
  std::size_t n = 0;
  while ((at = to_bracket(s, size, at, n)) < size) {
    const Tag found = read_tag(s + at, size - at);
    if (found.length > 0 && (!found.closing || depth(open, found) > 0)) {
      chars = n;
      tag = found;
      return at;
    }
    ++at;  // a '[' that opens nothing is a character like any other
    ++n;
  }
  chars = n;
  tag = Tag{};
  return size;
}

// One pass over the text: on_text(run, characters) for each run of visible characters,
// on_tag(tag, its text) for each tag that takes effect. on_text returns false to stop.
template <class OnText, class OnTag>
void walk(std::string_view text, OnText on_text, OnTag on_tag) {
  Open open = {};
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t chars = 0;
    Tag tag;
    const std::size_t end = read_run(text, at, open, chars, tag);
    if (chars > 0 && !on_text(text.substr(at, end - at), chars)) return;
    if (tag.length == 0) return;
    on_tag(tag, text.substr(end, tag.length));
    tag.closing ? --depth(open, tag) : ++depth(open, tag);
    at = end + tag.length;
  }
}

constexpr auto no_tag = [](Tag, std::string_view) {};

}  // namespace

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8_char_len(s[i])) ++n;
  return n;
}

namespace {

// The style a run is drawn in; the colour is a view into the text, empty for none.
struct Style {
  bool bold = false, center = false;
  std::string_view color;
  int font_size = 0;  // 0 for none
  bool operator==(const Style&) const = default;
};

// The tags open as a text is read, innermost last.
class Styles {
 public:
  void apply(Tag tag, std::string_view tag_text) {
    switch (tag.kind) {
      case TagKind::Bold: tag.closing ? --bold_ : ++bold_; break;
      case TagKind::Center: tag.closing ? --center_ : ++center_; break;
      case TagKind::Color:
        if (tag.closing) colors_.pop_back(); else colors_.push_back(color_of(tag_text));
        break;
      case TagKind::FontSize:
        if (tag.closing) sizes_.pop_back(); else sizes_.push_back(tag.size);
        break;
    }
  }
  Style current() const {
    return Style{bold_ > 0, center_ > 0, colors_.empty() ? std::string_view() : colors_.back(),
                 sizes_.empty() ? 0 : sizes_.back()};
  }

 private:
  std::size_t bold_ = 0, center_ = 0;
  std::vector<std::string_view> colors_;
  std::vector<int> sizes_;
};

// Each run with its style, and whether it joins the span before: runs of one style with
// nothing visible between them make one span.
template <class F>
void each_span(std::string_view text, F f) {
  Styles styles;
  std::optional<Style> last;
  walk(
      text,
      [&](std::string_view run, std::size_t) {
        const Style style = styles.current();
        f(run, style, last == style);
        last = style;
        return true;
      },
      [&](Tag tag, std::string_view tag_text) { styles.apply(tag, tag_text); });
}

}  // namespace

std::vector<Span> parse_markup(std::string_view text) {
  std::vector<Span> spans;
  each_span(text, [&](std::string_view run, const Style& style, bool merged) {
    if (merged) {
      spans.back().text += run;
      return;
    }
    Span& s = spans.emplace_back();
    s.text = run;
    s.bold = style.bold;
    s.center = style.center;
    if (!style.color.empty()) s.color.emplace(style.color);
    if (style.font_size > 0) s.font_size = style.font_size;
  });
  return spans;
}

std::size_t visible_count(std::string_view text) {
  std::size_t n = 0;
  walk(text, [&](std::string_view, std::size_t chars) { n += chars; return true; }, no_tag);
  return n;
}

std::string cut_visible(std::string_view text, std::size_t n) {
  // What is kept is everything before the cut. A cut right after a run's last character
  // holds only if more text follows: a text of no more than n characters is kept whole,
  // its closing tags too.
  std::size_t cut = text.size(), left = n;
  std::optional<std::size_t> after_run;
  walk(
      text,
      [&](std::string_view run, std::size_t chars) {
        if (after_run) {
          cut = *after_run;
          return false;
        }
        const auto offset = static_cast<std::size_t>(run.data() - text.data());
        if (left < chars) {
          cut = offset + advance(run, left);
          return false;
        }
        if (left == chars) after_run = offset + run.size();
        left -= chars;
        return true;
      },
      no_tag);
  return std::string(text.substr(0, cut));
}

std::string plain_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  walk(text, [&](std::string_view run, std::size_t) { out += run; return true; }, no_tag);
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
