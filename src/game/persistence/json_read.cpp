/*
 * Reads JSON from outside in two stages. parse_untrusted scans the bracket depth, then lets the
 * library's event parser drive LinearBuilder, which assembles the tree on a stack of open
 * containers. The other functions take typed values out of such a tree: a missing member reads as
 * null, and a value of the wrong kind becomes a fallback or is left out, so loaders can chain them
 * without checks of their own.
 */
#include "persistence/json_read.h"

#include <cmath>
#include <unordered_map>
#include <utility>

namespace greylamp {

std::int64_t whole_number(const json& value, std::int64_t lo, std::int64_t hi,
                          std::int64_t fallback) {
  // Tested first because is_number_integer is also true for unsigned values, and reading a huge
  // one as signed would turn it negative.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    // Any unsigned value lies above a negative hi, and the cast below would make that hi enormous.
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
    // The bounds are compared before the cast, since converting a double outside the integer's
    // range is undefined. In 0..100, 99.9 gives 99 and 1e300 gives 100.
    if (t <= double(lo)) return lo;
    if (t >= double(hi)) return hi;
    return std::int64_t(t);
  }
  return fallback;
}

int whole_int(const json& value, int lo, int hi, int fallback) {
  return int(whole_number(value, lo, hi, fallback));
}

// The result refers into the object or to one shared null, so the object must outlive it.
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
      // The escaped character is skipped, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      // With a limit of 2, the third bracket open at once fails.
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Builds the value as the parser reads it. An ordered object looks up every new key among
// all it holds, so a file with many keys would take quadratic time; here each open object
// keeps a hash of its keys instead. A repeated key keeps its last value, as the library's
// own parser does.
class LinearBuilder final : public nlohmann::json_sax<json> {
 public:
  json result;

  bool null() override { return put(json(nullptr)); }
  bool boolean(bool v) override { return put(json(v)); }
  bool number_integer(number_integer_t v) override { return put(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(json(v)); }
  bool string(string_t& v) override { return put(json(std::move(v))); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& k) override {
    // Kept with the open object until its value is complete, even while nested containers lie
    // above it on the stack.
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Open {
    json value;
    std::string key;
    std::unordered_map<std::string, std::size_t> index;  // key → position, for objects
  };
  std::vector<Open> stack_;

  bool open(json container) {
    stack_.push_back({std::move(container), {}, {}});
    return true;
  }
  bool close() {
    // Popped before put, so the finished container lands in its parent, or becomes the result when
    // none is left.
    json done = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(done));
  }
  bool put(json v) {
    if (stack_.empty()) {
      result = std::move(v);
      return true;
    }
    Open& top = stack_.back();
    if (top.value.is_array()) {
      top.value.get_ref<json::array_t&>().push_back(std::move(v));
      return true;
    }
    // The ordered object is a vector of pairs underneath; appending to that skips its own key
    // search.
    auto& items = static_cast<std::vector<json::object_t::value_type>&>(top.value.get_ref<json::object_t&>());
    if (const auto it = top.index.find(top.key); it != top.index.end()) {
      // The first position stays: a, b, a with values 1, 2, 3 gives a=3, then b=2.
      items[it->second].second = std::move(v);
    } else {
      // The size before appending is the new entry's position, and the key is copied here before
      // it is moved away.
      top.index.emplace(top.key, items.size());
      items.emplace_back(std::move(top.key), std::move(v));
    }
    return true;
  }
};

}  // namespace

std::optional<json> parse_untrusted(const std::string& text, int max_depth) {
  if (!nesting_within(text, max_depth)) return std::nullopt;
  LinearBuilder builder;
  if (!json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true)) return std::nullopt;
  return std::move(builder.result);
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
  // The newest entries are at the end: of five with a limit of 3, the first two go.
  if (out.size() > limit) out.erase(out.begin(), out.end() - std::ptrdiff_t(limit));
  return out;
}

}  // namespace greylamp
