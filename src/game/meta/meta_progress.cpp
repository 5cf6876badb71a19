/*
 * Keeps named counts in a plain list searched from the front, and splits archive entries into
 * their three parts.
 */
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
  // Only a new name is appended; a known one keeps its place.
  entries.emplace_back(name, value);
}

std::optional<ArchiveRecord> archive_record(const std::string& entry) {
  const auto a = entry.find('|');
  if (a == std::string::npos) return std::nullopt;
  // Only the first two bars separate, so "a|b|c|d" gives the text "c|d".
  const auto b = entry.find('|', a + 1);
  if (b == std::string::npos) return std::nullopt;
  ArchiveRecord r{entry.substr(0, a), entry.substr(a + 1, b - a - 1), entry.substr(b + 1)};
  if (r.category.empty() || r.title.empty() || r.text.empty()) return std::nullopt;
  return r;
}

int shown_archive_count(const MetaProgress& meta) {
  int n = 0;
  // Adds 1 for an entry that parses and 0 otherwise.
  for (const auto& entry : meta.archive_entries) n += archive_record(entry).has_value();
  return n;
}

}  // namespace greylamp
