#pragma once
// The run save file "greylamp_save.json": the run, key for key, in a fixed order.

#include "core/run_state.h"
#include "persistence/run_fields.h"

namespace greylamp {

inline constexpr const char* SAVE_FILE = "greylamp_save.json";
inline constexpr int SAVE_VERSION = 11;
// A real save stays far below this; anything larger is not ours.
inline constexpr std::size_t SAVE_FILE_MAX_BYTES = 4u << 20;


}  // namespace greylamp
