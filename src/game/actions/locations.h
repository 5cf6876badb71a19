#pragma once
// The eight places, in map order, each with the actions it offers, and the rules of
// which place and which action is open right now.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/actions.h"
#include "content/content.h"
#include "core/flags.h"
#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct Location {
  std::string_view key;
  content::TextId symbol;
  int scene_index;
  std::optional<FlagKey> unlock_flag;  // absent: always open
  std::optional<content::TextId> locked;  // the map's tooltip while `unlock_flag` is not set
  content::TextId hint;
  content::TextId scene;
  std::vector<std::string_view> actions;  // ids of the action table
};

const std::vector<Location>& locations();
const Location* find_location(std::string_view key);

inline constexpr int ATLAS_CELL = 444;

// The first run on 生存 opens the game's features day by day.
bool is_guided_first_run(const RunState& run, const MetaProgress& meta);
bool feature_unlocked_on_day(const RunState& run, const MetaProgress& meta, int day);

bool is_action_banned(const RunState& run, std::string_view id);
// Why the action is closed at this hour (or in this weather), empty when it is open.
std::string action_time_reason(const RunState& run, const ActionInfo& action);
bool is_action_completed(const RunState& run, const ActionInfo& action);
// Done today and open again tomorrow (as against finished for the run).
bool is_daily_action_done(const RunState& run, const ActionInfo& action);
// The button's second line: hours, then the note or what it costs now.
std::string action_hint(const RunState& run, const MetaProgress& meta, const ActionInfo& action);
// The same, written on the end of `out`.
void append_action_hint(std::string& out, const RunState& run, const MetaProgress& meta, const ActionInfo& action);

std::string temporary_lock_reason(const RunState& run, std::string_view key);
bool is_location_locked(const RunState& run, const Location& location);

}  // namespace greylamp
