/*
 * Compares two plain records of a run and turns the differences into lines of feedback. A caller
 * takes one snapshot before an action and one after it, then passes both to result_changes, which
 * leaves out whatever stayed the same.
 */
#include "actions/result.h"

#include <cstdlib>
#include <map>

#include "content/content.h"

namespace greylamp {

// Copies the values, so later changes to the run don't reach the snapshot.
ResultSnapshot ResultSnapshot::of(const RunState& run, std::size_t feedback_count) {
  return {run.hour, run.coins, run.stats, run.trust, run.items, feedback_count};
}

std::vector<std::string> result_changes(const ResultSnapshot& before, const ResultSnapshot& after) {
  std::vector<std::string> lines;
  const auto signed_text = [](int d) {
    // The minus text gets the amount without its sign: -5 is passed as 5.
    return d > 0 ? content::fill(tx::actions::result::changes::plus, {{"amount", d}})
                 : content::fill(tx::actions::result::changes::minus, {{"amount", -d}});
  };
  const auto named = [&](std::string_view name, int d) {
    return content::fill(tx::actions::result::changes::named, {{"name", name}, {"change", signed_text(d)}});
  };
  // Only a later hour gives a line; going from 22 to 6 gives none.
  if (const int hours = after.hour - before.hour; hours > 0)
    lines.push_back(content::fill(tx::actions::result::changes::hours, {{"hours", hours}}));
  if (const int d = after.coins - before.coins; d != 0)
    lines.push_back(content::fill(tx::actions::result::changes::coins, {{"change", signed_text(d)}}));
  for (const auto& s : STATS)
    if (const int d = after.stats[stat_slot(s.stat)] - before.stats[stat_slot(s.stat)]; d != 0)
      lines.push_back(named(s.name, d));
  for (const auto& c : COMPANIONS)
    if (const int d = after.trust[std::size_t(c.who)] - before.trust[std::size_t(c.who)]; d != 0)
      lines.push_back(content::fill(tx::actions::result::changes::trust, {{"who", c.key}, {"change", signed_text(d)}}));
  std::map<std::string, int> counts;  // sorted by character code
  // Subtracting the old bag and adding the new leaves the net change: two before and three after
  // give 1.
  for (const auto& item : before.items) --counts[item];
  for (const auto& item : after.items) ++counts[item];
  for (const auto& [name, d] : counts)
    if (d != 0) lines.push_back(named(name, d));
  return lines;
}

}  // namespace greylamp
