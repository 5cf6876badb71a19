#pragma once
// The run save file "greylamp_save.json": the run, key for key, in a fixed order.

#include <string>

#include "core/run_state.h"
#include "platform.h"
#include "persistence/run_fields.h"

namespace greylamp {

inline constexpr const char* SAVE_FILE = "greylamp_save.json";
// The save before the last one, kept by the same renames that put the new one in place.
inline constexpr const char* SAVE_BACKUP_FILE = "greylamp_save.json.bak";
inline constexpr int SAVE_VERSION = 11;
// A real save stays far below this; anything larger is not ours.
inline constexpr std::size_t SAVE_FILE_MAX_BYTES = 4u << 20;
// Files set aside as damaged, kept per file: enough to recover from by hand, never a folder
// that fills up with them.
inline constexpr std::size_t DAMAGED_FILES_KEPT = 5;

// Moves a file that cannot be read to a name of its own, "NAME.damaged-YYYYMMDD-HHMMSS" (UTC,
// "-2", "-3"… after it when the name is taken), and removes all but the newest
// DAMAGED_FILES_KEPT of NAME's. Returns the new name, or empty when the rename failed.
std::string set_aside_damaged(Platform& platform, const std::string& name);
// The same in another of the platform's folders (the configuration folder).
std::string set_aside_damaged(Platform& platform, FileFolder& folder, const std::string& name);


}  // namespace greylamp
