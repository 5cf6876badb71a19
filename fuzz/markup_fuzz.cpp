// The text tags as the screens use them: spans to draw, the typewriter's count and cut,
// and the plain text. The count, the cut and the plain text must agree with each other,
// or the typewriter stops short of a line or runs past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "screens/markup.h"

using namespace greylamp;

namespace {

bool same_style(const Span& a, const Span& b) {
  return a.bold == b.bold && a.center == b.center && a.color == b.color && a.font_size == b.font_size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The spans spell the plain text, none empty, and no two neighbours share a style.
  const std::string plain = plain_text(text);
  std::string_view rest = plain;
  const std::vector<Span> spans = parse_markup(text);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& s = spans[i];
    if (s.text.empty() || !rest.starts_with(s.text)) std::abort();
    if (i > 0 && same_style(spans[i - 1], s)) std::abort();
    rest.remove_prefix(s.text.size());
  }
  if (!rest.empty()) std::abort();

  const std::size_t count = visible_count(text);
  if (count != utf8_length(plain)) std::abort();

  // A cut somewhere inside, chosen by the input so every position gets tried.
  const std::size_t n = count == 0 ? 0 : (size ? data[size / 2] : 0) % (count + 1);
  const std::string cut = cut_visible(text, n);
  if (!text.starts_with(cut)) std::abort();
  if (!std::string_view(plain).starts_with(plain_text(cut))) std::abort();
  if (visible_count(cut) != n) std::abort();
  return 0;
}
