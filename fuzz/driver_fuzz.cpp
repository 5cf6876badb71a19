// One line of a greylamp-script scenario, as the driver runs it, against a game on a
// platform whose files live in memory. The runner is kept from one input to the next, so
// lines build on the state earlier ones left, as they do in a scenario; it is replaced
// after a while so that files and logs the fuzzer piles up stay bounded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "persistence/json_read.h"
#include "runner.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<ScriptRunner> runner;
  static int used = 0;
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (waits_too_long(line)) return -1;

  if (!runner || ++used > INPUTS_PER_RUNNER || runner->platform().quit_requested) {
    runner.reset();
    runner = std::make_unique<ScriptRunner>(RunnerOptions{});  // empty data_dir: files in memory
    used = 0;
  }
  std::ostringstream out;
  std::string why;
  const int status = runner->run_line(line, out, why);
  if (status < 0 || status > 2 || (status != 0 && why.empty())) __builtin_trap();
  return 0;
}
