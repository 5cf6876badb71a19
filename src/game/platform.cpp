#include "platform.h"

namespace greylamp {

// Written out instead of std:: distributions so a seed gives the same run with any
// standard library.
double Platform::uniform_real() {
  return double(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

int Platform::uniform_int(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo) + 1;
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v;
  do v = engine_(); while (v >= limit);
  return int(std::int64_t(lo) + std::int64_t(v % span));
}

bool FileFolder::write_text_keeping(const std::string& name, const std::string& backup, const std::string& text) {
  const std::string fresh = keeping_temp_name(name);
  if (!write_text_atomic(fresh, text)) return false;
  if (file_exists(name)) rename_file(name, backup);
  return rename_file(fresh, name);
}

}  // namespace greylamp
