#pragma once
// Every action the locations offer, one row each: what the button says, how long it
// takes, what gates it, how it is marked done, and the operation that carries it out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/flags.h"
#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

class GameController;

// Finished for the run without a flag of its own.
enum class Exhausted { Never, XiaomanTrust, SkillMax };

// Refusals the dispatcher makes once the common gates have passed.
enum class Refusal { None, RestLimit, LowStamina, NeedsItem, Treatment, Bribe };

// How the preview names the risk.
enum class Risk { Low, Anomaly, Alarm };

// Nothing the player does runs past this hour.
inline constexpr int LAST_HOUR = 22;

struct ActionInfo {
  std::string_view id;
  content::TextId label;
  std::optional<content::TextId> note;  // shown after the hours on the button ("稳定收入")
  int hours;
  // Stamina the action takes beyond its hours' hunger: the most it takes, for whoever plans
  // ahead. Work's orders each carry their own (work.cpp), so its row takes none.
  int stamina;
  bool dangerous;  // a dangerous investigation: identity checks, suspicion gate, identity −4
  Risk risk;
  // Open hours: from `from_hour`, before `until_hour`; `closed_text` says why not now, and
  // without one the button says the hour it opens at.
  int from_hour;
  int until_hour;
  std::optional<content::TextId> closed_text;
  bool on_the_hill;  // closed by the rain with the graveyard
  // Done: for the run once `once` is set, for the day while `today` holds today's day.
  std::optional<FlagKey> once;
  std::optional<FlagKey> today;
  Exhausted exhausted;
  Refusal refusal;
  int min_stamina;               // with Refusal::LowStamina
  std::string_view needed_item;  // with Refusal::NeedsItem
  // A priced refusal (treatment, bribe) is worded by the dispatcher, with the price.
  std::optional<content::TextId> refusal_text;
  // Every row has one; the dispatcher refuses a row without it.
  void (GameController::*handler)();
};

const std::vector<ActionInfo>& actions();
const ActionInfo* find_action(std::string_view id);
// Hours an action takes; 0 for an id the table does not know.
int action_hours(std::string_view id);
// Stamina an action takes; 0 for an id the table does not know.
int action_stamina(std::string_view id);

}  // namespace greylamp
