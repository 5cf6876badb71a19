#pragma once
// The player's identity and the three district values, read as plain rules over the run.

#include <string>
#include <string_view>

#include "content/content_ids.h"
#include "core/run_state.h"

namespace greylamp {

// A stored value outside its range reads as the nearest bound; a missing one reads 0.
int district_value(const RunState& run, FlagKey key);
int identity_score(const RunState& run);
std::string_view identity_name(const RunState& run);
std::string_view identity_description(std::string_view identity);
std::string district_status_text(const RunState& run);
// The same from the three values (alert, worker trust, anomaly gaze), written on the end of `out`.
void append_district_status(std::string& out, int alert, int worker_trust, int anomaly_gaze);

inline constexpr std::string_view DANGEROUS_IDENTITY = tx::standing::identity::suspect::key;
inline constexpr std::string_view MODEL_IDENTITY = tx::standing::identity::model::key;
// A model employee's extra pay for a normal work, in percent, as the identity's note says.
inline constexpr int MODEL_WORK_BONUS_PERCENT = 8;

}  // namespace greylamp
