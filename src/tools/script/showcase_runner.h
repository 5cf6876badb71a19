#pragma once
// greylamp-script --showcase: the same commands against the standalone inventory screen
// instead of the game. No file is read or written; the clock is the driver's own.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "persistence/json_read.h"
#include "showcase/showcase.h"

namespace greylamp {

// {"clock_ms", "showcase": {...}}, as SCRIPT_RUNNER.md lists it.
json showcase_snapshot(const showcase::Showcase& s, std::int64_t clock_ms);

class ShowcaseRunner {
 public:
  explicit ShowcaseRunner(bool pretty = false);

  // As ScriptRunner::run and run_line: 0 all ran and held, 1 an expect failed, 2 a line
  // cannot run.
  int run(std::istream& in, std::ostream& out, std::ostream& err);
  int run_line(const std::string& line, std::ostream& out, std::string& why);

  showcase::Showcase& showcase() { return *showcase_; }
  std::int64_t clock_ms() const;

 private:
  void start();
  void wait_seconds(double seconds);
  int press(const std::string& text, std::string& why);
  void dump(const json& sections, std::ostream& out);

  bool pretty_;
  long frames_total_ = 0;
  std::unique_ptr<showcase::Showcase> showcase_;
};

}  // namespace greylamp
