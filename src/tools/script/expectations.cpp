/*
 * Reads a script line by line, vets each line's keys and tests snapshots against expected values,
 * leaving the commands themselves to the caller. run_script hands each line to a callback, which
 * is expected to call parse_command first and then check_line_keys, before it looks at any value.
 * The checks find their targets by JSON pointer and share one `why` text, which has to be empty on
 * entry. Status 0 lets the script go on and anything else ends it; read_timed_command alone uses 1
 * for a command it has read.
 */
#include "expectations.h"

#include <vector>

namespace greylamp {

namespace {

// A null result has two meanings that only `why` tells apart: left empty, the path is absent;
// filled, the pointer itself is malformed. The result points into `doc` and lives no longer than
// it does.
const json* at_pointer(const json& doc, const std::string& pointer, std::string& why) {
  try {
    const json::json_pointer p(pointer);
    if (!doc.contains(p)) return nullptr;
    return &doc.at(p);
  } catch (const std::exception& e) {
    why = "bad JSON pointer " + pointer + ": " + e.what();
    return nullptr;
  }
}

}  // namespace

// Indent -1 keeps the text on one line, and the replace handler substitutes invalid UTF-8 where
// the default handler would throw.
std::string compact_json(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json snapshot_sections(json snap, const json& sections) {
  // Anything but a list means the whole snapshot. From a list, entries that are not strings or
  // name no section are skipped silently, so an empty list gives {}.
  if (!sections.is_array()) return snap;
  json only = json::object();
  for (const auto& name : sections)
    if (name.is_string() && snap.contains(name.get<std::string>()))
      only[name.get<std::string>()] = snap[name.get<std::string>()];
  return only;
}

bool is_expectation(const json& cmd) {
  return cmd.contains("expect") || cmd.contains("expect_contains") || cmd.contains("expect_absent");
}

// The three kinds run in a fixed order and the first failure returns, so `why` describes one
// mismatch and later checks stay untested.
int check_expectations(const json& cmd, const json& snap, std::string& why) {
  if (cmd.contains("expect")) {
    if (!cmd["expect"].is_object()) {
      why = "expect takes an object";
      return 2;
    }
    for (auto it = cmd["expect"].begin(); it != cmd["expect"].end(); ++it) {
      const json* v = at_pointer(snap, it.key(), why);
      if (!why.empty()) return 2;
      // An absent path fails even when the expected value is null; a null that is present equals
      // null and passes.
      if (!v || *v != it.value()) {
        why = it.key() + " is " + (v ? compact_json(*v) : "absent") + ", expected " +
              compact_json(it.value());
        return 1;
      }
    }
  }
  if (cmd.contains("expect_contains")) {
    if (!cmd["expect_contains"].is_object()) {
      why = "expect_contains takes an object";
      return 2;
    }
    for (auto it = cmd["expect_contains"].begin(); it != cmd["expect_contains"].end(); ++it) {
      const json* v = at_pointer(snap, it.key(), why);
      if (!why.empty()) return 2;
      if (!it.value().is_string()) {
        why = "expect_contains takes texts";
        return 2;
      }
      // Only texts can contain a text: a number or list at the path fails with status 1. An empty
      // expected text is found in every string.
      if (!v || !v->is_string() ||
          v->get<std::string>().find(it.value().get<std::string>()) == std::string::npos) {
        why = it.key() + " is " + (v ? compact_json(*v) : "absent") + ", expected it to contain " +
              compact_json(it.value());
        return 1;
      }
    }
  }
  if (cmd.contains("expect_absent")) {
    if (!cmd["expect_absent"].is_array()) {
      why = "expect_absent takes a list of pointers";
      return 2;
    }
    for (const auto& p : cmd["expect_absent"]) {
      if (!p.is_string()) {
        why = "expect_absent takes a list of pointers";
        return 2;
      }
      const json* v = at_pointer(snap, p.get<std::string>(), why);
      if (!why.empty()) return 2;
      // A null counts as absent here, so {"expect_absent": ["/showcase/toast"]} holds while the
      // showcase's toast is null.
      if (v && !v->is_null()) {
        why = p.get<std::string>() + " is " + compact_json(*v) + ", expected nothing there";
        return 1;
      }
    }
  }
  return 0;
}

std::optional<json> parse_command(const std::string& line, std::string& why) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches together with valid JSON that is no object.
  json cmd = json::parse(line, nullptr, false);
  if (cmd.is_discarded() || !cmd.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  return cmd;
}

namespace {

bool names(std::initializer_list<std::string_view> keys, std::string_view key) {
  for (const auto k : keys)
    if (k == key) return true;
  return false;
}

bool is_check(std::string_view key) {
  return key == "expect" || key == "expect_contains" || key == "expect_absent";
}

}  // namespace

// {"press": "A", "tick": 1} is refused as two commands, {"foo": 1, "press": "A"} as an unknown key
// beside "press", and {"wait": 1} as an unknown command. An empty object or a lone "dump" passes,
// so the caller must still handle a line without a command.
int check_line_keys(const json& cmd, std::initializer_list<std::string_view> commands, std::string& why) {
  std::vector<std::string> found;  // the commands, the checks counting as one
  std::string unknown;
  bool checks = false;
  for (auto it = cmd.begin(); it != cmd.end(); ++it) {
    const std::string& key = it.key();
    if (key == "dump") continue;
    if (key == "wait" && cmd.contains("press")) continue;
    if (is_check(key)) {
      // Only the first check key is recorded, so checks can share a line with each other, while a
      // check beside "press" still makes two entries.
      if (!checks) found.push_back(key);
      checks = true;
    } else if (names(commands, key)) {
      found.push_back(key);
    } else if (unknown.empty()) {
      unknown = key;
    }
  }
  if (!unknown.empty()) {
    why = found.empty() ? "unknown command \"" + unknown + "\""
                        : "unknown key \"" + unknown + "\" beside \"" + found[0] + "\"";
    return 2;
  }
  if (found.size() > 1) {
    why = "one command a line, not \"" + found[0] + "\" and \"" + found[1] + "\"";
    return 2;
  }
  return 0;
}

// An array's iterator has no key and throws, so the caller tests the argument's shape first.
int check_argument_keys(const json& argument, std::string_view command, std::initializer_list<std::string_view> known,
                        std::string& why) {
  for (auto it = argument.begin(); it != argument.end(); ++it)
    if (!names(known, it.key())) {
      why = std::string(command) + " has no key \"" + it.key() + "\"";
      return 2;
    }
  return 0;
}

bool wants_dump(const json& cmd) {
  const json& d = member(cmd, "dump");
  return (d.is_boolean() && d.get<bool>()) || d.is_array();
}

int read_timed_command(const json& cmd, TimedCommand& timed, std::string& why) {
  if (cmd.contains("press")) {
    if (!cmd["press"].is_string()) {
      why = "press takes a text";
      return 2;
    }
    const json& w = member(cmd, "wait");
    // Without a numeric "wait" a press is preceded by half a second, which is 30 frames.
    timed = {w.is_number() ? w.get<double>() : 0.5, cmd["press"].get<std::string>()};
    return 1;
  }
  if (cmd.contains("tick")) {
    if (!cmd["tick"].is_number()) {
      why = "tick takes seconds";
      return 2;
    }
    timed = {cmd["tick"].get<double>(), std::nullopt};
    return 1;
  }
  return 0;
}

int run_script(std::istream& in, std::ostream& out, std::ostream& err, const LineRunner& run_line,
               const std::function<void(long, const std::string&, int)>& after_line) {
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so the reported number matches the script file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // A fresh text for each line keeps an earlier reason from being taken for a bad pointer.
    std::string why;
    const int status = run_line(line, out, why);
    // Called before the status is tested, so the failing line is seen as well.
    if (after_line) after_line(number, line, status);
    if (status != 0) {
      // Flushed before the error is written, so earlier snapshots come first when both streams
      // share a destination.
      out.flush();
      err << "line " << number << ": " << line << "\n" << why << "\n";
      err.flush();
      return status;
    }
  }
  return 0;
}

}  // namespace greylamp
