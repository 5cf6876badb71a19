#pragma once
// The final escape: three stages of choices that move the district values, then the ending
// the plan and the companions decide. Nothing here is left to chance.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/flags.h"
#include "core/run_state.h"
#include "core/stats.h"

namespace greylamp {

struct EscapeChoice {
  std::string_view id;
  std::string label;  // with its numbers filled in from the row
  int needs_trust;  // the workers' trust it asks for; 0 for none
  int park_alert;
  int worker_trust;
  int anomaly_gaze;
  StatChanges effects;
  std::optional<FlagKey> flag;  // set true
};

struct EscapeStage {
  content::TextId title;
  std::optional<content::TextId> text;  // none: the first stage's, which names the plan and the values
  std::array<EscapeChoice, 3> choices;
};

// Stage 1, 2 or 3; null otherwise.
const EscapeStage* escape_stage(int stage);

struct EscapeOutcome {
  std::string_view plan;
  bool (*when)(const RunState&);  // null: always
  bool pays_ransom;               // the difficulty's whole ransom
  int cost;                       // or this many coins
  std::string_view ending;  // the ending's title (its key)
  content::ListId text;     // the variants of its text, the first that holds; {cost} is the sum paid
};

const std::vector<EscapeOutcome>& escape_outcomes();
// The first row of the plan whose condition holds; null for a plan the table does not know.
const EscapeOutcome* escape_outcome(const RunState& run, std::string_view plan);

}  // namespace greylamp
