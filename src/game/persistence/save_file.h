#pragma once
// The run save file "greylamp_save.json": the run, key for key, in a fixed order.

#include "core/run_state.h"
#include "persistence/run_fields.h"

namespace greylamp {

inline constexpr const char* SAVE_FILE = "greylamp_save.json";
// The save before the last one, kept by the same renames that put the new one in place.
inline constexpr const char* SAVE_BACKUP_FILE = "greylamp_save.json.bak";
inline constexpr int SAVE_VERSION = 11;
// A real save stays far below this; anything larger is not ours.
inline constexpr std::size_t SAVE_FILE_MAX_BYTES = 4u << 20;


}  // namespace greylamp
