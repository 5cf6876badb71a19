// One line of a greylamp-script scenario, as the driver runs it, against a game on a
// platform whose files live in memory. The runner is kept from one input to the next, so
// lines build on the state earlier ones left, as they do in a scenario; it is replaced
// after a while so that files and logs the fuzzer piles up stay bounded.
//
// A twin runner plays the same lines with every '[' of their texts turned to '(' (inside a
// file a line writes too, the file's JSON kept whole). While the two agree line for line,
// every text on the screen has as many tag bytes in one as in the other: nothing a line
// or a file it wrote carried acts as a tag on any screen. When a line goes one way in one
// and another in the twin (a press of a label only one of them shows), both start afresh.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/json_read.h"
#include "runner.h"
#include "screen_texts.h"

using namespace greylamp;

namespace {

constexpr int INPUTS_PER_RUNNER = 5000;
// Longer waits only play more frames of the same game; each second is 60 of them.
constexpr double MAX_WAIT_SECONDS = 3.0;

bool waits_too_long(const std::string& line) {
  const json cmd = json::parse(line, nullptr, false);
  if (!cmd.is_object()) return false;
  for (const char* key : {"tick", "wait"}) {
    const json& v = member(cmd, key);
    if (v.is_number() && v.get<double>() > MAX_WAIT_SECONDS) return true;
  }
  return false;
}

std::string text_without_brackets(std::string s) {
  // A file's text that is JSON keeps its brackets of structure; only its texts lose theirs.
  const json tree = json::parse(s, nullptr, false);
  if (!tree.is_discarded() && tree.is_structured())
    return fuzzing::without_brackets(tree).dump(-1, ' ', false, json::error_handler_t::replace);
  std::replace(s.begin(), s.end(), '[', '(');
  return s;
}

// The line the twin plays; a line that is no JSON object is the same in both.
std::string tame_line(const std::string& line) {
  const json cmd = json::parse(line, nullptr, false);
  if (!cmd.is_object()) return line;
  json tame = fuzzing::without_brackets(cmd);
  const json& file = member(cmd, "write_file");
  if (file.is_object() && member(file, "text").is_string())
    tame["write_file"]["text"] = text_without_brackets(member(file, "text").get<std::string>());
  return tame.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<std::string> screen_texts(ScriptRunner& runner) {
  std::vector<std::string> out;
  fuzzing::add_screen_texts(out, runner.game().screen());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<ScriptRunner> runner, twin;
  static int used = 0;
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (waits_too_long(line)) return -1;

  if (!runner || ++used > INPUTS_PER_RUNNER || runner->platform().quit_requested ||
      twin->platform().quit_requested) {
    runner.reset();
    twin.reset();
    runner = std::make_unique<ScriptRunner>(RunnerOptions{});  // empty data_dir: files in memory
    twin = std::make_unique<ScriptRunner>(RunnerOptions{});
    used = 0;
  }
  std::ostringstream out, twin_out;
  std::string why, twin_why;
  const int status = runner->run_line(line, out, why);
  if (status < 0 || status > 2 || (status != 0 && why.empty())) __builtin_trap();
  const int twin_status = twin->run_line(tame_line(line), twin_out, twin_why);
  const auto hostile = screen_texts(*runner), tame = screen_texts(*twin);
  if (twin_status != status || hostile.size() != tame.size()) {
    used = INPUTS_PER_RUNNER;  // the two went apart: both start afresh
    return 0;
  }
  for (std::size_t i = 0; i < hostile.size(); ++i)
    if (fuzzing::tag_bytes(hostile[i]) != fuzzing::tag_bytes(tame[i])) {
      std::fprintf(stderr, "a tag from a line or a file is read in: %s\n", hostile[i].c_str());
      __builtin_trap();
    }
  return 0;
}
