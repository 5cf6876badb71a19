#pragma once
// Players over whole runs that check, after every step, what must always hold. The random
// player presses whatever the topmost layer offers, waits, saves, restarts. The purposeful
// player locks one escape plan a run and works its requirements through the same buttons,
// so that the way out is soaked as well as the ways to fail.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace greylamp::soak {

enum class Policy { Random, Purposeful };

// The purposeful player's plans, in the order its runs take them.
inline constexpr std::array<std::string_view, 5> PURPOSEFUL_PLANS{"tunnel", "disguise", "waste", "ransom",
                                                                 "alliance"};

struct PlanFigures {
  std::uint64_t runs_started = 0;
  std::uint64_t runs_finished = 0;
  std::uint64_t escapes = 0;  // endings reached by carrying a plan out
  std::map<std::string, std::uint64_t> endings;
};

struct Report {
  std::uint64_t steps = 0;
  std::uint64_t runs_started = 0;
  std::uint64_t runs_finished = 0;  // endings reached
  std::map<std::string, std::uint64_t> endings;
  std::vector<std::string> failures;  // what did not hold, with the step it happened at
  std::uint64_t escapes = 0;
  // The purposeful player only: its runs by the plan it chose, and how often it found
  // itself going nowhere and pressed at random for a while.
  std::map<std::string, PlanFigures> plans;
  std::uint64_t fallbacks = 0;
};

struct Options {
  std::uint64_t seed = 1;
  std::uint64_t steps = 0;
  std::size_t max_failures = 20;
  bool mobile = false;
  Policy policy = Policy::Random;
  std::size_t first_plan = 0;  // index into PURPOSEFUL_PLANS of the first run's plan
};

Report run(const Options& options);
Report run(std::uint64_t seed, std::uint64_t steps, std::size_t max_failures = 20, bool mobile = false);

// Endings that come from carrying a plan out.
bool is_escape_ending(std::string_view ending);

}  // namespace greylamp::soak
