#include "persistence/json_read.h"

#include <cmath>

namespace greylamp {

std::int64_t whole_number(const json& value, std::int64_t lo, std::int64_t hi,
                          std::int64_t fallback) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (hi < 0) return hi;
    return v > std::uint64_t(hi) ? hi : std::max<std::int64_t>(lo, std::int64_t(v));
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    return v < lo ? lo : (v > hi ? hi : v);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return fallback;
    const double t = std::trunc(d);
    if (t <= double(lo)) return lo;
    if (t >= double(hi)) return hi;
    return std::int64_t(t);
  }
  return fallback;
}

int whole_int(const json& value, int lo, int hi, int fallback) {
  return int(whole_number(value, lo, hi, fallback));
}

const json& member(const json& object, const char* key) {
  static const json null_value;
  if (!object.is_object()) return null_value;
  auto it = object.find(key);
  return it == object.end() ? null_value : *it;
}

namespace {

// Depth of brackets outside strings; stops early once the limit is passed.
bool nesting_within(const std::string& text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<json> parse_untrusted(const std::string& text, int max_depth) {
  if (!nesting_within(text, max_depth)) return std::nullopt;
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::vector<std::string> string_list(const json& value) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const auto& e : value)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

std::vector<std::string> text_entries(const json& value, std::size_t limit) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const auto& e : value) {
    if (e.is_string()) out.push_back(e.get<std::string>());
    else if (e.is_number() || e.is_boolean()) out.push_back(e.dump());
  }
  if (out.size() > limit) out.erase(out.begin(), out.end() - std::ptrdiff_t(limit));
  return out;
}

}  // namespace greylamp
