#pragma once
// The meta file "greylamp_meta.json": one JSON object on one line, nine keys in a fixed
// order. Reading validates every field against the game's tables.

#include <string>

#include "meta/meta_progress.h"
#include "persistence/json_read.h"

namespace greylamp {

inline constexpr const char* META_FILE = "greylamp_meta.json";
inline constexpr const char* META_BACKUP_FILE = "greylamp_meta.json.bak";
// A real meta file stays far below this; anything larger is not ours.
inline constexpr std::size_t META_FILE_MAX_BYTES = 1u << 20;
// Residual memories are kept in a range no run can leave.
inline constexpr std::int64_t MAX_MEMORIES = 999'999'999;

json meta_to_json(const MetaProgress& meta);
std::string meta_to_text(const MetaProgress& meta);
// Defaults for anything that is not a valid meta object.
MetaProgress meta_from_json(const json& file);
MetaProgress meta_from_text(const std::string& text, bool* readable = nullptr);

}  // namespace greylamp
