#pragma once
// The driver's checks against a snapshot (expect, expect_contains, expect_absent) and its
// one-line JSON, shared by the game's runner and the showcase's.

#include <string>

#include "persistence/json_read.h"

namespace greylamp {

bool is_expectation(const json& cmd);
// 0 when every check of the command held, 1 when one failed, 2 when the command is
// malformed; the reason in `why`.
int check_expectations(const json& cmd, const json& snapshot, std::string& why);

std::string compact_json(const json& j);
// Only the named top-level sections of a snapshot, for {"dump": [SECTIONS]}; the whole
// snapshot for {"dump": true}.
json snapshot_sections(json snapshot, const json& sections);

}  // namespace greylamp
