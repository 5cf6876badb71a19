#pragma once
// The player's identity and the three district values, read as plain rules over the run.

#include <string>
#include <string_view>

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

inline constexpr std::string_view DANGEROUS_IDENTITY = "可疑员工";
inline constexpr std::string_view MODEL_IDENTITY = "模范员工";

}  // namespace greylamp
