#pragma once
// The driver's checks against a snapshot (expect, expect_contains, expect_absent) and its
// one-line JSON, shared by the game's runner and the showcase's.

#include <functional>
#include <initializer_list>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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

// One line of a script as a command object, or nullopt with the reason.
std::optional<json> parse_command(const std::string& line, std::string& why);
// A line holds one command and nothing the contract does not name beside it: "dump" may
// ride on any command, "wait" on a press, and the three checks share a line. 0 when the
// keys hold, else 2 with the reason. `commands` are the keys a line may start with.
int check_line_keys(const json& cmd, std::initializer_list<std::string_view> commands, std::string& why);
// Keys of an object argument outside `known`: 0, else 2 with the reason.
int check_argument_keys(const json& argument, std::string_view command, std::initializer_list<std::string_view> known,
                        std::string& why);
// "dump": true, or a list of sections, may ride on any command.
bool wants_dump(const json& cmd);

// "press" and "tick" read alike in both modes: the seconds to let pass first and, for a
// press, the label. 0: neither command; 1: read into `timed`; 2: malformed, with the reason.
struct TimedCommand {
  double seconds = 0.0;
  std::optional<std::string> press;
};
int read_timed_command(const json& cmd, TimedCommand& timed, std::string& why);

// Runs a script line by line, skipping blank lines and # comments; stops at the first line
// whose status is not 0 and reports it on `err`. `after_line` sees every line run.
using LineRunner = std::function<int(const std::string& line, std::ostream& out, std::string& why)>;
int run_script(std::istream& in, std::ostream& out, std::ostream& err, const LineRunner& run_line,
               const std::function<void(long, const std::string&, int)>& after_line = {});

}  // namespace greylamp
