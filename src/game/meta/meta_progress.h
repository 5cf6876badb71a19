#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace greylamp {

// Name → whole number, kept in the order the names were first stored.
struct NamedCounts {
  std::vector<std::pair<std::string, std::int64_t>> entries;
  std::int64_t get(const std::string& name, std::int64_t fallback) const;
  void set(const std::string& name, std::int64_t value);
  bool operator==(const NamedCounts&) const = default;
};

// Everything that outlasts a run.
struct MetaProgress {
  static constexpr std::size_t MAX_SETTLED_RUNS = 100;
  static constexpr std::size_t MAX_ARCHIVE_ENTRIES = 120;

  std::vector<std::string> unlocked_endings;
  std::vector<std::string> equipped_relics;
  std::vector<std::string> completed_difficulties;
  std::int64_t residual_memories = 0;
  std::array<int, 3> growth_levels{0, 0, 0};  // in the order of GROWTH_DATA
  NamedCounts relic_levels;
  NamedCounts relic_echoes;
  std::vector<std::string> settled_runs;
  std::vector<std::string> archive_entries;

  bool operator==(const MetaProgress&) const = default;
};

// An archive record is kept as "category|title|text", none of the three empty.
struct ArchiveRecord {
  std::string category, title, text;
};
// The record's parts, or nothing for a record of another form (one from a damaged file).
std::optional<ArchiveRecord> archive_record(const std::string& entry);
// How many records the archive shows: only those of the record's form.
int shown_archive_count(const MetaProgress& meta);

}  // namespace greylamp
