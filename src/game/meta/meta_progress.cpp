#include "meta/meta_progress.h"

namespace greylamp {

std::int64_t NamedCounts::get(const std::string& name, std::int64_t fallback) const {
  for (const auto& [k, v] : entries)
    if (k == name) return v;
  return fallback;
}

void NamedCounts::set(const std::string& name, std::int64_t value) {
  for (auto& [k, v] : entries)
    if (k == name) {
      v = value;
      return;
    }
  entries.emplace_back(name, value);
}

}  // namespace greylamp
