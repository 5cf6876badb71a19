// The text tags as the screens use them: spans to draw, the typewriter's count and cut,
// and the plain text. The count, the cut and the plain text must agree with each other,
// or the typewriter stops short of a line or runs past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screens/markup.h"

using namespace greylamp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string joined;
  for (const Span& s : parse_markup(text)) joined += s.text;
  const std::string plain = plain_text(text);
  if (joined != plain) std::abort();

  const std::size_t count = visible_count(text);
  // A cut somewhere inside, chosen by the input so every position gets tried.
  const std::size_t n = count == 0 ? 0 : (size ? data[size / 2] : 0) % (count + 1);
  const std::string cut = cut_visible(text, n);
  if (text.substr(0, cut.size()) != cut) std::abort();
  const std::string cut_plain = plain_text(cut);
  if (std::string_view(plain).substr(0, cut_plain.size()) != cut_plain) std::abort();

  if (count != utf8_length(plain)) std::abort();
  if (visible_count(cut) != n) std::abort();
  return 0;
}
