#pragma once
// A random player: it presses whatever the topmost layer offers, waits, saves, restarts,
// and after every step checks what must always hold.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace greylamp::soak {

struct Report {
  std::uint64_t steps = 0;
  std::uint64_t runs_started = 0;
  std::uint64_t runs_finished = 0;  // endings reached
  std::map<std::string, std::uint64_t> endings;
  std::vector<std::string> failures;  // what did not hold, with the step it happened at
};

Report run(std::uint64_t seed, std::uint64_t steps, std::size_t max_failures = 20, bool mobile = false);

}  // namespace greylamp::soak
