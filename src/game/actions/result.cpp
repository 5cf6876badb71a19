#include "actions/result.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>

namespace greylamp {

ResultSnapshot ResultSnapshot::of(const RunState& run, std::size_t feedback_count) {
  return {run.hour, run.coins, run.stats, run.trust, run.items, feedback_count};
}

std::vector<std::string> result_changes(const ResultSnapshot& before, const ResultSnapshot& after) {
  std::vector<std::string> lines;
  const auto signed_text = [](int d) { return fmt::format("{}{}", d > 0 ? "＋" : "－", std::abs(d)); };
  if (const int hours = after.hour - before.hour; hours > 0) lines.push_back(fmt::format("耗时 {} 小时", hours));
  if (const int d = after.coins - before.coins; d != 0) lines.push_back(fmt::format("冥币 {}", signed_text(d)));
  for (const auto& s : STATS)
    if (const int d = after.stats[stat_slot(s.stat)] - before.stats[stat_slot(s.stat)]; d != 0)
      lines.push_back(fmt::format("{} {}", s.name, signed_text(d)));
  for (const auto& c : COMPANIONS)
    if (const int d = after.trust[std::size_t(c.who)] - before.trust[std::size_t(c.who)]; d != 0)
      lines.push_back(fmt::format("{}信任 {}", c.key, signed_text(d)));
  std::map<std::string, int> counts;  // sorted by character code
  for (const auto& item : before.items) --counts[item];
  for (const auto& item : after.items) ++counts[item];
  for (const auto& [name, d] : counts)
    if (d != 0) lines.push_back(fmt::format("{} {}", name, signed_text(d)));
  return lines;
}

}  // namespace greylamp
