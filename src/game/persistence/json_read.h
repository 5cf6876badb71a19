#pragma once
// Reading JSON that came from outside: a file on disk is never trusted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace greylamp {

using json = nlohmann::ordered_json;

// The one numeric conversion every loader uses: any JSON value to a whole number in
// lo..hi. Fractions are cut toward zero, out-of-range values clamped; anything that is
// not a finite number gives the fallback.
std::int64_t whole_number(const json& value, std::int64_t lo, std::int64_t hi,
                          std::int64_t fallback);
int whole_int(const json& value, int lo, int hi, int fallback);

// The member `key` of an object, or null.
const json& member(const json& object, const char* key);

// Parses text that may be hostile: too deep nesting (which would exhaust the stack of a
// recursive reader) or invalid JSON gives nullopt, never an exception.
std::optional<json> parse_untrusted(const std::string& text, int max_depth = 64);

// Strings of an array, in order; other entries skipped.
std::vector<std::string> string_list(const json& value);

// Entries "taken as strings": texts as they are, plain scalars written out, containers
// dropped. Only the newest `limit` are kept.
std::vector<std::string> text_entries(const json& value, std::size_t limit = SIZE_MAX);

}  // namespace greylamp
